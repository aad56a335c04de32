// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>

class QScreen;

// The size of Calorvue's windows chosen by the user, in percent of their
// layout size, on top of the system's scaling. Every window follows it at
// once (platform::WindowScale) and is drawn at the resulting pixel density.
//
// A size is offered on a screen only when the program's largest window, its
// frame included, fits the screen's available area at that size. The choice
// is kept for the next start in the display settings file
// (config/reglagesaffichage.h); at start a kept size too large for the screen
// is reduced to the largest that fits, without forgetting the choice.
class Taille
{
public:
    static const QList<int>& tailles();

    // `fichier`: the display settings file.
    explicit Taille(QString fichier);

    int pourcent() const;

    // Whether every window fits `ecran` at `pourcent`.
    static bool tient(int pourcent, const QScreen* ecran);
    // The sizes offered on `ecran`, in increasing order; 100 always is.
    static QList<int> offertes(const QScreen* ecran);

    // Applies the kept size, or the largest below it that fits `ecran`.
    void appliquerAuDemarrage(const QScreen* ecran);
    // Applies `pourcent` and keeps it, when it is offered on `ecran`.
    bool choisir(int pourcent, const QScreen* ecran);
    // The next size up or down that `ecran` offers; 100 %.
    bool agrandir(const QScreen* ecran);
    bool reduire(const QScreen* ecran);
    bool retablir(const QScreen* ecran);

private:
    void appliquer(int pourcent);

    QString m_fichier;
};
