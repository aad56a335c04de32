// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The time strip under the chart: marks, time labels, scrolling, restart when used up.
#include "chart/graphique.h"

#include "platform/clock.h"

namespace {

QString etiquette(const platform::Clock& horloge)
{
    return horloge.now().time().toString(QStringLiteral("hh.mm.ss"));
}

} // namespace

void Graphique::preparerBande()
{
    PictureSurface& bande = m_s->bande;
    if (m_nbPoints < 15) {
        bande.setCurrentY(10);
        bande.print(etiquette(m_horloge));
        bande.line(m_nbPoints, 0, m_nbPoints, 10);
    }
    m_s->ecranTemps.setLeft(m_s->ecran.left());
    m_s->ecranTemps.setWidth(m_s->ecran.width());
    bande.setWidth(110940);
    const int largeur = static_cast<int>(m_s->ecranTemps.scaleWidth());
    for (int i = 1; i <= largeur; ++i) {
        if (i % 15 == 0)
            bande.line(i, 0, i, 2);
        if (i % 60 == 0) {
            bande.line(i, 0, i, 10);
            bande.setCurrentX(i);
        }
    }
}

bool Graphique::avancerTemps()
{
    PictureSurface& bande = m_s->bande;
    m_compteurTemps = static_cast<std::int16_t>(m_compteurTemps + 1);
    const int pas = m_compteurTemps;
    if (pas % 15 == 0)
        bande.line(pas, 0, pas, 5);
    if (pas % 60 == 0) {
        bande.line(pas, 0, pas, 10);
        bande.setCurrentX(pas);
        bande.print(etiquette(m_horloge));
    }
    if (!m_plein)
        return false;
    bande.setPicture(bande.image());
    bande.setVisible(false);
    m_decalageTemps -= 15;
    m_s->ecranTemps.paintPicture(bande.picture(), static_cast<float>(m_decalageTemps), bande.top());
    return m_nbMesures >= bande.scaleWidth();
}

void Graphique::razMesure()
{
    m_decalageTemps = 0;
    m_plein = false;
    m_nbPoints = 0;
    ++m_versionHisto;
    m_compteurTemps = 0;
    m_nbMesures = 0;
    PictureSurface& bande = m_s->bande;
    bande.setVisible(true);
    m_s->ecranTemps.clear();
    bande.clear();
    bande.setPicture(m_s->ecranTemps.image());
}
