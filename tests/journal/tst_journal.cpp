// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The journal's writer: its file, its folder, the disk at least once a minute,
// a folder that refuses it, the export, the mark of the recording under way.
#include "journal/journal.h"
#include "journal/lecture.h"
#include "journal/reprise.h"
#include "platform/fake/fakeclock.h"
#include "tests/support/utilisateurordinaire.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using journal::Echantillon;
using journal::Journal;
using journal::Marque;

const QDateTime Debut(QDate(2026, 12, 13), QTime(10, 26, 52));

QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

Marque marque(const QDateTime& debut = Debut, int mode = 0)
{
    return {{}, debut, mode, QStringLiteral("outdoor_temperature"), 10};
}

struct Banc
{
    Banc() : dossier(QDir(racine.path()).filePath(QStringLiteral("Données é/Enregistrements")))
    {
        journal.surErreur([this](const QString& m) { messages.append(m); });
    }

    // One sample every 10 s of the clock, valued after its number.
    void mesurer(int n, bool manquantes = false)
    {
        for (int i = 0; i < n; ++i) {
            horloge.advanceSecs(10);
            ++numero;
            journal.ajouter(
                {horloge.now(), manquantes ? std::nullopt : std::optional<double>(numero / 10.0)});
        }
    }

    QTemporaryDir racine;
    QString dossier;
    platform::FakeClock horloge{Debut};
    Journal journal{horloge};
    QStringList messages;
    int numero = 0;
};

TEST(Journal, fichierNommeParSonDebutEtEcritAChaqueMesure)
{
    Banc b;
    b.journal.ouvrir(b.dossier, marque(), journal::Format::pourDecimale(QLatin1Char(',')));
    const QString attendu = QDir(b.dossier).filePath(QStringLiteral("2026-12-13_10-26-52.csv"));
    EXPECT_EQ(QDir::fromNativeSeparators(b.journal.chemin()), attendu);
    b.mesurer(3);
    // Each line is in the file as soon as ajouter() returns.
    const QByteArray ecrit = lire(attendu);
    EXPECT_EQ(ecrit, b.journal.contenu());
    EXPECT_TRUE(ecrit.startsWith("\xEF\xBB\xBF"
                                 "Date;Heure;"));
    EXPECT_TRUE(ecrit.endsWith("2026-12-13;10:27:22;0,3\r\n")) << ecrit.toStdString();
    EXPECT_EQ(ecrit.count("\r\n"), 4);
    EXPECT_EQ(ecrit.count('\n'), 4);
    EXPECT_TRUE(b.messages.isEmpty());
    // Marked as under way, by this program.
    const std::optional<Marque> m = journal::lireMarque(b.dossier);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->fichier, QStringLiteral("2026-12-13_10-26-52.csv"));
    EXPECT_EQ(m->debut, Debut);
    EXPECT_FALSE(journal::interrompu(b.dossier));

    b.journal.fermer();
    EXPECT_FALSE(journal::lireMarque(b.dossier));
    EXPECT_FALSE(journal::interrompu(b.dossier));
    EXPECT_EQ(lire(attendu), b.journal.contenu());
    EXPECT_TRUE(b.journal.aDesMesures());
}

TEST(Journal, jamaisUnFichierExistantRemplace)
{
    Banc b;
    ASSERT_TRUE(QDir().mkpath(b.dossier));
    const QString premier = QDir(b.dossier).filePath(QStringLiteral("2026-12-13_10-26-52.csv"));
    QFile autre(premier);
    ASSERT_TRUE(autre.open(QIODevice::WriteOnly));
    autre.write("à garder\n");
    autre.close();
    b.journal.ouvrir(b.dossier, marque(), {});
    b.mesurer(1);
    EXPECT_EQ(lire(premier), QByteArray("à garder\n"));
    EXPECT_EQ(b.journal.nomFichier(), QStringLiteral("2026-12-13_10-26-52_2.csv"));
    EXPECT_EQ(lire(b.journal.chemin()), b.journal.contenu());
    // A second recording started in the same second gets a third name.
    Journal second(b.horloge);
    second.ouvrir(b.dossier, marque(), {});
    EXPECT_EQ(second.nomFichier(), QStringLiteral("2026-12-13_10-26-52_3.csv"));
    EXPECT_EQ(lire(b.journal.chemin()), b.journal.contenu());
}

TEST(Journal, exportEgalAuJournal)
{
    Banc b;
    b.journal.ouvrir(b.dossier, marque(), journal::Format::pourDecimale(QLatin1Char('.')));
    b.mesurer(50);
    b.mesurer(5, true);
    b.journal.fermer();
    const QString copie = QDir(b.racine.path()).filePath(QStringLiteral("copie é.csv"));
    QString erreur;
    ASSERT_TRUE(b.journal.exporter(copie, &erreur)) << erreur.toStdString();
    EXPECT_EQ(lire(copie), lire(b.journal.chemin()));
    const journal::JournalLu lu = journal::lireFichierJournal(copie);
    ASSERT_TRUE(lu.lisible);
    EXPECT_EQ(lu.echantillons.size(), 55);
    EXPECT_FALSE(lu.echantillons.last().valeur);
    // An export that cannot be written says where and why.
    EXPECT_FALSE(b.journal.exporter(QDir(b.racine.path()).filePath(QStringLiteral("absent/x.csv")),
                                    &erreur));
    EXPECT_TRUE(erreur.contains(QStringLiteral("absent"))) << erreur.toStdString();
}

// The disk is reached once a minute of the steady clock has passed since the
// last time, and at the end; in between, the system alone holds the lines.
TEST(Journal, disqueAuMoinsUneFoisParMinute)
{
    Banc b;
    b.journal.ouvrir(b.dossier, marque(), {});
    EXPECT_EQ(b.journal.passagesDisque(), 1);
    b.mesurer(5);
    EXPECT_EQ(b.journal.passagesDisque(), 1);
    b.mesurer(1);
    EXPECT_EQ(b.journal.passagesDisque(), 2);
    b.mesurer(12);
    EXPECT_EQ(b.journal.passagesDisque(), 4);
    // A minute without samples (2 min per point): the next one reaches the disk.
    b.horloge.advanceSecs(110);
    b.mesurer(1);
    EXPECT_EQ(b.journal.passagesDisque(), 5);
    b.mesurer(1);
    b.journal.fermer();
    EXPECT_EQ(b.journal.passagesDisque(), 6);
}

// A new recording starts a new file; the former one stays as it was.
TEST(Journal, nouvelEnregistrementNouveauFichier)
{
    Banc b;
    b.journal.ouvrir(b.dossier, marque(), {});
    b.mesurer(3);
    const QString premier = b.journal.chemin();
    b.horloge.advanceSecs(5);
    b.journal.ouvrir(b.dossier, marque(b.horloge.now()), {});
    EXPECT_NE(b.journal.chemin(), premier);
    EXPECT_EQ(b.journal.nombreMesures(), 0);
    EXPECT_EQ(journal::lireFichierJournal(premier).echantillons.size(), 3);
    EXPECT_EQ(journal::lireMarque(b.dossier)->fichier, b.journal.nomFichier());
}

#ifndef _WIN32

// Folders that refuse the journal, for an ordinary user: one message naming
// the file and the cause, the lines kept, all written once the folder
// accepts them again.
struct CasRefus
{
    const char* nom;
    bool dossierCree; // the journal folder exists but is read-only; else its parent is
    const char* cause;
};

class DossierRefuse : public testing::TestWithParam<CasRefus>
{
};

TEST_P(DossierRefuse, unMessageLesMesuresGardeesPuisEcrites)
{
    const CasRefus& cas = GetParam();
    Banc b;
    const QString parent = QFileInfo(b.dossier).path();
    ASSERT_TRUE(QDir().mkpath(cas.dossierCree ? b.dossier : parent));
    const QString ferme = cas.dossierCree ? b.dossier : parent;
    ::chmod(QFile::encodeName(b.racine.path()).constData(), 0755);
    ::chmod(QFile::encodeName(parent).constData(), 0755);
    ::chmod(QFile::encodeName(ferme).constData(), 0555);
    {
        CommeUtilisateurOrdinaire utilisateur;
        ASSERT_TRUE(utilisateur.ok());
        b.journal.ouvrir(b.dossier, marque(), {});
        b.mesurer(20);
    }
    ASSERT_EQ(b.messages.size(), 1);
    EXPECT_TRUE(b.messages[0].contains(QStringLiteral("2026-12-13_10-26-52.csv")))
        << b.messages[0].toStdString();
    EXPECT_TRUE(b.messages[0].contains(QString::fromUtf8(cas.cause)))
        << b.messages[0].toStdString();
    EXPECT_TRUE(b.journal.enAttente());
    EXPECT_FALSE(QFile::exists(b.journal.chemin()));
    EXPECT_EQ(b.journal.nombreMesures(), 20);

    ::chmod(QFile::encodeName(ferme).constData(), 0777);
    {
        CommeUtilisateurOrdinaire utilisateur;
        b.mesurer(1);
    }
    EXPECT_FALSE(b.journal.enAttente());
    const journal::JournalLu lu = journal::lireFichierJournal(b.journal.chemin());
    EXPECT_EQ(lu.echantillons.size(), 21);
    EXPECT_EQ(lire(b.journal.chemin()), b.journal.contenu());
    EXPECT_EQ(b.messages.size(), 1);
    EXPECT_EQ(journal::lireMarque(b.dossier)->fichier, b.journal.nomFichier());
}

INSTANTIATE_TEST_SUITE_P(
    Refus, DossierRefuse,
    testing::Values(CasRefus{"dossier_en_lecture_seule", true, "n'est pas permise"},
                    CasRefus{"dossier_impossible_a_creer", false, "ne peut pas être créé"}),
    [](const testing::TestParamInfo<CasRefus>& info) { return std::string(info.param.nom); });

// A full disk: a small file system of its own (tmpfs), mounted in a mount
// namespace of this test (as the superuser, or as a user through a user
// namespace) and grown once full.
TEST(DisquePlein, mesuresGardeesPuisEcritesQuandLaPlaceRevient)
{
    if (::geteuid() != 0) {
        QProcess enfant;
        enfant.setProcessChannelMode(QProcess::ForwardedChannels);
        enfant.start(QStringLiteral("unshare"),
                     {QStringLiteral("-rm"), QCoreApplication::applicationFilePath(),
                      QStringLiteral("--gtest_filter=DisquePlein.*")});
        ASSERT_TRUE(enfant.waitForFinished(-1));
        EXPECT_EQ(enfant.exitCode(), 0);
        return;
    }
    ASSERT_EQ(::unshare(CLONE_NEWNS), 0);
    ASSERT_EQ(::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
    Banc b;
    ASSERT_TRUE(QDir().mkpath(b.dossier));
    const QByteArray point = QFile::encodeName(b.dossier);
    ASSERT_EQ(::mount("tmpfs", point.constData(), "tmpfs", 0, "size=8k"), 0);
    b.journal.ouvrir(b.dossier, marque(), {});
    b.mesurer(600);
    ASSERT_EQ(b.messages.size(), 1);
    EXPECT_TRUE(b.messages[0].contains(QStringLiteral("le disque est plein")))
        << b.messages[0].toStdString();
    EXPECT_TRUE(b.journal.enAttente());
    const journal::JournalLu partiel = journal::lireFichierJournal(b.journal.chemin());
    EXPECT_TRUE(partiel.lisible);
    EXPECT_GT(partiel.echantillons.size(), 100);
    EXPECT_LT(partiel.echantillons.size(), 600);

    ASSERT_EQ(::mount("tmpfs", point.constData(), "tmpfs", MS_REMOUNT, "size=1m"), 0);
    b.mesurer(1);
    EXPECT_FALSE(b.journal.enAttente());
    EXPECT_EQ(lire(b.journal.chemin()), b.journal.contenu());
    EXPECT_EQ(journal::lireFichierJournal(b.journal.chemin()).echantillons.size(), 601);
    b.journal.fermer();
    ::umount(point.constData());
}

#endif

// Resuming: the journal's lines, then one missing sample per acquisition
// missed, at the recording's period; refused when the strip would be used up.
struct CasReprise
{
    const char* nom;
    int mode;
    int lignes;
    qint64 absenceSecs; // from the last line (or the start) to now
    int capacite;
    bool possible;
    int manquees;
};

class Reprise : public testing::TestWithParam<CasReprise>
{
};

TEST_P(Reprise, echantillonsARejouer)
{
    const CasReprise& cas = GetParam();
    Banc b;
    const journal::Cadence c = journal::cadence(cas.mode);
    b.journal.ouvrir(b.dossier, marque(Debut, cas.mode), {});
    QDateTime derniere = Debut.addSecs(c.premiere - c.periode);
    for (int i = 0; i < cas.lignes; ++i) {
        derniere = derniere.addSecs(c.periode);
        b.journal.ajouter({derniere, i % 7 == 3 ? std::nullopt : std::optional<double>(i / 10.0)});
    }
    const QByteArray avant = b.journal.contenu();
    // What a program killed now leaves: the journal and the mark, no lock.
    const QString chemin = b.journal.chemin();
    b.journal.fermer();
    // Killed in the middle of a line's write.
    QFile dechire(chemin);
    ASSERT_TRUE(dechire.open(QIODevice::Append));
    dechire.write("2026-12-13;10:2");
    dechire.close();
    ASSERT_TRUE(journal::ecrireMarque(
        b.dossier,
        {QFileInfo(chemin).fileName(), Debut, cas.mode, QStringLiteral("outdoor_temperature"), 10},
        nullptr));
    EXPECT_TRUE(journal::interrompu(b.dossier));

    const QDateTime maintenant = derniere.addSecs(cas.absenceSecs);
    const journal::Reprise r = journal::evaluerReprise(b.dossier, maintenant, cas.capacite);
    ASSERT_EQ(r.possible, cas.possible) << r.raison.toStdString();
    if (!cas.possible) {
        EXPECT_TRUE(r.raison.contains(QStringLiteral("bande des temps")));
        return;
    }
    EXPECT_EQ(r.manquees, cas.manquees);
    ASSERT_EQ(r.aRejouer.size(), cas.lignes + cas.manquees);
    for (int i = 0; i < r.aRejouer.size(); ++i) {
        EXPECT_EQ(r.aRejouer[i].quand, Debut.addSecs(c.premiere + qint64(i) * c.periode)) << i;
        if (i >= cas.lignes) {
            EXPECT_FALSE(r.aRejouer[i].valeur);
        }
    }
    EXPECT_EQ(r.prochaine, Debut.addSecs(c.premiere + qint64(r.aRejouer.size()) * c.periode));
    if (cas.absenceSecs >= 0) {
        EXPECT_LE(r.prochaine.addSecs(-c.periode), maintenant);
    }
    EXPECT_GT(r.prochaine, maintenant);

    // Going on into the same journal: the missed samples written as empty values.
    ASSERT_TRUE(b.journal.reprendre(b.dossier, r));
    EXPECT_FALSE(journal::interrompu(b.dossier));
    b.journal.ajouter({r.prochaine, 5.0});
    b.journal.fermer();
    const journal::JournalLu lu = journal::lireFichierJournal(chemin);
    ASSERT_TRUE(lu.lisible);
    QList<Echantillon> attendus = r.aRejouer;
    attendus.append({r.prochaine, 5.0});
    EXPECT_EQ(lu.echantillons, attendus);
    EXPECT_TRUE(lire(chemin).startsWith(avant));
    EXPECT_EQ(lire(chemin), b.journal.contenu());
    EXPECT_FALSE(journal::lireMarque(b.dossier));
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Reprise,
    testing::Values(CasReprise{"dix_secondes", 0, 30, 95, 7396, true, 9},
                    CasReprise{"trente_secondes", 1, 12, 61, 7396, true, 2},
                    CasReprise{"deux_minutes", 2, 5, 3600, 7396, true, 30},
                    CasReprise{"aucune_ligne", 2, 0, 250, 7396, true, 2},
                    CasReprise{"horloge_revenue_en_arriere", 0, 4, -3600, 7396, true, 0},
                    CasReprise{"juste_avant_la_fin_de_bande", 0, 10, 10 * 89, 100, true, 89},
                    CasReprise{"bande_epuisee", 0, 10, 10 * 90, 100, false, 0},
                    CasReprise{"nuit_a_dix_secondes", 0, 100, 24 * 3600, 7396, false, 0}),
    [](const testing::TestParamInfo<CasReprise>& info) { return std::string(info.param.nom); });

TEST(Reprise, journalIllisibleOuAbsentNonPropose)
{
    QTemporaryDir dossier;
    journal::Reprise r = journal::evaluerReprise(dossier.path(), Debut, 7396);
    EXPECT_FALSE(r.possible);
    ASSERT_TRUE(journal::ecrireMarque(dossier.path(),
                                      {QStringLiteral("x.csv"), Debut, 0, QString(), 10}, nullptr));
    QFile f(QDir(dossier.path()).filePath(QStringLiteral("x.csv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("n'importe quoi\n");
    f.close();
    r = journal::evaluerReprise(dossier.path(), Debut, 7396);
    EXPECT_FALSE(r.possible);
    EXPECT_TRUE(r.raison.contains(QStringLiteral("x.csv"))) << r.raison.toStdString();
    EXPECT_TRUE(r.raison.contains(QStringLiteral("en-tête"))) << r.raison.toStdString();
    // A mark that names a file outside its folder is no mark.
    ASSERT_TRUE(journal::ecrireMarque(
        dossier.path(), {QStringLiteral("../x.csv"), Debut, 0, QString(), 10}, nullptr));
    EXPECT_FALSE(journal::lireMarque(dossier.path()));
    EXPECT_FALSE(journal::interrompu(dossier.path()));
}

} // namespace
