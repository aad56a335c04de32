// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's start-up: the three outcomes, the first reading, the layout.
#include "banc.h"

#include "about/about.h"
#include "app/controles.h"
#include "chart/surfacewidget.h"
#include "config/formoption.h"
#include "heavyweather/dialogweb.h"
#include "heavyweather/initheavyw.h"
#include "heavyweather/listedossiers.h"
#include "heavyweather/selectdir.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using platform::MessageBoxes;

// Each test builds its own Banc on the stack, so nothing carries over from one test to the next;
// each slot ending in _data supplies the rows that QFETCH reads in the slot of the same name.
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
    void heavyWeatherDejaOuvertNEstPasRelance_data();
    void heavyWeatherDejaOuvertNEstPasRelance();
    void okDesOptionsNeRelancePasHeavyWeather();
    void configurationInutilisableRameneALInstallation_data();
    void configurationInutilisableRameneALInstallation();
    void dossierHeavyWeatherDisparu_data();
    void dossierHeavyWeatherDisparu();
    void echecTardifDuLancementEstSignale();
    void controlesALeurPlace();
    void titreEtArretParLaLed();
};

// With no configuration file, start-up is expected to show only the installation dialog: the main
// window stays hidden, nothing is launched and no message is shown.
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

// An empty sensor section gives a configuration with a folder but no sensor: the main window and
// the options dialog both open, Heavy Weather is not started, the wait dialog is never loaded and
// the sensor label stays empty.
void TestDemarrage::sansCapteurLesOptionsSOuvrent()
{
    Banc banc;
    banc.ecrireConfig("");
    Enregistreur& fenetre = banc.demarrer();
    QVERIFY(banc.programme->formOption().isVisible());
    QVERIFY(fenetre.isVisible());
    QVERIFY(banc.systeme.launches.isEmpty());
    QVERIFY(!banc.programme->initHeavyW().isLoaded());
    QCOMPARE(fenetre.libelleCapteur(), QString());
    // The folder read back is the bench's station, so the configuration was read even though it
    // names no sensor.
    QCOMPARE(banc.programme->globals.CheminHeavyWeather, banc.station);
}

// Only the two temperature sections get a label; any other section, here the relative pressure, is
// still launched and waited for but leaves the label empty. The labels end in three spaces, which
// the window title keeps later on.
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
    // The reading goes into the chosen section; "--.-" is what the file holds before the first
    // measure.
    banc.ecrireValeur("--.-", section);
    Enregistreur& fenetre = banc.demarrer();

    // Exactly one launch is expected, from the configured folder, under the program's lower-case
    // file name. The window asked to be minimised is that name without ".exe", and no keystrokes
    // are sent.
    QCOMPARE(banc.systeme.launches.size(), 1);
    QCOMPARE(banc.systeme.launches[0].folder, banc.station);
    QCOMPARE(banc.systeme.launches[0].fileName, QStringLiteral("heavy weather.exe"));
    QCOMPARE(banc.systeme.minimiseRequests, QStringList{QStringLiteral("heavy weather")});
    QVERIFY(banc.systeme.keysSent.isEmpty());

    // Start-up then waits: the wait dialog shows with its timer running, while the main window
    // stays hidden and the options dialog is never loaded.
    InitHeavyW& attente = banc.programme->initHeavyW();
    QVERIFY(attente.isVisible());
    QVERIFY(attente.Timer1()->isActive());
    QVERIFY(!fenetre.isVisible());
    QVERIFY(!banc.programme->formOption().isLoaded());
    QCOMPARE(fenetre.libelleCapteur(), libelle);
    // keyPreview is expected on, and the chart starts at resolution 10 holding a single measure.
    QVERIFY(fenetre.keyPreview());
    QCOMPARE(fenetre.graphique().resolution(), 10);
    QCOMPARE(fenetre.graphique().nbMesures(), std::int16_t(1));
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
    // The scroll bar's maximum is 895 in every row, whatever the reading.
    QCOMPARE(fenetre.VScroll1()->maximum(), 895);
    QCOMPARE(fenetre.VScroll1()->value(), position);
    // The chart's top follows the scroll value, and currentY is the height at which the first
    // reading is drawn.
    QCOMPARE(fenetre.Ecran1().scaleTop(), double(position));
    QCOMPARE(fenetre.Ecran1().currentY(), ligne);
}

void TestDemarrage::lancementImpossibleDitPourquoiEtContinue()
{
    Banc banc;
    banc.ecrireConfig("outdoor_temperature");
    banc.ecrireValeur("--.-");
    // The fake platform refuses the launch with a reason. That reason is expected word for word in
    // a single warning, no window is minimised because nothing started, and the wait dialog still
    // opens.
    banc.systeme.launchResult = {false, QStringLiteral("Le programme est introuvable.")};
    banc.demarrer();
    QCOMPARE(banc.messages.shown.size(), 1);
    QCOMPARE(banc.messages.shown[0].text, QStringLiteral("Le programme est introuvable."));
    QCOMPARE(banc.messages.shown[0].icon, MessageBoxes::Icon::Warning);
    QVERIFY(banc.systeme.minimiseRequests.isEmpty());
    QVERIFY(banc.programme->initHeavyW().isVisible());
}

// Whether Heavy Weather already runs is judged by window title and program path. The title matches
// in any letter case but must be exactly Heavy Weather. A path ending in the program's name, in
// any case, confirms it. A window with that title but an unknown process still counts as running,
// while another program's window with that title does not. lancements is 1 where a launch is still
// expected.
void TestDemarrage::heavyWeatherDejaOuvertNEstPasRelance_data()
{
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QString>("programme");
    QTest::addColumn<int>("lancements");
    QTest::newRow("none running") << QString() << QString() << 1;
    QTest::newRow("Heavy Weather under Wine")
        << "Heavy Weather"
        << "C:\\Program Files\\Heavy Weather\\HEAVY WEATHER.EXE" << 0;
    QTest::newRow("Heavy Weather, native") << "heavy weather"
                                           << "/opt/hw/heavy weather.exe" << 0;
    QTest::newRow("a window whose process is unknown") << "Heavy Weather" << QString() << 0;
    QTest::newRow("a file manager's window titled Heavy Weather") << "Heavy Weather"
                                                                  << "/usr/bin/nautilus" << 1;
    QTest::newRow("another Heavy Weather title") << "Heavy Weather 2" << QString() << 1;
}

// A running Heavy Weather is not started a second time, and the start-up wait
// runs as usual.
void TestDemarrage::heavyWeatherDejaOuvertNEstPasRelance()
{
    QFETCH(QString, titre);
    QFETCH(QString, programme);
    QFETCH(int, lancements);
    Banc banc;
    // A row with an empty title adds no window: the baseline, where Heavy Weather gets launched.
    if (!titre.isEmpty())
        banc.systeme.addWindow(titre, 1, programme);
    banc.ecrireConfig("outdoor_temperature");
    banc.ecrireValeur("--.-");
    banc.demarrer();

    QCOMPARE(banc.systeme.launches.size(), lancements);
    // Minimising is asked for only after a launch, and an already open window is neither minimised
    // nor iconified.
    QCOMPARE(banc.systeme.minimiseRequests.size(), lancements);
    QVERIFY(banc.systeme.iconifyRequests.isEmpty());
    QVERIFY(banc.messages.shown.isEmpty());
    InitHeavyW& attente = banc.programme->initHeavyW();
    QVERIFY(attente.isVisible());
    QVERIFY(attente.Timer1()->isActive());
    // Once a real reading is in the file, one tick of the wait timer, called directly, is expected
    // to show the main window.
    banc.ecrireValeur("17.5");
    attente.Timer1_Timer();
    QVERIFY(banc.programme->enregistreur().isVisible());
}

void TestDemarrage::okDesOptionsNeRelancePasHeavyWeather()
{
    Banc banc;
    Enregistreur& fenetre = banc.pret("12.5");
    // After pret, one launch is on record; the window added next stands for the Heavy Weather that
    // launch started.
    QCOMPARE(banc.systeme.launches.size(), 1);
    // The Heavy Weather just started shows its window.
    banc.systeme.addWindow(QStringLiteral("Heavy Weather"), 1,
                           QStringLiteral("C:\\HW\\heavy weather.exe"));
    // A reading in the indoor section lets the switch of sensor be checked by its value.
    banc.ecrireValeur("20.5", "indoor_temperature");

    // Opening the options, picking the indoor sensor and pressing OK must save the new section,
    // reread the value from it and relabel the window. The launch and minimise counts stay at one
    // because Heavy Weather's window is already present.
    fenetre.BoutonOption_Click();
    FormOption& options = banc.programme->formOption();
    options.Temp_IN()->click();
    options.CommandOK()->click();

    QCOMPARE(banc.programme->globals.SectionCapteur, QStringLiteral("indoor_temperature"));
    QCOMPARE(banc.systeme.launches.size(), 1);
    QCOMPARE(banc.systeme.minimiseRequests.size(), 1);
    QVERIFY(fenetre.isVisible());
    QCOMPARE(fenetre.getValeurCapteur(), 20.5);
    QCOMPARE(fenetre.libelleCapteur(), QStringLiteral("IN T°C   "));
}

// Each row is a configuration that start-up rejects, paired with a piece of the expected reason.
// enTete holds the fixed first field and the opening quote of the folder field.
void TestDemarrage::configurationInutilisableRameneALInstallation_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("raison");
    const QByteArray enTete = "\"NE PAS MODIFIER CE FICHIER\",\"";
    QTest::newRow("a field missing") << enTete + "/x\"\r\n\"Calorvue Vell\"\r\n"
                                     << QStringLiteral("n'est pas un multiple de quatre");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("aucun dossier");
    QTest::newRow("empty folder") << enTete + "\"\r\n\"Calorvue Vell\"\r\n\"\"\r\n"
                                  << QStringLiteral("aucun dossier");
    // A folder made only of blanks counts as empty too, even when a sensor is chosen.
    QTest::newRow("empty folder, sensor chosen")
        << enTete + "  \"\r\n\"Calorvue Vell\"\r\n\"outdoor_temperature\"\r\n"
        << QStringLiteral("aucun dossier");
    // A folder that is not an absolute path is refused.
    QTest::newRow("relative folder")
        << enTete + "station\"\r\n\"Calorvue Vell\"\r\n\"outdoor_temperature\"\r\n"
        << QStringLiteral("pas un chemin complet");
    // 70 KiB of commas is over the 64 KiB limit named in the reason, so the file is refused on its
    // size, whatever it holds.
    QTest::newRow("too large") << QByteArray(70 * 1024, ',') << QStringLiteral("dépasse 64 Kio");
}

// Said once, then the first start's installation dialog, whose choice replaces the file.
void TestDemarrage::configurationInutilisableRameneALInstallation()
{
    QFETCH(QByteArray, contenu);
    QFETCH(QString, raison);
    Banc banc;
    // The configuration file is Calorvue.cfg in the bench's program folder.
    const QString config = QDir(banc.dossierProgramme).filePath(QStringLiteral("Calorvue.cfg"));
    Banc::ecrireFichier(config, contenu);
    Enregistreur& fenetre = banc.demarrer();

    // A single warning is expected. It names the reason and the file's path in native separators,
    // and ends by asking for the folder again.
    QCOMPARE(banc.messages.shown.size(), 1);
    const QString texte = banc.messages.shown[0].text;
    QCOMPARE(banc.messages.shown[0].icon, MessageBoxes::Icon::Warning);
    QVERIFY2(texte.contains(raison), qPrintable(texte));
    QVERIFY(texte.contains(QDir::toNativeSeparators(config)));
    QVERIFY(texte.endsWith(QStringLiteral("Indiquez à nouveau le dossier de Heavy Weather : la "
                                          "configuration sera remplacée.")));
    // Nothing of the bad file is kept: the folder and the sensor are both empty, and nothing is
    // launched.
    SelectDir& installation = banc.programme->selectDir();
    QVERIFY(installation.isVisible());
    QVERIFY(!fenetre.isVisible());
    QVERIFY(!banc.programme->formOption().isLoaded());
    QVERIFY(banc.systeme.launches.isEmpty());
    QVERIFY(banc.programme->globals.CheminHeavyWeather.isEmpty());
    QVERIFY(banc.programme->globals.SectionCapteur.isEmpty());

    // A stub file under the program's name and a first reading are placed in the station before
    // the folder is chosen in the dialog.
    Banc::ecrireFichier(QDir(banc.station).filePath(QStringLiteral("heavy weather.exe")), "MZ");
    banc.ecrireValeur("--.-");
    QVERIFY(installation.Dir1()->setPath(banc.station));
    installation.CommandOK_Click();
    QFile fichier(config);
    QVERIFY(fichier.open(QIODevice::ReadOnly));
    // The file is rewritten whole with the chosen folder and an empty sensor field. The options
    // dialog then opens to choose the sensor, and no second message appears.
    QCOMPARE(fichier.readAll(), "\"NE PAS MODIFIER CE FICHIER\",\"" +
                                    QFile::encodeName(banc.station) +
                                    "\"\r\n\"Calorvue Vell\"\r\n\"\"\r\n");
    QVERIFY(banc.programme->formOption().isVisible());
    QCOMPARE(banc.messages.shown.size(), 1);
}

// disparu names what gets deleted: when empty, the whole station folder goes; otherwise only that
// file.
void TestDemarrage::dossierHeavyWeatherDisparu_data()
{
    QTest::addColumn<QString>("disparu");
    QTest::addColumn<QByteArray>("section");
    QTest::newRow("folder gone") << "" << QByteArray("outdoor_temperature");
    QTest::newRow("program gone") << "heavy weather.exe" << QByteArray("indoor_temperature");
    QTest::newRow("folder gone, no sensor yet") << "" << QByteArray();
}

// Heavy Weather moved, uninstalled, or on a disk no longer plugged in: no
// endless wait, but its folder asked again; Annuler ends the program, and a
// new folder keeps the sensor.
void TestDemarrage::dossierHeavyWeatherDisparu()
{
    QFETCH(QString, disparu);
    QFETCH(QByteArray, section);
    // Each row runs twice, each time with a fresh bench: once cancelling the folder dialog, once
    // giving a new folder.
    for (const bool annuler : {true, false}) {
        Banc banc;
        banc.ecrireConfig(section);
        // With no sensor configured, the reading still goes to the outdoor section, so the
        // readings file exists in every row.
        banc.ecrireValeur("--.-", section.isEmpty() ? "outdoor_temperature" : section);
        if (disparu.isEmpty())
            QVERIFY(QDir(banc.station).removeRecursively());
        else
            QVERIFY(QFile::remove(QDir(banc.station).filePath(disparu)));
        Enregistreur& fenetre = banc.demarrer();

        // A single message is expected, beginning with the missing folder on a line of its own.
        // The wait and options dialogs stay unloaded, and nothing is launched.
        QCOMPARE(banc.messages.shown.size(), 1);
        QVERIFY(banc.messages.shown[0].text.startsWith(
            QStringLiteral("Heavy Weather est introuvable dans le dossier :\n") +
            QDir::toNativeSeparators(banc.station) + QLatin1Char('\n')));
        SelectDir& installation = banc.programme->selectDir();
        QVERIFY(installation.isVisible());
        QVERIFY(!fenetre.isVisible());
        QVERIFY(!banc.programme->initHeavyW().isLoaded());
        QVERIFY(!banc.programme->formOption().isLoaded());
        QVERIFY(banc.systeme.launches.isEmpty());

        if (annuler) {
            // Cancelling is expected to emit termine once and to leave no window loaded; continue
            // then skips the new-folder part.
            QSignalSpy fin(banc.programme.get(), &Programme::termine);
            installation.CommandAnnuler_Click();
            QCOMPARE(fin.count(), 1);
            QVERIFY(banc.programme->aucuneFenetreChargee());
            continue;
        }
        const QString nouveau = QDir(banc.racine.path()).filePath(QStringLiteral("ailleurs"));
        QVERIFY(QDir().mkpath(nouveau));
        // The program in the new folder is named with capitals, unlike the station's "heavy
        // weather.exe", and both branches below still expect it to be accepted.
        Banc::ecrireFichier(QDir(nouveau).filePath(QStringLiteral("Heavy Weather.exe")), "MZ");
        Banc::ecrireFichier(QDir(nouveau).filePath(QStringLiteral("currdat.lst")),
                            Banc::contenuValeur("--.-", "outdoor_temperature"));
        QVERIFY(installation.Dir1()->setPath(nouveau));
        installation.CommandOK_Click();
        // The sensor read before the folder vanished is kept, even when it is empty. With no
        // sensor the options open and nothing launches; otherwise Heavy Weather is launched from
        // the new folder and waited for.
        QCOMPARE(banc.programme->globals.SectionCapteur, QString::fromLatin1(section));
        if (section.isEmpty()) {
            QVERIFY(banc.programme->formOption().isVisible());
            QVERIFY(banc.systeme.launches.isEmpty());
        } else {
            QCOMPARE(banc.systeme.launches.size(), 1);
            QCOMPARE(banc.systeme.launches[0].folder, nouveau);
            QVERIFY(banc.programme->initHeavyW().isVisible());
        }
        QCOMPARE(banc.messages.shown.size(), 1);
    }
}

// A launch that fails only after start-up has returned is reported once the fake platform signals
// the failure: no message before, then one warning carrying the platform's reason.
void TestDemarrage::echecTardifDuLancementEstSignale()
{
    Banc banc;
    banc.ecrireConfig("outdoor_temperature");
    banc.ecrireValeur("--.-");
    banc.demarrer();
    QVERIFY(banc.messages.shown.isEmpty());
    const QString raison = QStringLiteral("Wine n'a pas pu lancer « heavy weather.exe ».");
    banc.systeme.failLaunchLater(raison);
    QCOMPARE(banc.messages.shown.size(), 1);
    QCOMPARE(banc.messages.shown[0].text, raison);
    QCOMPARE(banc.messages.shown[0].icon, MessageBoxes::Icon::Warning);
}

void TestDemarrage::controlesALeurPlace()
{
    Banc banc;
    banc.ecrireConfig("");
    // A folder with no sensor shows the main window without launching anything, which is enough to
    // check its layout.
    Enregistreur& f = banc.demarrer();
    // The title is the name followed by padding spaces; a Led tick later appends the sensor label
    // and the date.
    QCOMPARE(f.window()->size(), QSize(271, 144));
    QCOMPARE(f.window()->windowTitle(), QStringLiteral("Calorvue          "));

    // One expected control: its geometry relative to its parent, its caption and its tooltip.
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
        // The caption, or the tooltip when there is no caption, names the control in a failure
        // message.
        const QString nom = a.texte.isEmpty() ? a.bulle : a.texte;
        // A zero width, as for ReticuleWidget, skips the geometry check.
        if (a.geometrie.width() > 0)
            QVERIFY2(a.controle->geometry() == a.geometrie, qPrintable(nom));
        QCOMPARE(a.controle->toolTip(), a.bulle);
        QString texte;
        // The caption is read as a button's text, a label's text or a group box's title; any other
        // widget gives an empty caption.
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
    // At start the 1° resolution is selected, and the clickable controls show a pointing hand.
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
    // The measure timer is stopped at start with a 1 ms interval, and the Led timer ticks every
    // 1000 ms.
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
    // The fake clock is set before the tick, so the date in the title is known.
    banc.horloge.set(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
    // The lamp is switched on by hand. One tick is expected to set it back to 128 and to rewrite
    // the title with the sensor label and the date.
    f.Led1()->setBackColor(255);
    f.Led_Timer();
    QCOMPARE(f.window()->windowTitle(), QStringLiteral("Calorvue          IN T°C   12/12/2026"));
    QCOMPARE(f.Led1()->backColor(), 128);

    f.On_Off()->setBackColor(255);
    f.boutonTemps()->setEnabled(false);
    f.timerMesure()->start();
    // A pending stop request is handled on the next tick: On/Off goes back to 64, the time button
    // is enabled again, the measure timer stops and the request is cleared to 0.
    banc.programme->globals.DemandeArret = 1;
    f.Led_Timer();
    QCOMPARE(f.On_Off()->backColor(), 64);
    QVERIFY(f.boutonTemps()->isEnabled());
    QVERIFY(!f.timerMesure()->isActive());
    QCOMPARE(banc.programme->globals.DemandeArret, std::uint8_t(0));
}

// QTEST_MAIN creates a full GUI application, which these tests need because they build real
// widgets.
QTEST_MAIN(TestDemarrage)
#include "tst_demarrage.moc"
