// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The acquisition cycle: switching on and off, the time scales, the ticks, the value display.
#include "banc.h"

#include "app/controles.h"
#include "app/dialogarret.h"
#include "config/formoption.h"
#include "platform/platform.h"
#include "tests/support/peintures.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <clocale>
#include <cstdio>

namespace {

// Puts the time scale to `mode` by clicks on boutonTemps (the window starts in mode 0).
void choisirMode(Enregistreur& f, int mode)
{
    // Each click moves the time scale one step along a cycle of three, so a `mode` of 3 ends back
    // on 0, as echellesDeTemps checks with `clics % 3`.
    for (int i = 0; i < mode; ++i)
        f.boutonTemps()->click();
}

// A fixed date shared by the in-process and the child-process title tests, so both expect the same
// date strings; the locale rows expect it to print as dimanche in French and So. in German.
const QDate TreizeDecembre(2026, 12, 13);
// When main sees this as the first argument, it runs ecrireTitreSelonLeSysteme instead of the test
// suite; dateDuTitreSelonLeSysteme passes it when it relaunches this executable.
const QString ArgumentDateSysteme = QStringLiteral("--date-du-titre-selon-le-systeme");

// Run as a child: prints the main window's title on 13 December 2026, under
// the locale and short date format that this system gives.
int ecrireTitreSelonLeSysteme()
{
    // An empty name makes setlocale take the locale from the environment, here the LC_ALL set by
    // the parent; a null result means that locale is not installed, and exit code 2 with the
    // stderr text becomes the parent's failure message.
    if (!std::setlocale(LC_ALL, "")) {
        std::fputs("this system lacks the locale asked for", stderr);
        return 2;
    }
    Banc banc;
    // The date format comes from the platform's short date format under the locale just set, not
    // from a value given by the test.
    banc.systeme.dateFormat = platform::createPlatform()->shortDateFormat();
    banc.horloge.set(QDateTime(TreizeDecembre, QTime(12, 0)));
    Enregistreur& f = banc.pret("20.0");
    // The title is only checked after a Led_Timer tick, as in titreALaLed; it is written without a
    // newline so the parent can compare the exact string.
    f.Led_Timer();
    std::fputs(f.window()->windowTitle().toUtf8().constData(), stdout);
    return 0;
}

} // namespace

// Each `_data` slot fills the rows that QTest feeds, one at a time, to the slot of the same name
// without the suffix.
class TestAcquisition : public QObject
{
    Q_OBJECT

private slots:
    void echellesDeTemps_data();
    void echellesDeTemps();
    void boutonTempsInactifPendantLEnregistrement();
    void miseEnMarche_data();
    void miseEnMarche();
    void echantillonnageSelonLEchelle_data();
    void echantillonnageSelonLEchelle();
    void demandeDArretOuvreLeDialogue();
    void reponseAuDialogueArret_data();
    void reponseAuDialogueArret();
    void arretGardeLeGraphiqueJusquAuRedemarrage();
    void affichageDeLaValeur_data();
    void affichageDeLaValeur();
    void titreALaLed_data();
    void titreALaLed();
    void dateDuTitreDansLaLangue_data();
    void dateDuTitreDansLaLangue();
#ifndef _WIN32
    // Linux only: Windows takes a session's locale from its settings, not from
    // a program's environment.
    void dateDuTitreSelonLeSysteme_data();
    void dateDuTitreSelonLeSysteme();
#endif
    void uneAcquisitionRepeintSesSeulsAfficheurs();
};

void TestAcquisition::echellesDeTemps_data()
{
    QTest::addColumn<int>("clics");
    QTest::addColumn<QString>("bouton");
    QTest::addColumn<QString>("periode");
    QTest::addColumn<int>("intervalle");
    QTest::addColumn<int>("decompte");
    // Mode 0 is 10 s at a 10000 ms interval; mode 1 is 30 s at 30000 ms; mode 2 is 2 min at 60000
    // ms with a countdown of 1, so the timer fires every minute and only every other tick is kept.
    QTest::newRow("one click: 30 s") << 1 << "30mn/Di"
                                     << "30sec" << 30000 << 0;
    QTest::newRow("two clicks: 2 min") << 2 << "2h/Div"
                                       << "2mn" << 60000 << 1;
    QTest::newRow("three clicks: back to 10 s") << 3 << "10mn/Div"
                                                << "10sec" << 10000 << 0;
    // Four clicks go round the cycle and land on mode 1 again, so this row gives the same expected
    // values as one click.
    QTest::newRow("four clicks") << 4 << "30mn/Di"
                                 << "30sec" << 30000 << 0;
}

void TestAcquisition::echellesDeTemps()
{
    QFETCH(int, clics);
    QFETCH(QString, bouton);
    QFETCH(QString, periode);
    QFETCH(int, intervalle);
    QFETCH(int, decompte);
    Banc banc;
    Enregistreur& f = banc.pret("20.0");
    choisirMode(f, clics);
    QCOMPARE(f.modeTemps(), std::uint8_t(clics % 3));
    QCOMPARE(f.boutonTemps()->text(), bouton);
    QCOMPARE(f.lecture()->text(), periode);
    QCOMPARE(f.timerMesure()->interval(), intervalle);
    QCOMPARE(f.decompteMesure(), std::uint8_t(decompte));
    // Choosing a scale sets the interval but never starts the measurement timer.
    QVERIFY(!f.timerMesure()->isActive());
}

void TestAcquisition::boutonTempsInactifPendantLEnregistrement()
{
    Banc banc;
    Enregistreur& f = banc.pret("20.0");
    // Once recording, the scale button is disabled, so the click below is ignored and the mode and
    // the 10000 ms interval stay as they were.
    f.On_Off_Click();
    QVERIFY(!f.boutonTemps()->isEnabled());
    f.boutonTemps()->click();
    QCOMPARE(f.modeTemps(), std::uint8_t(0));
    QCOMPARE(f.timerMesure()->interval(), 10000);
}

void TestAcquisition::miseEnMarche_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("intervalle");
    QTest::addColumn<int>("decompte");
    QTest::newRow("10 s") << 0 << 10000 << 0;
    QTest::newRow("30 s") << 1 << 30000 << 0;
    QTest::newRow("2 min") << 2 << 60000 << 1;
}

void TestAcquisition::miseEnMarche()
{
    QFETCH(int, mode);
    QFETCH(int, intervalle);
    QFETCH(int, decompte);
    Banc banc;
    Enregistreur& f = banc.pret("20.0");
    choisirMode(f, mode);
    // The reading written here, 15.0, replaces the one pret wrote, so the value checked after the
    // start comes from this write.
    banc.ecrireValeur("15.0");

    // Starting turns On_Off to 255, locks the scale button and the option form, and starts the
    // timer with the interval and countdown of the chosen scale.
    f.On_Off_Click();
    QCOMPARE(f.On_Off()->backColor(), 255);
    QVERIFY(!f.boutonTemps()->isEnabled());
    FormOption& options = banc.programme->formOption();
    QVERIFY(!options.Frame1()->isEnabled());
    QVERIFY(!options.CommandOK()->isEnabled());
    QVERIFY(!options.isVisible());
    QVERIFY(f.timerMesure()->isActive());
    QCOMPARE(f.timerMesure()->interval(), intervalle);
    QCOMPARE(f.decompteMesure(), std::uint8_t(decompte));
    QVERIFY(f.premiereMesure() != 0);

    QCOMPARE(f.getValeurCapteur(), 15.0);
    // The scroll bar position that the reading 15.0 gives.
    QCOMPARE(f.VScroll1()->value(), 498);
    // A start clears the graph counters to 0; the first point only comes with the first tick.
    QCOMPARE(f.graphique().nbMesures(), std::int16_t(0));
    QCOMPARE(f.graphique().nbPoints(), std::int16_t(0));
    QCOMPARE(f.graphique().compteurTemps(), std::int16_t(0));
    QVERIFY(f.isEnabled());
    QCOMPARE(banc.systeme.beeps, 0);
    QVERIFY(!banc.programme->dialogArret().isLoaded());
}

void TestAcquisition::echantillonnageSelonLEchelle_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("points");
    QTest::newRow("10 s: every tick") << 0 << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("30 s: every tick") << 1 << QList<int>{1, 2, 3, 4, 5};
    // With the countdown of 1, ticks give 1, 1, 2, 2, 3 points: the first tick takes a point and
    // after that every second one does.
    QTest::newRow("2 min: first tick, then every second") << 2 << QList<int>{1, 1, 2, 2, 3};
}

void TestAcquisition::echantillonnageSelonLEchelle()
{
    QFETCH(int, mode);
    QFETCH(QList<int>, points);
    Banc banc;
    Enregistreur& f = banc.pret("20.0");
    choisirMode(f, mode);
    f.On_Off_Click();

    int avant = 0;
    for (int tic = 0; tic < points.size(); ++tic) {
        f.timerMesure_Timer();
        // A tick counts as a measurement only when it added a point; e.g. in mode 2 the second
        // tick keeps 1 point, so Led1 must stay at 128.
        const bool mesure = points[tic] > avant;
        QCOMPARE(f.graphique().nbPoints(), std::int16_t(points[tic]));
        QCOMPARE(f.graphique().nbMesures(), std::int16_t(points[tic]));
        // In these runs the points, the measures and the time counter all move together.
        QCOMPARE(f.graphique().compteurTemps(), std::int16_t(points[tic]));
        QCOMPARE(f.Led1()->backColor(), mesure ? 255 : 128);
        // Led_Timer always brings Led1 back to 128, whether or not the tick lit it.
        f.Led_Timer();
        QCOMPARE(f.Led1()->backColor(), 128);
        avant = points[tic];
    }
    QVERIFY(f.timerMesure()->isActive());
}

void TestAcquisition::demandeDArretOuvreLeDialogue()
{
    Banc banc;
    Enregistreur& f = banc.pret("20.0");
    f.On_Off_Click();
    f.timerMesure_Timer();

    // A second click while recording does not stop: it beeps once, disables the window and shows
    // the stop dialog, while the timer keeps running.
    f.On_Off_Click();
    QCOMPARE(banc.systeme.beeps, 1);
    QVERIFY(!f.isEnabled());
    DialogArret& dialogue = banc.programme->dialogArret();
    QVERIFY(dialogue.isVisible());
    QCOMPARE(f.On_Off()->backColor(), 255);
    QVERIFY(f.timerMesure()->isActive());
    // The stop request counts one more measure, making 2, but adds no point, which stays at 1.
    QCOMPARE(f.graphique().nbMesures(), std::int16_t(2));
    QCOMPARE(f.graphique().nbPoints(), std::int16_t(1));
    // DemandeArret stays 0 until the dialog is answered.
    QCOMPARE(banc.programme->globals.DemandeArret, std::uint8_t(0));

    // Ticks still add points while the dialog is open.
    f.timerMesure_Timer();
    QCOMPARE(f.graphique().nbPoints(), std::int16_t(2));
}

void TestAcquisition::reponseAuDialogueArret_data()
{
    QTest::addColumn<QString>("reponse");
    QTest::addColumn<bool>("arrete");
    // Only OK stops; Annuler, and closing the dialog from its title bar, both leave recording on.
    QTest::newRow("OK") << "OK" << true;
    QTest::newRow("Annuler") << "Annuler" << false;
    QTest::newRow("title bar") << "fermeture" << false;
}

void TestAcquisition::reponseAuDialogueArret()
{
    QFETCH(QString, reponse);
    QFETCH(bool, arrete);
    Banc banc;
    Enregistreur& f = banc.pret("20.0");
    f.On_Off_Click();
    f.timerMesure_Timer();
    f.On_Off_Click();
    DialogArret& dialogue = banc.programme->dialogArret();
    if (reponse == QLatin1String("OK"))
        dialogue.OKButton()->click();
    else if (reponse == QLatin1String("Annuler"))
        dialogue.CancelButton()->click();
    else
        dialogue.window()->close();
    Banc::detruitsDiffere();

    QVERIFY(!dialogue.isLoaded());
    QVERIFY(f.isEnabled());
    // An answer only records the stop: DemandeArret becomes 1 and the option form is enabled again
    // only on OK, while On_Off stays at 255.
    QCOMPARE(banc.programme->globals.DemandeArret, std::uint8_t(arrete ? 1 : 0));
    FormOption& options = banc.programme->formOption();
    QCOMPARE(options.Frame1()->isEnabled(), arrete);
    QCOMPARE(options.CommandOK()->isEnabled(), arrete);
    QCOMPARE(f.On_Off()->backColor(), 255);

    // A tick after the answer still adds a point, even after OK, because the stop is carried out
    // by the next Led_Timer.
    f.timerMesure_Timer();
    QCOMPARE(f.graphique().nbPoints(), std::int16_t(2));

    f.Led_Timer();
    // Led_Timer carries out a requested stop: On_Off goes to 64, the timer stops, the scale button
    // is enabled, and DemandeArret goes back to 0 in every case.
    QCOMPARE(f.On_Off()->backColor(), arrete ? 64 : 255);
    QCOMPARE(f.timerMesure()->isActive(), !arrete);
    QCOMPARE(f.boutonTemps()->isEnabled(), arrete);
    QCOMPARE(banc.programme->globals.DemandeArret, std::uint8_t(0));
    // After a refusal recording goes on, and a new stop request opens the dialog again with a
    // second beep.
    if (!arrete) {
        f.timerMesure_Timer();
        QCOMPARE(f.graphique().nbPoints(), std::int16_t(3));
        f.On_Off_Click();
        QCOMPARE(banc.systeme.beeps, 2);
        QVERIFY(dialogue.isVisible());
        QVERIFY(!f.isEnabled());
    }
}

void TestAcquisition::arretGardeLeGraphiqueJusquAuRedemarrage()
{
    Banc banc;
    Enregistreur& f = banc.pret("20.0");
    f.On_Off_Click();
    for (int i = 0; i < 5; ++i)
        f.timerMesure_Timer();
    // The image is taken after a Led_Timer; the trace of the five points must be on it.
    f.Led_Timer();
    const QImage enregistre = f.Ecran1().image();
    QVERIFY(compterPixels(enregistre, Trace) > 0);

    f.On_Off_Click();
    banc.programme->dialogArret().OKButton()->click();
    // The first Led_Timer carries out the stop; the second checks that a later tick neither clears
    // nor redraws the stopped graph.
    f.Led_Timer();
    QCOMPARE(f.On_Off()->backColor(), 64);
    f.Led_Timer();
    QCOMPARE(f.Ecran1().image(), enregistre);
    QCOMPARE(f.graphique().nbPoints(), std::int16_t(5));

    // Only a restart clears the graph: after one Led_Timer no trace pixel is left and the point
    // count is 0.
    f.On_Off_Click();
    f.Led_Timer();
    QCOMPARE(compterPixels(f.Ecran1().image(), Trace), 0);
    QCOMPARE(f.graphique().nbPoints(), std::int16_t(0));
}

void TestAcquisition::affichageDeLaValeur_data()
{
    QTest::addColumn<QByteArray>("valeur");
    QTest::addColumn<QChar>("separateur");
    QTest::addColumn<QString>("affiche");
    QTest::addColumn<bool>("manquante");
    // The decimal separator is the system's; a whole value loses its decimals (7.0 gives 7), and
    // -0.0 shows as 0.
    QTest::newRow("21.4") << QByteArray("21.4") << QChar(u',') << "21,4" << false;
    QTest::newRow("7.0 whole") << QByteArray("7.0") << QChar(u',') << "7" << false;
    QTest::newRow("-12.3") << QByteArray("-12.3") << QChar(u',') << "-12,3" << false;
    QTest::newRow("point separator") << QByteArray("21.4") << QChar(u'.') << "21.4" << false;
    QTest::newRow("100.5") << QByteArray("100.5") << QChar(u',') << "100,5" << false;
    QTest::newRow("0.0 is a reading") << QByteArray("0.0") << QChar(u',') << "0" << false;
    QTest::newRow("-0.0 shows 0") << QByteArray("-0.0") << QChar(u',') << "0" << false;
    QTest::newRow("-0.4") << QByteArray("-0.4") << QChar(u',') << "-0,4" << false;
    // Anything that is not a number, including empty content and a missing file, shows "--.-" and
    // counts as missing.
    QTest::newRow("no reading yet") << QByteArray("--.-") << QChar(u',') << "--.-" << true;
    QTest::newRow("three dashes") << QByteArray("---") << QChar(u',') << "--.-" << true;
    QTest::newRow("empty value") << QByteArray("") << QChar(u',') << "--.-" << true;
    QTest::newRow("no file") << QByteArray() << QChar(u',') << "--.-" << true;
}

void TestAcquisition::affichageDeLaValeur()
{
    QFETCH(QByteArray, valeur);
    QFETCH(QChar, separateur);
    QFETCH(QString, affiche);
    QFETCH(bool, manquante);
    Banc banc;
    // The separator is set before pret, so the window gets it from its start.
    banc.systeme.separator = separateur;
    Enregistreur& f = banc.pret("20.0");
    f.On_Off_Click();
    // A null array means no file at all, which is a different case from an empty file,
    // QByteArray("").
    if (valeur.isNull())
        banc.supprimerValeur();
    else
        banc.ecrireValeur(valeur);

    // Two ticks give the same display, and even a missing reading adds a point, moves the time
    // counter and lights Led1.
    for (int tic = 1; tic <= 2; ++tic) {
        f.timerMesure_Timer();
        QCOMPARE(f.TReel()->text(), affiche);
        QCOMPARE(f.lectureManquante(), manquante);
        QCOMPARE(f.graphique().compteurTemps(), std::int16_t(tic));
        QCOMPARE(f.graphique().nbPoints(), std::int16_t(tic));
        QCOMPARE(f.Led1()->backColor(), 255);
    }
}

void TestAcquisition::titreALaLed_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("titre");
    // The section picks OUT or IN in the title; the date uses the system's date format.
    QTest::newRow("outdoor") << QByteArray("outdoor_temperature") << "dd/MM/yyyy"
                             << "Calorvue          OUT T°C   15/01/2026";
    QTest::newRow("indoor, other date format") << QByteArray("indoor_temperature") << "yyyy-MM-dd"
                                               << "Calorvue          IN T°C   2026-01-15";
}

void TestAcquisition::titreALaLed()
{
    QFETCH(QByteArray, section);
    QFETCH(QString, format);
    QFETCH(QString, titre);
    Banc banc;
    banc.systeme.dateFormat = format;
    Enregistreur& f = banc.pret("20.0", section);
    f.Led_Timer();
    QCOMPARE(f.window()->windowTitle(), titre);

    // The title without its date part; e.g. "15/01/2026" has 10 characters, which are chopped from
    // the end to leave the fixed start.
    const QString debut = titre.chopped(QDate(2026, 1, 15).toString(format).size());
    // The clock passes midnight, and the next Led_Timer puts the new day in the title.
    banc.horloge.set(QDateTime(QDate(2026, 1, 16), QTime(0, 0, 1)));
    f.Led_Timer();
    QCOMPARE(f.window()->windowTitle(), debut + QDate(2026, 1, 16).toString(format));

    // The user's date format changed, the day did not.
    banc.systeme.dateFormat = QStringLiteral("d MMM yy");
    // The date format is read again at each Led_Timer, so a change shows without a restart.
    f.Led_Timer();
    QCOMPARE(f.window()->windowTitle(), debut + QDate(2026, 1, 16).toString("d MMM yy"));
}

void TestAcquisition::dateDuTitreDansLaLangue_data()
{
    QTest::addColumn<QString>("langue");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("date");
    QTest::newRow("French, its short format") << "fr_FR"
                                              << "dd/MM/yyyy"
                                              << "13/12/2026";
    QTest::newRow("French, short month") << "fr_FR"
                                         << "d MMM yyyy"
                                         << "13 déc. 2026";
    QTest::newRow("French, day and month") << "fr_FR"
                                           << "dddd d MMMM yyyy"
                                           << "dimanche 13 décembre 2026";
    QTest::newRow("German, its short format") << "de_DE"
                                              << "dd.MM.yy"
                                              << "13.12.26";
    QTest::newRow("German, month") << "de_DE"
                                   << "d. MMMM yyyy"
                                   << "13. Dezember 2026";
    QTest::newRow("German, short day and month") << "de_DE"
                                                 << "ddd dd-MMM-yy"
                                                 << "So. 13-Dez.-26";
    QTest::newRow("C, its short format") << "C"
                                         << "d MMM yyyy"
                                         << "13 Dec 2026";
    QTest::newRow("English (US), its short format") << "en_US"
                                                    << "M/d/yy"
                                                    << "12/13/26";
}

// The names in the title's date are in the user's language, whatever the format.
void TestAcquisition::dateDuTitreDansLaLangue()
{
    QFETCH(QString, langue);
    QFETCH(QString, format);
    QFETCH(QString, date);
    const QLocale avant;
    // The guard puts back the saved default locale even when a failed QCOMPARE returns early, so
    // later tests keep their locale.
    const auto retablir = qScopeGuard([&] { QLocale::setDefault(avant); });
    // The default QLocale decides the language of the day and month names in the title.
    QLocale::setDefault(QLocale(langue));
    Banc banc;
    banc.systeme.dateFormat = format;
    banc.horloge.set(QDateTime(TreizeDecembre, QTime(12, 0)));
    Enregistreur& f = banc.pret("20.0");
    f.Led_Timer();
    QCOMPARE(f.window()->windowTitle(), QStringLiteral("Calorvue          OUT T°C   ") + date);
}

#ifndef _WIN32
void TestAcquisition::dateDuTitreSelonLeSysteme_data()
{
    QTest::addColumn<QString>("langue");
    QTest::addColumn<QString>("date");
    // The names carry .UTF-8 so that LC_ALL can select them; each expected date is that system's
    // short format.
    QTest::newRow("French") << "fr_FR.UTF-8"
                            << "13/12/2026";
    QTest::newRow("German") << "de_DE.UTF-8"
                            << "13.12.26";
    QTest::newRow("C") << "C.UTF-8"
                       << "13 Dec 2026";
    QTest::newRow("English (US)") << "en_US.UTF-8"
                                  << "12/13/26";
}

// The program as a system in that language runs it: its locale and short format.
void TestAcquisition::dateDuTitreSelonLeSysteme()
{
    QFETCH(QString, langue);
    QFETCH(QString, date);
    // The locale has to be set by the environment before the process starts, so the test
    // relaunches its own executable rather than changing the locale in place.
    QProcess enfant;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), langue);
    // The offscreen platform lets the child build its window without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    enfant.setProcessEnvironment(env);
    // Separate channels keep the locale message on stderr out of the title read from stdout.
    enfant.setProcessChannelMode(QProcess::SeparateChannels);
    enfant.start(QCoreApplication::applicationFilePath(), {ArgumentDateSysteme});
    QVERIFY(enfant.waitForFinished(60000));
    QCOMPARE(enfant.exitStatus(), QProcess::NormalExit);
    // On exit code 2, the child's stderr becomes the failure message.
    QVERIFY2(enfant.exitCode() == 0, enfant.readAllStandardError().constData());
    QCOMPARE(QString::fromUtf8(enfant.readAllStandardOutput()),
             QStringLiteral("Calorvue          OUT T°C   ") + date);
}

#endif

void TestAcquisition::uneAcquisitionRepeintSesSeulsAfficheurs()
{
    Banc banc;
    Enregistreur& f = banc.pret("21.3");
    // The window is shown and exposed so that real paint events happen and can be counted.
    f.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window()));
    f.On_Off_Click();
    // Three passes of event processing let the paints that follow the start finish before the
    // counters exist, so those paints are not counted.
    const auto attendre = [] {
        for (int passe = 0; passe < 3; ++passe)
            QCoreApplication::processEvents();
    };
    attendre();
    CompteurPeintures lampe(f.Led1()), valeur(f.TReel()), cadreCalibre(f.Frame1()),
        cadreTemps(f.Frame2()), legende(f.lecture());

    // A new reading and a clock 10 s later give the tick a measurement to show.
    banc.remplacerValeur("21.5");
    banc.horloge.advanceSecs(10);
    f.timerMesure_Timer();
    // QTRY_VERIFY waits until both the lamp and the value have been painted at least once.
    QTRY_VERIFY(lampe.n > 0 && valeur.n > 0);
    QCOMPARE(f.Led1()->grab().toImage().pixel(4, 4), qRgb(255, 0, 0));
    QCOMPARE(f.TReel()->grab().toImage().pixel(1, 1), qRgb(0, 0, 0));
    f.Led_Timer();
    attendre();
    // A second paint of the lamp is needed for its return to 128.
    QTRY_VERIFY(lampe.n > 1);
    QCOMPARE(f.Led1()->grab().toImage().pixel(4, 4), qRgb(128, 0, 0));
    // The value and the lamp overlap the calibration frame and the lamp's
    // caption: those are not drawn again.
    QCOMPARE(cadreCalibre.n, 0);
    QCOMPARE(cadreTemps.n, 0);
    QCOMPARE(legende.n, 0);
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // AA_Use96Dpi makes Qt assume 96 DPI, so sizes and sampled pixel positions do not depend on
    // the screen.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // In child mode, only the title is printed and the tests never run.
    if (QCoreApplication::arguments().value(1) == ArgumentDateSysteme)
        return ecrireTitreSelonLeSysteme();
    // A custom main takes the place of QTEST_MAIN, because the same executable must also serve as
    // the child process.
    TestAcquisition test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_acquisition.moc"
