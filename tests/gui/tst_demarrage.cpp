// The main window's start-up: the three outcomes, the first reading, the layout.
#include "banc.h"

#include "about/about.h"
#include "app/controles.h"
#include "chart/surfacewidget.h"
#include "config/formoption.h"
#include "heavyweather/dialogweb.h"
#include "heavyweather/initheavyw.h"
#include "heavyweather/selectdir.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using platform::MessageBoxes;

class TestDemarrage : public QObject
{
    Q_OBJECT

private slots:
    void sansConfigurationLInstallationSOuvre();
    void sansCapteurLesOptionsSOuvrent();
    void avecCapteurHeavyWeatherEstLanceEtAttendu_data();
    void avecCapteurHeavyWeatherEstLanceEtAttendu();
    void premiereLectureCentreLeGraphique_data();
    void premiereLectureCentreLeGraphique();
    void lancementImpossibleDitPourquoiEtContinue();
    void configurationIllisibleDitPourquoiEtDemandeLeCapteur();
    void controlesALeurPlace();
    void titreEtArretParLaLed();
};

void TestDemarrage::sansConfigurationLInstallationSOuvre()
{
    Banc banc;
    Enregistreur& fenetre = banc.demarrer();
    QVERIFY(banc.programme->selectDir().isVisible());
    QVERIFY(!fenetre.isVisible());
    QVERIFY(banc.systeme.launches.isEmpty());
    QVERIFY(banc.programme->globals.lectureEgale("\0\0\0\0"));
    QVERIFY(banc.messages.shown.isEmpty());
}

void TestDemarrage::sansCapteurLesOptionsSOuvrent()
{
    Banc banc;
    banc.ecrireConfig("");
    Enregistreur& fenetre = banc.demarrer();
    QVERIFY(banc.programme->formOption().isVisible());
    QVERIFY(fenetre.isVisible());
    QVERIFY(banc.systeme.launches.isEmpty());
    QVERIFY(!banc.programme->initHeavyW().isLoaded());
    QCOMPARE(fenetre.libelleCapteur, QString());
    QCOMPARE(banc.programme->globals.CheminHeavyWeather, banc.station);
}

void TestDemarrage::avecCapteurHeavyWeatherEstLanceEtAttendu_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QString>("libelle");
    QTest::newRow("outdoor") << QByteArray("outdoor_temperature") << QStringLiteral("OUT T°C   ");
    QTest::newRow("indoor") << QByteArray("indoor_temperature") << QStringLiteral("IN T°C   ");
    QTest::newRow("other") << QByteArray("pressure_relative") << QString();
}

void TestDemarrage::avecCapteurHeavyWeatherEstLanceEtAttendu()
{
    QFETCH(QByteArray, section);
    QFETCH(QString, libelle);
    Banc banc;
    banc.ecrireConfig(section);
    banc.ecrireValeur("--.-", section);
    Enregistreur& fenetre = banc.demarrer();

    QCOMPARE(banc.systeme.launches.size(), 1);
    QCOMPARE(banc.systeme.launches[0].folder, banc.station);
    QCOMPARE(banc.systeme.launches[0].fileName, QStringLiteral("heavy weather.exe"));
    QCOMPARE(banc.systeme.minimiseRequests, QStringList{QStringLiteral("heavy weather")});
    QVERIFY(banc.systeme.keysSent.isEmpty());

    InitHeavyW& attente = banc.programme->initHeavyW();
    QVERIFY(attente.isVisible());
    QVERIFY(attente.Timer1()->isActive());
    QVERIFY(!fenetre.isVisible());
    QVERIFY(!banc.programme->formOption().isLoaded());
    QCOMPARE(fenetre.libelleCapteur, libelle);
    QVERIFY(fenetre.keyPreview());
    QCOMPARE(fenetre.resolution, std::int16_t(10));
    QCOMPARE(fenetre.nbMesures, std::int16_t(1));
}

void TestDemarrage::premiereLectureCentreLeGraphique_data()
{
    QTest::addColumn<QByteArray>("valeur");
    QTest::addColumn<int>("position");
    QTest::addColumn<double>("ligne");
    QTest::newRow("21.3") << QByteArray("21.3") << 434 << 487.0;
    QTest::newRow("no reading yet") << QByteArray("--.-") << 648 << 700.0;
    QTest::newRow("-12.3 whole") << QByteArray("-12.3") << 770 << 823.0;
    QTest::newRow("above the grid") << QByteArray("80.0") << 0 << -100.0;
    QTest::newRow("below the grid") << QByteArray("-40.0") << 895 << 1100.0;
}

void TestDemarrage::premiereLectureCentreLeGraphique()
{
    QFETCH(QByteArray, valeur);
    QFETCH(int, position);
    QFETCH(double, ligne);
    Banc banc;
    banc.ecrireConfig("outdoor_temperature");
    banc.ecrireValeur(valeur);
    Enregistreur& fenetre = banc.demarrer();
    QCOMPARE(fenetre.VScroll1()->maximum(), 895);
    QCOMPARE(fenetre.VScroll1()->value(), position);
    QCOMPARE(fenetre.Ecran1().scaleTop(), double(position));
    QCOMPARE(fenetre.Ecran1().currentY(), ligne);
}

void TestDemarrage::lancementImpossibleDitPourquoiEtContinue()
{
    Banc banc;
    banc.ecrireConfig("outdoor_temperature");
    banc.ecrireValeur("--.-");
    banc.systeme.launchResult = {false, QStringLiteral("Le programme est introuvable.")};
    banc.demarrer();
    QCOMPARE(banc.messages.shown.size(), 1);
    QCOMPARE(banc.messages.shown[0].text, QStringLiteral("Le programme est introuvable."));
    QCOMPARE(banc.messages.shown[0].icon, MessageBoxes::Icon::Warning);
    QVERIFY(banc.systeme.minimiseRequests.isEmpty());
    QVERIFY(banc.programme->initHeavyW().isVisible());
}

void TestDemarrage::configurationIllisibleDitPourquoiEtDemandeLeCapteur()
{
    Banc banc;
    Banc::ecrireFichier(QDir(banc.dossierProgramme).filePath(QStringLiteral("Calorvue.cfg")),
                        "\"NE PAS MODIFIER CE FICHIER\",\"/x\"\r\n\"Calorvue Vell\"\r\n");
    banc.demarrer();
    QCOMPARE(banc.messages.shown.size(), 1);
    QVERIFY(banc.programme->globals.CheminHeavyWeather.isEmpty());
    QVERIFY(banc.programme->globals.SectionCapteur.isEmpty());
    QVERIFY(banc.programme->formOption().isVisible());
    QVERIFY(banc.systeme.launches.isEmpty());
}

void TestDemarrage::controlesALeurPlace()
{
    Banc banc;
    banc.ecrireConfig("");
    Enregistreur& f = banc.demarrer();
    QCOMPARE(f.window()->size(), QSize(271, 144));
    QCOMPARE(f.window()->windowTitle(), QStringLiteral("Calorvue          "));

    struct Attendu
    {
        QWidget* controle;
        QRect geometrie;
        QString texte;
        QString bulle;
    };
    const Attendu attendus[] = {
        {f.Frame3(), {10, 0, 9, 25}, QStringLiteral("Frame3"), QStringLiteral("ON/OFF")},
        {f.On_Off(), {0, 8, 9, 17}, QString(), QStringLiteral("On / OFF")},
        {f.TReel(),
         {24, 8, 33, 17},
         QStringLiteral("00.0"),
         QStringLiteral("Temperature Actuelle")},
        {f.Frame1(), {8, 24, 49, 57}, QStringLiteral("Calibre"), QString()},
        {f.resolution5degre(),
         {8, 13, 33, 17},
         QStringLiteral("0.5°C"),
         QStringLiteral("Resolution 0,5°")},
        {f.resolution10degre(),
         {8, 35, 33, 17},
         QStringLiteral("1°C"),
         QStringLiteral("Resolution 1°")},
        {f.Frame2(), {8, 80, 49, 57}, QStringLiteral("  Time"), QString()},
        {f.boutonTemps(),
         {3, 31, 43, 23},
         QStringLiteral("10mn/Div"),
         QStringLiteral("Temps par Division")},
        {f.Led1(), {9, 16, 9, 9}, QString(), QStringLiteral("Periode acquisition")},
        {f.lecture(),
         {17, 14, 25, 17},
         QStringLiteral("10sec"),
         QStringLiteral("Periode acquisition")},
        {f.VScroll1(), {64, 8, 9, 97}, QString(), QString()},
        {f.BoutonOption(), {64, 112, 10, 24}, QStringLiteral("O"), QStringLiteral("Option")},
        {f.ReticuleWidget(), {0, 0, 0, 0}, QString(), QStringLiteral("Click for About")},
    };
    for (const Attendu& a : attendus) {
        const QString nom = a.texte.isEmpty() ? a.bulle : a.texte;
        if (a.geometrie.width() > 0)
            QVERIFY2(a.controle->geometry() == a.geometrie, qPrintable(nom));
        QCOMPARE(a.controle->toolTip(), a.bulle);
        QString texte;
        if (auto* b = qobject_cast<QAbstractButton*>(a.controle))
            texte = b->text();
        else if (auto* l = qobject_cast<QLabel*>(a.controle))
            texte = l->text();
        else if (auto* g = qobject_cast<QGroupBox*>(a.controle))
            texte = g->title();
        QCOMPARE(texte, a.texte);
    }
    QCOMPARE(f.On_Off()->backColor(), 64);
    QCOMPARE(f.BoutonOption()->backColor(), 64);
    QCOMPARE(f.Led1()->backColor(), 128);
    QCOMPARE(f.TReel()->backColor(), 0);
    QCOMPARE(f.TReel()->palette().color(QPalette::WindowText), QColor(0, 192, 0));
    QVERIFY(f.resolution10degre()->isChecked());
    QCOMPARE(f.On_Off()->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(f.BoutonOption()->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(f.Frame3()->cursor().shape(), Qt::PointingHandCursor);

    QCOMPARE(f.Ecran1().pixelWidth(), 188);
    QCOMPARE(f.Ecran1().pixelHeight(), 105);
    QCOMPARE(f.Ecran1().backColor(), QColor(0, 0, 0));
    QCOMPARE(f.Ecran1().foreColor(), QColor(0, 128, 0));
    QCOMPARE(f.EcranTemps().pixelHeight(), 25);
    QCOMPARE(f.PictureTemps(0).pixelWidth(), 7396);
    QCOMPARE(f.PictureTemps(0).foreColor(), QColor(255, 0, 0));
    QVERIFY(!f.timerMesure()->isActive());
    QCOMPARE(f.timerMesure()->interval(), 1);
    QCOMPARE(f.Led()->interval(), 1000);
}

void TestDemarrage::titreEtArretParLaLed()
{
    Banc banc;
    banc.ecrireConfig("indoor_temperature");
    banc.ecrireValeur("20.5", "indoor_temperature");
    Enregistreur& f = banc.demarrer();
    banc.horloge.set(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
    f.Led1()->setBackColor(255);
    f.Led_Timer();
    QCOMPARE(f.window()->windowTitle(), QStringLiteral("Calorvue          IN T°C   12/12/2026"));
    QCOMPARE(f.Led1()->backColor(), 128);

    f.On_Off()->setBackColor(255);
    f.boutonTemps()->setEnabled(false);
    f.timerMesure()->start();
    banc.programme->globals.DemandeArret = 1;
    f.Led_Timer();
    QCOMPARE(f.On_Off()->backColor(), 64);
    QVERIFY(f.boutonTemps()->isEnabled());
    QVERIFY(!f.timerMesure()->isActive());
    QCOMPARE(banc.programme->globals.DemandeArret, std::uint8_t(0));
}

QTEST_MAIN(TestDemarrage)
#include "tst_demarrage.moc"
