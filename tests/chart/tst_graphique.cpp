// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The chart and its time strip on surfaces of their own, driven as the main
// window drives them, without the window.
#include "chart/graphique.h"
#include "platform/fake/fakeclock.h"
#include "tests/support/densite.h"
#include "tests/support/pixelsgraphique.h"

#include <QGuiApplication>
#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// A reading as the station's file gives it, to a tenth; none when missing.
using Lecture = std::optional<double>;

Lecture dixiemes(double temperature)
{
    return QByteArray::number(temperature, 'f', 1).toDouble();
}

// A chart calibrated at `resolution` (10 or 5) on the reading valeur(0), as
// the main window is when ready, then switched on; its k-th acquisition reads
// valeur(k), one every 10 s of the fake clock. The scroll position is kept as
// the window's scroll bar keeps it: within its range, a new one redraws.
struct Enregistrement
{
    using Script = std::function<Lecture(int)>;

    explicit Enregistrement(Script script, int resolution = 10, bool demarrer = true,
                            qreal ratio = 1)
        : valeur(std::move(script))
    {
        surfaces.ecran.setDevicePixelRatio(ratio);
        surfaces.ecranTemps.setDevicePixelRatio(ratio);
        g.attacher(surfaces);
        choisir(10);
        if (resolution == 5)
            choisir(5);
        debut = horloge.now();
        if (demarrer)
            marche();
    }

    // A click on a resolution button.
    void choisir(int resolution)
    {
        g.choisirResolution(resolution);
        if (g.calibrer()) {
            maximum = g.maximumDefilement();
            defiler(position);
        }
        mesurer(valeur(k));
        defiler(g.positionCentree(maximum));
        g.placerPlume();
    }

    // The On/Off button: calibrated again, the chart and the strip started anew.
    void marche()
    {
        choisir(g.resolution());
        g.razMesure();
        g.preparerBande();
        g.preparerBande();
    }

    void defiler(int p)
    {
        p = std::clamp(p, 0, maximum);
        if (p == position)
            return;
        position = p;
        g.defiler(p);
    }

    void mesurer(const Lecture& lecture) { g.mesurer(lecture.value_or(0), !lecture); }

    void acquerir(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            ++k;
            horloge.advanceSecs(10);
            if (g.avancerTemps()) {
                g.razMesure();
                g.preparerBande();
            }
            mesurer(valeur(k));
            g.tracer();
        }
    }

    const PictureSurface& ecran() const { return surfaces.ecran; }
    const PictureSurface& bande() const { return surfaces.bande; }

    Script valeur;
    platform::FakeClock horloge;
    SurfacesGraphique surfaces{QFont(QStringLiteral("DejaVu Serif"), 6)};
    Graphique g{horloge};
    int maximum = 899;
    int position = 0;
    QDateTime debut;
    int k = 0;
};

Enregistrement::Script constante(double temperature)
{
    return [temperature](int) { return Lecture(temperature); };
}

Enregistrement::Script dentsDeScie()
{
    return [](int k) { return dixiemes(enDentsDeScie(k)); };
}

} // namespace

class TestGraphique : public QObject
{
    Q_OBJECT

private slots:
    void exempleA21Degres3();
    void densite_data();
    void densite();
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
    void bandeEpuiseeSignalee();
};

void TestGraphique::exempleA21Degres3()
{
    Enregistrement e(constante(21.3), 10, false);
    QCOMPARE(e.position, 434);
    QCOMPARE(e.ecran().scaleTop(), 434.0);
    QCOMPARE(e.ecran().currentY(), 487.0);

    e.marche();
    e.acquerir();
    QCOMPARE(lignesTracees(e.ecran().image(), 1), QList<int>{53});

    // The grid's line of 20 °C, 3 pixels thick, lies 13 rows below the point, with its label.
    const QImage vue = e.ecran().rendered();
    QCOMPARE(vue.pixel(1, 53), Trace);
    for (const int y : {65, 66, 67})
        QCOMPARE(vue.pixel(100, y), Ligne);
    QVERIFY(vue.pixel(100, 64) != Ligne);
    QVERIFY(vue.pixel(100, 68) != Ligne);
    QCOMPARE(vue.pixel(100, 56), Ligne);
    QVERIFY(compterPixels(vue, Etiquette, QRect(0, 60, 32, 13)) > 0);
}

void TestGraphique::densite_data()
{
    QTest::addColumn<int>("ratio");
    QTest::addColumn<int>("resolution");

    QTest::newRow("1, 1 °C") << 1 << 10;
    QTest::newRow("2, 1 °C") << 2 << 10;
    QTest::newRow("2, 0.5 °C") << 2 << 5;
}

// The chart, its grid and the time strip at the surfaces' device pixel ratio:
// the example at 21.3 °C lands on the device pixels of its pixels, a line of
// the trace is `ratio` device pixels wide, text is drawn at the full
// resolution, and a chart whose surfaces change ratio after recording is
// drawn again from its history exactly as one recorded at that ratio.
void TestGraphique::densite()
{
    QFETCH(int, ratio);
    QFETCH(int, resolution);
    const int r = ratio;
    // 21.3 °C, then a saw-tooth from the second acquisition.
    const auto script = [](int k) {
        return k <= 1 ? Lecture(21.3) : dixiemes(enDentsDeScie(k - 1));
    };
    Enregistrement e(script, resolution, true, ratio);
    e.acquerir();

    QCOMPARE(e.ecran().image().devicePixelRatio(), qreal(r));
    QCOMPARE(e.ecran().image().size(), QSize(188, 105) * r);
    QCOMPARE(e.g.largeur(), 188);
    QCOMPARE(e.g.hauteurGrille(), resolution == 10 ? 1000 : 2000);
    const int rangee = resolution == 10 ? 53 : 52;
    QList<int> attendues;
    for (int i = 0; i < r; ++i)
        attendues.append(rangee * r + i);
    QCOMPARE(lignesTracees(e.ecran().image(), r), attendues);
    QCOMPARE(lignesTracees(e.ecran().image(), 0), attendues);

    const QImage vue = e.ecran().rendered();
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

    const QImage bande = e.bande().image();
    QCOMPARE(bande.devicePixelRatio(), qreal(r));
    const QRect zone = zoneEtiquette(0);
    const QRect zoneDevice(zone.topLeft() * r, zone.size() * r);
    QVERIFY(pixelsEncres(bande, zoneDevice) > 0);
    if (r > 1)
        QVERIFY(!faitDeBlocs(bande, r, zoneDevice));

    // Recorded at this ratio, and recorded at ratio 1 then changed to it.
    e.acquerir(40);
    e.g.retracer();
    Enregistrement a(script, resolution);
    a.acquerir(41);
    a.g.retracer();
    a.surfaces.ecran.setDevicePixelRatio(ratio);
    a.g.suivreDensite();
    QCOMPARE(a.ecran().image(), e.ecran().image());
    QCOMPARE(a.surfaces.reticule.picture().devicePixelRatio(), qreal(r));
    QCOMPARE(a.ecran().rendered(), e.ecran().rendered());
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

// A chart whose redraws may be skipped, and its twin whose redraws never
// are: after every step the two charts and pens are the same, and a LED tick
// with nothing new touches nothing.
void TestGraphique::rafraichissementSeulementSiChangement()
{
    QFETCH(QString, etapes);
    const auto script = [](int k) {
        return k % 7 == 3 || k % 7 == 4 ? Lecture() : dixiemes(enDentsDeScie(k));
    };
    Enregistrement e(script);
    Enregistrement jumeau(script);
    // From the third tick in a row, the pen is back where the redraws leave it.
    int ticsDeSuite = 0;
    const auto tic = [&] {
        const qint64 avant = e.ecran().image().cacheKey();
        e.g.retracer();
        if (++ticsDeSuite >= 3)
            QCOMPARE(e.ecran().image().cacheKey(), avant);
        jumeau.g.oublierDernierTrace();
        jumeau.g.retracer();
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
            e.defiler(e.position + 25);
            jumeau.g.oublierDernierTrace();
            jumeau.defiler(jumeau.position + 25);
            break;
        case 'r': {
            const int autre = e.g.resolution() == 10 ? 5 : 10;
            jumeau.g.oublierDernierTrace();
            e.choisir(autre);
            jumeau.choisir(autre);
            break;
        }
        case 'p':
            for (int i = 0; i < 200; ++i) {
                e.acquerir();
                jumeau.acquerir();
                ticsDeSuite = 0;
                tic();
            }
            break;
        }
        QCOMPARE(e.ecran().image(), jumeau.ecran().image());
        QCOMPARE(e.ecran().currentX(), jumeau.ecran().currentX());
        QCOMPARE(e.ecran().currentY(), jumeau.ecran().currentY());
    }
}

void TestGraphique::defilementRedessineAussitot_data()
{
    QTest::addColumn<int>("resolution");
    QTest::addColumn<int>("position");
    QTest::newRow("1 °C, up") << 10 << 400;
    QTest::newRow("1 °C, down") << 10 << 470;
    QTest::newRow("1 °C, point out of view") << 10 << 0;
    QTest::newRow("1 °C, bottom") << 10 << 895;
    QTest::newRow("0.5 °C") << 5 << 950;
    QTest::newRow("0.5 °C, bottom") << 5 << 1895;
}

void TestGraphique::defilementRedessineAussitot()
{
    QFETCH(int, resolution);
    QFETCH(int, position);
    Enregistrement e(constante(21.3), resolution);
    e.acquerir();
    e.g.defiler(position);
    verifierVueDefilee(e.ecran(), e.surfaces.reticule, resolution, position);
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
    Enregistrement e(dentsDeScie());
    const int position = e.position;
    QCOMPARE(position, 448);
    auto ligne = [position](int k) { return qRound(700 - 10 * enDentsDeScie(k)) - position; };

    e.acquerir(n - 1);
    e.g.retracer();
    const QImage avant = e.ecran().image();
    e.acquerir();
    QCOMPARE(e.g.nbPoints(), points);
    QCOMPARE(e.g.plein(), plein);
    QCOMPARE(e.g.valeurPoint(e.g.nbPoints()), 10 * *dixiemes(enDentsDeScie(n)) + 300);
    if (plein)
        QCOMPARE(e.ecran().image(), avant);

    e.g.retracer();
    const QImage apres = e.ecran().image();
    QCOMPARE(e.ecran().currentX(), 188.0);
    QCOMPARE(qRound(e.ecran().currentY()) - position, ligne(n));
    QVERIFY(lignesTracees(apres, 187).contains(ligne(n - 1)));
    if (plein)
        QCOMPARE(apres.copy(2, 0, 185, 105), avant.copy(3, 0, 185, 105));
    else
        QCOMPARE(apres.copy(2, 0, 185, 105), avant.copy(2, 0, 185, 105));
}

void TestGraphique::lectureManquanteSansSegment_data()
{
    QTest::addColumn<int>("resolution");
    QTest::addColumn<int>("rang");
    QTest::addColumn<int>("acquisitions");
    QTest::addColumn<bool>("redessine");
    QTest::addColumn<int>("colonne");
    for (const int resolution : {10, 5}) {
        const char* r = resolution == 10 ? "1 °C" : "0.5 °C";
        QTest::addRow("%s, drawn", r) << resolution << 3 << 5 << false << 3;
        QTest::addRow("%s, redrawn", r) << resolution << 3 << 5 << true << 3;
        QTest::addRow("%s, first point", r) << resolution << 1 << 3 << false << 1;
        QTest::addRow("%s, first point redrawn", r) << resolution << 1 << 3 << true << 1;
        QTest::addRow("%s, after compaction", r) << resolution << 300 << 376 << true << 112;
    }
}

void TestGraphique::lectureManquanteSansSegment()
{
    QFETCH(int, resolution);
    QFETCH(int, rang);
    QFETCH(int, acquisitions);
    QFETCH(bool, redessine);
    QFETCH(int, colonne);
    Enregistrement e([&](int k) { return k == rang ? Lecture() : Lecture(1.0); }, resolution);
    // 1 °C lies on row 52 of the view at both resolutions; the missing reading would be on 62
    // or 72.
    QCOMPARE(e.position, resolution == 10 ? 638 : 1328);
    e.acquerir(acquisitions);
    QCOMPARE(e.g.compteurTemps(), acquisitions);
    if (redessine)
        e.g.retracer();

    const QImage image = e.ecran().image();
    QCOMPARE(lignesTracees(image, colonne), QList<int>());
    QCOMPARE(lignesTracees(image, colonne - 1), colonne == 1 ? QList<int>() : QList<int>{52});
    QCOMPARE(lignesTracees(image, colonne + 1), QList<int>{52});
}

void TestGraphique::departSansLectureSansSegmentDuBord()
{
    Enregistrement e(constante(1.0), 10, false);
    e.valeur = [](int) { return Lecture(); };
    e.marche();
    // Centred on the 0 °C of a missing reading; 1 °C is row 690, row 42 of the view.
    QCOMPARE(e.position, 648);
    e.valeur = constante(1.0);
    e.acquerir(2);
    const QImage image = e.ecran().image();
    QCOMPARE(lignesTracees(image, 0), QList<int>());
    QCOMPARE(lignesTracees(image, 1), QList<int>{42});
    QCOMPARE(lignesTracees(image, 2), QList<int>{42});
}

void TestGraphique::lectureIsoleeVisible_data()
{
    // One character per acquisition: 'v' reads 1.0 °C, 'w' 1.5 °C, 'm' none.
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
        return c == 'v' ? Lecture(1.0) : c == 'w' ? Lecture(1.5) : Lecture();
    };
    // 1 °C lies on row 52 of the view at both resolutions.
    const auto ligne = [&](int k) {
        return lectures.at(k - 1) == 'w' ? (resolution == 10 ? 47 : 42) : 52;
    };
    Enregistrement e(lecture, resolution);
    e.acquerir(int(lectures.size()));
    const int k = int(lectures.size()) - e.g.nbPoints() + colonne;
    QCOMPARE(lectures.at(k - 2), 'm');

    const QImage dessinee = e.ecran().image();
    e.g.oublierDernierTrace();
    e.g.retracer();
    const QImage redessinee = e.ecran().image();
    const bool plein = e.g.plein();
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
    Enregistrement e([](int k) { return Lecture(k == 2 ? 0.0 : 1.0); });
    e.acquerir(3);
    if (redessine)
        e.g.retracer();
    // 0 °C is row 700, row 62 of the view; 1 °C row 52.
    const QImage image = e.ecran().image();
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
    Enregistrement e(constante(20.0));
    QCOMPARE(e.surfaces.ecranTemps.scaleWidth(), 2820.0);
    const QImage attendu = etiquetteSeule(e.bande(), x, heure(e.debut));
    const QRect zone = zoneEtiquette(x);
    QVERIFY(pixelsEncres(attendu, zone) > 0);
    QCOMPARE(e.bande().image().copy(zone), attendu.copy(zone));
    QCOMPARE(hauteurMarque(e.bande().image(), x), 10);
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
    Enregistrement e(constante(20.0));
    e.acquerir(x - 1);
    QCOMPARE(hauteurMarque(e.bande().image(), x), 2);
    e.acquerir();
    QCOMPARE(hauteurMarque(e.bande().image(), x), 5);
    const int suivante = x + 15;
    QCOMPARE(hauteurMarque(e.bande().image(), suivante), suivante % 60 == 0 ? 10 : 2);
    QCOMPARE(e.g.compteurTemps(), x);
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
    Enregistrement e(constante(20.0));
    const QRect zone = zoneEtiquette(x);
    e.acquerir(x - 1);
    QCOMPARE(pixelsEncres(e.bande().image(), zone), 0);

    e.acquerir();
    const QImage attendu = etiquetteSeule(e.bande(), x, heure(e.debut.addSecs(10 * x)));
    QVERIFY(pixelsEncres(attendu, zone) > 0);
    QCOMPARE(e.bande().image().copy(zone), attendu.copy(zone));
    QCOMPARE(hauteurMarque(e.bande().image(), x), 10);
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
    Enregistrement e(constante(20.0));
    e.acquerir(n);
    const int decale = std::max(0, n - 189);
    const PictureSurface& vue = e.surfaces.ecranTemps;
    QCOMPARE(e.g.decalageTemps(), -15.0 * decale);
    QCOMPARE(e.bande().isVisible(), decale == 0);
    QCOMPARE(vue.rendered().copy(0, 0, 150, 25), e.bande().image().copy(decale, 0, 150, 25));
    const int longue = (decale / 60 + 1) * 60;
    QCOMPARE(hauteurMarque(vue.rendered(), longue - decale), 10);
}

// The step that finds the strip used up says so; started anew, history and
// strip are empty, the start's label at the left edge.
void TestGraphique::bandeEpuiseeSignalee()
{
    Enregistrement e(constante(20.0));
    const int largeur = static_cast<int>(e.bande().scaleWidth());
    QCOMPARE(largeur, 7396);
    e.acquerir(largeur);
    QCOMPARE(e.g.nbMesures(), largeur);
    QVERIFY(e.g.plein());
    QVERIFY(!e.bande().isVisible());

    e.horloge.advanceSecs(3600);
    QVERIFY(e.g.avancerTemps());
    e.g.razMesure();
    QCOMPARE(e.g.compteurTemps(), 0);
    QCOMPARE(e.g.decalageTemps(), 0.0);
    QCOMPARE(e.g.nbMesures(), 0);
    QCOMPARE(e.g.nbPoints(), 0);
    QVERIFY(!e.g.plein());
    QVERIFY(e.bande().isVisible());
    const QImage vue = e.surfaces.ecranTemps.image();
    QCOMPARE(pixelsEncres(vue, vue.rect()), 0);
    e.g.preparerBande();
    const QImage attendu = etiquetteSeule(e.bande(), 0, heure(e.horloge.now()));
    QCOMPARE(e.bande().image().copy(zoneEtiquette(0)), attendu.copy(zoneEtiquette(0)));
    QVERIFY(!e.g.avancerTemps());
}

QTEST_MAIN(TestGraphique)
#include "tst_graphique.moc"
