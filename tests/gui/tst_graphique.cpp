// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's part of the chart: screens of another density, the
// resolution buttons, the scroll bar, readings, restarting when the strip is used up.
#include "banc.h"
#include "ecrans.h"

#include "app/controles.h"

#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

QByteArray texte(double temperature)
{
    return QByteArray::number(temperature, 'f', 1);
}

// A recording switched on at `resolution` (10 or 5) on the reading valeur(0),
// whose k-th acquisition reads valeur(k) (a null text: no data file), one
// every 10 s of the fake clock.
struct Enregistrement
{
    using Script = std::function<QByteArray(int)>;

    explicit Enregistrement(Script script, int resolution = 10)
        : valeur(std::move(script)), f(banc.pret(valeur(0)))
    {
        ecrit = valeur(0);
        if (resolution == 5)
            f.resolution5degre_Click();
        debut = banc.horloge.now();
        f.On_Off_Click();
    }

    void acquerir(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            ++k;
            const QByteArray t = valeur(k);
            if (t != ecrit || t.isNull() != ecrit.isNull()) {
                if (t.isNull())
                    banc.supprimerValeur();
                else
                    banc.remplacerValeur(t);
                ecrit = t;
            }
            banc.horloge.advanceSecs(10);
            f.timerMesure_Timer();
        }
    }

    Script valeur;
    Banc banc;
    Enregistreur& f;
    QByteArray ecrit;
    QDateTime debut;
    int k = 0;
};

} // namespace

class TestGraphique : public QObject
{
    Q_OBJECT

private slots:
    void densiteDeLEcran_data();
    void densiteDeLEcran();
    void changementDeResolutionRedessine_data();
    void changementDeResolutionRedessine();
    void defilementRedessineAussitot_data();
    void defilementRedessineAussitot();
    void lectureManquanteSansSegment_data();
    void lectureManquanteSansSegment();
    void bandeEpuiseeRedemarreDansLeMemeTop_data();
    void bandeEpuiseeRedemarreDansLeMemeTop();
};

void TestGraphique::densiteDeLEcran_data()
{
    QTest::addColumn<int>("ratio");
    QTest::addColumn<int>("resolution");

    QTest::newRow("1, 1 °C") << 1 << 10;
    QTest::newRow("2, 1 °C") << 2 << 10;
    QTest::newRow("2, 0.5 °C") << 2 << 5;
}

// The chart, its grid and the time strip at the screen's device pixel ratio,
// and a chart and time strip moved to that screen after recording drawn again
// from their history exactly as ones recorded there.
void TestGraphique::densiteDeLEcran()
{
    QFETCH(int, ratio);
    QFETCH(int, resolution);
    const auto enregistrer = [resolution](Banc& banc) -> Enregistreur& {
        Enregistreur& f = banc.pret("21.3");
        if (resolution == 5)
            f.resolution5degre_Click();
        return f;
    };
    const auto acquerir = [](Banc& banc, Enregistreur& f) {
        for (int k = 1; k <= 40; ++k) {
            banc.remplacerValeur(texte(enDentsDeScie(k)));
            banc.horloge.advanceSecs(10);
            f.timerMesure_Timer();
        }
        f.Led_Timer();
    };

    Banc ici;
    Enregistreur& f = enregistrer(ici);
    QVERIFY(placerSurEcran(f, ratio));
    f.On_Off_Click();
    f.timerMesure_Timer();

    // The surfaces follow the screen; the chart's own pixels at each ratio are
    // tested on the chart alone.
    QCOMPARE(f.Ecran1().image().devicePixelRatio(), qreal(ratio));
    QCOMPARE(f.Ecran1().image().size(), QSize(188, 105) * ratio);
    QCOMPARE(f.PictureTemps(0).image().devicePixelRatio(), qreal(ratio));
    QCOMPARE(f.Reticule().picture().devicePixelRatio(), qreal(ratio));

    // Recorded here, and recorded at ratio 1 then moved here.
    acquerir(ici, f);
    Banc la;
    Enregistreur& g = enregistrer(la);
    g.On_Off_Click();
    g.timerMesure_Timer();
    acquerir(la, g);
    QCOMPARE(g.Ecran1().devicePixelRatio(), 1.0);
    QVERIFY(placerSurEcran(g, ratio));
    QCOMPARE(g.Ecran1().image(), f.Ecran1().image());
    QCOMPARE(g.Reticule().picture().devicePixelRatio(), qreal(ratio));
    QCOMPARE(g.Ecran1().rendered(), f.Ecran1().rendered());
    // The time strip's labels too are drawn again, not enlarged.
    QCOMPARE(g.window()->grab().toImage(), f.window()->grab().toImage());
}

void TestGraphique::changementDeResolutionRedessine_data()
{
    QTest::addColumn<QByteArray>("valeur");
    QTest::addColumn<int>("depart");
    QTest::addColumn<int>("ligne");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("aussitot");
    QTest::newRow("21.3 to 0.5 °C") << QByteArray("21.3") << 10 << 974 << 922 << true;
    QTest::newRow("21.3 to 1 °C") << QByteArray("21.3") << 5 << 487 << 434 << true;
    QTest::newRow("-5.5 to 0.5 °C") << QByteArray("-5.5") << 10 << 1510 << 1458 << true;
    QTest::newRow("-5.5 to 1 °C") << QByteArray("-5.5") << 5 << 755 << 702 << true;
    QTest::newRow("-28.0 to 0.5 °C, held at the bottom")
        << QByteArray("-28.0") << 10 << 1960 << 1895 << true;
    // The bar is at its bottom at both resolutions: no scroll event, the LED tick redraws.
    QTest::newRow("-28.0 to 1 °C, held at the bottom")
        << QByteArray("-28.0") << 5 << 980 << 895 << false;
}

void TestGraphique::changementDeResolutionRedessine()
{
    QFETCH(QByteArray, valeur);
    QFETCH(int, depart);
    QFETCH(int, ligne);
    QFETCH(int, position);
    QFETCH(bool, aussitot);
    Enregistrement e([valeur](int) { return valeur; }, depart);
    Enregistreur& f = e.f;
    e.acquerir();

    if (depart == 10)
        f.resolution5degre_Click();
    else
        f.resolution10degre_Click();
    QCOMPARE(f.VScroll1()->value(), position);
    QCOMPARE(f.Ecran1().currentY(), double(ligne));
    QCOMPARE(f.hauteurGrille(), depart == 10 ? 2000 : 1000);
    if (aussitot)
        QVERIFY(lignesTracees(f.Ecran1().image(), 1).contains(ligne - position));

    f.Led_Timer();
    QCOMPARE(f.Reticule().top(), double(float((105.0 - f.hauteurGrille()) * position / 1000000.0)));
    const QImage image = f.Ecran1().image();
    QCOMPARE(lignesTracees(image, 0), QList<int>{ligne - position});
    QCOMPARE(lignesTracees(image, 1), QList<int>{ligne - position});
    QCOMPARE(compterPixels(image, Trace), 2);
}

void TestGraphique::defilementRedessineAussitot_data()
{
    QTest::addColumn<int>("resolution");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("glisse");
    QTest::newRow("1 °C") << 10 << 400 << false;
    QTest::newRow("1 °C, while dragging") << 10 << 420 << true;
    QTest::newRow("0.5 °C, while dragging") << 5 << 900 << true;
}

// The scroll bar moves the chart and its grid at once, dragged or not.
void TestGraphique::defilementRedessineAussitot()
{
    QFETCH(int, resolution);
    QFETCH(int, position);
    QFETCH(bool, glisse);
    Enregistrement e([](int) { return QByteArray("21.3"); }, resolution);
    Enregistreur& f = e.f;
    e.acquerir();
    if (glisse) {
        f.VScroll1()->setSliderDown(true);
        f.VScroll1()->setSliderPosition(position);
    } else {
        f.VScroll1()->setValue(position);
    }
    verifierVueDefilee(f.Ecran1(), f.Reticule(), resolution, position);
}

void TestGraphique::lectureManquanteSansSegment_data()
{
    QTest::addColumn<int>("resolution");
    QTest::addColumn<QByteArray>("manque");
    QTest::addColumn<int>("rang");
    QTest::addColumn<int>("acquisitions");
    QTest::addColumn<bool>("redessine");
    QTest::addColumn<int>("colonne");
    QTest::newRow("--.-") << 10 << QByteArray("--.-") << 3 << 5 << false << 3;
    QTest::newRow("0.5 °C, --.-") << 5 << QByteArray("--.-") << 3 << 5 << false << 3;
    QTest::newRow("three dashes") << 10 << QByteArray("---") << 3 << 5 << false << 3;
    QTest::newRow("no file") << 10 << QByteArray() << 3 << 5 << false << 3;
    QTest::newRow("no file, redrawn") << 10 << QByteArray() << 3 << 5 << true << 3;
}

// The value texts that hold no number, and no file, leave a gap in the trace.
void TestGraphique::lectureManquanteSansSegment()
{
    QFETCH(int, resolution);
    QFETCH(QByteArray, manque);
    QFETCH(int, rang);
    QFETCH(int, acquisitions);
    QFETCH(bool, redessine);
    QFETCH(int, colonne);
    Enregistrement e([&](int k) { return k == rang ? manque : QByteArray("1.0"); }, resolution);
    Enregistreur& f = e.f;
    // 1 °C lies on row 52 of the view at both resolutions; the missing reading would be on 62
    // or 72.
    QCOMPARE(f.VScroll1()->value(), resolution == 10 ? 638 : 1328);
    e.acquerir(acquisitions);
    QCOMPARE(f.graphique().compteurTemps(), std::int16_t(acquisitions));
    if (redessine)
        f.traceRefresh();

    const QImage image = f.Ecran1().image();
    QCOMPARE(lignesTracees(image, colonne), QList<int>());
    QCOMPARE(lignesTracees(image, colonne - 1), colonne == 1 ? QList<int>() : QList<int>{52});
    QCOMPARE(lignesTracees(image, colonne + 1), QList<int>{52});
}

void TestGraphique::bandeEpuiseeRedemarreDansLeMemeTop_data()
{
    QTest::addColumn<bool>("relecture");
    QTest::newRow("captures only by the ticks") << false;
    QTest::newRow("one more capture by a resolution click") << true;
}

void TestGraphique::bandeEpuiseeRedemarreDansLeMemeTop()
{
    QFETCH(bool, relecture);
    Enregistrement e([](int) { return QByteArray("20.0"); });
    Enregistreur& f = e.f;
    PictureSurface& bande = f.PictureTemps(0);
    const int largeur = static_cast<int>(bande.scaleWidth());
    QCOMPARE(largeur, 7396);
    while (f.graphique().nbMesures() < largeur) {
        e.acquerir();
        if (relecture && e.k == 1000)
            f.resolution10degre_Click();
        if (e.k % 500 == 0)
            f.Led_Timer();
    }
    QCOMPARE(e.k, relecture ? largeur - 1 : largeur);
    QCOMPARE(f.graphique().compteurTemps(), std::int16_t(e.k));
    QVERIFY(f.graphique().plein());
    QVERIFY(!bande.isVisible());

    e.banc.horloge.advanceSecs(3600);
    e.acquerir();
    QCOMPARE(f.graphique().compteurTemps(), std::int16_t(0));
    QCOMPARE(f.graphique().decalageTemps(), 0.0);
    QCOMPARE(f.graphique().nbMesures(), std::int16_t(1));
    QCOMPARE(f.graphique().nbPoints(), std::int16_t(1));
    QVERIFY(!f.graphique().plein());
    QVERIFY(bande.isVisible());
    QVERIFY(f.timerMesure()->isActive());
    QCOMPARE(f.On_Off()->backColor(), 255);
    QCOMPARE(pixelsEncres(f.EcranTemps().image(), f.EcranTemps().image().rect()), 0);
    const QImage attendu = etiquetteSeule(bande, 0, heure(e.banc.horloge.now()));
    QCOMPARE(bande.image().copy(zoneEtiquette(0)), attendu.copy(zoneEtiquette(0)));
    QCOMPARE(pixelsEncres(bande.image(), zoneEtiquette(2820)), 0);

    f.Led_Timer();
    const QImage image = f.Ecran1().image();
    QCOMPARE(compterPixels(image, Trace, QRect(2, 0, 186, 105)), 0);
    QCOMPARE(lignesTracees(image, 1), QList<int>{52});

    e.acquerir();
    QCOMPARE(f.graphique().compteurTemps(), std::int16_t(1));
    QCOMPARE(f.graphique().nbPoints(), std::int16_t(2));
}

QTEST_MAIN(TestGraphique)
#include "tst_graphique.moc"
