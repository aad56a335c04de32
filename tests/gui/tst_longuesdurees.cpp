// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// Recordings of many hours and days, driven tick by tick with the test clock: the counters
// stay in range, memory stays flat, and every restart of a used-up strip starts clean.
#include "banc.h"

#include "app/controles.h"

#include <QTest>
#include <QTimer>

#include <fstream>
#include <string>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <psapi.h>
#endif

namespace {

// Resident memory of this process, in KiB; -1 when unknown.
long memoireResidente()
{
#ifdef Q_OS_WIN
    PROCESS_MEMORY_COUNTERS compteurs{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &compteurs, sizeof compteurs))
        return -1;
    return static_cast<long>(compteurs.WorkingSetSize / 1024);
#else
    std::ifstream status("/proc/self/status");
    std::string ligne;
    while (std::getline(status, ligne))
        if (ligne.rfind("VmRSS:", 0) == 0)
            return std::stol(ligne.substr(6));
    return -1;
#endif
}

// 20.0 .. 23.9 °C, never the same twice in a row.
QByteArray valeur(int k)
{
    return QByteArray::number(20.0 + (k * 7 % 40) / 10.0, 'f', 1);
}

// Where the label printed at strip x 0 lands, its mark column and the marks above excluded.
const QRect ZoneEtiquette(1, 3, 58, 30);

} // namespace

class TestLonguesDurees : public QObject
{
    Q_OBJECT

private slots:
    void bandesSuccessives_data();
    void bandesSuccessives();
};

void TestLonguesDurees::bandesSuccessives_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("tics");
    QTest::addColumn<int>("redemarrages");
    // A strip holds 7396 samples; the sample after that starts a new one.
    QTest::newRow("10 s per point, three strips: 61 h") << 0 << 3 * 7396 + 10 << 3;
    QTest::newRow("2 min per point, 11 days") << 2 << 15840 << 1;
}

void TestLonguesDurees::bandesSuccessives()
{
    QFETCH(int, mode);
    QFETCH(int, tics);
    QFETCH(int, redemarrages);
    Banc banc;
    Enregistreur& f = banc.pret(valeur(0));
    for (int i = 0; i < mode; ++i)
        f.boutonTemps()->click();
    f.On_Off_Click();
    const int pas = mode == 2 ? 60 : 10;
    const int w = f.largeurGraphique();
    PictureSurface& bande = f.PictureTemps(0);
    const int largeurBande = static_cast<int>(bande.scaleWidth());
    QCOMPARE(largeurBande, 7396);

    int vus = 0;
    long memoireAuPremierRedemarrage = -1;
    QList<long> memoireAuxRedemarrages;
    for (int tic = 1; tic <= tics; ++tic) {
        if (tic % 3 == 0)
            banc.remplacerValeur(valeur(tic));
        banc.horloge.advanceSecs(pas);
        const std::int16_t mesuresAvant = f.graphique().nbMesures();
        f.timerMesure_Timer();
        f.Led_Timer();

        if (f.graphique().nbPoints() < 0 || f.graphique().nbPoints() > 2 * w ||
            f.graphique().compteurTemps() < 0 || f.graphique().compteurTemps() > largeurBande + 2 ||
            f.graphique().nbMesures() < 0 || f.graphique().nbMesures() > largeurBande + 2)
            QFAIL(qPrintable(QStringLiteral("tick %1: nbPoints %2, compteurTemps %3, nbMesures %4")
                                 .arg(tic)
                                 .arg(f.graphique().nbPoints())
                                 .arg(f.graphique().compteurTemps())
                                 .arg(f.graphique().nbMesures())));
        if (f.graphique().nbMesures() >= mesuresAvant)
            continue;

        ++vus;
        QCOMPARE(mesuresAvant, std::int16_t(largeurBande));
        QCOMPARE(f.graphique().nbMesures(), std::int16_t(1));
        QCOMPARE(f.graphique().nbPoints(), std::int16_t(1));
        QVERIFY(!f.graphique().plein());
        QCOMPARE(f.graphique().decalageTemps(), 0.0);
        QVERIFY(bande.isVisible());
        QCOMPARE(pixelsEncres(f.EcranTemps().image(), f.EcranTemps().image().rect()), 0);
        const QString heure = banc.horloge.now().time().toString(QStringLiteral("hh.mm.ss"));
        QCOMPARE(bande.image().copy(ZoneEtiquette),
                 etiquetteSeule(bande, 0, heure).copy(ZoneEtiquette));
        const QImage image = f.Ecran1().image();
        QCOMPARE(compterPixels(image, Trace, QRect(2, 0, image.width() - 2, image.height())), 0);
        QVERIFY(f.timerMesure()->isActive());
        QCOMPARE(f.On_Off()->backColor(), 255);
        memoireAuxRedemarrages.append(memoireResidente());
        if (memoireAuPremierRedemarrage < 0)
            memoireAuPremierRedemarrage = memoireResidente();
    }
    QCOMPARE(vus, redemarrages);

    // The trace redraw holds the points of the current strip only.
    const QImage image = f.Ecran1().image();
    const int n = f.graphique().plein() ? w : f.graphique().nbPoints();
    QVERIFY(compterPixels(image, Trace, QRect(1, 0, n, image.height())) > 0);
    QCOMPARE(compterPixels(image, Trace, QRect(n + 2, 0, image.width(), image.height())), 0);

    const long memoireFinale = memoireResidente();
    qInfo("resident memory (KiB) at each restart: %s; at the end: %ld", qPrintable([&] {
              QStringList t;
              for (long m : memoireAuxRedemarrages)
                  t << QString::number(m);
              return t.join(QStringLiteral(", "));
          }()),
          memoireFinale);
    QVERIFY(memoireAuPremierRedemarrage > 0);
#ifndef __SANITIZE_ADDRESS__
    // Under AddressSanitizer freed memory waits in a quarantine of hundreds of
    // megabytes, and resident memory moves by tens of them; leaks are its own
    // report there.
    QVERIFY2(memoireFinale - memoireAuPremierRedemarrage < 4 * 1024,
             qPrintable(QString::number(memoireFinale - memoireAuPremierRedemarrage)));
#endif
}

QTEST_MAIN(TestLonguesDurees)
#include "tst_longuesdurees.moc"
