// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The start-up wait: blocks every 700 ms until Heavy Weather delivers a number.
#include "banc.h"

#include "heavyweather/initheavyw.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// The colour of a wait block.
const QColor Marine(0, 0, 128);

// Samples one pixel inside the block that starts at x; row 0 and the column at x+7 stay in the
// background colour, as unBlocParTopTousLes8Pixels checks.
bool blocA(const PictureSurface& bande, int x)
{
    return bande.image().pixelColor(x + 1, 2) == Marine;
}

} // namespace

class TestAttente : public QObject
{
    Q_OBJECT

private slots:
    void seulUnNombreRecentFinitLAttente_data();
    void seulUnNombreRecentFinitLAttente();
    void uneValeurDejaLaSePasseDAttente_data();
    void uneValeurDejaLaSePasseDAttente();
    void unBlocParTopTousLes8Pixels();
    void laBandePleineResteAffichee();
    void uneNouvelleAttenteRepartDeZero();
    void fermerLAttenteFermeLeProgramme();
};

// Times are seconds after the launch of Heavy Weather: a number ends the wait only if its file is
// dated no earlier than 2 s before the launch and no more than 300 s before the tick. For example,
// a write at 1 s with a tick at 302 s is 301 s old, so the wait goes on.
void TestAttente::seulUnNombreRecentFinitLAttente_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<int>("ecrit");
    QTest::addColumn<int>("tic");
    QTest::addColumn<bool>("attend");
    const QByteArray dehors = "outdoor_temperature";
    QTest::newRow("dashes") << QByteArray("--.-") << dehors << 1 << 1 << true;
    QTest::newRow("negative value") << QByteArray("-5.3") << dehors << 1 << 1 << false;
    QTest::newRow("zero") << QByteArray("0.0") << dehors << 1 << 1 << false;
    QTest::newRow("three dashes") << QByteArray("---") << dehors << 1 << 1 << true;
    QTest::newRow("no number") << QByteArray("abc") << dehors << 1 << 1 << true;
    QTest::newRow("no file") << QByteArray() << dehors << 1 << 1 << true;
    // The value sits under the indoor key while the sensor set up is outdoor, so the wait finds
    // nothing.
    QTest::newRow("no key for the sensor")
        << QByteArray("18.0") << QByteArray("indoor_temperature") << 1 << 1 << true;
    QTest::newRow("value left by an earlier Heavy Weather")
        << QByteArray("18.0") << dehors << -10 << 1 << true;
    QTest::newRow("value of an hour ago") << QByteArray("18.0") << dehors << -3600 << 1 << true;
    QTest::newRow("value within the file system's time step of the start")
        << QByteArray("18.0") << dehors << -2 << 1 << false;
    QTest::newRow("value written since the start, Heavy Weather stopped since")
        << QByteArray("18.0") << dehors << 1 << 1 + 301 << true;
    QTest::newRow("value written since the start, just within the limit")
        << QByteArray("18.0") << dehors << 1 << 1 + 300 << false;
}

// Heavy Weather starts at 0 s; `contenu` is written under `section` at
// `ecrit` seconds, and the tick comes at `tic` seconds.
void TestAttente::seulUnNombreRecentFinitLAttente()
{
    QFETCH(QByteArray, contenu);
    QFETCH(QByteArray, section);
    QFETCH(int, ecrit);
    QFETCH(int, tic);
    QFETCH(bool, attend);
    Banc banc;
    banc.ecrireConfig("outdoor_temperature");
    banc.ecrireValeur("--.-");
    // The launch time is taken before demarrer, which launches Heavy Weather once, as the check on
    // `launches` shows.
    const QDateTime lancement = banc.horloge.now();
    Enregistreur& fenetre = banc.demarrer();
    InitHeavyW& attente = banc.programme->initHeavyW();
    QCOMPARE(banc.systeme.launches.size(), 1);
    QVERIFY(attente.isVisible());

    banc.horloge.stationEcrit = false;
    banc.horloge.advanceSecs(tic);
    const QString fichier = QDir(banc.station).filePath(QStringLiteral("currdat.lst"));
    // A null content means the file is removed, and that removal must succeed.
    if (contenu.isNull()) {
        QVERIFY(QFile::remove(fichier));
    } else {
        banc.ecrireValeur(contenu, section);
        // The file's modification date is set to the launch plus `ecrit` seconds.
        QVERIFY(HorlogeBanc::dater(fichier, lancement.addSecs(ecrit)));
    }

    // A single tick decides: either the wait closes and the main window shows, or the wait stays
    // and its timer keeps running.
    attente.Timer1_Timer();
    QCOMPARE(attente.isLoaded(), attend);
    QCOMPARE(fenetre.isVisible(), !attend);
    if (attend)
        QVERIFY(attente.Timer1()->isActive());
}

void TestAttente::uneValeurDejaLaSePasseDAttente_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<bool>("principaleCachee");
    QTest::addColumn<bool>("attend");
    QTest::addColumn<int>("age");
    QTest::newRow("value at start-up") << QByteArray("18.2") << false << false << 0;
    QTest::newRow("dashes at start-up") << QByteArray("--.-") << false << true << 0;
    QTest::newRow("no file yet at start-up") << QByteArray() << false << true << 0;
    QTest::newRow("no number at start-up") << QByteArray("abc") << false << true << 0;
    QTest::newRow("value a minute old at start-up") << QByteArray("18.2") << false << true << 60;
    QTest::newRow("value after the installation") << QByteArray("-5.3") << true << false << 0;
    QTest::newRow("dashes after the installation") << QByteArray("--.-") << true << true << 0;
}

// The reading is checked once as the wait starts: a number just written shows
// the main window at once, without a tick of the wait; anything else, an old
// number included, is left to the ticks.
void TestAttente::uneValeurDejaLaSePasseDAttente()
{
    QFETCH(QByteArray, contenu);
    QFETCH(bool, principaleCachee);
    QFETCH(bool, attend);
    QFETCH(int, age);
    Banc banc;
    banc.ecrireConfig("outdoor_temperature");
    if (!contenu.isNull())
        banc.ecrireValeur(contenu);
    if (age != 0) {
        banc.horloge.stationEcrit = false;
        QVERIFY(HorlogeBanc::dater(QDir(banc.station).filePath(QStringLiteral("currdat.lst")),
                                   banc.horloge.now().addSecs(-age)));
    }
    InitHeavyW& attente = banc.programme->initHeavyW();
    Enregistreur* fenetre = nullptr;
    // A first start with dashes leaves the wait open; it is ticked once and unloaded by hand, the
    // main window is hidden, and then ini starts a second wait that reads the new content.
    if (principaleCachee) {
        banc.ecrireValeur("--.-");
        fenetre = &banc.demarrer();
        attente.Timer1_Timer();
        attente.unload();
        fenetre->hide();
        banc.ecrireValeur(contenu);
        fenetre->ini();
    } else {
        fenetre = &banc.demarrer();
    }

    QCOMPARE(attente.isVisible(), attend);
    QCOMPARE(attente.isLoaded(), attend);
    QCOMPARE(fenetre->isVisible(), !attend);
    if (attend) {
        QVERIFY(attente.Timer1()->isActive());
        // A wait that goes on starts from xBloc 0 with no block drawn yet.
        QCOMPARE(attente.xBloc, 0);
        QVERIFY(!blocA(attente.Picture1(), 0));
    }
}

void TestAttente::unBlocParTopTousLes8Pixels()
{
    Banc banc;
    banc.ecrireConfig("outdoor_temperature");
    banc.ecrireValeur("--.-");
    banc.demarrer();
    InitHeavyW& attente = banc.programme->initHeavyW();
    const PictureSurface& bande = attente.Picture1();
    QVERIFY(!blocA(bande, 0));

    // Each tick draws a block at xBloc and then adds 8.
    attente.Timer1_Timer();
    QCOMPARE(attente.xBloc, 8);
    QVERIFY(blocA(bande, 0));
    QVERIFY(!blocA(bande, 8));
    // The block leaves its top-left pixel and its eighth column in the background colour, so there
    // is a gap between blocks.
    QCOMPARE(bande.image().pixelColor(0, 0), bande.backColor());
    attente.Timer1_Timer();
    QVERIFY(blocA(bande, 8));
    QCOMPARE(bande.image().pixelColor(7, 3), bande.backColor());
}

void TestAttente::laBandePleineResteAffichee()
{
    Banc banc;
    banc.ecrireConfig("outdoor_temperature");
    banc.ecrireValeur("--.-");
    banc.demarrer();
    InitHeavyW& attente = banc.programme->initHeavyW();
    // After 40 ticks xBloc is 320, past the band's 225 pixels; the last block drawn inside the
    // band starts at 216, and a full band does not end the wait.
    for (int i = 0; i < 40; ++i)
        attente.Timer1_Timer();
    const PictureSurface& bande = attente.Picture1();
    QCOMPARE(bande.pixelWidth(), 225);
    QVERIFY(blocA(bande, 216));
    QVERIFY(attente.isVisible());
    QCOMPARE(attente.xBloc, 320);
}

void TestAttente::uneNouvelleAttenteRepartDeZero()
{
    Banc banc;
    banc.ecrireConfig("outdoor_temperature");
    banc.ecrireValeur("--.-");
    banc.demarrer();
    InitHeavyW& attente = banc.programme->initHeavyW();
    attente.Timer1_Timer();
    attente.Timer1_Timer();
    banc.ecrireValeur("12.0");
    // The tick that finds 12.0 still draws its block, which makes xBloc 24, and then ends the
    // wait.
    attente.Timer1_Timer();
    QVERIFY(!attente.isLoaded());
    QCOMPARE(attente.xBloc, 24);

    banc.ecrireValeur("--.-");
    // demarrerAttente sets xBloc back to 0 and clears the band before the next tick.
    attente.demarrerAttente();
    QCOMPARE(attente.xBloc, 0);
    QVERIFY(!blocA(attente.Picture1(), 0));
    attente.Timer1_Timer();
    QVERIFY(blocA(attente.Picture1(), 0));
}

void TestAttente::fermerLAttenteFermeLeProgramme()
{
    Banc banc;
    banc.ecrireConfig("outdoor_temperature");
    banc.ecrireValeur("--.-");
    banc.demarrer();
    QSignalSpy fin(banc.programme.get(), &Programme::termine);
    // Closing the wait emits termine once and unloads the main window.
    banc.programme->initHeavyW().requestClose();
    QCOMPARE(fin.count(), 1);
    QVERIFY(!banc.programme->enregistreur().isLoaded());
}

QTEST_MAIN(TestAttente)
#include "tst_attente.moc"
