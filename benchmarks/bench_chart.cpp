// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart/graphique.h"
#include "platform/fake/fakeclock.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cmath>

// The chart of a slowly changing temperature, calibrated and scrolled as the
// main window does it, holding 2W points (the most a redraw draws).
//
// The benchmarks taking a percent draw at that many device pixels per 100
// pixels: the window size N % on a screen at ratio 1 is the same drawing as
// 100 % on a screen at ratio N / 100.
namespace {

double temperature(int i)
{
    return std::round(10 * (15.0 + 4.0 * std::sin(i / 30.0))) / 10;
}

class Station
{
public:
    explicit Station(int resolution = 10, qreal ratio = 1)
    {
        m_surfaces.ecran.setDevicePixelRatio(ratio);
        m_surfaces.ecranTemps.setDevicePixelRatio(ratio);
        m_graphique.attacher(m_surfaces);
        m_graphique.choisirResolution(resolution);
        m_graphique.calibrer();
        m_graphique.mesurer(temperature(0), false);
        m_graphique.defiler(m_graphique.positionCentree(m_graphique.maximumDefilement()));
        m_graphique.placerPlume();
        m_graphique.razMesure();
        m_graphique.preparerBande();
    }

    Graphique& graphique() { return m_graphique; }
    const PictureSurface& ecran() const { return m_surfaces.ecran; }

    // One acquisition tick: the time strip, the reading, the trace.
    void acquerir()
    {
        m_horloge.advanceSecs(10);
        if (m_graphique.avancerTemps()) {
            m_graphique.razMesure();
            m_graphique.preparerBande();
        }
        m_graphique.mesurer(temperature(++m_i), false);
        m_graphique.tracer();
    }

    void enregistrer(int echantillons)
    {
        for (int i = 0; i < echantillons; ++i)
            acquerir();
    }

private:
    platform::FakeClock m_horloge;
    SurfacesGraphique m_surfaces{QFont(QStringLiteral("DejaVu Serif"), 6)};
    Graphique m_graphique{m_horloge};
    int m_i = 0;
};

qreal ratio(const benchmark::State& etat)
{
    return etat.range(0) / 100.0;
}

void traceRefresh(benchmark::State& etat, bool demiDegre)
{
    Station station(demiDegre ? 5 : 10, ratio(etat));
    Graphique& g = station.graphique();
    // 375 samples leave 2W - 1 points; the redraw then draws 375 segments, the
    // most it ever draws between two compactions.
    station.enregistrer(2 * g.largeur() - 1);
    for (auto _ : etat) {
        g.oublierDernierTrace();
        g.retracer();
        benchmark::DoNotOptimize(station.ecran().image().constBits());
    }
    etat.counters["points"] = g.nbPoints();
}

// The LED tick's redraw when nothing changed since the last one.
void traceRefreshSansChangement(benchmark::State& etat)
{
    Station station;
    Graphique& g = station.graphique();
    station.enregistrer(2 * g.largeur() - 1);
    g.retracer();
    g.retracer();
    for (auto _ : etat) {
        g.retracer();
        benchmark::DoNotOptimize(station.ecran().image().constBits());
    }
}

void traceRefreshAvecGrille(benchmark::State& etat)
{
    Station station(10, ratio(etat));
    Graphique& g = station.graphique();
    station.enregistrer(2 * g.largeur() - 1);
    for (auto _ : etat) {
        g.oublierDernierTrace();
        g.retracer();
        benchmark::DoNotOptimize(station.ecran().rendered().constBits());
    }
}

// The chart's part of an acquisition tick (the reading of the station's file aside).
void tickAcquisition(benchmark::State& etat)
{
    Station station(10, ratio(etat));
    station.enregistrer(2 * station.graphique().largeur() - 1);
    for (auto _ : etat)
        station.acquerir();
}

// The window sizes, in percent.
void tailles(benchmark::internal::Benchmark* b)
{
    b->ArgName("taille");
    for (int pourcent : {100, 150, 200, 300})
        b->Arg(pourcent);
}

} // namespace

BENCHMARK_CAPTURE(traceRefresh, un_degre, false)->Apply(tailles);
BENCHMARK_CAPTURE(traceRefresh, demi_degre, true)->Arg(100)->ArgName("taille");
BENCHMARK(traceRefreshSansChangement);
BENCHMARK(traceRefreshAvecGrille)->Apply(tailles);
BENCHMARK(tickAcquisition)->Apply(tailles);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
