// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program against the real station simulator, on a private X server.
#include "outilsx11.h"
#include "platform/linux/processes.h"
#include "platform/platform.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/attentes.h"

#include <cmath>

#include <signal.h>

namespace {

// The simulator's arguments that install a station in `station`, marking its
// dashes for `tirets` seconds. A steady 21.3 °C lies between two grid lines, so
// the first segments show; for screenshots, a temperature that changes every 5 s.
QStringList installationStation(const QString& station, int tirets, bool captures)
{
    // Without screenshots, one value, 21.3; with them, 400 values, e.g. i = 15 gives 21.3 + 2.4 ×
    // sin(1) ≈ 23.32, written "23.3".
    QStringList valeurs;
    for (int i = 0; i < (captures ? 400 : 1); ++i)
        valeurs << QString::number(21.3 + 2.4 * std::sin(i / 15.0), 'f', 1);
    // The period is in milliseconds: 200 for quick tests, 5000 so that screenshots show a slowly
    // changing curve.
    return {
        QStringLiteral("--install"),     station,
        QStringLiteral("--dashes-secs"), QString::number(tirets),
        QStringLiteral("--period"),      captures ? QStringLiteral("5000") : QStringLiteral("200"),
        QStringLiteral("--script"),      valeurs.join(QLatin1Char(','))};
}

// A copy of Calorvue in `programme` whose configuration follows the outdoor
// temperature of the station in `station`; its path, empty on failure.
QString copieConfiguree(const QString& programme, const QString& station)
{
    // The copy is named "calorvue" and its Calorvue.cfg is written in the same folder: CR LF
    // lines, the station's folder as a quoted file name, the sensor on the last line.
    const QString copie = QDir(programme).filePath(QStringLiteral("calorvue"));
    QFile config(QDir(programme).filePath(QStringLiteral("Calorvue.cfg")));
    if (!QFile::copy(QStringLiteral(CALORVUE_EXE), copie) || !config.open(QIODevice::WriteOnly))
        return {};
    const QByteArray contenu = "\"NE PAS MODIFIER CE FICHIER\",\"" + QFile::encodeName(station) +
                               "\"\r\n\"Calorvue Vell\"\r\n\"outdoor_temperature\"\r\n";
    // The copy's path is returned only if every byte was written and flushed; the QFile closes
    // when it goes out of scope.
    return config.write(contenu) == contenu.size() && config.flush() ? copie : QString();
}

// Where a window lies on the screen, its frame left out.
QRect geometrie(const QString& fenetre)
{
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), fenetre});
    xwininfo.waitForFinished(5000);
    // moveLeft and moveTop keep the size, and setWidth and setHeight keep the top-left corner, so
    // the order of xwininfo's lines does not matter; if xwininfo gives nothing, the rect stays
    // null.
    QRect r;
    for (QString ligne : QString::fromUtf8(xwininfo.readAllStandardOutput()).split('\n')) {
        ligne = ligne.trimmed();
        // The text after the first colon; for lines other than the four used, the value is
        // ignored.
        const int v = ligne.section(QLatin1Char(':'), 1).trimmed().toInt();
        if (ligne.startsWith(QLatin1String("Absolute upper-left X:")))
            r.moveLeft(v);
        else if (ligne.startsWith(QLatin1String("Absolute upper-left Y:")))
            r.moveTop(v);
        else if (ligne.startsWith(QLatin1String("Width:")))
            r.setWidth(v);
        else if (ligne.startsWith(QLatin1String("Height:")))
            r.setHeight(v);
    }
    return r;
}

// Visible windows of one process, so a popup menu can be told apart from the main window.
QStringList fenetresDu(qint64 pid)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                   QStringLiteral("--pid"), QString::number(pid)});
    xdotool.waitForFinished(5000);
    return QString::fromUtf8(xdotool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// The main window with the chart's menu open over it, opened by a right click
// on the chart, as the screen shows them.
void capturerMenu(const QString& principale, qint64 pid, const QString& fichier)
{
    // Taken before the right click, so that the menu is whichever window of the process is new
    // afterwards.
    const QStringList avant = fenetresDu(pid);
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("--window"), principale,
                       QStringLiteral("150"), QStringLiteral("50"), QStringLiteral("click"),
                       QStringLiteral("3")});
    QString menu;
    // The lambda keeps the last new window it finds and succeeds once there is one.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const QString& f : fenetresDu(pid))
                if (!avant.contains(f))
                    menu = f;
            return !menu.isEmpty();
        }(),
        5000);
    // Drawn once it is mapped.
    QTest::qWait(500);
    // Both rects joined and grown by a pixel on each side; the root window is captured because the
    // menu is a window of its own and is absent from a capture of the main window.
    const QRect zone = (geometrie(principale) | geometrie(menu)).adjusted(-1, -1, 1, 1);
    QProcess import;
    import.start(QStringLiteral("import"),
                 {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    import.waitForFinished(10000);
    const QImage ecran = QImage::fromData(import.readAllStandardOutput(), "PNG");
    QVERIFY(ecran.copy(zone).save(fichier));
    // Escape closes the menu so that the main window is uncovered for the rest of the test.
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
}

// The processes that run the program "heavy weather.exe" of `station`.
int processusDeLaStation(const QString& station)
{
    const QString programme = QDir(station).filePath(QStringLiteral("heavy weather.exe"));
    int n = 0;
    // Numeric names under /proc are process ids; other entries fail toLongLong and are not
    // counted.
    for (const QString& nom : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool nombre = false;
        const qint64 pid = nom.toLongLong(&nombre);
        n += nombre && platform::processProgram(pid) == programme;
    }
    return n;
}

// The options dialog's title: the name, eleven spaces, then "Option".
const QString TitreOptions = QStringLiteral("^Calorvue {11}Option$");

// Lines of samples in the recordings' journals, a missing reading included.
int lignesDeMesure(const QDir& journaux)
{
    // MultilineOption makes ^ match at each line start. Only the date, time and separator are
    // required, so a line whose reading is missing still counts; ';' and ',' are both accepted as
    // separators.
    static const QRegularExpression ligne(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d[;,]\\d\\d:\\d\\d:\\d\\d[;,]"),
        QRegularExpression::MultilineOption);
    int n = 0;
    for (const QString& csv : journaux.entryList({QStringLiteral("*.csv")}, QDir::Files))
        n += static_cast<int>(QString::fromUtf8(lire(journaux.filePath(csv))).count(ligne));
    return n;
}

// Keys pressed in `fenetre`, as the user does once it has the focus.
void touches(const QString& fenetre, const QString& touches)
{
    // --sync waits until the window has the focus, so the keys do not go to another window.
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fenetre});
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), touches});
}

// Whether `taille` is `attendue`, each side within a pixel (a size in
// pixels times 1.5 is rounded either way).
bool tailleProche(const QSize& taille, const QSize& attendue)
{
    // E.g. 271 × 1.5 = 406.5, which may become 406 or 407.
    return std::abs(taille.width() - attendue.width()) <= 1 &&
           std::abs(taille.height() - attendue.height()) <= 1;
}

} // namespace

class TestBoutEnBout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void demarrageAttenteFermeture_data();
    void demarrageAttenteFermeture();
    void autourDeHeavyWeather_data();
    void autourDeHeavyWeather();
    void taillePendantEnregistrement_data();
    void taillePendantEnregistrement();

private:
    // Also handed to each CalorvueLance, which uses it to find and close station windows when a
    // test ends.
    std::unique_ptr<platform::Platform> m_systeme;
    // Minimising is checked only when CALORVUE_E2E_WM is 1, as only a window manager makes the
    // station's minimising visible in its journal.
    bool m_gestionnaireFenetres = false;
};

void TestBoutEnBout::initTestCase()
{
    // Without DISPLAY nothing here can open a window, so every test stops at once.
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "run through tests/support/with-xvfb.sh");
    m_systeme = platform::createPlatform();
    m_gestionnaireFenetres = qEnvironmentVariableIntValue("CALORVUE_E2E_WM") == 1;
}

void TestBoutEnBout::demarrageAttenteFermeture_data()
{
    QTest::addColumn<int>("demandesIgnorees");
    QTest::addColumn<bool>("fenetreLente");
    QTest::addColumn<bool>("arretOuvert");
    // Number of close requests the station ignores, whether its window shows late and again, and
    // whether the stop dialog is open at closing.
    QTest::newRow("closes at once") << 0 << false << false;
    QTest::newRow("ignores two close requests") << 2 << false << false;
    QTest::newRow("window shown late, then shown again") << 1 << true << false;
    QTest::newRow("stop dialog open, ignores two close requests") << 2 << false << true;
}

void TestBoutEnBout::demarrageAttenteFermeture()
{
    QFETCH(int, demandesIgnorees);
    QFETCH(bool, fenetreLente);
    QFETCH(bool, arretOuvert);
    QTemporaryDir racine;
    QVERIFY(racine.isValid());
    const QString station = QDir(racine.path()).filePath(QStringLiteral("Heavy Weather"));
    const QString programme = QDir(racine.path()).filePath(QStringLiteral("programme"));
    QVERIFY(QDir().mkpath(programme));

    // A screenshot folder also makes the station's temperature vary every 5 s.
    const bool captures = !qEnvironmentVariableIsEmpty("CALORVUE_SCREENSHOTS");
    // The station shows dashes for its first 4 s, long enough to see the wait window.
    QStringList installation = installationStation(station, 4, captures);
    if (demandesIgnorees > 0)
        installation << QStringLiteral("--ignore-close") << QString::number(demandesIgnorees);
    if (fenetreLente)
        installation << QStringLiteral("--show-delay") << QStringLiteral("1500")
                     << QStringLiteral("--show-again");
    // The simulator installs the station and exits; a non-zero code means no station to test
    // against.
    QCOMPARE(QProcess::execute(QStringLiteral(SIMULATEUR_EXE), installation), 0);

    const QString copie = copieConfiguree(programme, station);
    QVERIFY(!copie.isEmpty());

    // The destructor kills the program and closes station windows even when a check below returns
    // early.
    CalorvueLance lance(copie, *m_systeme);
    QProcess& calorvue = lance.process;
    QVERIFY(calorvue.waitForStarted());

    const QString journal = QDir(station).filePath(QStringLiteral("simulateur.log"));
    // The simulator's journal shows that Calorvue started the station with the station's folder as
    // working directory.
    QTRY_VERIFY_WITH_TIMEOUT(
        QString::fromUtf8(lire(journal)).contains(QStringLiteral("start cwd=") + station),
        AttenteAutresProgrammesMs);

    // Heavy Weather still says "--.-": the wait window is shown, the main window is not.
    QTRY_VERIFY_WITH_TIMEOUT(!fenetresVisibles(TitreAttente).isEmpty(), AttenteAutresProgrammesMs);
    QVERIFY(fenetresVisibles(TitrePrincipal).isEmpty());
    // The station's current data still holds the dashes, which is why the wait window is up.
    QVERIFY(lire(QDir(station).filePath(QStringLiteral("currdat.lst"))).contains("\"--.-\""));
    // The station is minimised, again when it shows itself again, within the
    // program's watch of 30 s.
    if (m_gestionnaireFenetres)
        QTRY_COMPARE_WITH_TIMEOUT(
            QString::fromUtf8(lire(journal)).count(QStringLiteral("minimized")),
            fenetreLente ? 2 : 1, 30000);

    // A value arrives: the main window takes the wait window's place.
    QTRY_VERIFY_WITH_TIMEOUT(!fenetresVisibles(TitrePrincipal).isEmpty(), 30000);
    // The wait window goes once the main window is up, and exactly one station window remains.
    QTRY_VERIFY_WITH_TIMEOUT(fenetresVisibles(TitreAttente).isEmpty(), AttenteAutresProgrammesMs);
    QCOMPARE(m_systeme->findWindows(QStringLiteral("heavy weather")).size(), 1);

    const QStringList principale = fenetresVisibles(TitrePrincipal);
    QCOMPARE(principale.size(), 1);
    const QDir journaux(QDir(programme).filePath(QStringLiteral("Enregistrements")));
    // Recording is checked only where the station closes at once.
    if (demandesIgnorees == 0) {
        // A click on On_Off records: the first sample comes one period (10 s) later.
        const QRect valeur(24, 8, 33, 17);
        const QRect graphique(77, 8, 188, 105);
        const QColor vert(0, 128, 0);
        // A null capture means the window is not drawable yet.
        QTRY_VERIFY_WITH_TIMEOUT(!capture(principale.first()).isNull(), AttenteAutresProgrammesMs);
        const QImage avant = capture(principale.first());
        QCOMPARE(pixelsDeCouleur(avant, graphique, vert), 0);
        // (14, 16) is the On_Off button.
        clic(principale.first(), 14, 16);
        // 25 s leaves room for the 10 s period before the first point.
        QTRY_VERIFY_WITH_TIMEOUT(pixelsDeCouleur(capture(principale.first()), graphique, vert) > 0,
                                 25000);
        QVERIFY(capture(principale.first()).copy(valeur) != avant.copy(valeur));
        // The point drawn is in the recording's journal, marked as under way.
        const QStringList csv = journaux.entryList({QStringLiteral("*.csv")}, QDir::Files);
        QCOMPARE(csv.size(), 1);
        // One CR LF line: date, separator, time, the same separator (\1), then a signed value with
        // one decimal digit, written with a point or a comma.
        const QRegularExpression ligne(QStringLiteral(
            "\\r\\n\\d{4}-\\d\\d-\\d\\d([;,])\\d\\d:\\d\\d:\\d\\d\\1-?\\d+[.,]\\d\\r\\n"));
        QVERIFY(ligne.match(QString::fromUtf8(lire(journaux.filePath(csv.first())))).hasMatch());
        // "en-cours" marks the recording as under way.
        QVERIFY(QFile::exists(journaux.filePath(QStringLiteral("en-cours"))));

        const QString dossierCaptures = qEnvironmentVariable("CALORVUE_SCREENSHOTS");
        const int duree = qEnvironmentVariableIntValue("CALORVUE_SCREENSHOT_SECONDS");
        // Screenshots wait CALORVUE_SCREENSHOT_SECONDS so the curve has time to grow.
        if (captures) {
            QTest::qWait(duree * 1000);
            QProcess::execute(
                QStringLiteral("import"),
                {QStringLiteral("-window"), principale.first(),
                 QDir(dossierCaptures).filePath(QStringLiteral("enregistrement.png"))});
            capturerMenu(principale.first(), calorvue.processId(),
                         QDir(dossierCaptures).filePath(QStringLiteral("menu-graphique.png")));
        }
    }

    // Recording, then On/Off again: the stop dialog is open when the main window closes.
    const QString titreArret = QStringLiteral("^Calorvue$");
    // First click starts recording, red in the button shows it; second click asks to stop and
    // opens the dialog titled "Calorvue".
    if (arretOuvert) {
        QTRY_VERIFY_WITH_TIMEOUT(!capture(principale.first()).isNull(), AttenteAutresProgrammesMs);
        clic(principale.first(), 14, 16);
        const QRect bouton(12, 14, 5, 5);
        QTRY_VERIFY_WITH_TIMEOUT(
            pixelsDeCouleur(capture(principale.first()), bouton, QColor(255, 0, 0)) > 0,
            AttenteAutresProgrammesMs);
        clic(principale.first(), 14, 16);
        QTRY_VERIFY_WITH_TIMEOUT(!fenetresVisibles(titreArret).isEmpty(),
                                 AttenteAutresProgrammesMs);
    }

    // Closing the main window closes the station, then the program ends.
    m_systeme->requestClose(principale.first().toUInt());
    // The closing notice shares the wait window's title and shows while the station keeps ignoring
    // requests.
    if (demandesIgnorees > 0) {
        QTRY_VERIFY_WITH_TIMEOUT(!fenetresVisibles(TitreAttente).isEmpty(),
                                 AttenteAutresProgrammesMs);
        // Every other window went before the closing notice appeared.
        QVERIFY(fenetresVisibles(titreArret).isEmpty());
        if (captures)
            QProcess::execute(QStringLiteral("import"),
                              {QStringLiteral("-window"), fenetresVisibles(TitreAttente).first(),
                               QDir(qEnvironmentVariable("CALORVUE_SCREENSHOTS"))
                                   .filePath(QStringLiteral("fermeture.png"))});
        // The station's journal records each ignored request; reaching the count shows Calorvue
        // asked again after each one.
        QTRY_VERIFY_WITH_TIMEOUT(
            QString::fromUtf8(lire(journal))
                .contains(QStringLiteral("close-ignored %1").arg(demandesIgnorees)),
            AttenteAutresProgrammesMs);
    }
    // The program must end by itself with code 0, after the station has quit and left no window.
    QTRY_VERIFY_WITH_TIMEOUT(calorvue.state() == QProcess::NotRunning, 20000);
    QCOMPARE(calorvue.exitStatus(), QProcess::NormalExit);
    QCOMPARE(calorvue.exitCode(), 0);
    QVERIFY(QString::fromUtf8(lire(journal)).contains(QStringLiteral("quit")));
    QVERIFY(m_systeme->findWindows(QStringLiteral("heavy weather")).isEmpty());
    // Closed with the main window: the journal stays, no longer marked as under way.
    if (demandesIgnorees == 0) {
        QCOMPARE(journaux.entryList({QStringLiteral("*.csv")}, QDir::Files).size(), 1);
        QVERIFY(!QFile::exists(journaux.filePath(QStringLiteral("en-cours"))));
    }
}

void TestBoutEnBout::autourDeHeavyWeather_data()
{
    QTest::addColumn<QString>("cas");
    // Each row names one case, checked by name below.
    QTest::newRow("OK in the options: no second Heavy Weather") << "options";
    QTest::newRow("another program's Heavy Weather window left alone") << "etrangere";
    QTest::newRow("SIGTERM ends both programs") << "sigterm";
    QTest::newRow("SIGTERM twice while Heavy Weather takes its time") << "sigterm2";
}

void TestBoutEnBout::autourDeHeavyWeather()
{
    QFETCH(QString, cas);
    QTemporaryDir racine;
    QVERIFY(racine.isValid());
    const QString station = QDir(racine.path()).filePath(QStringLiteral("Heavy Weather"));
    const QString programme = QDir(racine.path()).filePath(QStringLiteral("programme"));
    QVERIFY(QDir().mkpath(programme));
    // Dashes for 1 s only, so the main window comes quickly.
    QStringList installation = installationStation(station, 1, false);
    // In "sigterm2" the station ignores three close requests, leaving time for more signals while
    // it closes.
    if (cas == QLatin1String("sigterm2"))
        installation << QStringLiteral("--ignore-close") << QStringLiteral("3");
    QCOMPARE(QProcess::execute(QStringLiteral(SIMULATEUR_EXE), installation), 0);

    // Another program whose window is titled "Heavy Weather", as a file
    // manager open on a folder of that name: the simulator under another name.
    const QString autre = QDir(racine.path()).filePath(QStringLiteral("autre"));
    // Declared outside the branch so the foreign program lives until the end of the test.
    QProcess etranger;
    if (cas == QLatin1String("etrangere")) {
        QVERIFY(QDir().mkpath(autre));
        const QString copie = QDir(autre).filePath(QStringLiteral("gestionnaire-de-fichiers"));
        QVERIFY(QFile::copy(QStringLiteral(SIMULATEUR_EXE), copie));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        etranger.setProcessEnvironment(env);
        etranger.start(copie, {});
        QVERIFY(etranger.waitForStarted());
        // Exactly one "heavy weather" window before Calorvue starts: the foreign one.
        QTRY_COMPARE_WITH_TIMEOUT(m_systeme->findWindows(QStringLiteral("heavy weather")).size(), 1,
                                  AttenteAutresProgrammesMs);
    }

    const QString copie = QDir(programme).filePath(QStringLiteral("calorvue"));
    QVERIFY(QFile::copy(QStringLiteral(CALORVUE_EXE), copie));
    const QString cheminConfig = QDir(programme).filePath(QStringLiteral("Calorvue.cfg"));
    QFile config(cheminConfig);
    QVERIFY(config.open(QIODevice::WriteOnly));
    // The same configuration as copieConfiguree writes, with the outdoor sensor last.
    config.write("\"NE PAS MODIFIER CE FICHIER\",\"" + QFile::encodeName(station) +
                 "\"\r\n\"Calorvue Vell\"\r\n\"outdoor_temperature\"\r\n");
    config.close();

    CalorvueLance lance(copie, *m_systeme);
    QProcess& calorvue = lance.process;
    QVERIFY(calorvue.waitForStarted());
    const QString journal = QDir(station).filePath(QStringLiteral("simulateur.log"));
    // The foreign copy keeps its journal in its own folder, apart from the station's.
    const QString journalEtranger = QDir(autre).filePath(QStringLiteral("simulateur.log"));
    QTRY_VERIFY_WITH_TIMEOUT(!fenetresVisibles(TitrePrincipal).isEmpty(), 30000);
    const QString principale = fenetresVisibles(TitrePrincipal).first();
    // Exactly one station process, even with a foreign window of the same title.
    QCOMPARE(processusDeLaStation(station), 1);
    if (m_gestionnaireFenetres)
        QTRY_VERIFY_WITH_TIMEOUT(
            QString::fromUtf8(lire(journal)).contains(QStringLiteral("minimized")), 30000);

    if (cas == QLatin1String("options")) {
        // The options dialog from its button, Temp.IN, OK: the sensor changes,
        // the running Heavy Weather stays the only one.
        clic(principale, 69, 124);
        QTRY_VERIFY_WITH_TIMEOUT(!fenetresVisibles(TitreOptions).isEmpty(),
                                 AttenteAutresProgrammesMs);
        const QString options = fenetresVisibles(TitreOptions).first();
        clic(options, 30, 81);
        clic(options, 235, 301);
        // The sensor is the last line of the configuration, so OK shows up as a new ending.
        QTRY_VERIFY_WITH_TIMEOUT(lire(cheminConfig).endsWith("\"indoor_temperature\"\r\n"),
                                 AttenteAutresProgrammesMs);
        QTRY_VERIFY_WITH_TIMEOUT(fenetresVisibles(TitreOptions).isEmpty(),
                                 AttenteAutresProgrammesMs);
        QTRY_VERIFY_WITH_TIMEOUT(!fenetresVisibles(TitrePrincipal).isEmpty(),
                                 AttenteAutresProgrammesMs);
        QCOMPARE(processusDeLaStation(station), 1);
        // A single "start cwd=" line: OK did not start the station again.
        QCOMPARE(QString::fromUtf8(lire(journal)).count(QStringLiteral("start cwd=")), 1);
        QCOMPARE(m_systeme->findWindows(QStringLiteral("heavy weather")).size(), 1);
    }

    if (cas.startsWith(QLatin1String("sigterm"))) {
        // terminate sends SIGTERM.
        calorvue.terminate();
        if (cas == QLatin1String("sigterm2")) {
            // A second request while the station is being closed.
            QTRY_VERIFY_WITH_TIMEOUT(
                QString::fromUtf8(lire(journal)).contains(QStringLiteral("close-ignored 1")),
                AttenteAutresProgrammesMs);
            // Another SIGTERM and a SIGINT while the station still ignores requests; the program
            // must still end normally with code 0.
            calorvue.terminate();
            ::kill(static_cast<pid_t>(calorvue.processId()), SIGINT);
        }
    } else {
        m_systeme->requestClose(principale.toUInt());
    }
    QTRY_VERIFY_WITH_TIMEOUT(calorvue.state() == QProcess::NotRunning, 20000);
    QCOMPARE(calorvue.exitStatus(), QProcess::NormalExit);
    QCOMPARE(calorvue.exitCode(), 0);
    QVERIFY(QString::fromUtf8(lire(journal)).contains(QStringLiteral("quit")));
    // Retried, as the station's process may outlive Calorvue's exit for a moment.
    QTRY_COMPARE_WITH_TIMEOUT(processusDeLaStation(station), 0, AttenteAutresProgrammesMs);

    // The foreign program must still run and its journal show no minimising, close request or
    // quit.
    if (cas == QLatin1String("etrangere")) {
        // Neither minimised at the start nor asked to close at the end.
        QCOMPARE(etranger.state(), QProcess::Running);
        const QString vu = QString::fromUtf8(lire(journalEtranger));
        QVERIFY2(!vu.contains(QStringLiteral("minimized")), qPrintable(vu));
        QVERIFY2(!vu.contains(QStringLiteral("quit")), qPrintable(vu));
        QVERIFY2(!vu.contains(QStringLiteral("close")), qPrintable(vu));
        QCOMPARE(m_systeme->findWindows(QStringLiteral("heavy weather")).size(), 1);
        // Killed first, so that the last check sees no "heavy weather" window at all.
        etranger.kill();
        etranger.waitForFinished();
    }
    QVERIFY(m_systeme->findWindows(QStringLiteral("heavy weather")).isEmpty());
}

void TestBoutEnBout::taillePendantEnregistrement_data()
{
    // Three keys that must all enlarge the window one step, from 100 % to 150 %.
    QTest::addColumn<QString>("touche");
    QTest::newRow("Ctrl+Plus") << QStringLiteral("ctrl+plus");
    QTest::newRow("Ctrl+=") << QStringLiteral("ctrl+equal");
    QTest::newRow("Ctrl+keypad +") << QStringLiteral("ctrl+KP_Add");
}

void TestBoutEnBout::taillePendantEnregistrement()
{
    QFETCH(QString, touche);
    QTemporaryDir racine;
    QVERIFY(racine.isValid());
    const QString station = QDir(racine.path()).filePath(QStringLiteral("Heavy Weather"));
    const QString programme = QDir(racine.path()).filePath(QStringLiteral("programme"));
    QVERIFY(QDir().mkpath(programme));
    const bool captures = !qEnvironmentVariableIsEmpty("CALORVUE_SCREENSHOTS");
    QCOMPARE(QProcess::execute(QStringLiteral(SIMULATEUR_EXE),
                               installationStation(station, 1, captures)),
             0);
    const QString copie = copieConfiguree(programme, station);
    QVERIFY(!copie.isEmpty());
    // The settings file is beside the copy, where the core tests put it for a single folder.
    const QString reglages = QDir(programme).filePath(QStringLiteral("Calorvue-affichage.ini"));
    const QDir journaux(QDir(programme).filePath(QStringLiteral("Enregistrements")));
    // Main window size at 100 % and at 150 %: 271 × 1.5 ≈ 407, 144 × 1.5 = 216.
    const QSize tailleUn(271, 144);
    const QSize tailleUnEtDemi(407, 216);
    const QRect graphique(77, 8, 188, 105);
    const QColor vert(0, 128, 0);

    {
        CalorvueLance lance(copie, *m_systeme);
        QProcess& calorvue = lance.process;
        QVERIFY(calorvue.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!fenetresVisibles(TitrePrincipal).isEmpty(), 30000);
        const QString principale = fenetresVisibles(TitrePrincipal).first();
        // No settings file yet, so the window opens at the default 100 %.
        QTRY_COMPARE(geometrie(principale).size(), tailleUn);

        // Recording: On_Off, then the first sample one period (10 s) later.
        QTRY_VERIFY(!capture(principale).isNull());
        clic(principale, 14, 16);
        QTRY_VERIFY_WITH_TIMEOUT(lignesDeMesure(journaux) >= 1, 25000);
        QTRY_VERIFY(pixelsDeCouleur(capture(principale), graphique, vert) > 0);
        // Samples before the key; a change means a new point could make the chart green.
        const int avant = lignesDeMesure(journaux);

        QElapsedTimer chrono;
        chrono.start();
        touches(principale, touche);
        QTRY_VERIFY2(tailleProche(geometrie(principale).size(), tailleUnEtDemi),
                     qPrintable(QStringLiteral("%1x%2")
                                    .arg(geometrie(principale).width())
                                    .arg(geometrie(principale).height())));
        qInfo("Main window at 150 %% %lld ms after the keys", chrono.elapsed());

        // The history drawn again at the new size, seen before the next sample
        // (its journal line is written before its point is drawn) could draw
        // anything; then the recording goes on.
        const QRect graphiqueUnEtDemi(graphique.topLeft() * 1.5, graphique.size() * 1.5);
        bool redessine = false;
        // The sample count is read before and after each capture; green seen with no new sample
        // can only be the history drawn again, and a new sample ends the wait with redessine
        // false.
        QTRY_VERIFY([&] {
            const bool sansNouvelleMesure = lignesDeMesure(journaux) == avant;
            redessine = sansNouvelleMesure &&
                        pixelsDeCouleur(capture(principale), graphiqueUnEtDemi, vert) > 0 &&
                        lignesDeMesure(journaux) == avant;
            return redessine || !sansNouvelleMesure;
        }());
        QVERIFY2(redessine, "the chart at 150 % showed no trace before the next sample");
        // Recording goes on after resizing, still marked as under way.
        QTRY_VERIFY_WITH_TIMEOUT(lignesDeMesure(journaux) > avant, 25000);
        QVERIFY(QFile::exists(journaux.filePath(QStringLiteral("en-cours"))));
        // The size is saved at once, with CR LF endings.
        QCOMPARE(lire(reglages), QByteArray("[Affichage]\r\nTaille=150\r\n"));

        m_systeme->requestClose(principale.toUInt());
        QTRY_VERIFY_WITH_TIMEOUT(calorvue.state() == QProcess::NotRunning, 20000);
        QCOMPARE(calorvue.exitStatus(), QProcess::NormalExit);
        QCOMPARE(calorvue.exitCode(), 0);
    }

    // The next start opens at the size kept.
    CalorvueLance lance(copie, *m_systeme);
    QProcess& calorvue = lance.process;
    QVERIFY(calorvue.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!fenetresVisibles(TitrePrincipal).isEmpty(), 30000);
    const QString principale = fenetresVisibles(TitrePrincipal).first();
    QTRY_VERIFY(tailleProche(geometrie(principale).size(), tailleUnEtDemi));

    // For the documentation: the main window at 200 % recording the station,
    // on a screen large enough to offer it.
    if (captures) {
        // One more step from 150 % gives 200 %, twice the size at 100 %.
        touches(principale, QStringLiteral("ctrl+plus"));
        QTRY_VERIFY(tailleProche(geometrie(principale).size(), tailleUn * 2));
        const int avant = lignesDeMesure(journaux);
        // (28, 32) is the On_Off button of (14, 16) at 200 %.
        clic(principale, 28, 32);
        QTRY_VERIFY_WITH_TIMEOUT(lignesDeMesure(journaux) > avant, 25000);
        QTest::qWait(qEnvironmentVariableIntValue("CALORVUE_SCREENSHOT_SECONDS") * 1000);
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), principale,
                           QDir(qEnvironmentVariable("CALORVUE_SCREENSHOTS"))
                               .filePath(QStringLiteral("taille-200.png"))});
    }

    // Closed so the program ends with code 0 before the destructor steps in.
    m_systeme->requestClose(principale.toUInt());
    QTRY_VERIFY_WITH_TIMEOUT(calorvue.state() == QProcess::NotRunning, 20000);
    QCOMPARE(calorvue.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestBoutEnBout)
#include "tst_endtoend.moc"
