// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "chart/picturesurface.h"

#include <QFont>
#include <QImage>

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

namespace platform {
class Clock;
}

// The surfaces the chart draws on, made the way the main window shows them:
// the chart (188 x 105 pixels) with its grid, and the time strip, a window
// (EcranTemps) onto the long picture of its marks and labels (bande).
struct SurfacesGraphique
{
    explicit SurfacesGraphique(const QFont& policeBande);

    PictureSurface ecran;
    ImageElement reticule;
    PictureSurface ecranTemps;
    PictureSurface bande;
};

// The temperature chart: the history of the readings shown (with the missing
// ones), its vertical calibration, the trace and its redraw, and the time
// strip under it. It draws on the surfaces it is attached to and reads the
// time from the clock it is given; every other call needs attached surfaces.
// Its history outlives the surfaces: attached again, it is drawn from it.
class Graphique
{
public:
    // Points of the history: twice the widest chart, and its edges.
    static constexpr int TailleHistorique = 1442;

    explicit Graphique(const platform::Clock& horloge);

    // Draws on `surfaces` from now on; the next redraw draws, changed or not.
    void attacher(SurfacesGraphique& surfaces);
    void detacher();
    // The chart changed device pixel ratio: the time strip takes it too, and
    // grids, trace and time strip are drawn again.
    void suivreDensite();

    // Vertical calibration. The resolution (10: 1 °C, 5: 0.5 °C) is applied
    // by calibrer(), which shows its grid; false when it is neither.
    void choisirResolution(int resolution) { m_resolution = resolution; }
    bool calibrer();
    int resolution() const { return m_resolution; }
    int echelle() const { return m_echelle; }
    int offset() const { return m_offset; }
    // The highest scroll position for the resolution applied.
    int maximumDefilement() const;
    // A new reading, `manquante` when its text held no number.
    void mesurer(double valeur, bool manquante);
    double valeurEcran() const { return m_valeurEcran; }
    bool mesureManquante() const { return m_mesureManquante; }
    // The scroll position (up to `maximum`) that centres the last reading.
    int positionCentree(int maximum) const;
    // The pen on the last reading, without drawing.
    void placerPlume();
    // Shows the grid from `position` (pixels from its top) and redraws.
    void defiler(int position);
    // Height of the grid shown, in pixels.
    int hauteurGrille() const;
    // Width of the chart in pixels: the number of points it shows.
    int largeur() const;

    // The last reading added to the history and drawn.
    void tracer();
    // Redraws the whole history. When neither the history, the scale, the
    // pen nor the chart has changed since the last redraw, the chart already
    // shows what a redraw would draw: only the pen is set where it would end.
    void retracer();
    // The next retracer() redraws, changed or not.
    void oublierDernierTrace() { m_dernierTrace.valide = false; }
    // Clears the chart, the pen kept at its height.
    void effacer();
    std::int16_t nbPoints() const { return m_nbPoints; }
    bool plein() const { return m_plein; }
    // Point i (1 .. nbPoints()) of the history.
    double valeurPoint(int i) const { return m_valeurs.at(i); }
    bool pointManquant(int i) const { return m_manquants.at(i); }

    // Time strip: marks and labels of a start, one step per acquisition.
    void preparerBande();
    // One step; true when the strip is used up (razMesure() starts it again).
    bool avancerTemps();
    // History and strip emptied.
    void razMesure();
    std::int16_t compteurTemps() const { return m_compteurTemps; }
    double decalageTemps() const { return m_decalageTemps; }
    std::int16_t nbMesures() const { return m_nbMesures; }

private:
    // The grid of `resolution` (10 or 5) at the surfaces' device pixel ratio,
    // drawn when first needed at that ratio.
    const QImage& grille(int resolution);
    // The time strip's marks and labels, kept to be drawn again at another
    // pixel density.
    void traitBande(double x1, double y1, double x2, double y2);
    void etiquetteBande(const QString& texte);
    void retracerBande();

    const platform::Clock& m_horloge;
    SurfacesGraphique* m_s = nullptr;
    QImage m_grilleUnDegre;
    QImage m_grilleDemiDegre;

    int m_resolution = 0;
    int m_echelle = 0;
    int m_offset = 0;
    double m_valeurEcran = 0;
    bool m_mesureManquante = true;

    std::int16_t m_nbPoints = 0;
    bool m_plein = false;
    std::array<double, TailleHistorique> m_valeurs{};
    std::array<std::int16_t, TailleHistorique> m_echelles{};
    std::array<bool, TailleHistorique> m_manquants{};
    // The drawing position of the chart stands on a missing sample.
    bool m_plumeManquante = false;
    // Bumped at each change of the history.
    std::uint64_t m_versionHisto = 0;
    // What a redraw starts from: equal starts draw the same chart.
    struct DepartTrace
    {
        std::uint64_t changementsEcran = 0;
        std::uint64_t versionHisto = 0;
        int echelle = 0;
        double plumeY = 0;
        bool plumeManquante = false;
        bool operator==(const DepartTrace&) const = default;
    };
    // The last redraw: where it started, and where it left the pen.
    struct DernierTrace
    {
        bool valide = false;
        DepartTrace depart;
        double finX = 0, finY = 0;
        bool finManquante = false;
    } m_dernierTrace;

    struct TraitBande
    {
        double x1, y1, x2, y2;
    };
    struct EtiquetteBande
    {
        double x, y;
        QString texte;
    };
    // What the time strip was drawn with since it was last emptied.
    std::vector<std::variant<TraitBande, EtiquetteBande>> m_dessinBande;

    std::int16_t m_nbMesures = 0;
    std::int16_t m_compteurTemps = 0;
    double m_decalageTemps = 0;
};
