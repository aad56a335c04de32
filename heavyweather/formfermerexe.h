// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/form.h"
#include "platform/platform.h"

#include <QHash>

class QLabel;
class QTimer;

// The closing notice: asks every Heavy Weather window to close and waits,
// processing events, until none is left. A Heavy Weather still open after
// LimiteMs on the program's steady clock is left running: the notice says so
// for DureeAvisMs, then the wait ends. Heavy Weather is never killed.
class FormFermerExe : public Form
{
    Q_OBJECT
public:
    explicit FormFermerExe(Programme& programme);

    // Heavy Weather closes within seconds. One still open after two minutes
    // waits for its user (a question on screen) or hangs: a user had the time
    // to answer, and waiting longer would keep the session from ending.
    static constexpr qint64 LimiteMs = 120000;
    static constexpr qint64 DureeAvisMs = 4000;
    static const QString TexteResteOuvert;

    // Finds the windows titled `stApplication` of a process running "heavy
    // weather.exe" (or of an unknown process) and asks each to close (at most
    // once per window every intervalleDemandes ms of the program's steady
    // clock); `lg` is the first found, or 0.
    void FermeApplication(const QString& stApplication);
    // Returns once no Heavy Weather window is left, or once the notice has
    // said that Heavy Weather stays open.
    void fermeture();
    // True when the last fermeture left Heavy Weather open.
    bool resteOuvert() const { return m_resteOuvert; }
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
    void direResteOuvert();

    QLabel* m_label1 = nullptr;
    QTimer* m_progressBarr = nullptr;
    QHash<platform::WindowHandle, qint64> m_derniereDemande;
    bool m_resteOuvert = false;
};
