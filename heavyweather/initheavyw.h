// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/form.h"
#include "chart/picturesurface.h"

#include <cstdint>
#include <memory>

class QLabel;
class QTimer;
struct Lecture;

// The start-up wait: a growing row of blocks while Heavy Weather has no value
// yet; shows the main window and closes itself once a number arrives in a
// recent file written since Heavy Weather was started ("--.-", a missing file
// or key and an old file keep it waiting). A number
// already there when the wait starts shows the main window at once, without
// the wait.
class InitHeavyW : public Form
{
    Q_OBJECT
public:
    explicit InitHeavyW(Programme& programme);
    ~InitHeavyW() override;

    // Starts a new wait, the row again at the left edge, unless a number is
    // already there.
    void demarrerAttente();
    void Timer1_Timer();

    QLabel* Label1();
    PictureSurface& Picture1();
    PictureSurface& Picture2();
    QTimer* Timer1();

    // x of the next block, in Picture1 units; kept across unloads.
    std::int64_t xBloc = 0;

protected:
    QWidget* createControls() override;
    void onUnload() override;
    void onCloseRequested() override;

private:
    // When `lecture` is a number from a recent file written since Heavy
    // Weather was started: shows the main window and closes the wait.
    bool attenteFinie(const Lecture& lecture);

    struct Controles;
    std::unique_ptr<Controles> m_c;
    Controles& c();
};
