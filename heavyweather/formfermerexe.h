// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/form.h"
#include "platform/platform.h"

#include <QHash>

class QLabel;
class QTimer;

// The closing notice: asks every window titled "heavy weather" to close and
// waits, processing events, until none is left. There is no time limit and
// Heavy Weather is never killed.
class FormFermerExe : public Form
{
    Q_OBJECT
public:
    explicit FormFermerExe(Programme& programme);

    // Finds the windows titled `stApplication` and asks each to close (at most
    // once per window every intervalleDemandes ms of the program's steady
    // clock); `lg` is the first found, or 0.
    void FermeApplication(const QString& stApplication);
    // Returns once no window titled "heavy weather" is left.
    void fermeture();
    void ProgressBarr_Timer();

    QLabel* Label1();
    QTimer* ProgressBarr();

    platform::WindowHandle lg = 0;
    int intervalleDemandes = 500;

protected:
    QWidget* createControls() override;
    void onLoad() override;
    void onUnload() override;
    void onCloseRequested() override {}

private:
    QLabel* m_label1 = nullptr;
    QTimer* m_progressBarr = nullptr;
    QHash<platform::WindowHandle, qint64> m_derniereDemande;
};
