// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/profile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

// One look-up of deg_C in a realistic currdat.lst, as the program makes it
// once per sample, against QSettings reading the same file. Before each
// look-up the file is rewritten in place with a new value and a new
// modification time, so that neither reader can answer from a cache; the
// value read is checked. Only the look-up itself is timed (manual time).

namespace {

QByteArray modele()
{
    QFile fichier(QStringLiteral(CALORVUE_CURRDAT));
    if (!fichier.open(QIODevice::ReadOnly))
        return {};
    return fichier.readAll();
}

// The model with outdoor deg_C set to a 4-character value, kept in one file
// that each call of `ecris` rewrites.
class Copie
{
public:
    Copie()
        : contenu_(modele()), position_(contenu_.indexOf("deg_C=\"-3.4\"", 0)),
          chemin_(QDir(dossier_.path()).filePath(QStringLiteral("currdat.lst"))),
          horodatage_(QDateTime::currentDateTimeUtc())
    {
    }

    bool valide() const { return dossier_.isValid() && position_ >= 0; }
    const QString& chemin() const { return chemin_; }

    bool ecris(const QByteArray& valeur)
    {
        contenu_.replace(position_ + 7, 4, valeur);
        horodatage_ = horodatage_.addSecs(1);
        QFile fichier(chemin_);
        return fichier.open(QIODevice::WriteOnly) && fichier.write(contenu_) == contenu_.size() &&
               fichier.flush() &&
               fichier.setFileTime(horodatage_, QFileDevice::FileModificationTime);
    }

private:
    QTemporaryDir dossier_;
    QByteArray contenu_;
    qsizetype position_;
    QString chemin_;
    QDateTime horodatage_;
};

using Horloge = std::chrono::steady_clock;

double secondesDepuis(Horloge::time_point debut)
{
    return std::chrono::duration<double>(Horloge::now() - debut).count();
}

QByteArray valeurNumero(std::int64_t i)
{
    return QByteArray::number(10 + i % 90) + '.' + QByteArray::number(i % 10);
}

void GetPrivateProfileStringA_currdat(benchmark::State& etat)
{
    Copie copie;
    if (!copie.valide()) {
        etat.SkipWithError("model currdat.lst not found");
        return;
    }
    std::int64_t i = 0;
    QByteArray valeur = valeurNumero(i);
    const QByteArray chemin = QFile::encodeName(copie.chemin());
    copie.ecris(valeur);
    char tampon[200];
    for (auto _ : etat) {
        const auto debut = Horloge::now();
        const std::uint32_t n = GetPrivateProfileStringA("outdoor_temperature", "deg_C", "", tampon,
                                                         sizeof tampon, chemin.constData());
        benchmark::DoNotOptimize(tampon);
        etat.SetIterationTime(secondesDepuis(debut));

        if (QByteArray(tampon, n) != valeur)
            etat.SkipWithError("stale or wrong value");
        valeur = valeurNumero(++i);
        if (!copie.ecris(valeur))
            etat.SkipWithError("cannot rewrite the file");
    }
}
BENCHMARK(GetPrivateProfileStringA_currdat)->UseManualTime();

void QSettings_currdat(benchmark::State& etat)
{
    Copie copie;
    if (!copie.valide()) {
        etat.SkipWithError("model currdat.lst not found");
        return;
    }
    std::int64_t i = 0;
    QByteArray valeur = valeurNumero(i);
    const QString& chemin = copie.chemin();
    copie.ecris(valeur);
    for (auto _ : etat) {
        const auto debut = Horloge::now();
        QString lu;
        {
            QSettings settings(chemin, QSettings::IniFormat);
            lu = settings.value(QStringLiteral("outdoor_temperature/deg_C")).toString();
        }
        benchmark::DoNotOptimize(lu);
        etat.SetIterationTime(secondesDepuis(debut));

        if (lu.toLatin1() != valeur)
            etat.SkipWithError("stale or wrong value");
        valeur = valeurNumero(++i);
        if (!copie.ecris(valeur))
            etat.SkipWithError("cannot rewrite the file");
    }
}
BENCHMARK(QSettings_currdat)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
