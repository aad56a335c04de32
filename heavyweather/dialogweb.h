#pragma once

#include "app/form.h"

// Shown when a folder holds Heavy Weather but no currdat.lst.
class DialogWeb : public Form
{
    Q_OBJECT
public:
    using Form::Form;

protected:
    QWidget* createControls() override;
};
