// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "heavyweather/initheavyw.h"

#include "app/controles.h"
#include "app/programme.h"
#include "app/twips.h"
#include "chart/surfacewidget.h"

#include <QLabel>
#include <QTimer>

struct InitHeavyW::Controles
{
    QLabel* Label1 = nullptr;
    PictureSurface Picture1;
    PictureSurface Picture2;
    QTimer* Timer1 = nullptr;
};

InitHeavyW::InitHeavyW(Programme& programme) : Form(programme) {}

InitHeavyW::~InitHeavyW()
{
    libererAvecFenetre(m_c);
}

// Every accessor goes through c(), and c() calls load() first, so asking for a control creates the
// window when it is not loaded; m_c exists only from createControls until the next unload.
InitHeavyW::Controles& InitHeavyW::c()
{
    load();
    return *m_c;
}

QWidget* InitHeavyW::createControls()
{
    // A fresh set of controls for each load: a pointer taken from an earlier load must not be kept
    // across an unload.
    m_c = std::make_unique<Controles>();
    Controles& k = *m_c;
    auto* w = new QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    w->setWindowTitle(QStringLiteral("Calorvue "));
    w->setFixedSize(twips::taille(3585, 915));

    k.Label1 = new QLabel(QStringLiteral("Initialisation Heavy Weather..."), w);
    k.Label1->setGeometry(twips::rect(480, 120, 2655, 255));
    k.Label1->setFont(policeSansSerif(9.75));

    k.Picture1.setGeometry(120, 600, 3375, 160);
    k.Picture1.setUnit(PictureSurface::Unit::User, 15);
    k.Picture1.setBackColor(w->palette().color(QPalette::Window));
    k.Picture1.clear();
    new SurfaceWidget(&k.Picture1, w);

    // Picture2 is never shown: it only supplies the dark blue block that each tick stamps into
    // Picture1.
    k.Picture2.setGeometry(2160, 840, 100, 80);
    k.Picture2.setBackColor(QColor(0, 0, 128));
    k.Picture2.clear();
    k.Picture2.setVisible(false);

    k.Timer1 = new QTimer(w);
    // One block every 700 ms. After five ticks the row ends at xBloc 40.
    k.Timer1->setInterval(700);
    connect(k.Timer1, &QTimer::timeout, this, &InitHeavyW::Timer1_Timer);
    return w;
}

void InitHeavyW::onUnload()
{
    libererAvecFenetre(m_c);
}

void InitHeavyW::onCloseRequested()
{
    // Closing the wait gives up the start-up: the program closes as a whole.
    unload();
    m_programme.fenetrePrincipale().requestClose();
}

void InitHeavyW::demarrerAttente()
{
    // The row is reset before the check, so a wait started again begins at the left edge even if
    // an earlier one stopped halfway.
    xBloc = 0;
    // A number Heavy Weather has already written needs no wait: the main window
    // comes at once. One it has not written yet, or an older file, is waited for.
    if (attenteFinie(m_programme.LireCapteur()))
        return;
    Timer1()->start();
    show();
}

void InitHeavyW::Timer1_Timer()
{
    Controles& k = c();
    // Stamps the block at xBloc, then moves 8 units right: ticks draw at 0, 8, 16, and so on.
    k.Picture1.paintPicture(k.Picture2.image(), static_cast<double>(xBloc), 1);
    xBloc += 8;
    // The result is not needed here: when the wait is over, attenteFinie itself shows the main
    // window and unloads this form.
    attenteFinie(m_programme.LireCapteur());
}

bool InitHeavyW::attenteFinie(const Lecture& lecture)
{
    // A missing value, or one from a file not written since the launch, keeps the wait going.
    if (lecture.manquante || !m_programme.ecritDepuisLancement(lecture.modification))
        return false;
    m_programme.fenetrePrincipale().show();
    // The main window is shown before the wait closes.
    unload();
    return true;
}

QLabel* InitHeavyW::Label1()
{
    return c().Label1;
}
PictureSurface& InitHeavyW::Picture1()
{
    return c().Picture1;
}
PictureSurface& InitHeavyW::Picture2()
{
    return c().Picture2;
}
QTimer* InitHeavyW::Timer1()
{
    return c().Timer1;
}
