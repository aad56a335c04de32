// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/demo.h"
#include "config/configfile.h"
#include "platform/fake/fakeplatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// "calorvue --demo": the station simulator set up in the user's data folder,
// with a configuration of its own.
class TestDemo : public QObject
{
    Q_OBJECT
private slots:
    void preparerInstalleLaStationEtSaConfiguration_data();
    void preparerInstalleLaStationEtSaConfiguration();
    void laConfigurationDeDemoChoisieResteChoisie();
    void sansSimulateurLeDit();
    void profilHorsDeLaPageDeCode_data();
    void profilHorsDeLaPageDeCode();
    void configurationQuiMeneAilleursReecrite();
    void messageDuSimulateurLisible();
};

void TestDemo::preparerInstalleLaStationEtSaConfiguration_data()
{
    QTest::addColumn<bool>("installee");
    // Installed: the simulator is the helper program; portable: it lies beside Calorvue.
    QTest::newRow("copie installée") << true;
    QTest::newRow("copie portable") << false;
}

void TestDemo::preparerInstalleLaStationEtSaConfiguration()
{
    QFETCH(bool, installee);
    QTemporaryDir racine;
    // SIMULATEUR is a string macro naming the simulator; only its folder is used.
    const QString dossierSimulateur = QFileInfo(QStringLiteral(SIMULATEUR)).path();
    // Installed, the folder handed to the fake is an empty bin, and the simulator can be reached
    // only through helperFolderPath. Portable, the folder handed over is the simulator's own.
    platform::FakePlatform systeme(installee ? racine.filePath(QStringLiteral("bin"))
                                             : dossierSimulateur);
    systeme.installed = installee;
    if (installee)
        systeme.helperFolderPath = dossierSimulateur;
    // The data and configuration folders are separate subfolders of the temporary root.
    systeme.userDataFolderPath = racine.filePath(QStringLiteral("donnees"));
    systeme.userConfigFolderPath = racine.filePath(QStringLiteral("config"));
    // A user configuration is written first and its bytes are kept, so the end of the test can
    // show the demo left it untouched.
    const QString configUtilisateur = racine.filePath(QStringLiteral("config/Calorvue.cfg"));
    QVERIFY(QDir().mkpath(systeme.userConfigFolderPath));
    {
        QFile f(configUtilisateur);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\"NE PAS MODIFIER CE FICHIER\",\"/vraie\"\r\n\"Calorvue Vell\"\r\n\"\"\r\n");
    }
    const QByteArray avant = [&] {
        QFile f(configUtilisateur);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    QString erreur;
    // preparer returns where the demo configuration lies, or nothing with the reason put in
    // erreur.
    const std::optional<I_Ofichier::Emplacement> demo = demo::preparer(systeme, &erreur);
    QVERIFY2(demo, qPrintable(erreur));
    const QString station = racine.filePath(QStringLiteral("donnees/demo/station"));
    // The simulator is expected in demo/station under the lower-case program name, executable,
    // next to a readings file.
    QVERIFY(QFileInfo(QDir(station).filePath(QStringLiteral("heavy weather.exe"))).isExecutable());
    QVERIFY(QFileInfo(QDir(station).filePath(QStringLiteral("currdat.lst"))).isFile());

    Globals globals;
    QVERIFY(I_Ofichier::LitConfig(globals, *demo, &erreur));
    // The demo configuration points at that station in native separators, chooses the outdoor
    // sensor, and is a file other than the user's.
    QCOMPARE(globals.CheminHeavyWeather, QDir::toNativeSeparators(station));
    QCOMPARE(globals.SectionCapteur, QStringLiteral("outdoor_temperature"));
    QVERIFY(I_Ofichier::cheminConfig(*demo) != configUtilisateur);

    QFile f(configUtilisateur);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), avant);
}

void TestDemo::laConfigurationDeDemoChoisieResteChoisie()
{
    QTemporaryDir racine;
    platform::FakePlatform systeme(QFileInfo(QStringLiteral(SIMULATEUR)).path());
    // Only the data folder is set. Preparing twice in it must not lose a sensor chosen in between.
    systeme.userDataFolderPath = racine.path();
    QString erreur;
    const std::optional<I_Ofichier::Emplacement> premiere = demo::preparer(systeme, &erreur);
    QVERIFY2(premiere, qPrintable(erreur));
    Globals globals;
    QVERIFY(I_Ofichier::LitConfig(globals, *premiere));
    globals.SectionCapteur = QStringLiteral("indoor_temperature");
    QVERIFY(I_Ofichier::EcritConfig(globals, *premiere));

    // The second call must keep the indoor sensor written after the first one.
    const std::optional<I_Ofichier::Emplacement> seconde = demo::preparer(systeme, &erreur);
    QVERIFY2(seconde, qPrintable(erreur));
    Globals relu;
    QVERIFY(I_Ofichier::LitConfig(relu, *seconde));
    QCOMPARE(relu.SectionCapteur, QStringLiteral("indoor_temperature"));
}

void TestDemo::sansSimulateurLeDit()
{
    QTemporaryDir racine;
    // The fake's folder is the empty temporary root, so there is no simulator to copy.
    platform::FakePlatform systeme(racine.path());
    systeme.userDataFolderPath = racine.filePath(QStringLiteral("donnees"));
    QString erreur;
    QVERIFY(!demo::preparer(systeme, &erreur));
    QVERIFY(erreur.startsWith(QStringLiteral("Le simulateur de station")));
    // On failure, the data folder is expected not to have been created at all.
    QVERIFY(!QFileInfo::exists(systeme.userDataFolderPath));
}

void TestDemo::profilHorsDeLaPageDeCode_data()
{
    QTest::addColumn<bool>("nomCourt");
    // The short name the system gives (on Linux every name fits: the name itself).
    QTest::newRow("nom court") << true;
    QTest::newRow("sans nom court") << false;
}

// A user's profile named with a letter outside the system's code page (the Ω
// of code page 1252): the demo configuration keeps the station by a name the
// file can hold, or the demo says why it cannot start.
void TestDemo::profilHorsDeLaPageDeCode()
{
    QFETCH(bool, nomCourt);
    QTemporaryDir racine;
    platform::FakePlatform systeme(QFileInfo(QStringLiteral(SIMULATEUR)).path());
    systeme.userDataFolderPath = racine.filePath(QStringLiteral("Météo Ωmega/données"));
    const QString station = QDir::toNativeSeparators(
        QDir(systeme.userDataFolderPath).filePath(QStringLiteral("demo/station")));
    QVERIFY(QDir().mkpath(station));
    // The real platform supplies an actual short name for the station. The fake is told to answer
    // with it, or with an empty string in the row without one.
    const std::unique_ptr<platform::Platform> reel = platform::createPlatform();
    const QString stockable = nomCourt ? reel->storablePath(station) : QString();
    QVERIFY(!nomCourt || !stockable.isEmpty());
    systeme.storablePaths.insert(station, stockable);

    QString erreur;
    const std::optional<I_Ofichier::Emplacement> demo = demo::preparer(systeme, &erreur);
    // Without a short name, preparer refuses with an error naming the short name and the station
    // path, and writes no demo configuration.
    if (!nomCourt) {
        QVERIFY(!demo);
        QVERIFY2(erreur.contains(QStringLiteral("nom court")), qPrintable(erreur));
        QVERIFY(erreur.contains(station));
        QVERIFY(!QFileInfo::exists(
            QDir(systeme.userDataFolderPath).filePath(QStringLiteral("demo/Calorvue.cfg"))));
        return;
    }
    QVERIFY2(demo, qPrintable(erreur));
    Globals globals;
    QVERIFY(I_Ofichier::LitConfig(globals, *demo, &erreur));
    // With a short name, the configuration stores it, and the program is reachable through it.
    QCOMPARE(globals.CheminHeavyWeather, stockable);
    QVERIFY(
        QFileInfo(QDir(globals.CheminHeavyWeather).filePath(QStringLiteral("heavy weather.exe")))
            .isFile());
}

// A demo configuration whose folder holds no station (a name an earlier
// version stored with "?" in place of its letters) is written again; the
// sensor it chose stays.
void TestDemo::configurationQuiMeneAilleursReecrite()
{
    QTemporaryDir racine;
    platform::FakePlatform systeme(QFileInfo(QStringLiteral(SIMULATEUR)).path());
    systeme.userDataFolderPath = racine.path();
    QVERIFY(QDir().mkpath(racine.filePath(QStringLiteral("demo"))));
    {
        QFile f(racine.filePath(QStringLiteral("demo/Calorvue.cfg")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The stored folder does not exist, and the sensor field says indoor so that the rewrite
        // can be seen to keep it.
        f.write("\"NE PAS MODIFIER CE FICHIER\",\"" +
                QFile::encodeName(racine.filePath(QStringLiteral("M?t?o/demo/station"))) +
                "\"\r\n\"Calorvue Vell\"\r\n\"indoor_temperature\"\r\n");
    }
    QString erreur;
    const std::optional<I_Ofichier::Emplacement> demo = demo::preparer(systeme, &erreur);
    QVERIFY2(demo, qPrintable(erreur));
    Globals globals;
    QVERIFY(I_Ofichier::LitConfig(globals, *demo, &erreur));
    // The folder is replaced by the real station, while the indoor sensor stays.
    QCOMPARE(globals.CheminHeavyWeather,
             QDir::toNativeSeparators(racine.filePath(QStringLiteral("demo/station"))));
    QCOMPARE(globals.SectionCapteur, QStringLiteral("indoor_temperature"));
}

// The simulator's own message, accents included, reaches the user as written.
void TestDemo::messageDuSimulateurLisible()
{
    QTemporaryDir racine;
    platform::FakePlatform systeme(QFileInfo(QStringLiteral(SIMULATEUR)).path());
    // A plain file stands where a folder of the data path should be, so the data folder cannot be
    // created.
    const QString fichier = racine.filePath(QStringLiteral("un fichier"));
    {
        QFile f(fichier);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    systeme.userDataFolderPath = QDir(fichier).filePath(QStringLiteral("données"));
    QString erreur;
    QVERIFY(!demo::preparer(systeme, &erreur));
    // The error is expected to keep its accented words and to show the data folder in native
    // separators.
    QVERIFY2(erreur.contains(QStringLiteral("ne peut pas être créé")), qPrintable(erreur));
    QVERIFY2(erreur.contains(QDir::toNativeSeparators(systeme.userDataFolderPath)),
             qPrintable(erreur));
}

// A GUI-less main is enough here, since these tests open no widgets.
QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
