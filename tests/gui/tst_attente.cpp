// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The start-up wait: blocks every 700 ms until Heavy Weather delivers a value.
#include "banc.h"

#include "heavyweather/initheavyw.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

const QColor Marine(0, 0, 128);

bool blocA(const PictureSurface& bande, int x)
{
    return bande.image().pixelColor(x + 1, 2) == Marine;
}

} // namespace

class TestAttente : public QObject
{
    Q_OBJECT

private slots:
    void seulLeTexteTiretsFaitAttendre_data();
    void seulLeTexteTiretsFaitAttendre();
    void uneValeurDejaLaSePasseDAttente_data();
    void uneValeurDejaLaSePasseDAttente();
    void unBlocParTopTousLes8Pixels();
    void laBandePleineResteAffichee();
    void uneNouvelleAttenteRepartDeZero();
    void fermerLAttenteFermeLeProgramme();
};

void TestAttente::seulLeTexteTiretsFaitAttendre_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<bool>("attend");
    QTest::newRow("dashes") << QByteArray("--.-") << true;
    QTest::newRow("negative value") << QByteArray("-5.3") << false;
    QTest::newRow("zero") << QByteArray("0.0") << false;
    QTest::newRow("three dashes") << QByteArray("---") << false;
    QTest::newRow("no file") << QByteArray() << false;
}

void TestAttente::seulLeTexteTiretsFaitAttendre()
{
    QFETCH(QByteArray, contenu);
    QFETCH(bool, attend);
    Banc banc;
    banc.ecrireConfig("outdoor_temperature");
    banc.ecrireValeur("--.-");
    Enregistreur& fenetre = banc.demarrer();
    InitHeavyW& attente = banc.programme->initHeavyW();
    if (contenu.isNull())
        QFile::remove(QDir(banc.station).filePath(QStringLiteral("currdat.lst")));
    else
        banc.ecrireValeur(contenu);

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
    QTest::newRow("value at start-up") << QByteArray("18.2") << false << false;
    QTest::newRow("dashes at start-up") << QByteArray("--.-") << false << true;
    QTest::newRow("no file yet at start-up") << QByteArray() << false << true;
    QTest::newRow("no number at start-up") << QByteArray("abc") << false << true;
    QTest::newRow("value after the installation") << QByteArray("-5.3") << true << false;
    QTest::newRow("dashes after the installation") << QByteArray("--.-") << true << true;
}

// The reading is checked once as the wait starts: a number already there shows
// the main window at once, without a tick of the wait; anything else is left
// to the ticks.
void TestAttente::uneValeurDejaLaSePasseDAttente()
{
    QFETCH(QByteArray, contenu);
    QFETCH(bool, principaleCachee);
    QFETCH(bool, attend);
    Banc banc;
    banc.ecrireConfig("outdoor_temperature");
    if (!contenu.isNull())
        banc.ecrireValeur(contenu);
    InitHeavyW& attente = banc.programme->initHeavyW();
    Enregistreur* fenetre = nullptr;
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

    attente.Timer1_Timer();
    QCOMPARE(attente.xBloc, 8);
    QVERIFY(blocA(bande, 0));
    QVERIFY(!blocA(bande, 8));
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
    attente.Timer1_Timer();
    QVERIFY(!attente.isLoaded());
    QCOMPARE(attente.xBloc, 24);

    banc.ecrireValeur("--.-");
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
    banc.programme->initHeavyW().requestClose();
    QCOMPARE(fin.count(), 1);
    QVERIFY(!banc.programme->enregistreur().isLoaded());
}

QTEST_MAIN(TestAttente)
#include "tst_attente.moc"
