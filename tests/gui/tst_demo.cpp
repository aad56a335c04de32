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
    const QString dossierSimulateur = QFileInfo(QStringLiteral(SIMULATEUR)).path();
    platform::FakePlatform systeme(installee ? racine.filePath(QStringLiteral("bin"))
                                             : dossierSimulateur);
    systeme.installed = installee;
    if (installee)
        systeme.helperFolderPath = dossierSimulateur;
    systeme.userDataFolderPath = racine.filePath(QStringLiteral("donnees"));
    systeme.userConfigFolderPath = racine.filePath(QStringLiteral("config"));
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
    const std::optional<I_Ofichier::Emplacement> demo = demo::preparer(systeme, &erreur);
    QVERIFY2(demo, qPrintable(erreur));
    const QString station = racine.filePath(QStringLiteral("donnees/demo/station"));
    QVERIFY(QFileInfo(QDir(station).filePath(QStringLiteral("heavy weather.exe"))).isExecutable());
    QVERIFY(QFileInfo(QDir(station).filePath(QStringLiteral("currdat.lst"))).isFile());

    Globals globals;
    QVERIFY(I_Ofichier::LitConfig(globals, *demo, &erreur));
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
    systeme.userDataFolderPath = racine.path();
    QString erreur;
    const std::optional<I_Ofichier::Emplacement> premiere = demo::preparer(systeme, &erreur);
    QVERIFY2(premiere, qPrintable(erreur));
    Globals globals;
    QVERIFY(I_Ofichier::LitConfig(globals, *premiere));
    globals.SectionCapteur = QStringLiteral("indoor_temperature");
    QVERIFY(I_Ofichier::EcritConfig(globals, *premiere));

    const std::optional<I_Ofichier::Emplacement> seconde = demo::preparer(systeme, &erreur);
    QVERIFY2(seconde, qPrintable(erreur));
    Globals relu;
    QVERIFY(I_Ofichier::LitConfig(relu, *seconde));
    QCOMPARE(relu.SectionCapteur, QStringLiteral("indoor_temperature"));
}

void TestDemo::sansSimulateurLeDit()
{
    QTemporaryDir racine;
    platform::FakePlatform systeme(racine.path());
    systeme.userDataFolderPath = racine.filePath(QStringLiteral("donnees"));
    QString erreur;
    QVERIFY(!demo::preparer(systeme, &erreur));
    QVERIFY(erreur.startsWith(QStringLiteral("Le simulateur de station")));
    QVERIFY(!QFileInfo::exists(systeme.userDataFolderPath));
}

QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
