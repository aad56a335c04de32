// Closing the program: Heavy Weather is asked to close, at a steady pace, until it is gone.
#include "banc.h"

#include "about/about.h"
#include "config/formoption.h"
#include "heavyweather/dialogweb.h"
#include "heavyweather/formfermerexe.h"
#include "heavyweather/initheavyw.h"
#include "heavyweather/selectdir.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Counts the searches and notes what was on screen at the first one.
class SystemeObserve : public platform::FakePlatform
{
public:
    using FakePlatform::FakePlatform;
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
    std::function<void()> auQuandChercher;
};

struct BancFermeture : Banc
{
    BancFermeture()
    {
        programme = std::make_unique<Programme>(observe, horloge, messages, dossierProgramme);
        observe.programFolderPath = dossierProgramme;
        ecrireConfig("outdoor_temperature");
        ecrireValeur("18.2");
    }
    SystemeObserve observe;
};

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
};

void TestFermeture::sansHeavyWeatherUneSeuleRecherche()
{
    BancFermeture banc;
    FormFermerExe& notice = banc.programme->formFermerExe();
    notice.fermeture();
    QCOMPARE(banc.observe.recherches, 1);
    QCOMPARE(banc.observe.titres, QStringList{QStringLiteral("heavy weather")});
    QCOMPARE(notice.lg, platform::WindowHandle(0));
    QVERIFY(banc.observe.closeRequests.isEmpty());
    QCOMPARE(notice.Label1()->text(), QStringLiteral("Fermeture Heavy Weather"));
}

void TestFermeture::chaqueFenetreEstFermeeAvantDeRendreLaMain_data()
{
    QTest::addColumn<QStringList>("titres");
    QTest::addColumn<int>("demandesPourFermer");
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
    banc.observe.addWindow(QStringLiteral("Heavy Weather Pro"), 0);
    FormFermerExe& notice = banc.programme->formFermerExe();
    notice.intervalleDemandes = 10;
    notice.fermeture();
    QCOMPARE(banc.observe.findWindows(QStringLiteral("heavy weather")).size(), 0);
    QCOMPARE(banc.observe.closeRequests.size(), titres.size() * demandesPourFermer);
    QCOMPARE(banc.observe.windows.size(), 1);
}

void TestFermeture::lesDemandesSontEspacees()
{
    BancFermeture banc;
    const platform::WindowHandle hw = banc.observe.addWindow(QStringLiteral("Heavy Weather"), 0);
    FormFermerExe& notice = banc.programme->formFermerExe();
    QTimer::singleShot(1200, [&] { banc.observe.removeWindow(hw); });
    QElapsedTimer duree;
    duree.start();
    notice.fermeture();
    // One request about every half second, not one per pass of the loop.
    QVERIFY2(banc.observe.closeRequests.size() >= 2 && banc.observe.closeRequests.size() <= 4,
             qPrintable(QString::number(banc.observe.closeRequests.size())));
    QVERIFY(banc.observe.recherches > banc.observe.closeRequests.size());
    // One search as the loop starts, then one each time the dots grow.
    const int points =
        notice.Label1()->text().size() - QStringLiteral("Fermeture Heavy Weather").size();
    QVERIFY2(banc.observe.recherches <= points + 2,
             qPrintable(QStringLiteral("%1 / %2").arg(banc.observe.recherches).arg(points)));
    QVERIFY(duree.elapsed() >= 1200);
    QVERIFY(notice.Label1()->text().startsWith(QStringLiteral("Fermeture Heavy Weather.")));
}

void TestFermeture::lesPointsSAjoutent()
{
    BancFermeture banc;
    FormFermerExe& notice = banc.programme->formFermerExe();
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
    banc.programme->initHeavyW().Timer1_Timer();
    Enregistreur& fenetre = banc.programme->enregistreur();
    QVERIFY(fenetre.isVisible());
    banc.programme->about().show();
    banc.programme->formOption().show();
    banc.programme->formFermerExe().intervalleDemandes = 10;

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
    fenetre.requestClose();

    QVERIFY(noticeAffichee);
    QVERIFY(!noticeActive);
    QVERIFY(!principaleVisible);
    QVERIFY(!aboutCharge);
    QVERIFY(!optionsChargees);
    QVERIFY(banc.observe.windows.isEmpty());
    QCOMPARE(banc.observe.closeRequests.size(), 2);
    QVERIFY(!banc.programme->formFermerExe().isLoaded());
    QVERIFY(!fenetre.isLoaded());
    QCOMPARE(fin.count(), 1);
}

QTEST_MAIN(TestFermeture)
#include "tst_fermeture.moc"
