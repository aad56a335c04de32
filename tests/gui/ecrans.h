// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/enregistreur.h"
#include "chart/picturesurface.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

// The screens of a test's platform configuration, and the main window moved
// from one to another.

// The first screen at device pixel ratio `ratio`; nullptr if there is none.
inline QScreen* ecranA(qreal ratio)
{
    for (QScreen* ecran : QGuiApplication::screens())
        if (ecran->devicePixelRatio() == ratio)
            return ecran;
    return nullptr;
}

// The screen named `nom`; nullptr if there is none.
inline QScreen* ecranNomme(const QString& nom)
{
    for (QScreen* ecran : QGuiApplication::screens())
        if (ecran->name() == nom)
            return ecran;
    return nullptr;
}

// Moves the main window to `ecran`, 20 pixels in from its corner, and waits
// for its chart to take the screen's pixel density; false if it does not.
inline bool placerSurEcran(Enregistreur& f, QScreen* ecran)
{
    if (!ecran)
        return false;
    QWidget* fenetre = f.window();
    fenetre->setScreen(ecran);
    fenetre->move(ecran->geometry().topLeft() + QPoint(20, 20));
    const qreal ratio = ecran->devicePixelRatio();
    return QTest::qWaitFor([&] { return f.Ecran1().devicePixelRatio() == ratio; });
}

inline bool placerSurEcran(Enregistreur& f, int ratio)
{
    return placerSurEcran(f, ecranA(ratio));
}

inline bool placerSurEcran(Enregistreur& f, const QString& nom)
{
    return placerSurEcran(f, ecranNomme(nom));
}
