#pragma once

#include "app/form.h"

class QFrame;
class QPushButton;

// Installation dialog: asks for Heavy Weather's folder on a first start.
class SelectDir : public Form
{
    Q_OBJECT
public:
    using Form::Form;

protected:
    QWidget* createControls() override;
    void onLoad() override;
};

// Options dialog: the followed sensor.
class FormOption : public Form
{
    Q_OBJECT
public:
    using Form::Form;
    QFrame* Frame1();
    QPushButton* CommandOK();

protected:
    QWidget* createControls() override;
    void onUnload() override;

private:
    QFrame* m_frame1 = nullptr;
    QPushButton* m_commandOK = nullptr;
};

// About box.
class About : public Form
{
    Q_OBJECT
public:
    using Form::Form;

protected:
    QWidget* createControls() override;
};
