// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "journal/journal.h"
#include "platform/fake/fakeclock.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

// One acquisition's part of the journal: its line formatted, kept and handed
// to the system, with the disk reached once a minute of the clock. A new
// journal is started after each day of samples at 10 s.
namespace {

constexpr int LignesParJour = 8640;

void ajouterDesLignes(benchmark::State& etat, int secondesParMesure)
{
    QTemporaryDir dossier;
    platform::FakeClock horloge;
    journal::Journal j(horloge);
    const auto ouvrir = [&] {
        j.ouvrir(dossier.path(), {{}, horloge.now(), 0, QStringLiteral("outdoor_temperature"), 10},
                 journal::Format::pourDecimale(QLatin1Char(',')));
    };
    ouvrir();
    int i = 0;
    for (auto _ : etat) {
        horloge.advanceSecs(secondesParMesure);
        j.ajouter({horloge.now(), std::round(150 + 40 * std::sin(i / 30.0)) / 10});
        if (++i % LignesParJour == 0) {
            etat.PauseTiming();
            ouvrir();
            etat.ResumeTiming();
        }
    }
    if (j.enAttente())
        etat.SkipWithError("journal not written");
    etat.counters["octets_par_ligne"] =
        double(j.contenu().size() -
               journal::entete(QStringLiteral("outdoor_temperature"), {}).size()) /
        std::max(1, j.nombreMesures());
}

// Every line handed to the system, the disk never asked for.
void BM_LigneAuSysteme(benchmark::State& etat)
{
    ajouterDesLignes(etat, 0);
}
BENCHMARK(BM_LigneAuSysteme);

// As a recording at 10 s: every sixth line also written through to the disk.
void BM_LigneA10s(benchmark::State& etat)
{
    ajouterDesLignes(etat, 10);
}
BENCHMARK(BM_LigneA10s);

// As a recording at 2 min: every line written through to the disk.
void BM_LigneA2min(benchmark::State& etat)
{
    ajouterDesLignes(etat, 120);
}
BENCHMARK(BM_LigneA2min);

} // namespace

BENCHMARK_MAIN();
