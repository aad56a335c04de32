// The temperature trace: one point per sample, kept in a history and redrawn from it.
#include "chart/graphique.h"

namespace {

// No segment leads to a reading that follows a missing one: it is drawn as a
// dot of the trace's colour and width, the pen then standing on it, so that
// no reading is invisible. A segment to the next reading starts on that dot.
void pointSeul(PictureSurface& ecran, double x, double y)
{
    ecran.line(x, y, x, y);
}

} // namespace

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
    if (m_nbPoints == static_cast<float>(2 * w)) {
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
    float d = 0;
    const int n = m_nbPoints;
    bool precedentManquant = m_plumeManquante;
    for (int i = 1; i <= n; ++i) {
        if (m_plein)
            d = static_cast<float>(m_nbPoints - w);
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
