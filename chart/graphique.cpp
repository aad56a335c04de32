// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The chart: its surfaces and grids, the vertical calibration, the trace
// drawn point by point and redrawn from the history.
#include "chart/graphique.h"

#include "chart/grilles.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double HauteurVisible = 105;

// No segment leads to a reading that follows a missing one: it is drawn as a
// dot of the trace's colour and width, the pen then standing on it, so that
// no reading is invisible. A segment to the next reading starts on that dot.
void pointSeul(PictureSurface& ecran, double x, double y)
{
    ecran.line(x, y, x, y);
}

} // namespace

SurfacesGraphique::SurfacesGraphique(const QFont& policeBande)
{
    ecran.setGeometry(1150, 120, 2820, 1575);
    ecran.setUnit(PictureSurface::Unit::Pixel);
    ecran.setBackColor(QColor(0, 0, 0));
    ecran.setForeColor(QColor(0, 128, 0));
    ecran.setPersistent(true);
    ecran.clear();
    ecran.addChild(&reticule);

    ecranTemps.setGeometry(1200, 1680, 10815, 375);
    ecranTemps.setUnit(PictureSurface::Unit::Twip);
    ecranTemps.setBackColor(QColor(0, 0, 0));
    ecranTemps.clear();
    bande.setUnit(PictureSurface::Unit::User, 15);
    bande.setBackColor(QColor(0, 0, 0));
    bande.setForeColor(QColor(255, 0, 0));
    bande.setFont(policeBande);
    bande.setPersistent(true);
    ecranTemps.addChild(&bande);
    bande.setGeometry(0, 0, 110940, 495);
    bande.clear();
}

Graphique::Graphique(const platform::Clock& horloge) : m_horloge(horloge) {}

void Graphique::attacher(SurfacesGraphique& surfaces)
{
    m_s = &surfaces;
    oublierDernierTrace();
}

void Graphique::detacher()
{
    m_s = nullptr;
    oublierDernierTrace();
}

const QImage& Graphique::grille(int resolution)
{
    const qreal ratio = m_s->ecran.devicePixelRatio();
    QImage& g = resolution == 5 ? m_grilleDemiDegre : m_grilleUnDegre;
    if (g.isNull() || g.devicePixelRatio() != ratio)
        g = resolution == 5 ? grilleDemiDegre(ratio) : grilleUnDegre(ratio);
    return g;
}

void Graphique::suivreDensite()
{
    // The time strip shares the chart's window: it takes the density now,
    // whichever display learns of it first.
    m_s->ecranTemps.setDevicePixelRatio(m_s->ecran.devicePixelRatio());
    if (!m_s->reticule.picture().isNull())
        m_s->reticule.setPicture(grille(m_resolution == 5 ? 5 : 10));
    retracer();
    retracerBande();
}

int Graphique::hauteurGrille() const
{
    const QImage& grille = m_s->reticule.picture();
    if (!grille.isNull())
        return logicalSize(grille).height();
    return m_resolution == 5 ? 2000 : 1000;
}

int Graphique::largeur() const
{
    return static_cast<int>(m_s->ecran.scaleWidth());
}

bool Graphique::calibrer()
{
    if (m_resolution == 10) {
        m_echelle = 10;
        m_s->reticule.setPicture(grille(10));
        m_offset = 300;
    } else if (m_resolution == 5) {
        m_echelle = 20;
        m_s->reticule.setPicture(grille(5));
        m_offset = 600;
    } else {
        return false;
    }
    return true;
}

int Graphique::maximumDefilement() const
{
    return m_echelle == 20 ? 1895 : 895;
}

void Graphique::mesurer(double valeur, bool manquante)
{
    m_mesureManquante = manquante;
    m_valeurEcran = valeur * m_echelle + m_offset;
    m_nbMesures = static_cast<std::int16_t>(m_nbMesures + 1);
}

int Graphique::positionCentree(int maximum) const
{
    // Nearest integer, halves to the even neighbour, kept within the scroll range.
    const double position =
        std::nearbyint(hauteurGrille() - (m_valeurEcran + HauteurVisible * 0.5));
    return static_cast<int>(std::clamp(position, 0.0, double(maximum)));
}

void Graphique::placerPlume()
{
    m_s->ecran.setCurrentY(hauteurGrille() - m_valeurEcran);
    m_plumeManquante = m_mesureManquante;
}

void Graphique::defiler(int position)
{
    m_s->ecran.setScaleTop(position);
    const float haut =
        static_cast<float>((HauteurVisible - hauteurGrille()) * position / 1000000.0);
    m_s->reticule.setPosition(0, haut);
    retracer();
}

void Graphique::tracer()
{
    PictureSurface& ecran = m_s->ecran;
    const int w = largeur();
    m_nbPoints = static_cast<std::int16_t>(m_nbPoints + 1);
    const float y = static_cast<float>(hauteurGrille() - m_valeurEcran);
    // No segment to or from a missing sample.
    if (m_mesureManquante) {
        ecran.setCurrentX(m_nbPoints);
        ecran.setCurrentY(y);
    } else if (m_plumeManquante) {
        pointSeul(ecran, m_nbPoints, y);
    } else {
        ecran.lineTo(m_nbPoints, y);
    }
    m_plumeManquante = m_mesureManquante;
    ++m_versionHisto;
    m_valeurs[m_nbPoints] = m_valeurEcran;
    m_echelles[m_nbPoints] = static_cast<std::int16_t>(m_echelle);
    m_manquants[m_nbPoints] = m_mesureManquante;
    if (m_nbPoints > w)
        m_plein = true;
    if (m_nbPoints == 2 * w) {
        for (int i = 1; i <= w + 1; ++i) {
            m_valeurs[i] = m_valeurs[i + w];
            m_echelles[i] = m_echelles[i + w];
            m_manquants[i] = m_manquants[i + w];
        }
        m_nbPoints = static_cast<std::int16_t>(w);
    }
}

void Graphique::retracer()
{
    PictureSurface& ecran = m_s->ecran;
    const DepartTrace depart{ecran.changeCount(), m_versionHisto, m_echelle, ecran.currentY(),
                             m_plumeManquante};
    DernierTrace& dernier = m_dernierTrace;
    if (dernier.valide && dernier.depart == depart) {
        ecran.setCurrentX(dernier.finX);
        ecran.setCurrentY(dernier.finY);
        m_plumeManquante = dernier.finManquante;
        return;
    }
    effacer();
    const int w = largeur();
    const double h = hauteurGrille();
    const double echelle = m_echelle / 10.0;
    // Once the chart is full, its first point is the one a width back.
    const float d = m_plein ? static_cast<float>(m_nbPoints - w) : 0;
    const int n = m_nbPoints;
    bool precedentManquant = m_plumeManquante;
    for (int i = 1; i <= n; ++i) {
        const float y = static_cast<float>(h - echelle * (m_valeurs[i] / (m_echelles[i] / 10.0)));
        if (m_manquants[i]) {
            ecran.setCurrentX(i - d);
            ecran.setCurrentY(y);
        } else if (precedentManquant) {
            pointSeul(ecran, i - d, y);
        } else {
            ecran.lineTo(i - d, y);
        }
        precedentManquant = m_manquants[i];
    }
    if (n > 0)
        m_plumeManquante = precedentManquant;
    dernier.valide = true;
    dernier.depart = depart;
    dernier.depart.changementsEcran = ecran.changeCount();
    dernier.finX = ecran.currentX();
    dernier.finY = ecran.currentY();
    dernier.finManquante = m_plumeManquante;
}

void Graphique::effacer()
{
    PictureSurface& ecran = m_s->ecran;
    const double hauteur = ecran.currentY();
    ecran.clear();
    ecran.setCurrentY(hauteur);
}
