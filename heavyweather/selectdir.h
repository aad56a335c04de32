#pragma once

#include "app/form.h"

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
