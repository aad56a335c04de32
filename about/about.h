#pragma once

#include "app/form.h"

// About box.
class About : public Form
{
    Q_OBJECT
public:
    using Form::Form;

protected:
    QWidget* createControls() override;
};
