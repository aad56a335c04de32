// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/taille.h"

#include "app/twips.h"
#include "config/reglagesaffichage.h"
#include "platform/windowscale.h"

#include <QApplication>
#include <QBackingStore>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// The largest window of the program at 100 %: as wide as the Heavy Weather
// download dialog, as high as the options dialog with its menu bar.
const QSize PlusGrandeFenetre = QSize(twips::px(5835), twips::px(5100) + 24);
// A title bar and borders, which the system draws at its own scaling.
const QSize Cadre(16, 40);

} // namespace

const QList<int>& Taille::tailles()
{
    static const QList<int> liste{100, 150, 200, 300};
    return liste;
}

Taille::Taille(QString fichier) : m_fichier(std::move(fichier)) {}

int Taille::pourcent() const
{
    return qRound(platform::WindowScale::instance().factor() * 100);
}

bool Taille::tient(int pourcent, const QScreen* ecran)
{
    if (!ecran)
        return pourcent == 100;
    const QSize fenetre = PlusGrandeFenetre * (pourcent / 100.0) + Cadre;
    const QSize place = platform::WindowScale::instance().availableSizeAtOne(ecran);
    return fenetre.width() <= place.width() && fenetre.height() <= place.height();
}

QList<int> Taille::offertes(const QScreen* ecran)
{
    QList<int> liste{100};
    for (int pourcent : tailles())
        if (pourcent > 100 && tient(pourcent, ecran))
            liste << pourcent;
    return liste;
}

void Taille::appliquerAuDemarrage(const QScreen* ecran)
{
    const int gardee = I_Ofichier::lireTaille(m_fichier, tailles(), 100);
    int pourcent = 100;
    for (int p : offertes(ecran))
        if (p <= gardee)
            pourcent = p;
    appliquer(pourcent);
}

bool Taille::choisir(int pourcent, const QScreen* ecran)
{
    if (!offertes(ecran).contains(pourcent))
        return false;
    I_Ofichier::ecrireTaille(m_fichier, pourcent);
    appliquer(pourcent);
    return true;
}

bool Taille::agrandir(const QScreen* ecran)
{
    for (int p : offertes(ecran))
        if (p > pourcent())
            return choisir(p, ecran);
    return false;
}

bool Taille::reduire(const QScreen* ecran)
{
    const QList<int> liste = offertes(ecran);
    for (auto p = liste.crbegin(); p != liste.crend(); ++p)
        if (*p < pourcent())
            return choisir(*p, ecran);
    return false;
}

bool Taille::retablir(const QScreen* ecran)
{
    return pourcent() != 100 && choisir(100, ecran);
}

void Taille::appliquer(int pourcent)
{
    if (pourcent == this->pourcent())
        return;
    platform::WindowScale::instance().setFactor(pourcent / 100.0);
    // Each window of widgets takes a backing store at its new pixel density,
    // then does what it does when it changes screen: tells each of its
    // widgets (the chart follows the density) and paints itself again whole.
    for (QWidget* fenetre : QApplication::topLevelWidgets()) {
        QWindow* natif = fenetre->windowHandle();
        if (!natif || !natif->handle())
            continue;
        if (QBackingStore* memoire = fenetre->backingStore())
            memoire->resize(fenetre->size());
        if (natif->metaObject()->indexOfSlot("handleScreenChange()") >= 0)
            QMetaObject::invokeMethod(natif, "handleScreenChange");
    }
}
