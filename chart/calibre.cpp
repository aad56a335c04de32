// Vertical calibration of the chart: resolutions, centring, scrolling.
#include "chart/graphique.h"

#include <algorithm>
#include <cmath>

namespace {

// Rows of the grid that the chart shows at once.
constexpr double HauteurVisible = 105;

} // namespace

int Graphique::hauteurGrille() const
{
    // The grid's height comes from the picture's size in pixels. Without a picture, it is the
    // height of the grid for the resolution.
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
    // 1 °C gives 10 pixels per degree with an offset of 300, and 0.5 °C gives 20 pixels per degree
    // with an offset of 600. Any other resolution leaves the scale, offset and grid unchanged.
    if (m_resolution == 10) {
        m_echelle = 10;
        m_s->reticule.setPicture(m_grilleUnDegre);
        m_offset = 300;
    } else if (m_resolution == 5) {
        m_echelle = 20;
        if (m_grilleDemiDegre.isNull())
            m_grilleDemiDegre = grilleCalibre(5, m_s->ecran.devicePixelRatio());
        m_s->reticule.setPicture(m_grilleDemiDegre);
        m_offset = 600;
    } else {
        return false;
    }
    return true;
}

int Graphique::maximumDefilement() const
{
    // This is the grid height less the 105 visible rows: 2000 - 105 = 1895 and 1000 - 105 = 895.
    return m_echelle == 20 ? 1895 : 895;
}

void Graphique::mesurer(double valeur, bool manquante)
{
    m_mesureManquante = manquante;
    // The reading becomes a height from the grid's bottom. For example, 20.5 at scale 20 and
    // offset 600 gives 1010, and row 2000 - 1010 = 990 is labelled 70 - 990 / 20 = 20.5 on the
    // half-degree grid.
    m_valeurEcran = valeur * m_echelle + m_offset;
    // This count is 16-bit and wraps.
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
    // For example, (105 - 2000) x 1000 / 1000000 gives -1.895 at position 1000.
    const float haut =
        static_cast<float>((HauteurVisible - hauteurGrille()) * position / 1000000.0);
    m_s->reticule.setPosition(0, haut);
    retracer();
}
