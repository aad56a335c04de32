// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// A first start as a newcomer makes it, by real keys and clicks on a private X
// server: installation, options, start-up wait, recording, stop, close.
#include "outilsx11.h"
#include "platform/platform.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/attentes.h"

namespace {

// Returns the id of the one visible window whose title matches `motif`, and an empty string when
// none or several match, so a wait on a non-empty result never settles on one of two look-alike
// windows.
QString fenetre(const QString& motif)
{
    const QStringList trouvees = fenetresVisibles(motif);
    return trouvees.size() == 1 ? trouvees.first() : QString();
}

// Runs xdotool and waits for it to end; its exit code is ignored, so a failed step shows up only
// in the waits that follow.
void xdotool(const QStringList& arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

// Keys typed into the folder list of the installation dialog, focused by a click
// on its first row (long enough after any earlier click not to make a double-click).
void touches(const QString& id, const QStringList& noms)
{
    QTest::qWait(800);
    // --sync makes xdotool wait until the window is really active, so the click and keys that
    // follow reach this dialog.
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), id});
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), id, QStringLiteral("100"),
             QStringLiteral("48"), QStringLiteral("click"), QStringLiteral("1")});
    // Keys go 100 ms apart, and the half-second wait after them gives the dialog time to act
    // before the caller checks.
    xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100")} +
            noms);
    QTest::qWait(500);
}

// Title patterns for fenetresVisibles: this one has no anchors and matches any title containing
// it, while the three below must match the whole title.
const QString Installation = QStringLiteral("INSTALLATION");
// Eleven spaces exactly between the two words.
const QString Options = QStringLiteral("^Calorvue {11}Option$");
// One pattern serves both the missing-data dialog and, later, the stop dialog, which are never
// shown together here.
const QString Arret = QStringLiteral("^Calorvue$");
const QString APropos = QStringLiteral("^About Vell$");

} // namespace

class TestPremierDemarrage : public QObject
{
    Q_OBJECT

private slots:
    void premierDemarrageJusquALaFermeture();

private:
    void photographier(const QString& id, const QString& nom);
    // Read once at construction; when it is empty, photographier saves nothing.
    QString m_captures = qEnvironmentVariable("CALORVUE_SCREENSHOTS");
};

// Saves a capture of window `id` as `nom`.png in the screenshot folder; a failed save goes
// unchecked and does not fail the test.
void TestPremierDemarrage::photographier(const QString& id, const QString& nom)
{
    if (!m_captures.isEmpty())
        capture(id).save(QDir(m_captures).filePath(nom + QStringLiteral(".png")));
}

void TestPremierDemarrage::premierDemarrageJusquALaFermeture()
{
    // Every step needs an X display, so without DISPLAY the test stops here with the hint.
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "run through tests/support/with-xvfb.sh");
    const std::unique_ptr<platform::Platform> systeme = platform::createPlatform();
    QTemporaryDir racine;
    QVERIFY(racine.isValid());
    const QDir dossier(racine.path());
    // The station folder's name holds a space; it reaches the configuration unchanged, as the
    // comparison below checks.
    const QString station = dossier.filePath(QStringLiteral("Heavy Weather"));
    const QString programme = dossier.filePath(QStringLiteral("programme"));
    // Installed without --with-data, so the folder has the program but no data file; End in
    // touches selects the list's last row, which the test expects to be this folder.
    const QString vide = dossier.filePath(QStringLiteral("zz-vide"));
    QVERIFY(QDir().mkpath(programme));
    // The simulator must succeed; its options are passed through as they stand.
    QCOMPARE(QProcess::execute(QStringLiteral(SIMULATEUR_EXE),
                               {QStringLiteral("--install"), station, QStringLiteral("--with-data"),
                                QStringLiteral("--dashes-secs"), QStringLiteral("3"),
                                QStringLiteral("--period"), QStringLiteral("300"),
                                QStringLiteral("--script"), QStringLiteral("21.3")}),
             0);
    QCOMPARE(QProcess::execute(QStringLiteral(SIMULATEUR_EXE), {QStringLiteral("--install"), vide}),
             0);
    // The program runs from a folder of its own, because its configuration is written beside it,
    // as `config` shows.
    const QString copie = QDir(programme).filePath(QStringLiteral("calorvue"));
    QVERIFY(QFile::copy(QStringLiteral(CALORVUE_EXE), copie));
    const QString config = QDir(programme).filePath(QStringLiteral("Calorvue.cfg"));

    // WINEPREFIX points under the temporary root, at a path this test does not create.
    QProcessEnvironment sansWine;
    sansWine.insert(QStringLiteral("WINEPREFIX"), dossier.filePath(QStringLiteral("pas-de-wine")));
    CalorvueLance lance(copie, *systeme, sansWine, racine.path());
    QProcess& calorvue = lance.process;
    QVERIFY(calorvue.waitForStarted());

    // No configuration: the installation dialog, the main window hidden.
    QTRY_VERIFY_WITH_TIMEOUT(!fenetre(Installation).isEmpty(), AttenteAutresProgrammesMs);
    const QString installation = fenetre(Installation);
    QVERIFY(fenetresVisibles(TitrePrincipal).isEmpty());
    photographier(installation, QStringLiteral("installation"));

    // A folder with Heavy Weather but no data file explains itself.
    touches(installation, {QStringLiteral("End"), QStringLiteral("Return")});
    QTRY_VERIFY_WITH_TIMEOUT(!fenetre(Arret).isEmpty(), AttenteAutresProgrammesMs);
    const QString web = fenetre(Arret);
    photographier(web, QStringLiteral("fichier-absent"));
    clic(web, 188, 240);
    QTRY_VERIFY_WITH_TIMEOUT(fenetresVisibles(Arret).isEmpty(), AttenteAutresProgrammesMs);
    // Picking a folder without data must leave no configuration behind.
    QVERIFY(!QFile::exists(config));

    // The station's folder, through the folder list: the configuration is written at once.
    // The list shows "/", then each folder of the path, then the subfolders.
    const int profondeur = QDir::cleanPath(racine.path()).split('/', Qt::SkipEmptyParts).size();
    QStringList versRacine{QStringLiteral("Home")};
    for (int i = 0; i < profondeur; ++i)
        versRacine << QStringLiteral("Down");
    // The first call opens the root; the second goes one row further, onto the first subfolder,
    // which the test expects to be the station.
    touches(installation, versRacine + QStringList{QStringLiteral("Return")});
    touches(installation,
            versRacine + QStringList{QStringLiteral("Down"), QStringLiteral("Return")});
    // Three CRLF lines: the marker and the quoted station path, the name line, then an empty third
    // field until a sensor is chosen.
    QTRY_COMPARE_WITH_TIMEOUT(lire(config),
                              "\"NE PAS MODIFIER CE FICHIER\",\"" + QFile::encodeName(station) +
                                  "\"\r\n\"Calorvue Vell\"\r\n\"\"\r\n",
                              AttenteAutresProgrammesMs);
    photographier(installation, QStringLiteral("installation-choisie"));
    // After this click, the checks below expect the installation dialog gone and the options
    // dialog up.
    clic(installation, 64, 204);

    // No sensor yet: the options dialog; Temp.OUT and OK start Heavy Weather.
    QTRY_VERIFY_WITH_TIMEOUT(!fenetre(Options).isEmpty(), AttenteAutresProgrammesMs);
    QVERIFY(fenetresVisibles(Installation).isEmpty());
    const QString options = fenetre(Options);
    clic(options, 30, 57);
    photographier(options, QStringLiteral("options"));
    clic(options, 235, 301);
    // Choosing the sensor fills the configuration's last line with the section name.
    QTRY_VERIFY_WITH_TIMEOUT(lire(config).endsWith("\"outdoor_temperature\"\r\n"),
                             AttenteAutresProgrammesMs);
    QTRY_VERIFY_WITH_TIMEOUT(!fenetre(TitreAttente).isEmpty(), AttenteAutresProgrammesMs);
    photographier(fenetre(TitreAttente), QStringLiteral("attente"));
    // Heavy Weather's start can be slow, hence the 30 s limit.
    QTRY_VERIFY_WITH_TIMEOUT(!fenetre(TitrePrincipal).isEmpty(), 30000);
    const QString principale = fenetre(TitrePrincipal);
    // Exactly one Heavy Weather window: it was started once.
    QCOMPARE(systeme->findWindows(QStringLiteral("heavy weather")).size(), 1);

    // A recording, then its stop confirmed by real clicks.
    const QRect graphique(77, 8, 188, 105);
    const QColor vert(0, 128, 0);
    clic(principale, 14, 16);
    // Up to 25 s for the first recorded point to show as green in the chart.
    QTRY_VERIFY_WITH_TIMEOUT(pixelsDeCouleur(capture(principale), graphique, vert) > 0, 25000);
    photographier(principale, QStringLiteral("principale"));
    // Opening and closing the About box during a recording sits between start and stop.
    clic(principale, 120, 60);
    QTRY_VERIFY_WITH_TIMEOUT(!fenetre(APropos).isEmpty(), AttenteAutresProgrammesMs);
    photographier(fenetre(APropos), QStringLiteral("a-propos"));
    clic(fenetre(APropos), 152, 244);
    QTRY_VERIFY_WITH_TIMEOUT(fenetresVisibles(APropos).isEmpty(), AttenteAutresProgrammesMs);

    // A second click on the same spot asks to stop, through the dialog matched by Arret.
    clic(principale, 14, 16);
    QTRY_VERIFY_WITH_TIMEOUT(!fenetre(Arret).isEmpty(), AttenteAutresProgrammesMs);
    const QString dialogue = fenetre(Arret);
    photographier(dialogue, QStringLiteral("arret"));
    clic(dialogue, 88, 68);
    QTRY_VERIFY_WITH_TIMEOUT(fenetresVisibles(Arret).isEmpty(), AttenteAutresProgrammesMs);
    // The clicked spot turns dark red once recording has stopped.
    QTRY_COMPARE_WITH_TIMEOUT(capture(principale).pixelColor(14, 16), QColor(64, 0, 0),
                              AttenteAutresProgrammesMs);
    // The curve already drawn stays after the stop.
    QVERIFY(pixelsDeCouleur(capture(principale), graphique, vert) > 0);

    // Closing ends both programs.
    systeme->requestClose(principale.toUInt());
    QTRY_VERIFY_WITH_TIMEOUT(calorvue.state() == QProcess::NotRunning, 20000);
    QCOMPARE(calorvue.exitCode(), 0);
    // Closing Calorvue also leaves no Heavy Weather window.
    QVERIFY(systeme->findWindows(QStringLiteral("heavy weather")).isEmpty());
}

// No QApplication is needed: the program under test runs as a separate process, and the test only
// drives X.
QTEST_GUILESS_MAIN(TestPremierDemarrage)
#include "tst_premierdemarrage.moc"
