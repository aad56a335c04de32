// The chart's surfaces, attaching them, and the grids at their device pixel ratio.
#include "chart/graphique.h"

#include "chart/grilles.h"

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
    // The 0.5 °C grid is drawn when that resolution is first chosen.
    m_grilleUnDegre = grilleCalibre(10, m_s->ecran.devicePixelRatio());
    m_grilleDemiDegre = QImage();
    oublierDernierTrace();
}

void Graphique::detacher()
{
    m_s = nullptr;
    oublierDernierTrace();
}

QImage Graphique::grilleCalibre(int resolution, qreal ratio)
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

void Graphique::suivreDensite()
{
    const qreal ratio = m_s->ecran.devicePixelRatio();
    m_grilleUnDegre = grilleCalibre(10, ratio);
    if (!m_grilleDemiDegre.isNull())
        m_grilleDemiDegre = grilleCalibre(5, ratio);
    if (!m_s->reticule.picture().isNull())
        m_s->reticule.setPicture(m_resolution == 5 ? m_grilleDemiDegre : m_grilleUnDegre);
    retracer();
}
