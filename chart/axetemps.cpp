// The time strip under the chart: marks, time labels, scrolling, restart when used up.
#include "app/enregistreur.h"
#include "app/enregistreurcontroles.h"
#include "app/programme.h"
#include "platform/clock.h"

namespace {

QString etiquette(const platform::Clock& horloge)
{
    return horloge.now().time().toString(QStringLiteral("hh.mm.ss"));
}

} // namespace

void Enregistreur::preparerBande()
{
    Controles& k = c();
    PictureSurface& bande = k.PictureTemps0;
    if (nbPoints < 15) {
        bande.setCurrentY(10);
        bande.print(etiquette(m_programme.clock));
        bande.line(nbPoints, 0, nbPoints, 10);
    }
    k.EcranTemps.setLeft(k.Ecran1.left());
    k.EcranTemps.setWidth(k.Ecran1.width());
    bande.setWidth(110940);
    const int largeur = static_cast<int>(k.EcranTemps.scaleWidth());
    for (int i = 1; i <= largeur; ++i) {
        if (i % 15 == 0)
            bande.line(i, 0, i, 2);
        if (i % 60 == 0) {
            bande.line(i, 0, i, 10);
            bande.setCurrentX(i);
        }
    }
}

void Enregistreur::echell_temps()
{
    Controles& k = c();
    PictureSurface& bande = k.PictureTemps0;
    compteurTemps = static_cast<std::int16_t>(compteurTemps + 1);
    const int pas = compteurTemps;
    if (pas % 15 == 0)
        bande.line(pas, 0, pas, 5);
    if (pas % 60 == 0) {
        bande.line(pas, 0, pas, 10);
        bande.setCurrentX(pas);
        bande.print(etiquette(m_programme.clock));
    }
    if (ecranPlein) {
        bande.setPicture(bande.image());
        bande.setVisible(false);
        decalageTemps -= 15;
        k.EcranTemps.paintPicture(bande.picture(), static_cast<float>(decalageTemps), bande.top());
        if (nbMesures >= bande.scaleWidth())
            razMesure();
    }
}
