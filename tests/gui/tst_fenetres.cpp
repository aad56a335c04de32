// One object per window for the whole run; controls only while it is loaded.
#include "banc.h"

#include "about/about.h"
#include "config/formoption.h"
#include "heavyweather/dialogweb.h"
#include "heavyweather/initheavyw.h"
#include "heavyweather/selectdir.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class TestFenetres : public QObject
{
    Q_OBJECT

private slots:
    void referenceChargeSansAfficher();
    void afficherNAttendPas();
    void dechargerDetruitLesControlesEtGardeLesVariables();
    void dechargerUneFenetreNonChargeeNeFaitRien();
    void leProgrammeSeTermineAvecSaDerniereFenetre();
};

void TestFenetres::referenceChargeSansAfficher()
{
    Banc banc;
    InitHeavyW& attente = banc.programme->initHeavyW();
    QSignalSpy chargements(&attente, &Form::loaded);
    QVERIFY(!attente.isLoaded());

    QTimer* timer = attente.Timer1();
    QVERIFY(attente.isLoaded());
    QVERIFY(!attente.isVisible());
    QVERIFY(!timer->isActive());
    QCOMPARE(timer->interval(), 700);
    attente.Label1();
    QCOMPARE(chargements.count(), 1);
}

void TestFenetres::afficherNAttendPas()
{
    Banc banc;
    InitHeavyW& attente = banc.programme->initHeavyW();
    attente.show();
    QVERIFY(attente.isVisible());
    QCOMPARE(attente.window()->windowTitle(), QStringLiteral("Calorvue "));
}

void TestFenetres::dechargerDetruitLesControlesEtGardeLesVariables()
{
    Banc banc;
    InitHeavyW& attente = banc.programme->initHeavyW();
    QPointer<QLabel> label = attente.Label1();
    QPointer<QTimer> timer = attente.Timer1();
    timer->start();
    attente.Picture1().line(0, 0, 10, 10);
    attente.xBloc = 24;

    attente.unload();
    QVERIFY(!attente.isLoaded());
    QVERIFY(!timer->isActive());
    Banc::detruitsDiffere();
    QVERIFY(label.isNull());
    QVERIFY(timer.isNull());
    QCOMPARE(attente.xBloc, 24);

    QVERIFY(attente.Label1() != nullptr);
    QVERIFY(!attente.Timer1()->isActive());
    const QImage vierge = attente.Picture1().image();
    QCOMPARE(vierge.pixelColor(5, 5), attente.Picture1().backColor());
}

void TestFenetres::dechargerUneFenetreNonChargeeNeFaitRien()
{
    Banc banc;
    InitHeavyW& attente = banc.programme->initHeavyW();
    QSignalSpy dechargements(&attente, &Form::unloaded);
    attente.unload();
    QCOMPARE(dechargements.count(), 0);
    attente.load();
    attente.unload();
    attente.unload();
    QCOMPARE(dechargements.count(), 1);
}

void TestFenetres::leProgrammeSeTermineAvecSaDerniereFenetre()
{
    Banc banc;
    QSignalSpy fin(banc.programme.get(), &Programme::termine);
    banc.programme->enregistreur().load();
    banc.programme->about().show();
    banc.programme->enregistreur().unload();
    banc.programme->selectDir().unload();
    QCOMPARE(fin.count(), 0);
    banc.programme->about().unload();
    QCOMPARE(fin.count(), 1);
}

QTEST_MAIN(TestFenetres)
#include "tst_fenetres.moc"
