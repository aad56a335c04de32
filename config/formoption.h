#pragma once

#include "app/form.h"

class QFrame;
class QPushButton;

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
