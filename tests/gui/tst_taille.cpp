// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The size of the windows, on four screens: "petit" (800 x 600, the primary
// screen), "simple" (1600 x 1600), and "double" and "triple", which the
// system scales two and three times.
#include "banc.h"
#include "ecrans.h"

#include "app/controles.h"
#include "app/menugraphique.h"
#include "app/taille.h"
#include "app/twips.h"
#include "chart/picturesurface.h"
#include "config/reglagesaffichage.h"
#include "platform/windowscale.h"

#include <QGroupBox>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <optional>

namespace {

QByteArray texte(double temperature)
{
    return QByteArray::number(temperature, 'f', 1);
}

void acquerir(Banc& banc, Enregistreur& f, int premiere, int n)
{
    for (int k = premiere; k < premiere + n; ++k) {
        banc.remplacerValeur(texte(enDentsDeScie(k)));
        banc.horloge.advanceSecs(10);
        f.timerMesure_Timer();
    }
    f.Led_Timer();
}

QImage pixels(QImage image)
{
    image.setDevicePixelRatio(1);
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage pixels(QWidget* w)
{
    return pixels(w->grab().toImage());
}

// What the main window shows, piece by piece, in device pixels.
struct Vue
{
    explicit Vue(Enregistreur& f)
        : graphique(pixels(f.Ecran1().image())), bande(pixels(f.EcranTemps().image())),
          fenetre(pixels(f.window())), marche(pixels(f.On_Off())), valeur(pixels(f.TReel())),
          calibre(pixels(f.Frame1())), temps(pixels(f.boutonTemps())),
          defilement(pixels(f.VScroll1())), position(f.VScroll1()->value())
    {
    }

    QImage graphique, bande, fenetre, marche, valeur, calibre, temps, defilement;
    int position;
};

void comparer(const Vue& a, const Vue& b)
{
    QCOMPARE(a.graphique, b.graphique);
    QCOMPARE(a.bande, b.bande);
    QCOMPARE(a.marche, b.marche);
    QCOMPARE(a.valeur, b.valeur);
    QCOMPARE(a.calibre, b.calibre);
    QCOMPARE(a.temps, b.temps);
    QCOMPARE(a.defilement, b.defilement);
    QCOMPARE(a.fenetre, b.fenetre);
    QCOMPARE(a.position, b.position);
}

QByteArray lireFichier(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString fichierReglages(const Banc& banc)
{
    return I_Ofichier::cheminReglagesAffichage(banc.programme->configuration);
}

// The top-left corner of the window's frame, in the screen's device pixels.
QPoint coinNatif(QWidget* w)
{
    const QPoint origine = w->screen()->geometry().topLeft();
    return origine + (w->frameGeometry().topLeft() - origine) * w->devicePixelRatio();
}

} // namespace

class TestTaille : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void commeUnEcranPlusDense_data();
    void commeUnEcranPlusDense();
    void changementPendantLEnregistrement_data();
    void changementPendantLEnregistrement();
    void taillesOffertes_data();
    void taillesOffertes();
    void reduiteAuDemarrage_data();
    void reduiteAuDemarrage();
    void touches();
    void menuTaille();
    void fenetreGardeSonCoin_data();
    void fenetreGardeSonCoin();
};

void TestTaille::cleanup()
{
    platform::WindowScale::instance().setFactor(1);
}

void TestTaille::commeUnEcranPlusDense_data()
{
    QTest::addColumn<int>("pourcent");
    QTest::addColumn<QString>("ecranDense");
    QTest::newRow("200 %, ratio 2") << 200 << QStringLiteral("double");
    QTest::newRow("300 %, ratio 3") << 300 << QStringLiteral("triple");
}

// At N %, a screen the system does not scale shows, pixel for pixel, what a
// screen it scales N/100 times shows at 100 %: chart, time strip, controls.
void TestTaille::commeUnEcranPlusDense()
{
    QFETCH(int, pourcent);
    QFETCH(QString, ecranDense);
    std::optional<Vue> dense;
    {
        Banc banc;
        Enregistreur& f = banc.pret("21.3");
        QVERIFY(placerSurEcran(f, ecranDense));
        f.On_Off_Click();
        f.timerMesure_Timer();
        acquerir(banc, f, 1, 40);
        dense.emplace(f);
    }
    Banc banc;
    Enregistreur& f = banc.pret("21.3");
    QVERIFY(placerSurEcran(f, QStringLiteral("simple")));
    QVERIFY(banc.programme->taille().choisir(pourcent, f.window()->screen()));
    QCOMPARE(f.Ecran1().devicePixelRatio(), pourcent / 100.0);
    f.On_Off_Click();
    f.timerMesure_Timer();
    acquerir(banc, f, 1, 40);
    QCOMPARE(f.window()->size(), twips::taille(4065, 2160));
    comparer(Vue(f), *dense);
}

void TestTaille::changementPendantLEnregistrement_data()
{
    QTest::addColumn<int>("pourcent");
    QTest::newRow("150 %") << 150;
    QTest::newRow("200 %") << 200;
    QTest::newRow("300 %") << 300;
}

// A size changed in the middle of a recording keeps its history and the scroll
// position, and redraws it as a recording made at that size from the start.
void TestTaille::changementPendantLEnregistrement()
{
    QFETCH(int, pourcent);
    std::optional<Vue> desLeDebut;
    {
        Banc banc;
        Enregistreur& f = banc.pret("21.3");
        QVERIFY(placerSurEcran(f, QStringLiteral("simple")));
        QVERIFY(banc.programme->taille().choisir(pourcent, f.window()->screen()));
        f.On_Off_Click();
        f.timerMesure_Timer();
        acquerir(banc, f, 1, 30);
        f.VScroll1()->setValue(f.VScroll1()->value() + 40);
        acquerir(banc, f, 31, 30);
        desLeDebut.emplace(f);
    }
    platform::WindowScale::instance().setFactor(1);
    Banc banc;
    Enregistreur& f = banc.pret("21.3");
    QVERIFY(placerSurEcran(f, QStringLiteral("simple")));
    f.On_Off_Click();
    f.timerMesure_Timer();
    acquerir(banc, f, 1, 30);
    f.VScroll1()->setValue(f.VScroll1()->value() + 40);
    QVERIFY(banc.programme->taille().choisir(pourcent, f.window()->screen()));
    QVERIFY(f.On_Off()->isVisible());
    acquerir(banc, f, 31, 30);
    comparer(Vue(f), *desLeDebut);
}

void TestTaille::taillesOffertes_data()
{
    QTest::addColumn<QString>("ecran");
    QTest::addColumn<QList<int>>("offertes");
    QTest::newRow("800 x 600") << QStringLiteral("petit") << QList<int>{100, 150};
    QTest::newRow("1600 x 1600") << QStringLiteral("simple") << QList<int>{100, 150, 200, 300};
    QTest::newRow("1600 x 1600 at ratio 2")
        << QStringLiteral("double") << QList<int>{100, 150, 200};
    QTest::newRow("2400 x 2400 at ratio 3")
        << QStringLiteral("triple") << QList<int>{100, 150, 200};
}

// Only the sizes at which every window fits the screen, whatever the size in use.
void TestTaille::taillesOffertes()
{
    QFETCH(QString, ecran);
    QFETCH(QList<int>, offertes);
    for (int enUsage : {100, 150}) {
        platform::WindowScale::instance().setFactor(enUsage / 100.0);
        QCOMPARE(Taille::offertes(ecranNomme(ecran)), offertes);
    }
}

void TestTaille::reduiteAuDemarrage_data()
{
    QTest::addColumn<QByteArray>("fichier");
    QTest::addColumn<int>("attendue");
    QTest::newRow("none") << QByteArray() << 100;
    QTest::newRow("150 kept") << QByteArray("[Affichage]\nTaille=150\n") << 150;
    QTest::newRow("300 kept, too large") << QByteArray("[Affichage]\nTaille=300\n") << 200;
    QTest::newRow("damaged") << QByteArray("[Affichage]\nTaille=\xff\xfe") << 100;
}

// The size kept is applied at start, reduced to what the primary screen holds
// (the platform makes "double" primary: 800 x 800 at 100 %); the choice itself
// stays for a larger screen.
void TestTaille::reduiteAuDemarrage()
{
    QFETCH(QByteArray, fichier);
    QFETCH(int, attendue);
    QCOMPARE(QGuiApplication::primaryScreen()->name(), QStringLiteral("double"));
    Banc banc;
    const QString chemin = fichierReglages(banc);
    if (!fichier.isNull())
        Banc::ecrireFichier(chemin, fichier);
    Enregistreur& f = banc.pret("21.3");
    QCOMPARE(banc.programme->taille().pourcent(), attendue);
    QCOMPARE(f.window()->devicePixelRatio(), attendue / 100.0);
    if (!fichier.isNull())
        QCOMPARE(lireFichier(chemin), fichier);
}

// Ctrl+Plus, Ctrl+Minus and Ctrl+0 in the main window, up to what the screen
// offers.
void TestTaille::touches()
{
    Banc banc;
    Enregistreur& f = banc.pret("21.3");
    QVERIFY(placerSurEcran(f, QStringLiteral("simple")));
    QWidget* w = f.window();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    const struct
    {
        Qt::Key touche;
        Qt::KeyboardModifiers modificateurs;
        int attendue;
    } etapes[] = {
        {Qt::Key_Plus, Qt::ControlModifier, 150},
        {Qt::Key_Equal, Qt::ControlModifier, 200},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 300},
        {Qt::Key_Plus, Qt::ControlModifier, 300},
        {Qt::Key_Minus, Qt::ControlModifier, 200},
        {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, 150},
        {Qt::Key_0, Qt::ControlModifier, 100},
        {Qt::Key_Minus, Qt::ControlModifier, 100},
        {Qt::Key_Plus, Qt::ControlModifier, 150},
        {Qt::Key_0, Qt::ControlModifier | Qt::KeypadModifier, 100},
    };
    for (const auto& e : etapes) {
        QTest::keyClick(w, e.touche, e.modificateurs);
        QCOMPARE(banc.programme->taille().pourcent(), e.attendue);
        QCOMPARE(w->devicePixelRatio(), e.attendue / 100.0);
    }
    QCOMPARE(I_Ofichier::lireTaille(fichierReglages(banc), Taille::tailles(), 0), 100);

    // On the small screen, 150 % is the largest.
    QVERIFY(placerSurEcran(f, QStringLiteral("petit")));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(w, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(banc.programme->taille().pourcent(), 150);
}

// The chart menu's "Taille" shows the size in use and offers only what the
// window's screen holds.
void TestTaille::menuTaille()
{
    Banc banc;
    Enregistreur& f = banc.pret("21.3");
    QVERIFY(placerSurEcran(f, QStringLiteral("petit")));
    MenuGraphique& menu = f.menuGraphique();
    menu.ouvrir(f.window()->mapToGlobal(QPoint(150, 50)));
    QMenu* racine = menu.menu();
    QVERIFY(racine);
    QMenu* tailles = nullptr;
    for (QAction* a : racine->actions())
        if (a->text() == QStringLiteral("Taille"))
            tailles = a->menu();
    QVERIFY(tailles);
    QStringList textes;
    QList<bool> actives, cochees;
    for (QAction* a : tailles->actions()) {
        textes << a->text();
        actives << a->isEnabled();
        cochees << a->isChecked();
    }
    QCOMPARE(textes, (QStringList{QStringLiteral("100\u00a0%"), QStringLiteral("150\u00a0%"),
                                  QStringLiteral("200\u00a0%"), QStringLiteral("300\u00a0%")}));
    QCOMPARE(actives, (QList<bool>{true, true, false, false}));
    QCOMPARE(cochees, (QList<bool>{true, false, false, false}));
    racine->hide();

    tailles->actions().at(1)->trigger();
    QCOMPARE(banc.programme->taille().pourcent(), 150);
    QCOMPARE(I_Ofichier::lireTaille(fichierReglages(banc), Taille::tailles(), 0), 150);
    tailles->actions().at(3)->trigger();
    QCOMPARE(banc.programme->taille().pourcent(), 150);
}

void TestTaille::fenetreGardeSonCoin_data()
{
    QTest::addColumn<QPoint>("depart");
    QTest::addColumn<bool>("coinGarde");
    QTest::newRow("room to grow") << QPoint(20, 20) << true;
    QTest::newRow("near the right and bottom edges") << QPoint(1300, 1400) << false;
}

// The window stays on its screen: its corner where it can, moved back inside
// the screen otherwise.
void TestTaille::fenetreGardeSonCoin()
{
    QFETCH(QPoint, depart);
    QFETCH(bool, coinGarde);
    Banc banc;
    Enregistreur& f = banc.pret("21.3");
    QVERIFY(placerSurEcran(f, QStringLiteral("simple")));
    QWidget* w = f.window();
    QScreen* ecran = w->screen();
    w->move(ecran->geometry().topLeft() + depart);
    QTRY_COMPARE(w->frameGeometry().topLeft(), ecran->geometry().topLeft() + depart);
    const QPoint avant = coinNatif(w);
    QVERIFY(banc.programme->taille().choisir(300, ecran));
    QTRY_COMPARE(w->devicePixelRatio(), 3.0);
    QCOMPARE(w->screen(), ecran);
    // Within a pixel of the layout, in which positions are counted.
    if (coinGarde)
        QTRY_VERIFY((coinNatif(w) - avant).manhattanLength() <= 2 * 2);
    else
        QTRY_VERIFY(ecran->availableGeometry().contains(w->frameGeometry()));
    QVERIFY(ecran->availableGeometry().contains(w->frameGeometry()));
}

QTEST_MAIN(TestTaille)
#include "tst_taille.moc"
