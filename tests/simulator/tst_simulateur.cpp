// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The real station simulator, run on Qt's offscreen platform: installation,
// settings and the currdat.lst it keeps up to date.
#include "outilsstation.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/attentes.h"

#include <optional>

using namespace outils;

namespace {

// Text a temperature shows when it has no reading: the first version of currdat.lst carries it for
// both temperatures, and --stay-dashes keeps it for the outdoor one.
const QString Tirets = QStringLiteral("--.-");
const QString Exterieur = QStringLiteral("outdoor_temperature");
const QString Interieur = QStringLiteral("indoor_temperature");
const QString DegC = QStringLiteral("deg_C");
const QString DegF = QStringLiteral("deg_F");

// Parses with the C locale, so "21.3" reads as 21.3 whatever the system locale. Text such as
// "--.-", an empty string or a null string gives none.
std::optional<double> nombre(const QString& texte)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(texte, &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// Outdoor Celsius text of a version, with its quotes stripped by valeurIni. It is null when the
// section or key is absent.
QString exterieur(const Version& v)
{
    return valeurIni(v.contenu, Exterieur, DegC);
}

// Successive outdoor value texts, repeats folded.
QStringList suiteExterieure(const QList<Version>& versions)
{
    QStringList suite;
    for (const Version& v : versions) {
        const QString valeur = exterieur(v);
        // Only consecutive repeats fold. For example, "--.-", "--.-", "21.3", "21.3", "--.-" gives
        // "--.-", "21.3", "--.-", so a value the script brings back after another one stays a
        // separate entry.
        if (suite.isEmpty() || suite.constLast() != valeur)
            suite << valeur;
    }
    return suite;
}

// Why a currdat.lst text is not laid out as expected; empty when it is.
QString defautDeForme(const QByteArray& contenu)
{
    // The text must open with an empty line, so its first bytes are CR LF.
    if (!contenu.startsWith("\r\n"))
        return QStringLiteral("no leading empty line");
    if (!contenu.endsWith("\r\n"))
        return QStringLiteral("last line not ended by CR LF");
    // The two equalities together allow no lone LF and no lone CR. For example, "a\n" has one LF
    // but no CR LF, and "a\r\r\n" has two CRs for one LF.
    if (contenu.count('\n') != contenu.count("\r\n") || contenu.count('\r') != contenu.count('\n'))
        return QStringLiteral("a line end other than CR LF");
    // A line may only be one of these: empty, a comment starting with ';', a bracketed section
    // name in lowercase letters, digits and underscores, or key="value" with no quote inside the
    // value.
    static const QRegularExpression ligneValide(
        QStringLiteral("^(|;.*|\\[[a-z_0-9]+\\]|[A-Za-z_]+=\"[^\"]*\")$"));
    // The text ends with CR LF, as checked above, so the split leaves an empty last element that
    // is dropped. The leading empty line stays as the first element.
    QStringList lignes = QString::fromUtf8(contenu).split(QStringLiteral("\r\n"));
    lignes.removeLast();
    for (const QString& ligne : lignes) {
        if (!ligneValide.match(ligne).hasMatch())
            return QStringLiteral("malformed line: ") + ligne;
    }
    // The opening marker must appear as this exact line, anywhere in the text.
    if (!lignes.contains(QStringLiteral("; ==== current data ====")))
        return QStringLiteral("no comment line holding several '='");
    const QString fin = QStringLiteral("; ==== end of data ====");
    // The closing marker must be the last line and occur once. Data written after it, or a
    // leftover tail from a longer earlier text, fails here.
    if (lignes.constLast() != fin || lignes.count(fin) != 1)
        return QStringLiteral("text after the end of the data");
    return {};
}

// Both keys must exist. When the Celsius text is not a number (dashes or script text), deg_F must
// repeat it exactly. Otherwise deg_F must be C × 1.8 + 32 within 0.051, which lets a one-decimal
// rounding pass. For example, 21.3 gives 70.34, so "70.3" passes, and -12.3 gives 9.86, so "9.9"
// passes.
QString defautTemperature(const QByteArray& contenu, const QString& section)
{
    const QString c = valeurIni(contenu, section, DegC);
    const QString f = valeurIni(contenu, section, DegF);
    if (c.isNull() || f.isNull())
        return section + QStringLiteral(": deg_C or deg_F missing");
    const std::optional<double> celsius = nombre(c);
    if (!celsius)
        return f == c ? QString() : section + QStringLiteral(": deg_F %1 for %2").arg(f, c);
    const std::optional<double> fahrenheit = nombre(f);
    if (!fahrenheit || std::abs(*fahrenheit - (*celsius * 1.8 + 32.0)) > 0.051)
        return section + QStringLiteral(": deg_F %1 for %2 deg_C").arg(f, c);
    return {};
}

// Reads through QSettings, so [General] keys come without a prefix. An unquoted comma-separated
// value comes back as a list, and joining it with commas lets "script=21.3,22.0,--.-,-12.3" be
// compared as one line. Sorting makes the result independent of key order in the file.
QStringList clesIni(const QString& fichier)
{
    QSettings ini(fichier, QSettings::IniFormat);
    QStringList cles;
    for (const QString& cle : ini.allKeys())
        cles << cle + QLatin1Char('=') + ini.value(cle).toStringList().join(QLatin1Char(','));
    cles.sort();
    return cles;
}

// A failing QVERIFY or QCOMPARE here only returns from this helper. The calling test goes on, with
// the failure already recorded by QTest.
void ecrire(const QString& chemin, const QByteArray& contenu)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(contenu), contenu.size());
}

// Four values, one of them dashes. Joined with commas, they make both the --script argument and
// the expected script= setting.
const QStringList Script{QStringLiteral("21.3"), QStringLiteral("22.0"), QStringLiteral("--.-"),
                         QStringLiteral("-12.3")};

} // namespace

class TestSimulateur : public QObject
{
    Q_OBJECT

private slots:
    void installation_data();
    void installation();
    void installationRefusee_data();
    void installationRefusee();
    void releves_data();
    void releves();
    void valeursExterieures_data();
    void valeursExterieures();
    void dossiers_data();
    void dossiers();
    void reglagesInvalides_data();
    void reglagesInvalides();
    void messagesLisibles_data();
    void messagesLisibles();
};

// "precedente" holds options for an earlier installation into the same folder (empty for none).
// "reglages" holds the sorted key=value lines expected in simulateur.ini afterwards.
void TestSimulateur::installation_data()
{
    QTest::addColumn<QStringList>("precedente");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("reglages");

    QTest::newRow("no option") << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("every option")
        << QStringList{}
        << QStringList{"--period",       "100",         "--dashes-secs",  "0.3",
                       "--cold",         "--script",    Script.join(','), "--stay-dashes",
                       "--ignore-close", "2",           "--ask-quit",     "--show-delay",
                       "1500",           "--show-again"}
        << QStringList{"ask_quit=true",   "cold=true",          "dashes_secs=0.3",
                       "ignore_close=2",  "period_ms=100",      "script=21.3,22.0,--.-,-12.3",
                       "show_again=true", "show_delay_ms=1500", "stay_dashes=true"};
    // Only ignore_close=1 is expected, so a second installation must replace the settings of the
    // first rather than add to them.
    QTest::newRow("over an earlier installation")
        << QStringList{"--cold", "--period", "500", "--script", "1.0,2.0"}
        << QStringList{"--ignore-close", "1"} << QStringList{"ignore_close=1"};
}

void TestSimulateur::installation()
{
    QFETCH(QStringList, precedente);
    QFETCH(QStringList, options);
    QFETCH(QStringList, reglages);
    QTemporaryDir racine;
    QVERIFY(racine.isValid());
    // The folder name holds a space and an accented letter, and does not exist yet, so installing
    // must create it.
    const QString station = QDir(racine.path()).filePath(QStringLiteral("station météo"));
    if (!precedente.isEmpty())
        QCOMPARE(installer(station, precedente), 0);

    QCOMPARE(installer(station, options), 0);

    const QString programme = QDir(station).filePath(QStringLiteral("heavy weather.exe"));
    QVERIFY(QFileInfo(programme).isFile());
    QVERIFY(!QFileInfo(programme).isSymLink());
#ifndef _WIN32 // Windows runs a program by its name, without a mode of its own.
    struct stat mode
    {
    };
    QCOMPARE(::stat(QFile::encodeName(programme).constData(), &mode), 0);
    // Masking with 07777 drops the file-type bits and keeps the permission bits only.
    QCOMPARE(mode.st_mode & 07777, 0755u);
#endif
    // The installed program must be a byte-for-byte copy of the simulator.
    QVERIFY(lire(programme) == lire(Simulateur));
    QCOMPARE(clesIni(QDir(station).filePath(QStringLiteral("simulateur.ini"))), reglages);
}

void TestSimulateur::installationRefusee_data()
{
    QTest::addColumn<QStringList>("options");

    QTest::newRow("period not a number") << QStringList{"--period", "abc"};
    QTest::newRow("period zero") << QStringList{"--period", "0"};
    QTest::newRow("negative dashes time") << QStringList{"--dashes-secs", "-1"};
    QTest::newRow("close count not a number") << QStringList{"--ignore-close", "deux"};
    QTest::newRow("negative show delay") << QStringList{"--show-delay", "-5"};
    QTest::newRow("quote in the script") << QStringList{"--script", "1.0,\"2.0"};
    QTest::newRow("unknown option") << QStringList{"--colder"};
    QTest::newRow("stray argument") << QStringList{"--cold", "en-trop"};
}

void TestSimulateur::installationRefusee()
{
    QFETCH(QStringList, options);
    QTemporaryDir racine;
    QVERIFY(racine.isValid());
    const QString station = QDir(racine.path()).filePath(QStringLiteral("station"));

    const int code = installer(station, options);

    // installer returns -1 on a timeout or crash, so requiring a code above zero asks for a normal
    // exit that reports an error.
    QVERIFY2(code > 0, qPrintable(QString::number(code)));
    // A refused installation must leave neither the program nor the settings file behind.
    QVERIFY(!QFileInfo::exists(QDir(station).filePath(QStringLiteral("heavy weather.exe"))));
    QVERIFY(!QFileInfo::exists(QDir(station).filePath(QStringLiteral("simulateur.ini"))));
}

void TestSimulateur::releves_data()
{
    QTest::addColumn<QStringList>("options");
    // Inclusive bounds for every numeric outdoor reading of the case.
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");

    QTest::newRow("mild") << QStringList{} << 3.0 << 13.0;
    QTest::newRow("cold") << QStringList{"--cold"} << -20.0 << -10.05;
}

void TestSimulateur::releves()
{
    QFETCH(QStringList, options);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QTemporaryDir station;
    QVERIFY(station.isValid());
    // A 100 ms period and 1 s of dashes give several dashed versions before the numbers start.
    QCOMPARE(
        installer(station.path(), options + QStringList{"--period", "100", "--dashes-secs", "1"}),
        0);
    Execution simulateur(station.path(), station.path(), {});
    Suivi suivi(QDir(station.path()).filePath(QStringLiteral("currdat.lst")));

    // Stops once the first version with a numeric outdoor value is followed by at least three
    // more, that is, four versions counted from it.
    const QList<Version>& versions = suivi.jusqua([](const QList<Version>& vs) {
        const auto premiere = std::find_if(vs.cbegin(), vs.cend(), [](const Version& v) {
            return nombre(exterieur(v)).has_value();
        });
        return premiere != vs.cend() && vs.cend() - premiere >= 4;
    });

    // The first version must show dashes, so four numeric-era versions plus at least one before
    // them make five.
    QVERIFY2(versions.size() >= 5, qPrintable(QString::number(versions.size())));
    QCOMPARE(exterieur(versions.first()), Tirets);
    QCOMPARE(valeurIni(versions.first().contenu, Interieur, DegC), Tirets);
    // The expected last_actualisation is the current Unix second plus this fixed offset.
    const qint64 maintenant = QDateTime::currentSecsSinceEpoch() + 2208988800;
    for (const Version& v : versions) {
        // Every version must have the same file identity, so the simulator must rewrite
        // currdat.lst in place rather than replace it.
        QCOMPARE(v.inode, versions.first().inode);
        const QString forme = defautDeForme(v.contenu);
        QVERIFY2(forme.isEmpty(), qPrintable(forme));
        for (const QString& section : {Exterieur, Interieur}) {
            const QString defaut = defautTemperature(v.contenu, section);
            QVERIFY2(defaut.isEmpty(), qPrintable(defaut));
        }
        // These keys must be present in every version; only their presence is checked, not their
        // values.
        for (const auto& [section, cle] : {std::pair{"header", "programm_name"},
                                           {"header", "programm_version"},
                                           {"header", "file_format_version"},
                                           {"indoor_humidity", "percent"},
                                           {"outdoor_humidity", "percent"},
                                           {"pressure_relative", "hpa"},
                                           {"pressure_relative", "inHg"}})
            QVERIFY2(!valeurIni(v.contenu, QLatin1String(section), QLatin1String(cle)).isNull(),
                     cle);
        const std::optional<double> instant = nombre(
            valeurIni(v.contenu, QStringLiteral("time"), QStringLiteral("last_actualisation")));
        QVERIFY(instant);
        // The written time may differ from the test's clock by less than 30 seconds.
        QVERIFY2(std::abs(*instant - static_cast<double>(maintenant)) < 30,
                 qPrintable(QString::number(*instant, 'f', 0)));

        const std::optional<double> dehors = nombre(exterieur(v));
        // A non-numeric outdoor value may only be the dashes.
        if (!dehors) {
            QCOMPARE(exterieur(v), Tirets);
            continue;
        }
        QVERIFY2(*dehors >= minimum && *dehors <= maximum, qPrintable(exterieur(v)));
        // Numbers are written with exactly one decimal and an optional minus sign, such as
        // "-12.3".
        QVERIFY(exterieur(v).contains(QRegularExpression(QStringLiteral(R"(^-?\d+\.\d$)"))));
        const std::optional<double> dedans = nombre(valeurIni(v.contenu, Interieur, DegC));
        QVERIFY(dedans && *dedans >= 18.0 && *dedans <= 24.0);
    }
    // Nothing may be written on standard output while it runs.
    QVERIFY(simulateur.processus().readAllStandardOutput().isEmpty());
}

void TestSimulateur::valeursExterieures_data()
{
    // "iniEcritALaMain" replaces simulateur.ini after installation when non-empty. "arguments" go
    // to the running simulator. "attendu" is the expected folded outdoor sequence.
    QTest::addColumn<QStringList>("installation");
    QTest::addColumn<QByteArray>("iniEcritALaMain");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("attendu");

    // A 300 ms period with 0.45 s of dashes gives dashes for roughly one rewrite or two before the
    // script starts.
    const QStringList rapide{"--period", "300", "--dashes-secs", "0.45"};
    const QStringList suite = QStringList{Tirets} + Script;
    QTest::newRow("script from simulateur.ini")
        << rapide + QStringList{"--script", Script.join(',')} << QByteArray() << QStringList{}
        << suite;
    // The installed script 5.0,6.0 must be ignored in favour of the one passed at start.
    QTest::newRow("script on the command line wins")
        << rapide + QStringList{"--script", "5.0,6.0"} << QByteArray()
        << QStringList{"--script", Script.join(',')} << suite;
    // An unquoted list written by hand, with a space after the first comma, must give the same
    // sequence. The space must not reach currdat.lst.
    QTest::newRow("unquoted script written by hand")
        << QStringList{}
        << QByteArray("[General]\nperiod_ms=300\ndashes_secs=0.45\nscript=21.3, "
                      "22.0,--.-,-12.3\n")
        << QStringList{} << suite;
    const QString longue = QStringLiteral("une valeur bien plus longue qu'un nombre");
    // With no dashes, the long text comes first and "1.0" next. The file must shrink, or a
    // leftover tail would fail the sequence or the form check.
    QTest::newRow("shorter value after a longer one")
        << QStringList{"--period", "300", "--dashes-secs", "0", "--script", longue + ",1.0"}
        << QByteArray() << QStringList{} << QStringList{longue, QStringLiteral("1.0")};
    // With --stay-dashes, the script is never applied, so dashes are the only value.
    QTest::newRow("dashes kept over a script")
        << QStringList{"--period",      "50",       "--dashes-secs", "0",
                       "--stay-dashes", "--script", "1.0,2.0"}
        << QByteArray() << QStringList{} << QStringList{Tirets};
    QTest::newRow("dashes kept from the command line")
        << QStringList{"--period", "50", "--dashes-secs", "0"} << QByteArray()
        << QStringList{"--stay-dashes"} << QStringList{Tirets};
}

void TestSimulateur::valeursExterieures()
{
    QFETCH(QStringList, installation);
    QFETCH(QByteArray, iniEcritALaMain);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, attendu);
    QTemporaryDir station;
    QVERIFY(station.isValid());
    QCOMPARE(installer(station.path(), installation), 0);
    if (!iniEcritALaMain.isEmpty())
        ecrire(QDir(station.path()).filePath(QStringLiteral("simulateur.ini")), iniEcritALaMain);

    Execution simulateur(station.path(), station.path(), arguments);
    Suivi suivi(QDir(station.path()).filePath(QStringLiteral("currdat.lst")));
    // Besides enough distinct values, it waits for at least two more versions than expected
    // values. A case whose value never changes, such as the dashes ones, is thus watched over
    // several rewrites before comparing.
    const QList<Version>& versions = suivi.jusqua([&](const QList<Version>& vs) {
        return suiteExterieure(vs).size() >= attendu.size() && vs.size() >= attendu.size() + 2;
    });

    QCOMPARE(suiteExterieure(versions), attendu);
    for (const Version& v : versions) {
        const QString forme = defautDeForme(v.contenu);
        QVERIFY2(forme.isEmpty(), qPrintable(forme));
        const QString defaut = defautTemperature(v.contenu, Exterieur);
        QVERIFY2(defaut.isEmpty(), qPrintable(defaut));
    }
}

void TestSimulateur::dossiers_data()
{
    QTest::addColumn<bool>("depuisLaStation");

    QTest::newRow("started in the station folder") << true;
    QTest::newRow("started elsewhere") << false;
}

void TestSimulateur::dossiers()
{
    QFETCH(bool, depuisLaStation);
    QTemporaryDir station;
    QTemporaryDir ailleurs;
    QVERIFY(station.isValid() && ailleurs.isValid());
    // No dashes and a single-value script, so 5.5 appears from the start.
    QCOMPARE(installer(station.path(), {"--dashes-secs", "0", "--script", "5.5"}), 0);
    const QString courant = depuisLaStation ? station.path() : ailleurs.path();

    Execution simulateur(station.path(), courant, {});

    // The log's first line records the working directory, canonicalised. QTRY_COMPARE against a
    // one-element list also requires that the log holds nothing else.
    const QString ligneDebut = QStringLiteral("start cwd=") + QDir(courant).canonicalPath();
    QTRY_COMPARE(lignesJournal(station.path()), QStringList{ligneDebut});
    const QString donnees = QDir(station.path()).filePath(QStringLiteral("currdat.lst"));
    // currdat.lst goes into the station folder even when started from elsewhere.
    QTRY_COMPARE(valeurIni(lire(donnees), Exterieur, DegC), QStringLiteral("5.5"));
    // Starting from another folder must leave that folder untouched.
    QVERIFY(QDir(ailleurs.path()).isEmpty());
    QVERIFY(simulateur.processus().readAllStandardOutput().isEmpty());
}

void TestSimulateur::reglagesInvalides_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("arguments");

    // Each text overwrites simulateur.ini by hand. Some have no [General] header, so QSettings
    // places their keys in that section as well.
    QTest::newRow("period not a number") << QByteArray("period_ms=abc\n") << QStringList{};
    QTest::newRow("negative dashes time") << QByteArray("dashes_secs=-1\n") << QStringList{};
    QTest::newRow("close count not a number")
        << QByteArray("[General]\nignore_close=beaucoup\n") << QStringList{};
    QTest::newRow("flag neither true nor false") << QByteArray("cold=peut-etre\n") << QStringList{};
    // The installer refuses a zero period; this run instead checks that a 5 ms period given at
    // start makes the simulator exit with an error.
    QTest::newRow("period too short on the command line")
        << QByteArray() << QStringList{"--period", "5"};
    QTest::newRow("stray argument") << QByteArray() << QStringList{"inattendu"};
}

void TestSimulateur::reglagesInvalides()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, arguments);
    QTemporaryDir station;
    QVERIFY(station.isValid());
    QCOMPARE(installer(station.path(), {}), 0);
    if (!ini.isEmpty())
        ecrire(QDir(station.path()).filePath(QStringLiteral("simulateur.ini")), ini);

    Execution simulateur(station.path(), station.path(), arguments);

    // The simulator must exit on its own within 10 s with a non-zero code, print nothing on
    // standard output, and never create currdat.lst.
    QVERIFY(simulateur.processus().waitForFinished(10000));
    QCOMPARE(simulateur.processus().exitStatus(), QProcess::NormalExit);
    QVERIFY(simulateur.processus().exitCode() != 0);
    QVERIFY(simulateur.processus().readAllStandardOutput().isEmpty());
    QVERIFY(!QFileInfo::exists(QDir(station.path()).filePath(QStringLiteral("currdat.lst"))));
}

void TestSimulateur::messagesLisibles_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("surLaSortie");
    // Every '@' in the arguments and in the expected text becomes the path of an ordinary file
    // created by the test.
    QTest::addColumn<QString>("attendu");
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0 << true
                          << QStringLiteral("Simulateur de station météo");
    QTest::newRow("help-all") << QStringList{QStringLiteral("--help-all")} << 0 << true
                              << QStringLiteral("Simulateur de station météo");
    // A folder under a file cannot be made; its name leaves the code page.
    QTest::newRow("folder that cannot be made")
        << QStringList{QStringLiteral("--install"), QStringLiteral("@/Météo Ωmega/station")} << 2
        << false << QStringLiteral("le dossier @/Météo Ωmega/station ne peut pas être créé");
    // The expected message names the option without its dashes, in quotes, with its accent intact.
    QTest::newRow("unknown option")
        << QStringList{QStringLiteral("--install"), QStringLiteral("@/x"), QStringLiteral("--écho")}
        << 2 << false << QStringLiteral("'écho'");
}

// What the simulator writes to a pipe is UTF-8, accents and letters of any
// alphabet included, on every system.
void TestSimulateur::messagesLisibles()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(bool, surLaSortie);
    QFETCH(QString, attendu);
    QTemporaryDir racine;
    QVERIFY(racine.isValid());
    const QString fichier = QDir(racine.path()).filePath(QStringLiteral("fichier"));
    ecrire(fichier, "x");
    for (QString& a : arguments)
        a.replace(QLatin1Char('@'), fichier);
    // The expected path is compared with native separators, as the simulator reports it.
    attendu = QDir::toNativeSeparators(attendu.replace(QLatin1Char('@'), fichier));

    QProcess p;
    p.start(Simulateur, arguments);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), code);
    const QString sortie = QString::fromUtf8(p.readAllStandardOutput());
    const QString erreurs = QString::fromUtf8(p.readAllStandardError());
    const QString lu = surLaSortie ? sortie : erreurs;
    QVERIFY2(lu.contains(attendu), qPrintable(QStringLiteral("read: ") + lu));
    // A replacement character would mean the output contained bytes that are not valid UTF-8.
    QVERIFY(!lu.contains(QChar::ReplacementCharacter));
}

// The test itself needs no GUI; each simulator runs as its own process with its own platform.
QTEST_GUILESS_MAIN(TestSimulateur)
#include "tst_simulateur.moc"
