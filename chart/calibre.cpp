// Vertical calibration of the chart: resolutions, centring, scrolling, resets.
#include "app/enregistreur.h"
#include "app/enregistreurcontroles.h"
#include "app/programme.h"
#include "chart/grilles.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double HauteurVisible = 105;

struct Resolution
{
    int echelle;
    int maximum;
};

} // namespace

int Enregistreur::hauteurGrille()
{
    const QImage& grille = Reticule().picture();
    if (!grille.isNull())
        return logicalSize(grille).height();
    return resolution == 5 ? 2000 : 1000;
}

int Enregistreur::largeurGraphique()
{
    return static_cast<int>(Ecran1().scaleWidth());
}

void Enregistreur::resolution10degre_Click()
{
    resolution = 10;
    ValCalibre();
}

void Enregistreur::resolution5degre_Click()
{
    resolution = 5;
    ValCalibre();
}

void Enregistreur::ValCalibre()
{
    Controles& k = c();
    if (resolution == 10) {
        k.resolution10degre->setChecked(true);
        EchelleCalibre = 10;
        // The grid first: lowering the maximum may move the position and redraw.
        k.Reticule.setPicture(k.Image5deg.picture());
        k.VScroll1->setMaximum(895);
        OffsetCalibre = 300;
    } else if (resolution == 5) {
        k.resolution5degre->setChecked(true);
        EchelleCalibre = 20;
        if (k.Image10deg.picture().isNull())
            k.Image10deg.setPicture(grilleCalibre(5, k.Ecran1.devicePixelRatio()));
        k.Reticule.setPicture(k.Image10deg.picture());
        k.VScroll1->setMaximum(1895);
        OffsetCalibre = 600;
    }
    capture();
    init_calibre();
}

QImage Enregistreur::grilleCalibre(int resolution, qreal ratio)
{
    struct Dessin
    {
        qreal ratio = 0;
        QImage grille;
    };
    static Dessin unDegre;
    static Dessin demiDegre;
    Dessin& d = resolution == 5 ? demiDegre : unDegre;
    if (d.grille.isNull() || d.ratio != ratio) {
        d.grille = resolution == 5 ? grilleDemiDegre(ratio) : grilleUnDegre(ratio);
        d.ratio = ratio;
    }
    return d.grille;
}

void Enregistreur::suivreDensite()
{
    Controles& k = c();
    const qreal ratio = k.Ecran1.devicePixelRatio();
    k.Image5deg.setPicture(grilleCalibre(10, ratio));
    if (!k.Image10deg.picture().isNull())
        k.Image10deg.setPicture(grilleCalibre(5, ratio));
    if (!k.Reticule.picture().isNull())
        k.Reticule.setPicture((resolution == 5 ? k.Image10deg : k.Image5deg).picture());
    traceRefresh();
}

void Enregistreur::init_calibre()
{
    Controles& k = c();
    const double h = hauteurGrille();
    // Nearest integer, halves to the even neighbour, kept within the scroll range.
    const double position = std::nearbyint(h - (ValeurEcran + HauteurVisible * 0.5));
    k.VScroll1->setValue(
        static_cast<int>(std::clamp(position, 0.0, double(k.VScroll1->maximum()))));
    k.Ecran1.setCurrentY(h - ValeurEcran);
    m_plumeManquante = m_lectureManquante;
}

void Enregistreur::ScrollValeur()
{
    Controles& k = c();
    const int position = k.VScroll1->value();
    k.Ecran1.setScaleTop(position);
    const float haut =
        static_cast<float>((HauteurVisible - hauteurGrille()) * position / 1000000.0);
    k.Reticule.setPosition(0, haut);
    traceRefresh();
}

void Enregistreur::raz()
{
    PictureSurface& ecran = Ecran1();
    const double hauteur = ecran.currentY();
    ecran.clear();
    ecran.setCurrentY(hauteur);
}

void Enregistreur::razMesure()
{
    Controles& k = c();
    decalageTemps = 0;
    ecranPlein = false;
    nbPoints = 0;
    ++m_versionHisto;
    compteurTemps = 0;
    nbMesures = 0;
    k.PictureTemps0.setVisible(true);
    k.EcranTemps.clear();
    k.PictureTemps0.clear();
    k.PictureTemps0.setPicture(k.EcranTemps.image());
    if (m_programme.globals.DemandeArret == 0)
        start();
}
