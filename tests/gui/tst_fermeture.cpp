// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// Closing the program: Heavy Weather is asked to close, at a steady pace, until it is gone.
#include "banc.h"

#include "about/about.h"
#include "app/dialogarret.h"
#include "config/formoption.h"
#include "heavyweather/dialogweb.h"
#include "heavyweather/formfermerexe.h"
#include "heavyweather/initheavyw.h"
#include "heavyweather/selectdir.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Counts the searches and notes what was on screen at the first one.
class SystemeObserve : public platform::FakePlatform
{
public:
    using FakePlatform::FakePlatform;
    // The search is counted and its title recorded before the hook runs, so the hook can add or
    // remove windows and the result then reflects that change.
    QList<platform::WindowHandle> findWindows(const QString& title) override
    {
        ++recherches;
        titres << title;
        if (auQuandChercher)
            auQuandChercher();
        return FakePlatform::findWindows(title);
    }
    int recherches = 0;
    QStringList titres;
    // The hook runs inside each search while closing is under way; the tests use it to watch or
    // change state at that moment.
    std::function<void()> auQuandChercher;
};

struct BancFermeture : Banc
{
    BancFermeture()
    {
        // The program is rebuilt on the observed platform so every search it makes passes through
        // SystemeObserve; the assignment releases the program Banc had built.
        programme = std::make_unique<Programme>(observe, horloge, messages, dossierProgramme);
        observe.programFolderPath = dossierProgramme;
        observe.current = QDir::rootPath();
        // Each bench points WINEPREFIX at its own empty folder, and the destructor unsets it
        // again.
        qputenv("WINEPREFIX", QFile::encodeName(wine.path()));
        // A configured outdoor_temperature sensor reading 18.2 gives pret and demarrer a known
        // starting state.
        ecrireConfig("outdoor_temperature");
        ecrireValeur("18.2");
    }
    ~BancFermeture() { qunsetenv("WINEPREFIX"); }

    // A first start: no configuration, the installation dialog on screen.
    void premierDemarrage()
    {
        // Without Calorvue.cfg the start goes to the installation dialog.
        QFile::remove(QDir(dossierProgramme).filePath(QStringLiteral("Calorvue.cfg")));
        demarrer();
    }

    // Recording, then On/Off again: the stop dialog is on screen.
    void dialogueArret()
    {
        Enregistreur& f = pret("18.2");
        f.On_Off_Click();
        f.On_Off_Click();
    }

    // The eight forms of the program, for checks that walk them all.
    QList<Form*> fenetres() const
    {
        Programme& p = *programme;
        return {&p.enregistreur(), &p.initHeavyW(), &p.formFermerExe(), &p.selectDir(),
                &p.formOption(),   &p.about(),      &p.dialogArret(),   &p.dialogWeb()};
    }

    // Titles of the program's windows on screen.
    static QStringList visibles()
    {
        // Every visible top-level widget's title, with duplicates kept; the tests remove them
        // where needed.
        QStringList titres;
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                titres << w->windowTitle();
        return titres;
    }

    SystemeObserve observe;
    QTemporaryDir wine;
};

// Every way a click or a tick could bring a window back.
void toutRappeler(Programme& p)
{
    // Timer ticks, clicks and shows, each of which could load or show a window. It is called from
    // the search hook during closing and again after the end.
    p.initHeavyW().Timer1_Timer();
    p.dialogArret().OKButton_Click();
    p.enregistreur().BoutonOption_Click();
    p.enregistreur().Reticule_Click();
    p.enregistreur().show();
    p.selectDir().show();
    p.dialogWeb().show();
    p.initHeavyW().demarrerAttente();
}

} // namespace

class TestFermeture : public QObject
{
    Q_OBJECT

private slots:
    void sansHeavyWeatherUneSeuleRecherche();
    void chaqueFenetreEstFermeeAvantDeRendreLaMain_data();
    void chaqueFenetreEstFermeeAvantDeRendreLaMain();
    void lesDemandesSontEspacees();
    void lesPointsSAjoutent();
    void fermerLaFenetrePrincipale();
    void aucuneFenetreNeSurvit_data();
    void aucuneFenetreNeSurvit();
    void cheminsDeFin_data();
    void cheminsDeFin();
    void seulHeavyWeatherEstFerme_data();
    void seulHeavyWeatherEstFerme();
    void heavyWeatherQuiResteOuvertEstLaisse_data();
    void heavyWeatherQuiResteOuvertEstLaisse();
    void finDemandeeParLeSysteme_data();
    void finDemandeeParLeSysteme();
};

// With no matching window there is one search and no request, lg stays 0, and the notice's label
// keeps its plain text.
void TestFermeture::sansHeavyWeatherUneSeuleRecherche()
{
    BancFermeture banc;
    FormFermerExe& notice = banc.programme->formFermerExe();
    notice.fermeture();
    QCOMPARE(banc.observe.recherches, 1);
    // The search asks for the lower-case title, while windows titled "Heavy Weather" and "HEAVY
    // WEATHER" are found in the next test, so titles match regardless of case.
    QCOMPARE(banc.observe.titres, QStringList{QStringLiteral("heavy weather")});
    QCOMPARE(notice.lg, platform::WindowHandle(0));
    QVERIFY(banc.observe.closeRequests.isEmpty());
    QCOMPARE(notice.Label1()->text(), QStringLiteral("Fermeture Heavy Weather"));
}

void TestFermeture::chaqueFenetreEstFermeeAvantDeRendreLaMain_data()
{
    QTest::addColumn<QStringList>("titres");
    QTest::addColumn<int>("demandesPourFermer");
    // demandesPourFermer is how many close requests a window takes before it goes.
    QTest::newRow("closes at the first request")
        << QStringList{QStringLiteral("Heavy Weather")} << 1;
    QTest::newRow("closes at the third") << QStringList{QStringLiteral("HEAVY WEATHER")} << 3;
    QTest::newRow("two windows") << QStringList{QStringLiteral("Heavy Weather"),
                                                QStringLiteral("heavy weather")}
                                 << 2;
}

void TestFermeture::chaqueFenetreEstFermeeAvantDeRendreLaMain()
{
    QFETCH(QStringList, titres);
    QFETCH(int, demandesPourFermer);
    BancFermeture banc;
    for (const QString& t : titres)
        banc.observe.addWindow(t, demandesPourFermer);
    // This window's title only starts with the same words, and it never closes on request; it must
    // be neither asked nor waited for.
    banc.observe.addWindow(QStringLiteral("Heavy Weather Pro"), 0);
    FormFermerExe& notice = banc.programme->formFermerExe();
    // With no spacing between requests, each search may send one.
    notice.intervalleDemandes = 0;
    notice.fermeture();
    QCOMPARE(banc.observe.findWindows(QStringLiteral("heavy weather")).size(), 0);
    // Two windows closing at the second request make 4 requests. None is sent to a window once
    // gone, nor to the Pro window, which is the one left.
    QCOMPARE(banc.observe.closeRequests.size(), titres.size() * demandesPourFermer);
    QCOMPARE(banc.observe.windows.size(), 1);
}

void TestFermeture::lesDemandesSontEspacees()
{
    BancFermeture banc;
    // With 0 the window ignores requests and goes only when the hook removes it.
    const platform::WindowHandle hw = banc.observe.addWindow(QStringLiteral("Heavy Weather"), 0);
    FormFermerExe& notice = banc.programme->formFermerExe();
    // The dots grow every 5 ms of real time, so the test runs quickly.
    notice.ProgressBarr()->setInterval(5);
    // 200 ms between searches on the program's clock; the window goes at the eighth.
    banc.observe.auQuandChercher = [&] {
        if (banc.observe.recherches > 1)
            banc.horloge.advanceMSecs(200);
        if (banc.observe.recherches == 8)
            banc.observe.removeWindow(hw);
    };
    // Passes of the loop that are not growths of the dots.
    QTimer passes;
    // A zero-interval timer wakes the loop at every pass. Searches tied to passes instead of to
    // dot growth would then break the bound checked at the end.
    passes.start(0);
    notice.fermeture();

    // Searches at 0, 200, ..., 1200 ms found the window: requests at 0, 600 and 1200.
    QCOMPARE(banc.observe.recherches, 8);
    QCOMPARE(banc.observe.closeRequests.size(), 3);
    // One search as the loop starts, then one each time the dots grow.
    const int points =
        notice.Label1()->text().size() - QStringLiteral("Fermeture Heavy Weather").size();
    // The bound allows one search beyond the start search plus one per dot added.
    QVERIFY2(banc.observe.recherches <= points + 2,
             qPrintable(QStringLiteral("%1 / %2").arg(banc.observe.recherches).arg(points)));
}

void TestFermeture::lesPointsSAjoutent()
{
    BancFermeture banc;
    FormFermerExe& notice = banc.programme->formFermerExe();
    // Three ticks called directly add three dots to the label. The timer keeps its 600 ms interval
    // and, never started here, stays inactive.
    notice.ProgressBarr_Timer();
    notice.ProgressBarr_Timer();
    notice.ProgressBarr_Timer();
    QCOMPARE(notice.Label1()->text(), QStringLiteral("Fermeture Heavy Weather..."));
    QCOMPARE(notice.ProgressBarr()->interval(), 600);
    QVERIFY(!notice.ProgressBarr()->isActive());
}

void TestFermeture::fermerLaFenetrePrincipale()
{
    BancFermeture banc;
    banc.observe.addWindow(QStringLiteral("Heavy Weather"), 2);
    banc.demarrer();
    // The start-up wait's tick brings up the main window, which is checked as visible next.
    banc.programme->initHeavyW().Timer1_Timer();
    Enregistreur& fenetre = banc.programme->enregistreur();
    QVERIFY(fenetre.isVisible());
    banc.programme->about().show();
    banc.programme->formOption().show();
    banc.programme->formFermerExe().intervalleDemandes = 0;

    // The flags start opposite to what is expected, so the checks fail if no search ever ran. The
    // hook overwrites them at each search, leaving the state seen at the last one.
    bool noticeAffichee = false, noticeActive = true, principaleVisible = true;
    bool aboutCharge = true, optionsChargees = true;
    banc.observe.auQuandChercher = [&] {
        FormFermerExe& notice = banc.programme->formFermerExe();
        noticeAffichee = notice.isVisible();
        noticeActive = notice.isEnabled();
        principaleVisible = fenetre.isVisible();
        aboutCharge = banc.programme->about().isLoaded();
        optionsChargees = banc.programme->formOption().isLoaded();
    };
    QSignalSpy fin(banc.programme.get(), &Programme::termine);
    // Closing the main window runs the whole closing before returning. During the searches the
    // notice is shown but disabled, the main window is hidden, and About and options are already
    // unloaded.
    fenetre.requestClose();

    QVERIFY(noticeAffichee);
    QVERIFY(!noticeActive);
    QVERIFY(!principaleVisible);
    QVERIFY(!aboutCharge);
    QVERIFY(!optionsChargees);
    QVERIFY(banc.observe.windows.isEmpty());
    // Exactly two requests, the number this window takes to close.
    QCOMPARE(banc.observe.closeRequests.size(), 2);
    QVERIFY(!banc.programme->formFermerExe().isLoaded());
    QVERIFY(!fenetre.isLoaded());
    QCOMPARE(fin.count(), 1);
}

void TestFermeture::aucuneFenetreNeSurvit_data()
{
    QTest::addColumn<QString>("ouverte");
    for (const char* f :
         {"none", "About", "options", "stop dialog", "start-up wait", "installation",
          "missing-data dialog", "missing-data dialog, Autre Capteur"})
        QTest::newRow(f) << QString::fromLatin1(f);
}

// Whatever is open when the main window closes goes before the closing notice
// appears, and nothing comes back while Heavy Weather is being closed.
void TestFermeture::aucuneFenetreNeSurvit()
{
    QFETCH(QString, ouverte);
    BancFermeture banc;
    Programme& p = *banc.programme;
    if (ouverte == QLatin1String("start-up wait")) {
        // With "--.-" the start-up wait stays up, its timer running.
        banc.ecrireValeur("--.-");
        banc.demarrer();
        QVERIFY(p.initHeavyW().Timer1()->isActive());
    } else if (ouverte == QLatin1String("installation")) {
        banc.premierDemarrage();
    } else if (ouverte.startsWith(QLatin1String("missing-data dialog"))) {
        banc.premierDemarrage();
        p.dialogWeb().show();
        if (ouverte.endsWith(QLatin1String("Autre Capteur")))
            p.selectDir().AutreCapteur_Click();
    } else if (ouverte == QLatin1String("stop dialog")) {
        banc.dialogueArret();
    } else {
        banc.pret("18.2");
        if (ouverte == QLatin1String("About"))
            p.about().show();
        else if (ouverte == QLatin1String("options"))
            p.formOption().show();
    }
    QVERIFY(!banc.visibles().isEmpty());
    // Held in a QPointer, so the click in the hook is skipped once the button is destroyed.
    const QPointer<QPushButton> okArret =
        p.dialogArret().isLoaded() ? p.dialogArret().OKButton() : nullptr;
    banc.observe.addWindow(QStringLiteral("Heavy Weather"), 3);
    p.formFermerExe().intervalleDemandes = 0;

    QStringList chargeesALaNotice, visiblesPendant;
    bool minuteriesArretees = true;
    banc.observe.auQuandChercher = [&] {
        // At the first search no form but the main window and the notice may still be loaded, and
        // the main window's two timers must be stopped.
        if (banc.observe.recherches == 1) {
            for (Form* f : banc.fenetres())
                if (f->isLoaded() && f != &p.enregistreur() && f != &p.formFermerExe())
                    chargeesALaNotice << f->metaObject()->className();
            minuteriesArretees =
                !p.enregistreur().Led()->isActive() && !p.enregistreur().timerMesure()->isActive();
        }
        // Titles on screen at every search; once duplicates go, only the notice's "Calorvue " may
        // remain.
        visiblesPendant << banc.visibles();
        // Clicking OK in the stop dialog and recalling every window during a search must bring
        // nothing back.
        if (okArret)
            okArret->click();
        toutRappeler(p);
    };
    QSignalSpy fin(&p, &Programme::termine);
    p.enregistreur().requestClose();

    QCOMPARE(chargeesALaNotice, QStringList());
    QVERIFY(minuteriesArretees);
    // The window takes three requests, so at least three searches run.
    QVERIFY(banc.observe.recherches >= 3);
    visiblesPendant.removeDuplicates();
    QCOMPARE(visiblesPendant, QStringList{QStringLiteral("Calorvue ")});
    QVERIFY(banc.observe.windows.isEmpty());
    // QTRY is used because the last unloads may complete through the event loop.
    QTRY_VERIFY(p.aucuneFenetreChargee());
    QCOMPARE(fin.count(), 1);
    QCOMPARE(banc.visibles(), QStringList());
    // Whatever is still asked for once the program has ended stays unloaded.
    toutRappeler(p);
    QTRY_VERIFY(p.aucuneFenetreChargee());
    QCOMPARE(banc.visibles(), QStringList());
    // termine is not emitted again after the end.
    QCOMPARE(fin.count(), 1);
}

void TestFermeture::cheminsDeFin_data()
{
    // webReste marks the paths that start from the installation dialog, where the missing-data
    // dialog stays usable through the closing.
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<bool>("webReste");
    QTest::newRow("main window's title bar") << "main window" << false;
    QTest::newRow("Annuler, installation") << "installation Annuler" << true;
    QTest::newRow("installation's title bar") << "installation title bar" << true;
    QTest::newRow("Annuler, options at first start") << "options Annuler" << false;
    QTest::newRow("options' title bar at first start") << "options title bar" << false;
    QTest::newRow("reset") << "reset" << false;
    QTest::newRow("start-up wait's title bar") << "start-up wait" << false;
}

// Every way the program ends leaves no window but the missing-data dialog
// where it may outlive the installation dialog, and then its own close ends the run.
void TestFermeture::cheminsDeFin()
{
    QFETCH(QString, chemin);
    QFETCH(bool, webReste);
    BancFermeture banc;
    Programme& p = *banc.programme;
    std::function<void()> finir;
    if (chemin.startsWith(QLatin1String("installation"))) {
        banc.premierDemarrage();
        p.dialogWeb().show();
        if (chemin.endsWith(QLatin1String("Annuler")))
            finir = [&p] { p.selectDir().CommandAnnuler()->click(); };
        else
            finir = [&p] { p.selectDir().requestClose(); };
    } else if (chemin.startsWith(QLatin1String("options"))) {
        banc.premierDemarrage();
        p.dialogWeb().show();
        p.selectDir().unload();
        // With a heavy weather.exe file in the station folder and its path set, ini() shows the
        // options dialog and not the main window, as checked next.
        Banc::ecrireFichier(QDir(banc.station).filePath(QStringLiteral("heavy weather.exe")), "MZ");
        p.globals.CheminHeavyWeather = banc.station;
        p.enregistreur().ini();
        QVERIFY(p.formOption().isVisible());
        QVERIFY(!p.enregistreur().isVisible());
        p.formOption().menabout_Click();
        if (chemin.endsWith(QLatin1String("Annuler")))
            finir = [&p] { p.formOption().CommandAnnuler()->click(); };
        else
            finir = [&p] { p.formOption().requestClose(); };
    } else if (chemin == QLatin1String("reset")) {
        banc.pret("18.2");
        p.formOption().show();
        p.formOption().menabout_Click();
        // With CheckRaz ticked, OK ends the run.
        p.formOption().CheckRaz()->setChecked(true);
        finir = [&p] { p.formOption().CommandOK()->click(); };
    } else if (chemin == QLatin1String("start-up wait")) {
        banc.ecrireValeur("--.-");
        banc.demarrer();
        p.about().show();
        // The start-up wait is closed by its title bar while About is open.
        finir = [&p] { p.initHeavyW().requestClose(); };
    } else {
        banc.pret("18.2");
        p.about().show();
        p.formOption().show();
        finir = [&p] { p.enregistreur().requestClose(); };
    }
    banc.observe.addWindow(QStringLiteral("Heavy Weather"), 3);
    p.formFermerExe().intervalleDemandes = 0;

    QStringList visiblesPendant;
    bool webUtilisable = false;
    banc.observe.auQuandChercher = [&] {
        visiblesPendant << banc.visibles();
        // Records whether the missing-data dialog is visible and enabled at each search; the value
        // from the last search is the one checked.
        webUtilisable = p.dialogWeb().isVisible() && p.dialogWeb().isEnabled();
        toutRappeler(p);
    };
    QSignalSpy fin(&p, &Programme::termine);
    finir();

    QVERIFY(banc.observe.recherches >= 3);
    visiblesPendant.removeDuplicates();
    // The notice's title "Calorvue " is always expected, plus the missing-data dialog's "Calorvue"
    // when it stays. Both lists are sorted because visibles follows no set order.
    QStringList attendus{QStringLiteral("Calorvue ")};
    if (webReste)
        attendus << QStringLiteral("Calorvue");
    visiblesPendant.sort();
    attendus.sort();
    QCOMPARE(visiblesPendant, attendus);
    QCOMPARE(webUtilisable, webReste);
    QVERIFY(banc.observe.windows.isEmpty());
    QVERIFY(!p.enregistreur().isLoaded());
    // Here the run waits on the missing-data dialog, and termine comes only after its Command1 is
    // clicked.
    if (webReste) {
        QTRY_VERIFY(!p.aucuneFenetreChargee() && p.dialogWeb().isVisible());
        QCOMPARE(fin.count(), 0);
        QVERIFY(p.dialogWeb().Command1()->isEnabled());
        QTest::mouseClick(p.dialogWeb().Command1(), Qt::LeftButton);
    }
    QTRY_VERIFY(p.aucuneFenetreChargee());
    QCOMPARE(fin.count(), 1);
    QCOMPARE(banc.visibles(), QStringList());
}

void TestFermeture::seulHeavyWeatherEstFerme_data()
{
    // The third argument of addWindow is the window's program. Heavy Weather is closed whether it
    // runs from a Windows path, a native path or an unknown program, while file managers with the
    // same title are left alone.
    QTest::addColumn<QString>("programmeHeavyWeather");
    QTest::addColumn<QString>("programmeEtranger");
    QTest::newRow("Heavy Weather under Wine, a file manager")
        << "C:\\Program Files\\Heavy Weather\\heavy weather.exe"
        << "/usr/bin/nautilus";
    QTest::newRow("the native simulator, Explorer") << "/tmp/station/Heavy Weather.exe"
                                                    << "C:\\windows\\explorer.exe";
    QTest::newRow("Heavy Weather of an unknown process, a Windows file manager")
        << QString() << "C:/Program Files/Total Commander/TOTALCMD64.EXE";
}

// Another program's window titled "Heavy Weather" is never asked to close.
void TestFermeture::seulHeavyWeatherEstFerme()
{
    QFETCH(QString, programmeHeavyWeather);
    QFETCH(QString, programmeEtranger);
    BancFermeture banc;
    const platform::WindowHandle etrangere =
        banc.observe.addWindow(QStringLiteral("Heavy Weather"), 1, programmeEtranger);
    // The Heavy Weather window closes after two requests, which the count below takes as the only
    // ones sent.
    banc.observe.addWindow(QStringLiteral("HEAVY WEATHER"), 2, programmeHeavyWeather);
    FormFermerExe& notice = banc.programme->formFermerExe();
    notice.intervalleDemandes = 0;
    notice.fermeture();

    QVERIFY(!banc.observe.closeRequests.contains(etrangere));
    QCOMPARE(banc.observe.closeRequests.size(), 2);
    QCOMPARE(banc.observe.windows.size(), 1);
    QVERIFY(banc.observe.window(etrangere));
    // resteOuvert stays false because the window closed.
    QVERIFY(!notice.resteOuvert());
}

void TestFermeture::heavyWeatherQuiResteOuvertEstLaisse_data()
{
    QTest::addColumn<qint64>("fermeApresMs");
    QTest::addColumn<bool>("resteOuvert");
    // One row closes one second short of the limit; the other uses -1 for a window that never
    // closes.
    QTest::newRow("closes just before the limit") << FormFermerExe::LimiteMs - 1000 << false;
    QTest::newRow("never closes") << qint64(-1) << true;
}

// The program's clock moves by a second at each pass of the closing loop; a
// Heavy Weather still open after the limit is left running, the notice says
// so for a moment, and the program ends all the same.
void TestFermeture::heavyWeatherQuiResteOuvertEstLaisse()
{
    QFETCH(qint64, fermeApresMs);
    QFETCH(bool, resteOuvert);
    BancFermeture banc;
    Programme& p = *banc.programme;
    banc.pret("18.2");
    // With 0 requests the window goes only when a pass removes it.
    const platform::WindowHandle hw = banc.observe.addWindow(
        QStringLiteral("Heavy Weather"), 0, QStringLiteral("C:\\HW\\heavy weather.exe"));
    FormFermerExe& notice = p.formFermerExe();
    notice.intervalleDemandes = 0;
    // A 1 ms tick keeps the notice's loop passing quickly in real time.
    notice.ProgressBarr()->setInterval(1);

    // Durations are measured on the program's clock, which only the passes move.
    const qint64 debut = banc.horloge.steadyMSecs();
    QStringList textesVus;
    qsizetype demandesALAvis = -1;
    bool noticeVisible = true;
    QTimer passes;
    connect(&passes, &QTimer::timeout, &passes, [&] {
        banc.horloge.advanceMSecs(1000);
        const qint64 ecoule = banc.horloge.steadyMSecs() - debut;
        if (notice.isLoaded()) {
            textesVus << notice.Label1()->text();
            // demandesALAvis takes the request count at the first pass that shows
            // TexteResteOuvert.
            if (demandesALAvis < 0 && textesVus.last() == FormFermerExe::TexteResteOuvert)
                demandesALAvis = banc.observe.closeRequests.size();
            // noticeVisible turns false if any pass sees the notice loaded but hidden.
            noticeVisible = noticeVisible && notice.isVisible();
        }
        // Without a limit the loop would never end: the window goes after ten minutes.
        if ((fermeApresMs >= 0 && ecoule >= fermeApresMs) || ecoule >= 600000)
            banc.observe.removeWindow(hw);
    });
    passes.start(0);
    QSignalSpy fin(&p, &Programme::termine);
    p.enregistreur().requestClose();
    // duree sums the seconds the passes added while requestClose ran.
    const qint64 duree = banc.horloge.steadyMSecs() - debut;

    QCOMPARE(fin.count(), 1);
    QVERIFY(noticeVisible);
    QCOMPARE(textesVus.contains(FormFermerExe::TexteResteOuvert), resteOuvert);
    QCOMPARE(banc.observe.window(hw) != nullptr, resteOuvert);
    if (resteOuvert) {
        // Left open, the run lasts the limit plus the notice's DureeAvisMs, with up to two
        // seconds, two passes, beyond that.
        QVERIFY2(duree >= FormFermerExe::LimiteMs + FormFermerExe::DureeAvisMs &&
                     duree <= FormFermerExe::LimiteMs + FormFermerExe::DureeAvisMs + 2000,
                 qPrintable(QString::number(duree)));
        // Asked until the limit, not after; no dot is added to the notice's words.
        QVERIFY(demandesALAvis > 0);
        // No request is sent after the notice changes its words.
        QCOMPARE(banc.observe.closeRequests.size(), demandesALAvis);
        QCOMPARE(textesVus.last(), FormFermerExe::TexteResteOuvert);
    } else {
        // Closed in time, the run ends within the limit.
        QVERIFY2(duree <= FormFermerExe::LimiteMs, qPrintable(QString::number(duree)));
    }
    QVERIFY(!p.enregistreur().isLoaded());
    QVERIFY(!notice.isLoaded());
}

void TestFermeture::finDemandeeParLeSysteme_data()
{
    QTest::addColumn<QString>("ouverte");
    QTest::addColumn<bool>("deuxFois");
    // deuxFois asks for the end twice: inside the first search, or, where the run is already
    // ending, right after the first call.
    QTest::newRow("main window") << "main window" << false;
    QTest::newRow("main window, asked twice") << "main window" << true;
    QTest::newRow("options") << "options" << false;
    QTest::newRow("start-up wait") << "start-up wait" << false;
    QTest::newRow("installation") << "installation" << false;
    QTest::newRow("missing-data dialog left after Annuler") << "missing-data dialog" << true;
}

// A request of the system (a termination signal, the end of the session) ends
// the run as closing the main window does, Heavy Weather closed first; asked
// again while the run ends, nothing runs twice.
void TestFermeture::finDemandeeParLeSysteme()
{
    QFETCH(QString, ouverte);
    QFETCH(bool, deuxFois);
    BancFermeture banc;
    Programme& p = *banc.programme;
    if (ouverte == QLatin1String("start-up wait")) {
        banc.ecrireValeur("--.-");
        banc.demarrer();
    } else if (ouverte == QLatin1String("installation")) {
        banc.premierDemarrage();
    } else if (ouverte == QLatin1String("missing-data dialog")) {
        banc.premierDemarrage();
        p.dialogWeb().show();
        p.selectDir().CommandAnnuler()->click();
        // Annuler on the installation dialog has already begun the end, with the missing-data
        // dialog left on screen.
        QVERIFY(p.enFin());
        QVERIFY(p.dialogWeb().isVisible());
    } else {
        banc.pret("18.2");
        if (ouverte == QLatin1String("options"))
            p.formOption().show();
    }
    const bool dejaEnFin = p.enFin();
    // A foreign window that takes one request, and a Heavy Weather window that takes three.
    const platform::WindowHandle etrangere = banc.observe.addWindow(
        QStringLiteral("Heavy Weather"), 1, QStringLiteral("/usr/bin/nautilus"));
    banc.observe.addWindow(QStringLiteral("Heavy Weather"), 3);
    p.formFermerExe().intervalleDemandes = 0;
    int recherchesAuDeuxieme = -1;
    banc.observe.auQuandChercher = [&] {
        // The first search calls terminer again, in the middle of the closing.
        if (deuxFois && recherchesAuDeuxieme < 0) {
            recherchesAuDeuxieme = banc.observe.recherches;
            p.terminer();
        }
    };
    QSignalSpy fin(&p, &Programme::termine);
    p.terminer();
    // Where the run was already ending, a second call comes straight after the first.
    if (deuxFois && dejaEnFin)
        p.terminer();

    QTRY_VERIFY(p.aucuneFenetreChargee());
    QCOMPARE(fin.count(), 1);
    QCOMPARE(banc.visibles(), QStringList());
    QVERIFY(!banc.observe.closeRequests.contains(etrangere));
    // Counts are pinned only for a run that was not already ending: the foreign window is left and
    // Heavy Weather received three requests.
    if (!dejaEnFin) {
        QCOMPARE(banc.observe.windows.size(), 1);
        QCOMPARE(banc.observe.closeRequests.size(), 3);
    }
    // A call after the end emits nothing more.
    p.terminer();
    QCOMPARE(fin.count(), 1);
}

QTEST_MAIN(TestFermeture)
#include "tst_fermeture.moc"
