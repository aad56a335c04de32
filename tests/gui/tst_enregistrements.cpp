// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window tells its journal of each start, acquisition and stop: the
// journal follows the recording on screen, and a program that ends without a
// stop or a close leaves its recording interrupted, ready to be resumed.
#include "banc.h"

#include "app/menugraphique.h"
#include "app/sourceenregistrements.h"
#include "journal/journal.h"
#include "journal/lecture.h"
#include "journal/reprise.h"

#include <QTest>

// Each slot builds its own Banc, so nothing carries from one test to the next. QTest runs each
// _data slot to feed rows to the slot of the same name.
class TestEnregistrements : public QObject
{
    Q_OBJECT

private slots:
    void chaqueAcquisitionJournalisee_data();
    void chaqueAcquisitionJournalisee();
    void finSansArretInterrompue();
    void repriseParLeMenu_data();
    void repriseParLeMenu();
    void journalImpossibleUnMessageApresLAcquisition();
    void dossierSelonLaCopie();
};

namespace {

// This is the Enregistrements folder inside the bench's program folder, where the tests expect the
// journals of a portable copy, as dossierSelonLaCopie checks.
QString dossierJournaux(const Banc& banc)
{
    return QDir(banc.dossierProgramme).filePath(QStringLiteral("Enregistrements"));
}

// Starts a recording and takes one acquisition per value ("---": missing).
void enregistrer(Banc& banc, Enregistreur& f, const QList<QByteArray>& valeurs)
{
    // With the bench clock the start gives the file its name, 2026-01-15_14-05-30.csv. Each value
    // is then taken 10 s after the one before, so three values land at 14:05:40, 14:05:50 and
    // 14:06:00.
    f.On_Off_Click();
    for (const QByteArray& v : valeurs) {
        banc.remplacerValeur(v);
        banc.horloge.advanceSecs(10);
        // Calling the timer's slot directly takes exactly one acquisition at the clock time just
        // set, without waiting on a real timer.
        f.timerMesure_Timer();
    }
}

} // namespace

// The system's decimal mark picks the field separator: ',' gives ';' and '.' gives ','. A missing
// value leaves its field empty, and each line ends with CR LF.
void TestEnregistrements::chaqueAcquisitionJournalisee_data()
{
    QTest::addColumn<QChar>("decimale");
    QTest::addColumn<bool>("parFermeture");
    QTest::addColumn<QByteArray>("lignes");
    QTest::newRow("virgule, arrêt confirmé")
        << QChar(u',') << false
        << QByteArray("2026-01-15;14:05:40;21,4\r\n2026-01-15;14:05:50;\r\n"
                      "2026-01-15;14:06:00;-3,5\r\n");
    QTest::newRow("point, fenêtre fermée")
        << QChar(u'.') << true
        << QByteArray("2026-01-15,14:05:40,21.4\r\n2026-01-15,14:05:50,\r\n"
                      "2026-01-15,14:06:00,-3.5\r\n");
}

void TestEnregistrements::chaqueAcquisitionJournalisee()
{
    QFETCH(QChar, decimale);
    QFETCH(bool, parFermeture);
    QFETCH(QByteArray, lignes);
    Banc banc;
    // The mark is set before the recording starts, so the journal writes its numbers with it.
    banc.systeme.separator = decimale;
    Enregistreur& f = banc.pret("20.0");
    const QString dossier = dossierJournaux(banc);
    enregistrer(banc, f, {"21.4", "---", "-3.5"});
    const journal::Journal& j = banc.programme->journal();
    QVERIFY(j.ouvert());
    // fromNativeSeparators lets the check hold where the journal's path uses backslashes.
    QCOMPARE(QDir::fromNativeSeparators(j.chemin()),
             QDir(dossier).filePath(QStringLiteral("2026-01-15_14-05-30.csv")));
    QFile fichier(j.chemin());
    QVERIFY(fichier.open(QIODevice::ReadOnly));
    const QByteArray contenu = fichier.readAll();
    // Only the tail is pinned; whatever the file holds before the three samples is left unchecked.
    QVERIFY(contenu.endsWith(lignes));
    // The file on disk matches what the journal holds, so each acquisition has reached the disk by
    // the time its slot returns.
    QCOMPARE(contenu, j.contenu());
    // While the program lives, the marker is present, yet the folder is not reported interrupted.
    QVERIFY(journal::lireMarque(dossier).has_value());
    QVERIFY(!journal::interrompu(dossier));

    // Either ending must close the journal: closing the window, or a stop request that Led_Timer
    // then acts on.
    if (parFermeture) {
        f.fermer();
    } else {
        banc.programme->globals.DemandeArret = 1;
        f.Led_Timer();
    }
    // The closed journal keeps its measures while its marker goes, so nothing is left to resume
    // and no message is shown.
    QVERIFY(!j.ouvert());
    QVERIFY(j.aDesMesures());
    QVERIFY(!journal::lireMarque(dossier).has_value());
    QVERIFY(!journal::interrompu(dossier));
    QVERIFY(banc.messages.shown.isEmpty());
}

void TestEnregistrements::finSansArretInterrompue()
{
    Banc banc;
    Enregistreur& f = banc.pret("20.0");
    enregistrer(banc, f, {"21.4", "21.5"});
    const QString dossier = dossierJournaux(banc);
    // The program ends without a stop or a close (its session, a crash).
    banc.programme.reset();
    // Destroying the program mid-recording leaves the marker behind, and that is what makes the
    // folder read as interrupted.
    QVERIFY(journal::interrompu(dossier));

    // 35 s pass before the next run. The last sample was at 14:05:50, so the slots at 14:06:00,
    // 14:06:10 and 14:06:20 were missed.
    banc.horloge.advanceSecs(35);
    banc.programme = std::make_unique<Programme>(banc.systeme, banc.horloge, banc.messages,
                                                 banc.dossierProgramme);
    const journal::Reprise r = banc.programme->repriseProposee(7396);
    QVERIFY2(r.possible, qPrintable(r.raison));
    QCOMPARE(r.marque.mode, 0);
    QCOMPARE(r.marque.section, QStringLiteral("outdoor_temperature"));
    // Five samples are replayed: the two recorded ones, with 21.5 at index 1, then the three
    // missed slots counted in manquees.
    QCOMPARE(r.aRejouer.size(), 5);
    QCOMPARE(r.aRejouer.at(1).valeur, std::optional<double>(21.5));
    QCOMPARE(r.manquees, 3);
    // Resuming clears the interrupted state and writes the missed samples into the same file,
    // which then reads back as five.
    QVERIFY(banc.programme->reprendreJournal(r));
    QVERIFY(!journal::interrompu(dossier));
    QCOMPARE(journal::lireFichierJournal(r.chemin).echantillons.size(), 5);
}

void TestEnregistrements::repriseParLeMenu_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<bool>("reprise");
    // Only a run readied on the same sensor section as the interrupted journal may resume it.
    QTest::newRow("même capteur") << QByteArray("outdoor_temperature") << true;
    QTest::newRow("autre capteur") << QByteArray("indoor_temperature") << false;
}

// Brought back through the chart menu: the chart shows the samples of the
// journal and those missed, and the recording goes on in the same journal.
void TestEnregistrements::repriseParLeMenu()
{
    QFETCH(QByteArray, section);
    QFETCH(bool, reprise);
    Banc banc;
    Enregistreur& f = banc.pret("20.0");
    // Samples land at 14:05:40, 14:05:50 and 14:06:00. Restarting 35 s later leaves 14:06:10,
    // 14:06:20 and 14:06:30 missed.
    enregistrer(banc, f, {"21.4", "---", "22.0"});
    const QString chemin = banc.programme->journal().chemin();
    banc.programme.reset();
    banc.horloge.advanceSecs(35);
    banc.programme = std::make_unique<Programme>(banc.systeme, banc.horloge, banc.messages,
                                                 banc.dossierProgramme);
    Enregistreur& g = banc.pret("23.0", section);
    MenuGraphique& menu = g.menuGraphique();
    QCOMPARE(menu.source()->repriseDisponible(), reprise);
    QCOMPARE(menu.reprendre(), reprise);
    // When the resume is refused, nothing records and no journal is open.
    if (!reprise) {
        QVERIFY(!g.enregistre());
        QVERIFY(!banc.programme->journal().ouvert());
        return;
    }
    QVERIFY(g.enregistre());
    // Once taken, the resume is no longer offered.
    QVERIFY(!menu.source()->repriseDisponible());
    const journal::Journal& j = banc.programme->journal();
    QVERIFY(j.ouvert());
    QCOMPARE(j.chemin(), chemin);
    // Six points: three recorded and three missed.
    QCOMPARE(g.graphique().nbPoints(), 6);
    banc.remplacerValeur("23.5");
    banc.horloge.advanceSecs(10);
    g.timerMesure_Timer();
    // Index 1 is the recorded missing value, index 4 a missed slot, and index 6 the acquisition
    // taken after resuming, all in the first file.
    const journal::JournalLu lu = journal::lireFichierJournal(chemin);
    QVERIFY2(lu.lisible, qPrintable(lu.raison));
    QCOMPARE(lu.echantillons.size(), 7);
    QCOMPARE(lu.echantillons.at(0).valeur, std::optional<double>(21.4));
    QVERIFY(!lu.echantillons.at(1).valeur);
    QVERIFY(!lu.echantillons.at(4).valeur);
    QCOMPARE(lu.echantillons.at(6).valeur, std::optional<double>(23.5));
    QCOMPARE(banc.programme->journal().nombreMesures(), 7);
}

// The journal folder cannot be made (a file holds its name): one message,
// after the acquisition, and the recording goes on.
void TestEnregistrements::journalImpossibleUnMessageApresLAcquisition()
{
    Banc banc;
    Enregistreur& f = banc.pret("20.0");
    // A file takes the folder's name, so the folder cannot be made.
    Banc::ecrireFichier(dossierJournaux(banc), "un fichier");
    f.On_Off_Click();
    // Nothing is reported at the start; the failure shows only once an acquisition tries to write.
    QVERIFY(banc.messages.shown.isEmpty());
    banc.remplacerValeur("21.4");
    banc.horloge.advanceSecs(10);
    f.timerMesure_Timer();
    // QTRY waits on the event loop, so a message shown after the slot returns is still seen.
    QTRY_COMPARE(banc.messages.shown.size(), 1);
    QVERIFY(banc.messages.shown[0].text.contains(QStringLiteral("2026-01-15_14-05-30.csv")));
    f.timerMesure_Timer();
    QCoreApplication::processEvents();
    // A second acquisition, with events processed, brings no second message, and both measures
    // still count in the journal and on the chart.
    QCOMPARE(banc.messages.shown.size(), 1);
    QCOMPARE(banc.programme->journal().nombreMesures(), 2);
    QCOMPARE(f.graphique().nbMesures(), 2);
}

// Beside the configuration of a portable copy (the demo's is one), in the
// user's data folder for an installed copy.
void TestEnregistrements::dossierSelonLaCopie()
{
    QTemporaryDir racine;
    // The program folder's name carries a non-ASCII letter.
    const QString programme = QDir(racine.path()).filePath(QStringLiteral("Programme é"));
    platform::FakePlatform systeme(programme);
    systeme.userDataFolderPath = QDir(racine.path()).filePath(QStringLiteral("Données/Calorvue"));
    platform::FakeClock horloge;
    platform::FakeMessageBoxes messages;
    // An Emplacement with only the program folder is the portable case, with journals kept beside
    // the program.
    const Programme portable(systeme, horloge, messages, I_Ofichier::Emplacement(programme));
    QCOMPARE(QDir::fromNativeSeparators(portable.dossierEnregistrements()),
             programme + QStringLiteral("/Enregistrements"));
    // With a separate configuration folder the copy counts as installed, and its journals go under
    // the user's data folder.
    const Programme installe(
        systeme, horloge, messages,
        I_Ofichier::Emplacement(programme, QDir(racine.path()).filePath(QStringLiteral("cfg"))));
    QCOMPARE(QDir::fromNativeSeparators(installe.dossierEnregistrements()),
             systeme.userDataFolderPath + QStringLiteral("/Enregistrements"));
}

QTEST_MAIN(TestEnregistrements)
#include "tst_enregistrements.moc"
