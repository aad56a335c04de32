// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The time strip under the chart: marks, time labels, scrolling, restart when used up.
#include "chart/graphique.h"

#include "platform/clock.h"

namespace {

// The label is the clock's current time of day, hours, minutes and seconds in two digits each,
// joined by dots.
QString etiquette(const platform::Clock& horloge)
{
    return horloge.now().time().toString(QStringLiteral("hh.mm.ss"));
}

} // namespace

void Graphique::preparerBande()
{
    PictureSurface& bande = m_s->bande;
    // Only a chart with fewer than 15 points gets a start label: the strip's pen goes down to
    // height 10, the label is printed where the pen then stands, and a full-height mark is drawn
    // at x = point count.
    if (m_nbPoints < 15) {
        bande.setCurrentY(10);
        etiquetteBande(etiquette(m_horloge));
        traitBande(m_nbPoints, 0, m_nbPoints, 10);
    }
    // The window onto the strip takes the chart's left edge and width, so that the marks lie under
    // the chart's columns.
    m_s->ecranTemps.setLeft(m_s->ecran.left());
    m_s->ecranTemps.setWidth(m_s->ecran.width());
    bande.setWidth(110940);
    const int largeur = static_cast<int>(m_s->ecranTemps.scaleWidth());
    // One pass over the window's width in its own units: a short mark of height 2 on every 15th
    // step and a full mark of height 10 on every 60th, with the pen moved to that mark. At i = 60
    // both marks are drawn.
    for (int i = 1; i <= largeur; ++i) {
        if (i % 15 == 0)
            traitBande(i, 0, i, 2);
        if (i % 60 == 0) {
            traitBande(i, 0, i, 10);
            bande.setCurrentX(i);
        }
    }
}

bool Graphique::avancerTemps()
{
    PictureSurface& bande = m_s->bande;
    // The counter is 16-bit and wraps. A label is printed only on a 60th step, after its tall
    // mark, because printing starts at the pen's x and ends with the pen at x 0.
    m_compteurTemps = static_cast<std::int16_t>(m_compteurTemps + 1);
    const int pas = m_compteurTemps;
    if (pas % 15 == 0)
        traitBande(pas, 0, pas, 5);
    if (pas % 60 == 0) {
        traitBande(pas, 0, pas, 10);
        bande.setCurrentX(pas);
        etiquetteBande(etiquette(m_horloge));
    }
    // Until tracer() has marked the chart full, the strip does not scroll and this never reports
    // it used up.
    if (!m_plein)
        return false;
    // The strip's own drawing becomes its picture and the strip is hidden. That picture is painted
    // into the window 15 units further left at each step, which makes the window scroll.
    bande.setPicture(bande.image());
    bande.setVisible(false);
    m_decalageTemps -= 15;
    m_s->ecranTemps.paintPicture(bande.picture(), static_cast<float>(m_decalageTemps), bande.top());
    // The strip is used up once the readings counted by mesurer() reach the strip's width in its
    // own units.
    return m_nbMesures >= bande.scaleWidth();
}

void Graphique::razMesure()
{
    m_decalageTemps = 0;
    m_plein = false;
    m_nbPoints = 0;
    // Bumping the history version makes the next retracer() draw again instead of reusing its last
    // result.
    ++m_versionHisto;
    m_compteurTemps = 0;
    m_nbMesures = 0;
    PictureSurface& bande = m_s->bande;
    bande.setVisible(true);
    m_s->ecranTemps.clear();
    bande.clear();
    // The strip's background becomes the window's freshly cleared image, which replaces the copy
    // of itself that avancerTemps() set.
    bande.setPicture(m_s->ecranTemps.image());
    m_dessinBande.clear();
}

void Graphique::traitBande(double x1, double y1, double x2, double y2)
{
    m_s->bande.line(x1, y1, x2, y2);
    // Each mark is drawn and recorded in strip units, so retracerBande() can replay it at another
    // density.
    m_dessinBande.emplace_back(TraitBande{x1, y1, x2, y2});
}

void Graphique::etiquetteBande(const QString& texte)
{
    PictureSurface& bande = m_s->bande;
    // The position is recorded before printing, because print() moves the pen to x 0 and down one
    // line.
    m_dessinBande.emplace_back(EtiquetteBande{bande.currentX(), bande.currentY(), texte});
    bande.print(texte);
}

// Empties the strip as razMesure() does and draws what it held again, at the
// surfaces' pixel density; a used-up strip is shown again where it was.
void Graphique::retracerBande()
{
    // The pen and visibility are saved first, because clearing sets the pen to 0, 0 and the strip
    // is made visible to be redrawn.
    PictureSurface& bande = m_s->bande;
    const double x = bande.currentX();
    const double y = bande.currentY();
    const bool visible = bande.isVisible();
    bande.setVisible(true);
    m_s->ecranTemps.clear();
    bande.clear();
    bande.setPicture(m_s->ecranTemps.image());
    // Marks and labels are replayed in their recorded order, each label at its recorded position.
    for (const auto& dessin : m_dessinBande) {
        if (const auto* t = std::get_if<TraitBande>(&dessin)) {
            bande.line(t->x1, t->y1, t->x2, t->y2);
        } else {
            const auto& e = std::get<EtiquetteBande>(dessin);
            bande.setCurrentX(e.x);
            bande.setCurrentY(e.y);
            bande.print(e.texte);
        }
    }
    // The pen is put back so that the next avancerTemps() continues from where it was.
    bande.setCurrentX(x);
    bande.setCurrentY(y);
    // A hidden strip was scrolling: the painting done by avancerTemps() is repeated at the current
    // offset, without stepping it further.
    if (!visible) {
        bande.setPicture(bande.image());
        bande.setVisible(false);
        m_s->ecranTemps.paintPicture(bande.picture(), static_cast<float>(m_decalageTemps),
                                     bande.top());
    }
}
