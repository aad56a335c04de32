// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The recording program killed at random instants: every complete line of its
// journal is a sample it had added (and so drawn), none of them lost, and the
// recording is left marked as interrupted.
#include "journal/lecture.h"
#include "journal/reprise.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <random>

namespace {

TEST(JournalTue, chaqueLigneCompleteEstUneMesureAjoutee)
{
    QTemporaryDir racine;
    ASSERT_TRUE(racine.isValid());
    std::mt19937 hasard(20261213);
    std::uniform_int_distribution<long> attendues(1, 40);
    int dechirees = 0;
    int enAvance = 0;
    for (int essai = 0; essai < 50; ++essai) {
        SCOPED_TRACE(essai);
        const QString dossier =
            QDir(racine.path()).filePath(QStringLiteral("essai é %1").arg(essai));
        QProcess enregistreur;
        enregistreur.start(QStringLiteral(ENREGISTREUR_JOURNAL), {dossier});
        ASSERT_TRUE(enregistreur.waitForStarted()) << enregistreur.errorString().toStdString();
        const long avantLaMort = attendues(hasard);
        QByteArray sortie;
        const auto derniereAnnoncee = [&] {
            const QList<QByteArray> lignes = sortie.split('\n');
            return lignes.size() < 2 ? 0L : lignes.at(lignes.size() - 2).toLong();
        };
        while (derniereAnnoncee() < avantLaMort) {
            ASSERT_EQ(enregistreur.state(), QProcess::Running)
                << enregistreur.readAllStandardError().data();
            enregistreur.waitForReadyRead(1000);
            sortie += enregistreur.readAllStandardOutput();
        }
        // Under way in another program: not an interrupted recording.
        if (essai % 10 == 0) {
            EXPECT_FALSE(journal::interrompu(dossier));
            EXPECT_FALSE(
                journal::evaluerReprise(dossier, QDateTime::currentDateTime(), 7396).possible);
        }
        // The recorder goes on writing meanwhile: the kill falls anywhere in a sample.
        enregistreur.kill();
        ASSERT_TRUE(enregistreur.waitForFinished(-1));
        ASSERT_EQ(enregistreur.exitStatus(), QProcess::CrashExit)
            << enregistreur.readAllStandardError().data();
        sortie += enregistreur.readAllStandardOutput();
        const long annoncee = derniereAnnoncee();

        EXPECT_TRUE(journal::interrompu(dossier));
        const journal::Reprise r = journal::evaluerReprise(
            dossier, QDateTime(QDate(2026, 12, 13), QTime(10, 26, 52)), 7396);
        ASSERT_TRUE(r.possible) << r.raison.toStdString();
        const QList<journal::Echantillon>& lus = r.journal.echantillons;
        // Every sample reported is there; at most the one being added when
        // the kill fell, complete, beyond.
        ASSERT_GE(lus.size(), annoncee);
        ASSERT_LE(lus.size(), annoncee + 1);
        enAvance += lus.size() > annoncee;
        for (qsizetype i = 0; i < lus.size(); ++i) {
            const long n = long(i) + 1;
            ASSERT_EQ(lus[i].quand,
                      QDateTime(QDate(2026, 12, 13), QTime(10, 26, 52)).addSecs(10 * n));
            const std::optional<double> attendue =
                n % 5 == 0 ? std::nullopt : std::optional<double>((n % 3000) / 10.0 - 150);
            ASSERT_EQ(lus[i].valeur, attendue);
        }
        QFile fichier(r.chemin);
        ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
        dechirees += fichier.size() > r.journal.octetsComplets;
    }
    std::cout << enAvance << " kills after a sample was written and before it was reported, "
              << dechirees << " inside a line's write" << std::endl;
}

} // namespace
