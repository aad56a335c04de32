// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/form.h"

class QPushButton;

// Asks to confirm the end of a recording. It stops nothing itself: OK raises
// DemandeArret and the main window's LED tick carries out the stop.
class DialogArret : public Form
{
    Q_OBJECT
public:
    using Form::Form;

    void OKButton_Click();
    void CancelButton_Click();
    QPushButton* OKButton();
    QPushButton* CancelButton();

protected:
    QWidget* createControls() override;
    void onUnload() override;
    // Closing it from its title bar acts as Annuler.
    void onCloseRequested() override { CancelButton_Click(); }

private:
    QPushButton* m_ok = nullptr;
    QPushButton* m_annuler = nullptr;
};
