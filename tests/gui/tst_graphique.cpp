// The chart and the time strip, driven through the acquisition and LED ticks.
#include "banc.h"

#include "app/controles.h"
#include "tests/support/densite.h"

#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

const QRgb Marque = qRgb(255, 0, 0);
const QRgb Ligne = qRgb(51, 51, 51);
const QRgb Etiquette = qRgb(128, 0, 0);

// The test's screen at `ratio` (1 or 2).
QScreen* ecranA(int ratio)
{
    const QList<QScreen*> ecrans = QGuiApplication::screens();
    for (QScreen* ecran : ecrans) {
        if (ecran->devicePixelRatio() == ratio)
            return ecran;
    }
    return nullptr;
}

// Moves the main window to the screen at `ratio`; false if there is none.
bool placerSurEcran(Enregistreur& f, int ratio)
{
    QScreen* ecran = ecranA(ratio);
    if (!ecran)
        return false;
    QWidget* fenetre = f.window();
    fenetre->setScreen(ecran);
    fenetre->move(ecran->geometry().topLeft() + QPoint(20, 20));
    return QTest::qWaitFor([&] { return f.Ecran1().devicePixelRatio() == ratio; });
}

// Height of the mark drawn at column x from the top edge, up to 10 (labels start below).
int hauteurMarque(const QImage& bande, int x)
{
    int y = 0;
    while (y <= 10 && bande.pixel(x, y) == Marque)
        ++y;
    return y - 1;
}

// Where a label printed at strip x lands, its mark column and the marks above excluded.
QRect zoneEtiquette(int x)
{
    return QRect(x + 1, 3, 58, 30);
}

QString heure(const QDateTime& t)
{
    return t.time().toString(QStringLiteral("hh.mm.ss"));
}

QByteArray texte(double temperature)
{
    return QByteArray::number(temperature, 'f', 1);
}

// 20.0 .. 23.9 °C, never the same twice in a row.
double enDentsDeScie(int k)
{
    return 20.0 + (k * 7 % 40) / 10.0;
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
    void exempleA21Degres3();
    void densiteDeLEcran_data();
    void densiteDeLEcran();
    void changementDeResolutionRedessine_data();
    void changementDeResolutionRedessine();
    void rafraichissementSeulementSiChangement_data();
    void rafraichissementSeulementSiChangement();
    void defilementRedessineAussitot_data();
    void defilementRedessineAussitot();
    void passagesDuGraphiquePlein_data();
    void passagesDuGraphiquePlein();
    void lectureManquanteSansSegment_data();
    void lectureManquanteSansSegment();
    void departSansLectureSansSegmentDuBord();
    void lectureIsoleeVisible_data();
    void lectureIsoleeVisible();
    void zeroEstUneVraieLecture_data();
    void zeroEstUneVraieLecture();
    void etiquettesDeDepart_data();
    void etiquettesDeDepart();
    void marquesCourtesDuPas_data();
    void marquesCourtesDuPas();
    void etiquetteDuPas_data();
    void etiquetteDuPas();
    void bandeDefileAvecLeGraphique_data();
    void bandeDefileAvecLeGraphique();
    void bandeEpuiseeRedemarreDansLeMemeTop_data();
    void bandeEpuiseeRedemarreDansLeMemeTop();
};

void TestGraphique::exempleA21Degres3()
{
    Banc banc;
    Enregistreur& f = banc.pret("21.3");
    QCOMPARE(f.VScroll1()->value(), 434);
    QCOMPARE(f.Ecran1().scaleTop(), 434.0);
    QCOMPARE(f.Ecran1().currentY(), 487.0);

    f.On_Off_Click();
    f.timerMesure_Timer();
    QCOMPARE(lignesTracees(f.Ecran1().image(), 1), QList<int>{53});

    // The grid's line of 20 °C, 3 pixels thick, lies 13 rows below the point, with its label.
    const QImage vue = f.Ecran1().rendered();
    QCOMPARE(vue.pixel(1, 53), Trace);
    for (const int y : {65, 66, 67})
        QCOMPARE(vue.pixel(100, y), Ligne);
    QVERIFY(vue.pixel(100, 64) != Ligne);
    QVERIFY(vue.pixel(100, 68) != Ligne);
    QCOMPARE(vue.pixel(100, 56), Ligne);
    QVERIFY(compterPixels(vue, Etiquette, QRect(0, 60, 32, 13)) > 0);
}

void TestGraphique::densiteDeLEcran_data()
{
    QTest::addColumn<int>("ratio");
    QTest::addColumn<int>("resolution");

    QTest::newRow("1, 1 °C") << 1 << 10;
    QTest::newRow("2, 1 °C") << 2 << 10;
    QTest::newRow("2, 0.5 °C") << 2 << 5;
}

// The chart, its grid and the time strip at the screen's device pixel ratio:
// the example at 21.3 °C lands on the device pixels of its pixels, a line
// of the trace is `ratio` device pixels wide, text is drawn at the full
// resolution, and a chart moved to that screen after recording is drawn
// again from its history exactly as one recorded there.
void TestGraphique::densiteDeLEcran()
{
    QFETCH(int, ratio);
    QFETCH(int, resolution);
    const int r = ratio;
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

    QCOMPARE(f.Ecran1().image().devicePixelRatio(), qreal(r));
    QCOMPARE(f.Ecran1().image().size(), QSize(188, 105) * r);
    QCOMPARE(f.largeurGraphique(), 188);
    QCOMPARE(f.hauteurGrille(), resolution == 10 ? 1000 : 2000);
    // The point of 21.3 °C, 53 rows below the top edge, and its segment from
    // the left edge: `ratio` device rows.
    const int rangee = resolution == 10 ? 53 : 52;
    QList<int> attendues;
    for (int i = 0; i < r; ++i)
        attendues.append(rangee * r + i);
    QCOMPARE(lignesTracees(f.Ecran1().image(), r), attendues);
    QCOMPARE(lignesTracees(f.Ecran1().image(), 0), attendues);

    // The grid's 20 °C line, 3 (1 °C) or 6 (0.5 °C) rows thick, 13 or 26 rows
    // below the point, its label at the full resolution.
    const QImage vue = f.Ecran1().rendered();
    const int haut = resolution == 10 ? 65 : 73;
    const int epaisseur = resolution == 10 ? 3 : 6;
    for (int y = haut * r; y < (haut + epaisseur) * r; ++y)
        QCOMPARE(vue.pixel(100 * r, y), Ligne);
    QVERIFY(vue.pixel(100 * r, haut * r - 1) != Ligne);
    QVERIFY(vue.pixel(100 * r, (haut + epaisseur) * r) != Ligne);
    const QRect etiquette(0, (haut - 8) * r, 32 * r, (epaisseur + 16) * r);
    QVERIFY(compterPixels(vue, Etiquette, etiquette) > 0);
    if (r > 1)
        QVERIFY(!faitDeBlocs(vue, r, etiquette));

    // The start label of the time strip.
    const QImage bande = f.PictureTemps(0).image();
    QCOMPARE(bande.devicePixelRatio(), qreal(r));
    const QRect zone = zoneEtiquette(0);
    const QRect zoneDevice(zone.topLeft() * r, zone.size() * r);
    QVERIFY(pixelsEncres(bande, zoneDevice) > 0);
    if (r > 1)
        QVERIFY(!faitDeBlocs(bande, r, zoneDevice));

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
    QCOMPARE(g.Reticule().picture().devicePixelRatio(), qreal(r));
    QCOMPARE(g.Ecran1().rendered(), f.Ecran1().rendered());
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

void TestGraphique::rafraichissementSeulementSiChangement_data()
{
    // a: acquisition, l: LED tick, s: scroll down, r: the other resolution,
    // p: 200 acquisitions each followed by a LED tick (chart full, compacted).
    QTest::addColumn<QString>("etapes");
    QTest::newRow("ticks with nothing new") << QStringLiteral("alllll");
    QTest::newRow("acquisitions between ticks") << QStringLiteral("alalallaaallll");
    QTest::newRow("scrolling") << QStringLiteral("aallslllsalll");
    QTest::newRow("resolution changes") << QStringLiteral("aallrlllralll");
    QTest::newRow("chart full and compacted") << QStringLiteral("pllplalll");
}

// A recording whose redraws may be skipped, and its twin whose redraws never
// are: after every step the two charts and pens are the same, and a LED tick
// with nothing new touches nothing.
void TestGraphique::rafraichissementSeulementSiChangement()
{
    QFETCH(QString, etapes);
    const auto script = [](int k) {
        return k % 7 == 3 || k % 7 == 4 ? QByteArray() : texte(enDentsDeScie(k));
    };
    Enregistrement e(script);
    Enregistrement jumeau(script);
    Enregistreur& f = e.f;
    Enregistreur& g = jumeau.f;
    // From the third tick in a row, the pen is back where the redraws leave it.
    int ticsDeSuite = 0;
    const auto tic = [&] {
        const qint64 avant = f.Ecran1().image().cacheKey();
        f.Led_Timer();
        if (++ticsDeSuite >= 3)
            QCOMPARE(f.Ecran1().image().cacheKey(), avant);
        g.oublierDernierTrace();
        g.Led_Timer();
    };
    for (const QChar etape : etapes) {
        if (etape != QLatin1Char('l'))
            ticsDeSuite = 0;
        switch (etape.toLatin1()) {
        case 'a':
            e.acquerir();
            jumeau.acquerir();
            break;
        case 'l':
            tic();
            break;
        case 's':
            f.VScroll1()->setValue(f.VScroll1()->value() + 25);
            g.oublierDernierTrace();
            g.VScroll1()->setValue(g.VScroll1()->value() + 25);
            break;
        case 'r':
            g.oublierDernierTrace();
            if (f.graphique().resolution() == 10) {
                f.resolution5degre_Click();
                g.resolution5degre_Click();
            } else {
                f.resolution10degre_Click();
                g.resolution10degre_Click();
            }
            break;
        case 'p':
            for (int i = 0; i < 200; ++i) {
                e.acquerir();
                jumeau.acquerir();
                ticsDeSuite = 0;
                tic();
            }
            break;
        }
        QCOMPARE(f.Ecran1().image(), g.Ecran1().image());
        QCOMPARE(f.Ecran1().currentX(), g.Ecran1().currentX());
        QCOMPARE(f.Ecran1().currentY(), g.Ecran1().currentY());
    }
}

void TestGraphique::defilementRedessineAussitot_data()
{
    QTest::addColumn<int>("resolution");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("glisse");
    QTest::newRow("1 °C, up") << 10 << 400 << false;
    QTest::newRow("1 °C, down") << 10 << 470 << false;
    QTest::newRow("1 °C, while dragging") << 10 << 420 << true;
    QTest::newRow("1 °C, point out of view") << 10 << 0 << false;
    QTest::newRow("1 °C, bottom") << 10 << 895 << false;
    QTest::newRow("0.5 °C") << 5 << 950 << false;
    QTest::newRow("0.5 °C, while dragging") << 5 << 900 << true;
    QTest::newRow("0.5 °C, bottom") << 5 << 1895 << false;
}

void TestGraphique::defilementRedessineAussitot()
{
    QFETCH(int, resolution);
    QFETCH(int, position);
    QFETCH(bool, glisse);
    Enregistrement e([](int) { return QByteArray("21.3"); }, resolution);
    Enregistreur& f = e.f;
    e.acquerir();
    const int hauteur = resolution == 10 ? 1000 : 2000;
    const int ligne = resolution == 10 ? 487 : 974;

    if (glisse) {
        f.VScroll1()->setSliderDown(true);
        f.VScroll1()->setSliderPosition(position);
    } else {
        f.VScroll1()->setValue(position);
    }
    QCOMPARE(f.Ecran1().scaleTop(), double(position));
    QCOMPARE(f.Reticule().top(), double(float((105.0 - hauteur) * position / 1000000.0)));
    const QImage image = f.Ecran1().image();
    const int y = ligne - position;
    if (y >= 0 && y < image.height()) {
        QCOMPARE(lignesTracees(image, 1), QList<int>{y});
        QCOMPARE(compterPixels(image, Trace), 2);
    } else {
        QCOMPARE(compterPixels(image, Trace), 0);
    }
}

void TestGraphique::passagesDuGraphiquePlein_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("plein");
    QTest::newRow("188: chart just filled") << 188 << 188 << false;
    QTest::newRow("189: the trace starts to scroll") << 189 << 189 << true;
    QTest::newRow("190") << 190 << 190 << true;
    QTest::newRow("376: history compacted") << 376 << 188 << true;
    QTest::newRow("377") << 377 << 189 << true;
}

void TestGraphique::passagesDuGraphiquePlein()
{
    QFETCH(int, n);
    QFETCH(int, points);
    QFETCH(bool, plein);
    Enregistrement e([](int k) { return texte(enDentsDeScie(k)); });
    Enregistreur& f = e.f;
    const int position = f.VScroll1()->value();
    QCOMPARE(position, 448);
    auto ligne = [position](int k) { return qRound(700 - 10 * enDentsDeScie(k)) - position; };

    e.acquerir(n - 1);
    f.traceRefresh();
    const QImage avant = f.Ecran1().image();
    e.acquerir();
    QCOMPARE(f.graphique().nbPoints(), std::int16_t(points));
    QCOMPARE(f.graphique().plein(), plein);
    QCOMPARE(f.graphique().valeurPoint(f.graphique().nbPoints()), 10 * enDentsDeScie(n) + 300);
    if (plein)
        QCOMPARE(f.Ecran1().image(), avant);

    f.traceRefresh();
    const QImage apres = f.Ecran1().image();
    QCOMPARE(f.Ecran1().currentX(), 188.0);
    QCOMPARE(qRound(f.Ecran1().currentY()) - position, ligne(n));
    QVERIFY(lignesTracees(apres, 187).contains(ligne(n - 1)));
    if (plein)
        QCOMPARE(apres.copy(2, 0, 185, 105), avant.copy(3, 0, 185, 105));
    else
        QCOMPARE(apres.copy(2, 0, 185, 105), avant.copy(2, 0, 185, 105));
}

void TestGraphique::lectureManquanteSansSegment_data()
{
    QTest::addColumn<int>("resolution");
    QTest::addColumn<QByteArray>("manque");
    QTest::addColumn<int>("rang");
    QTest::addColumn<int>("acquisitions");
    QTest::addColumn<bool>("redessine");
    QTest::addColumn<int>("colonne");
    for (const int resolution : {10, 5}) {
        const char* r = resolution == 10 ? "1 °C" : "0.5 °C";
        QTest::addRow("%s, drawn", r) << resolution << QByteArray("--.-") << 3 << 5 << false << 3;
        QTest::addRow("%s, redrawn", r) << resolution << QByteArray("--.-") << 3 << 5 << true << 3;
        QTest::addRow("%s, first point", r)
            << resolution << QByteArray("--.-") << 1 << 3 << false << 1;
        QTest::addRow("%s, first point redrawn", r)
            << resolution << QByteArray("--.-") << 1 << 3 << true << 1;
        QTest::addRow("%s, after compaction", r)
            << resolution << QByteArray("--.-") << 300 << 376 << true << 112;
    }
    QTest::newRow("three dashes") << 10 << QByteArray("---") << 3 << 5 << false << 3;
    QTest::newRow("no file") << 10 << QByteArray() << 3 << 5 << false << 3;
    QTest::newRow("no file, redrawn") << 10 << QByteArray() << 3 << 5 << true << 3;
}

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

void TestGraphique::departSansLectureSansSegmentDuBord()
{
    Banc banc;
    Enregistreur& f = banc.pret("1.0");
    banc.ecrireValeur("--.-");
    f.On_Off_Click();
    // Centred on the 0 °C of a missing reading; 1 °C is row 690, row 42 of the view.
    QCOMPARE(f.VScroll1()->value(), 648);
    banc.ecrireValeur("1.0");
    f.timerMesure_Timer();
    f.timerMesure_Timer();
    const QImage image = f.Ecran1().image();
    QCOMPARE(lignesTracees(image, 0), QList<int>());
    QCOMPARE(lignesTracees(image, 1), QList<int>{42});
    QCOMPARE(lignesTracees(image, 2), QList<int>{42});
}

void TestGraphique::lectureIsoleeVisible_data()
{
    // One character per acquisition: 'v' reads 1.0 °C, 'w' 1.5 °C, 'm' "--.-".
    QTest::addColumn<QByteArray>("lectures");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<int>("colonne");
    QTest::addColumn<bool>("suivante");
    for (const int resolution : {10, 5}) {
        const char* r = resolution == 10 ? "1 °C" : "0.5 °C";
        QTest::addRow("%s, between two gaps", r)
            << QByteArray("vvmvmv") << resolution << 4 << false;
        QTest::addRow("%s, newest, right after a gap", r)
            << QByteArray("vvmw") << resolution << 4 << false;
        QTest::addRow("%s, newest, after two gaps", r)
            << QByteArray("vmmw") << resolution << 4 << false;
        QTest::addRow("%s, then the following reading", r)
            << QByteArray("vvmvw") << resolution << 4 << true;
        QTest::addRow("%s, then two more", r) << QByteArray("vvmwvw") << resolution << 4 << true;
    }
    // 376 acquisitions: compacted to the newest 188, acquisition 300 in column 112.
    QByteArray plein(376, 'v');
    plein[298] = 'm';
    plein[300] = 'm';
    QTest::newRow("chart full, redrawn") << plein << 10 << 112 << false;
}

// A reading with no valid neighbour before it is still seen, as a dot where
// the segment to the next reading starts; the chart a redraw gives is the one
// the acquisitions drew.
void TestGraphique::lectureIsoleeVisible()
{
    QFETCH(QByteArray, lectures);
    QFETCH(int, resolution);
    QFETCH(int, colonne);
    QFETCH(bool, suivante);
    const auto lecture = [&](int k) {
        const char c = k == 0 ? 'v' : lectures.at(k - 1);
        return QByteArray(c == 'v' ? "1.0" : c == 'w' ? "1.5" : "--.-");
    };
    // 1 °C lies on row 52 of the view at both resolutions.
    const auto ligne = [&](int k) {
        return lectures.at(k - 1) == 'w' ? (resolution == 10 ? 47 : 42) : 52;
    };
    Enregistrement e(lecture, resolution);
    Enregistreur& f = e.f;
    e.acquerir(int(lectures.size()));
    const int k = int(lectures.size()) - f.graphique().nbPoints() + colonne;
    QCOMPARE(lectures.at(k - 2), 'm');

    const QImage dessinee = f.Ecran1().image();
    f.oublierDernierTrace();
    f.traceRefresh();
    const QImage redessinee = f.Ecran1().image();
    const bool plein = f.graphique().plein();
    for (const QImage& image : plein ? QList<QImage>{redessinee} : QList{dessinee, redessinee}) {
        QCOMPARE(lignesTracees(image, colonne - 1), QList<int>());
        if (suivante) {
            QVERIFY(lignesTracees(image, colonne).contains(ligne(k)));
            QVERIFY(lignesTracees(image, colonne + 1).contains(ligne(k + 1)));
        } else {
            QCOMPARE(lignesTracees(image, colonne), QList<int>{ligne(k)});
            if (k < lectures.size())
                QCOMPARE(lignesTracees(image, colonne + 1), QList<int>());
        }
    }
    // The redraw's first segment comes from the left edge at the newest row.
    if (!plein)
        QCOMPARE(dessinee.copy(2, 0, 186, 105), redessinee.copy(2, 0, 186, 105));
}

void TestGraphique::zeroEstUneVraieLecture_data()
{
    QTest::addColumn<bool>("redessine");
    QTest::newRow("drawn") << false;
    QTest::newRow("redrawn") << true;
}

void TestGraphique::zeroEstUneVraieLecture()
{
    QFETCH(bool, redessine);
    Enregistrement e([](int k) { return QByteArray(k == 2 ? "0.0" : "1.0"); });
    Enregistreur& f = e.f;
    e.acquerir(3);
    if (redessine)
        f.traceRefresh();
    // 0 °C is row 700, row 62 of the view; 1 °C row 52.
    const QImage image = f.Ecran1().image();
    const QList<int> lignes = lignesTracees(image, 2);
    QVERIFY(lignes.contains(62));
    QVERIFY(lignes.size() > 1);
    QVERIFY(lignesTracees(image, 1).size() > 1);
    QVERIFY(lignesTracees(image, 3).size() > 1);
}

void TestGraphique::etiquettesDeDepart_data()
{
    QTest::addColumn<int>("x");
    QTest::newRow("first start, left edge") << 0;
    QTest::newRow("second start, after the last prepared long mark") << 2820;
}

void TestGraphique::etiquettesDeDepart()
{
    QFETCH(int, x);
    Enregistrement e([](int) { return QByteArray("20.0"); });
    const PictureSurface& bande = e.f.PictureTemps(0);
    QCOMPARE(e.f.EcranTemps().scaleWidth(), 2820.0);
    const QImage attendu = etiquetteSeule(bande, x, heure(e.debut));
    const QRect zone = zoneEtiquette(x);
    QVERIFY(pixelsEncres(attendu, zone) > 0);
    QCOMPARE(bande.image().copy(zone), attendu.copy(zone));
    QCOMPARE(hauteurMarque(bande.image(), x), 10);
}

void TestGraphique::marquesCourtesDuPas_data()
{
    QTest::addColumn<int>("x");
    QTest::newRow("15") << 15;
    QTest::newRow("30") << 30;
    QTest::newRow("45") << 45;
    QTest::newRow("75") << 75;
}

void TestGraphique::marquesCourtesDuPas()
{
    QFETCH(int, x);
    Enregistrement e([](int) { return QByteArray("20.0"); });
    const PictureSurface& bande = e.f.PictureTemps(0);
    e.acquerir(x - 1);
    QCOMPARE(hauteurMarque(bande.image(), x), 2);
    e.acquerir();
    QCOMPARE(hauteurMarque(bande.image(), x), 5);
    const int suivante = x + 15;
    QCOMPARE(hauteurMarque(bande.image(), suivante), suivante % 60 == 0 ? 10 : 2);
    QCOMPARE(e.f.graphique().compteurTemps(), std::int16_t(x));
}

void TestGraphique::etiquetteDuPas_data()
{
    QTest::addColumn<int>("x");
    QTest::newRow("60th acquisition") << 60;
    QTest::newRow("120th acquisition") << 120;
}

void TestGraphique::etiquetteDuPas()
{
    QFETCH(int, x);
    Enregistrement e([](int) { return QByteArray("20.0"); });
    const PictureSurface& bande = e.f.PictureTemps(0);
    const QRect zone = zoneEtiquette(x);
    e.acquerir(x - 1);
    QCOMPARE(pixelsEncres(bande.image(), zone), 0);

    e.acquerir();
    const QImage attendu = etiquetteSeule(bande, x, heure(e.debut.addSecs(10 * x)));
    QVERIFY(pixelsEncres(attendu, zone) > 0);
    QCOMPARE(bande.image().copy(zone), attendu.copy(zone));
    QCOMPARE(hauteurMarque(bande.image(), x), 10);
}

void TestGraphique::bandeDefileAvecLeGraphique_data()
{
    QTest::addColumn<int>("n");
    QTest::newRow("189: not yet") << 189;
    QTest::newRow("190: one pixel") << 190;
    QTest::newRow("191") << 191;
    QTest::newRow("250") << 250;
}

void TestGraphique::bandeDefileAvecLeGraphique()
{
    QFETCH(int, n);
    Enregistrement e([](int) { return QByteArray("20.0"); });
    Enregistreur& f = e.f;
    e.acquerir(n);
    const int decale = std::max(0, n - 189);
    QCOMPARE(f.graphique().decalageTemps(), -15.0 * decale);
    QCOMPARE(f.PictureTemps(0).isVisible(), decale == 0);
    QCOMPARE(f.EcranTemps().rendered().copy(0, 0, 150, 25),
             f.PictureTemps(0).image().copy(decale, 0, 150, 25));
    const int longue = (decale / 60 + 1) * 60;
    QCOMPARE(hauteurMarque(f.EcranTemps().rendered(), longue - decale), 10);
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
