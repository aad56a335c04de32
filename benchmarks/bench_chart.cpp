#include "app/enregistreur.h"
#include "app/programme.h"
#include "heavyweather/initheavyw.h"
#include "platform/fake/fakeclock.h"
#include "platform/fake/fakemessageboxes.h"
#include "platform/fake/fakeplatform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cmath>

// The main window of a program whose station reads a slowly changing
// temperature, with its chart holding 2W points (the most a redraw draws).
namespace {

class Station
{
public:
    Station()
        : m_station(QDir(m_racine.path()).filePath(QStringLiteral("station"))),
          m_programme(QDir(m_racine.path()).filePath(QStringLiteral("programme"))),
          m_systeme(m_programme)
    {
        QDir().mkpath(m_station);
        QDir().mkpath(m_programme);
        ecrire(QDir(m_programme).filePath(QStringLiteral("Calorvue.cfg")),
               "\"NE PAS MODIFIER CE FICHIER\",\"" + QFile::encodeName(m_station) +
                   "\"\r\n\"Calorvue Vell\"\r\n\"outdoor_temperature\"\r\n");
        valeur(0);
        m_run = std::make_unique<Programme>(m_systeme, m_horloge, m_messages, m_programme);
        m_run->demarrer();
        m_run->initHeavyW().Timer1_Timer();
        fenetre().Led()->stop();
    }

    Enregistreur& fenetre() { return m_run->enregistreur(); }

    void valeur(int i)
    {
        const double t = 15.0 + 4.0 * std::sin(i / 30.0);
        ecrire(QDir(m_station).filePath(QStringLiteral("currdat.lst")),
               "\r\n[outdoor_temperature]\r\ndeg_C=\"" + QByteArray::number(t, 'f', 1) + "\"\r\n");
    }

    void enregistrer(int echantillons)
    {
        Enregistreur& f = fenetre();
        f.On_Off_Click();
        for (int i = 0; i < echantillons; ++i) {
            valeur(i);
            f.timerMesure_Timer();
        }
    }

    platform::FakeClock& horloge() { return m_horloge; }

private:
    static void ecrire(const QString& chemin, const QByteArray& contenu)
    {
        QFile f(chemin);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(contenu);
    }

    QTemporaryDir m_racine;
    QString m_station;
    QString m_programme;
    platform::FakePlatform m_systeme;
    platform::FakeClock m_horloge;
    platform::FakeMessageBoxes m_messages;
    std::unique_ptr<Programme> m_run;
};

void traceRefresh(benchmark::State& etat, bool demiDegre)
{
    Station station;
    Enregistreur& f = station.fenetre();
    if (demiDegre)
        f.resolution5degre_Click();
    // 375 samples leave 2W - 1 points; the redraw then draws 375 segments, the
    // most it ever draws between two compactions.
    station.enregistrer(2 * f.largeurGraphique() - 1);
    for (auto _ : etat) {
        f.oublierDernierTrace();
        f.traceRefresh();
        benchmark::DoNotOptimize(f.Ecran1().image().constBits());
    }
    etat.counters["points"] = f.graphique().nbPoints();
}

// The LED tick's redraw when nothing changed since the last one.
void traceRefreshSansChangement(benchmark::State& etat)
{
    Station station;
    Enregistreur& f = station.fenetre();
    station.enregistrer(2 * f.largeurGraphique() - 1);
    f.traceRefresh();
    f.traceRefresh();
    for (auto _ : etat) {
        f.traceRefresh();
        benchmark::DoNotOptimize(f.Ecran1().image().constBits());
    }
}

void traceRefreshAvecGrille(benchmark::State& etat)
{
    Station station;
    Enregistreur& f = station.fenetre();
    station.enregistrer(2 * f.largeurGraphique() - 1);
    for (auto _ : etat) {
        f.oublierDernierTrace();
        f.traceRefresh();
        benchmark::DoNotOptimize(f.Ecran1().rendered().constBits());
    }
}

void tickAcquisition(benchmark::State& etat)
{
    Station station;
    Enregistreur& f = station.fenetre();
    station.enregistrer(2 * f.largeurGraphique() - 1);
    for (auto _ : etat) {
        station.horloge().advanceSecs(10);
        f.echell_temps();
        f.capture();
        f.trace();
    }
}

} // namespace

BENCHMARK_CAPTURE(traceRefresh, un_degre, false);
BENCHMARK_CAPTURE(traceRefresh, demi_degre, true);
BENCHMARK(traceRefreshSansChangement);
BENCHMARK(traceRefreshAvecGrille);
BENCHMARK(tickAcquisition);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
