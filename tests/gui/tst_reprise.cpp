// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// A recording brought back: its samples replayed in a fresh main window give
// the chart, its grid and the time strip of the recording that took them,
// pixel for pixel, in each time scale, and the same acquisition cycle, which
// then goes on as the recording would have.
#include "banc.h"
#include "ecrans.h"

#include "app/controles.h"
#include "app/sourceenregistrements.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <optional>

namespace {

// Seconds between two acquisition ticks, by time scale.
constexpr int Tick[] = {10, 30, 60};

// 18.0 .. 25.9 °C, never the same twice in a row; "--.-" at 5 and 6, "---"
// at 40, no data file at 9 and from 200 to 259 (the station off for a while).
QByteArray lecture(int k)
{
    if (k == 5 || k == 6)
        return QByteArrayLiteral("--.-");
    if (k == 40)
        return QByteArrayLiteral("---");
    if (k == 9 || (k >= 200 && k < 260))
        return QByteArray();
    return QByteArray::number(18.0 + (k * 13 % 80) / 10.0, 'f', 1);
}

// What a journal keeps of a reading: its number, if it had one.
std::optional<double> valeurDe(const QByteArray& texte)
{
    bool ok = false;
    const double v = texte.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// A main window driven through its timer handlers on the fake clock.
struct Poste
{
    explicit Poste(const QDateTime& depart) { banc.horloge.set(depart); }

    // The next tick `secondes` after the previous one; returns whether it took a sample.
    bool tick(int secondes)
    {
        Enregistreur& f = *fenetre;
        const bool echantillon = f.decompteMesure() == 0 || f.premiereMesure() != 0;
        banc.horloge.advanceSecs(secondes);
        if (echantillon) {
            ++k;
            const QByteArray t = lecture(k);
            if (t.isNull())
                banc.supprimerValeur();
            else
                banc.remplacerValeur(t);
            echantillons.append({banc.horloge.now(), valeurDe(t)});
        }
        f.timerMesure_Timer();
        // The lamp's ticks, which redraw the chart now and then.
        if (++ticks % 7 == 0)
            f.Led_Timer();
        return echantillon;
    }

    void acquerir(int n, int mode)
    {
        for (int pris = 0; pris < n;)
            pris += tick(Tick[mode]);
    }

    Banc banc;
    Enregistreur* fenetre = nullptr;
    QList<EchantillonRepris> echantillons;
    int k = 0;
    int ticks = 0;
};

QImage sansDensite(QImage image)
{
    image = image.convertToFormat(QImage::Format_ARGB32);
    image.setDevicePixelRatio(1);
    return image;
}

// Both windows show the same chart, grid and strip, and stand at the same
// point of the acquisition cycle.
void comparer(Enregistreur& a, Enregistreur& b)
{
    a.Led_Timer();
    b.Led_Timer();
    QCOMPARE(b.graphique().nbPoints(), a.graphique().nbPoints());
    QCOMPARE(b.graphique().plein(), a.graphique().plein());
    QCOMPARE(b.graphique().compteurTemps(), a.graphique().compteurTemps());
    QCOMPARE(b.graphique().decalageTemps(), a.graphique().decalageTemps());
    QCOMPARE(b.graphique().nbMesures(), a.graphique().nbMesures());
    QCOMPARE(b.VScroll1()->value(), a.VScroll1()->value());
    QCOMPARE(b.Reticule().top(), a.Reticule().top());
    QVERIFY(b.Reticule().picture() == a.Reticule().picture());
    QVERIFY(sansDensite(b.Ecran1().rendered()) == sansDensite(a.Ecran1().rendered()));
    QVERIFY(sansDensite(b.PictureTemps(0).image()) == sansDensite(a.PictureTemps(0).image()));
    QVERIFY(sansDensite(b.EcranTemps().rendered()) == sansDensite(a.EcranTemps().rendered()));
    QCOMPARE(b.PictureTemps(0).isVisible(), a.PictureTemps(0).isVisible());
    QCOMPARE(b.modeTemps(), a.modeTemps());
    QCOMPARE(b.decompteMesure(), a.decompteMesure());
    QCOMPARE(b.premiereMesure(), a.premiereMesure());
    QCOMPARE(b.lecture()->text(), a.lecture()->text());
    QCOMPARE(b.boutonTemps()->text(), a.boutonTemps()->text());
    QCOMPARE(b.boutonTemps()->isEnabled(), a.boutonTemps()->isEnabled());
    QCOMPARE(b.On_Off()->backColor(), a.On_Off()->backColor());
    QCOMPARE(b.TReel()->text(), a.TReel()->text());
    QVERIFY(b.timerMesure()->isActive());
}

} // namespace

class TestReprise : public QObject
{
    Q_OBJECT

private slots:
    void commeSiLeProgrammeAvaitTourne_data();
    void commeSiLeProgrammeAvaitTourne();
    void repriseSansEchantillon();
    void premierTickApresLaPeriode_data();
    void premierTickApresLaPeriode();
    void pasPendantUnEnregistrement();
};

void TestReprise::commeSiLeProgrammeAvaitTourne_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("echantillons");
    QTest::addColumn<int>("ratio");

    // Short: the chart not full, only the start's label. Long: the chart full
    // and scrolling, its history compacted, the strip scrolled with labels.
    for (int mode : {0, 1, 2}) {
        const QByteArray nom = QByteArray::number(Tick[mode]) + " s ticks";
        QTest::newRow(nom + ", short") << mode << 50 << 1;
        QTest::newRow(nom + ", long") << mode << 430 << 1;
    }
    // On a screen at 200 %.
    QTest::newRow("10 s ticks, long, ratio 2") << 0 << 430 << 2;
}

void TestReprise::commeSiLeProgrammeAvaitTourne()
{
    QFETCH(int, mode);
    QFETCH(int, echantillons);
    QFETCH(int, ratio);

    // The recording, as it ran.
    Poste a(QDateTime(QDate(2026, 12, 13), QTime(10, 26, 52)));
    Enregistreur& f = a.banc.pret(lecture(0));
    a.fenetre = &f;
    QVERIFY(placerSurEcran(f, ratio));
    for (int i = 0; i < mode; ++i)
        f.boutonTemps_Click();
    RepriseEnregistrement reprise;
    reprise.modeTemps = static_cast<std::uint8_t>(mode);
    reprise.debut = a.banc.horloge.now();
    f.On_Off_Click();
    a.acquerir(echantillons, mode);
    reprise.echantillons = a.echantillons;

    // A fresh program, 4 s after the last sample, on the reading of the start.
    constexpr int Retard = 4;
    Poste b(a.banc.horloge.now().addSecs(Retard));
    Enregistreur& g = b.banc.pret(lecture(0));
    b.fenetre = &g;
    QVERIFY(placerSurEcran(g, ratio));
    QVERIFY(g.reprendre(reprise));
    QVERIFY(!g.enReprise());
    QCOMPARE(g.Ecran1().image().devicePixelRatio(), qreal(ratio));
    QCOMPARE(g.timerMesure()->interval(), (Tick[mode] - Retard) * 1000);
    QCOMPARE(g.VScroll1()->value(), f.VScroll1()->value());
    comparer(f, g);
    if (QTest::currentTestFailed())
        return;

    // Recording goes on, the first tick once the rest of the period is over.
    b.k = a.k;
    a.tick(Tick[mode]);
    b.tick(Tick[mode] - Retard);
    a.acquerir(30, mode);
    b.acquerir(30, mode);
    QCOMPARE(b.banc.horloge.now(), a.banc.horloge.now());
    comparer(f, g);
}

// Brought back at once: started at its own time, the first tick a period after.
void TestReprise::repriseSansEchantillon()
{
    Poste a(QDateTime(QDate(2026, 12, 13), QTime(8, 0, 0)));
    Enregistreur& f = a.banc.pret(lecture(0));
    a.fenetre = &f;
    f.boutonTemps_Click();
    RepriseEnregistrement reprise;
    reprise.modeTemps = 1;
    reprise.debut = a.banc.horloge.now();
    f.On_Off_Click();

    Poste b(reprise.debut.addSecs(12));
    Enregistreur& g = b.banc.pret(lecture(0));
    b.fenetre = &g;
    QVERIFY(g.reprendre(reprise));
    QCOMPARE(g.timerMesure()->interval(), 18000);
    comparer(f, g);
    a.acquerir(3, 1);
    b.k = 0;
    b.tick(18);
    b.acquerir(2, 1);
    comparer(f, g);
}

void TestReprise::premierTickApresLaPeriode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("retardMs");
    QTest::addColumn<int>("attenteMs");
    QTest::addColumn<int>("intervalle");

    QTest::newRow("10 s, 1 ms left") << 0 << 9999 << 1 << 10000;
    QTest::newRow("30 s, the period over") << 1 << 30000 << 0 << 30000;
    QTest::newRow("30 s, long over") << 1 << 3600000 << 0 << 30000;
    QTest::newRow("2 min, 1 ms left") << 2 << 59999 << 1 << 60000;
}

// The first tick comes by the timer itself, then the period of the time scale.
void TestReprise::premierTickApresLaPeriode()
{
    QFETCH(int, mode);
    QFETCH(int, retardMs);
    QFETCH(int, attenteMs);
    QFETCH(int, intervalle);

    RepriseEnregistrement reprise;
    reprise.modeTemps = static_cast<std::uint8_t>(mode);
    reprise.debut = QDateTime(QDate(2026, 12, 13), QTime(8, 0, 0));
    const int periode = mode == 2 ? 120 : Tick[mode];
    for (int i = 1; i <= 3; ++i)
        reprise.echantillons.append({reprise.debut.addSecs(i * periode), 20.0 + i});
    Poste b(reprise.echantillons.last().instant.addMSecs(retardMs));
    Enregistreur& g = b.banc.pret(lecture(0));
    QVERIFY(g.reprendre(reprise));
    QCOMPARE(g.timerMesure()->interval(), attenteMs);
    QCOMPARE(g.graphique().nbPoints(), std::int16_t(3));
    // A tick that takes a sample, or in the 2-minute mode the one between two.
    const std::uint8_t decompte = g.decompteMesure();
    QTRY_COMPARE(g.timerMesure()->interval(), intervalle);
    QVERIFY(g.timerMesure()->isActive());
    if (mode == 2) {
        QCOMPARE(g.graphique().nbPoints(), std::int16_t(3));
        QCOMPARE(g.decompteMesure(), std::uint8_t(decompte - 1));
    } else {
        QCOMPARE(g.graphique().nbPoints(), std::int16_t(4));
    }
}

// Bringing a recording back never replaces one that runs, nor runs in a
// window that is not loaded.
void TestReprise::pasPendantUnEnregistrement()
{
    RepriseEnregistrement reprise;
    reprise.debut = QDateTime(QDate(2026, 12, 13), QTime(8, 0, 0));
    reprise.echantillons.append({reprise.debut.addSecs(10), 20.0});

    Banc seul;
    QVERIFY(!seul.programme->enregistreur().reprendre(reprise));
    QVERIFY(!seul.programme->enregistreur().isLoaded());

    Poste a(reprise.debut);
    Enregistreur& f = a.banc.pret(lecture(0));
    a.fenetre = &f;
    f.On_Off_Click();
    a.acquerir(3, 0);
    const QImage avant = f.Ecran1().rendered();
    QVERIFY(!f.peutReprendre());
    QVERIFY(!f.reprendre(reprise));
    QCOMPARE(f.graphique().nbPoints(), std::int16_t(3));
    QVERIFY(f.Ecran1().rendered() == avant);

    reprise.modeTemps = 3;
    Poste b(reprise.debut);
    Enregistreur& g = b.banc.pret(lecture(0));
    QVERIFY(!g.reprendre(reprise));
    QVERIFY(!g.enregistre());
}

QTEST_MAIN(TestReprise)
#include "tst_reprise.moc"
