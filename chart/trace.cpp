// The temperature trace: one point per sample, kept in a history and redrawn from it.
#include "app/enregistreur.h"
#include "app/enregistreurcontroles.h"

namespace {

// No segment leads to a reading that follows a missing one: it is drawn as a
// dot of the trace's colour and width, the pen then standing on it, so that
// no reading is invisible. A segment to the next reading starts on that dot.
void pointSeul(PictureSurface& ecran, double x, double y)
{
    ecran.line(x, y, x, y);
}

} // namespace

void Enregistreur::trace()
{
    PictureSurface& ecran = Ecran1();
    const int w = largeurGraphique();
    nbPoints = static_cast<std::int16_t>(nbPoints + 1);
    const float y = static_cast<float>(hauteurGrille() - ValeurEcran);
    // No segment to or from a missing sample.
    if (m_lectureManquante) {
        ecran.setCurrentX(nbPoints);
        ecran.setCurrentY(y);
    } else if (m_plumeManquante) {
        pointSeul(ecran, nbPoints, y);
    } else {
        ecran.lineTo(nbPoints, y);
    }
    m_plumeManquante = m_lectureManquante;
    ++m_versionHisto;
    histoValeur[nbPoints] = ValeurEcran;
    histoEchelle[nbPoints] = static_cast<std::int16_t>(EchelleCalibre);
    histoManquant[nbPoints] = m_lectureManquante;
    if (nbPoints > w)
        ecranPlein = true;
    if (nbPoints == static_cast<float>(2 * w)) {
        for (int i = 1; i <= w + 1; ++i) {
            histoValeur[i] = histoValeur[i + w];
            histoEchelle[i] = histoEchelle[i + w];
            histoManquant[i] = histoManquant[i + w];
        }
        nbPoints = static_cast<std::int16_t>(w);
    }
}

void Enregistreur::traceRefresh()
{
    PictureSurface& ecran = Ecran1();
    const DepartTrace depart{ecran.changeCount(), m_versionHisto, EchelleCalibre, ecran.currentY(),
                             m_plumeManquante};
    DernierTrace& dernier = m_dernierTrace;
    if (dernier.valide && dernier.depart == depart) {
        ecran.setCurrentX(dernier.finX);
        ecran.setCurrentY(dernier.finY);
        m_plumeManquante = dernier.finManquante;
        return;
    }
    raz();
    const int w = largeurGraphique();
    const double h = hauteurGrille();
    const double echelle = EchelleCalibre / 10.0;
    float d = 0;
    const int n = nbPoints;
    bool precedentManquant = m_plumeManquante;
    for (int i = 1; i <= n; ++i) {
        if (ecranPlein)
            d = static_cast<float>(nbPoints - w);
        const float y =
            static_cast<float>(h - echelle * (histoValeur[i] / (histoEchelle[i] / 10.0)));
        if (histoManquant[i]) {
            ecran.setCurrentX(i - d);
            ecran.setCurrentY(y);
        } else if (precedentManquant) {
            pointSeul(ecran, i - d, y);
        } else {
            ecran.lineTo(i - d, y);
        }
        precedentManquant = histoManquant[i];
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
