// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// A scripted recording whose chart and time strip are held, pixel for pixel,
// against reference pictures: a gap, a change of resolution and back, a
// scroll, the chart filling, scrolling and compacting its history.
//
// With CALORVUE_ECRIRE_REFERENCES set to a folder, the pictures are written
// there instead of being compared (to make new references on purpose).
#include "banc.h"

#include <QDir>
#include <QScrollBar>
#include <QTest>

namespace {

// 20.0 .. 23.9 °C, never the same twice in a row; a missing reading at 5 and 6,
// no data file at 9 and 70.
QByteArray lecture(int k)
{
    if (k == 5 || k == 6)
        return QByteArrayLiteral("--.-");
    if (k == 9 || k == 70)
        return QByteArray();
    return QByteArray::number(20.0 + (k * 7 % 40) / 10.0, 'f', 1);
}

struct Recording
{
    Recording() : f(banc.pret(lecture(0))) { f.On_Off_Click(); }

    void acquerir(int n)
    {
        for (int i = 0; i < n; ++i) {
            ++k;
            const QByteArray t = lecture(k);
            if (t.isNull())
                banc.supprimerValeur();
            else
                banc.ecrireValeur(t);
            banc.horloge.advanceSecs(10);
            f.timerMesure_Timer();
            if (k % 25 == 0)
                f.Led_Timer();
        }
    }

    Banc banc;
    Enregistreur& f;
    int k = 0;
};

QImage sansDensite(QImage image)
{
    image = image.convertToFormat(QImage::Format_ARGB32);
    image.setDevicePixelRatio(1);
    return image;
}

// The pictures of one stage: name -> picture.
QList<std::pair<QString, QImage>> images(const QString& etape, Enregistreur& f)
{
    return {
        {etape + QStringLiteral("-graphique"), sansDensite(f.Ecran1().rendered())},
        {etape + QStringLiteral("-temps"), sansDensite(f.EcranTemps().rendered())},
        {etape + QStringLiteral("-bande"), sansDensite(f.PictureTemps(0).image())},
    };
}

void verifier(const QList<std::pair<QString, QImage>>& obtenues)
{
    const QString ecrire = qEnvironmentVariable("CALORVUE_ECRIRE_REFERENCES");
    for (const auto& [nom, image] : obtenues) {
        if (!ecrire.isEmpty()) {
            QVERIFY(image.save(QDir(ecrire).filePath(nom + QStringLiteral(".png"))));
            continue;
        }
        const QImage reference =
            sansDensite(QImage(QStringLiteral(":/references/") + nom + QStringLiteral(".png")));
        QVERIFY2(!reference.isNull(), qPrintable(nom));
        QCOMPARE(image.size(), reference.size());
        if (image != reference) {
            const QString ici = QDir::temp().filePath(nom + QStringLiteral("-obtenue.png"));
            image.save(ici);
            QFAIL(qPrintable(
                QStringLiteral("%1 differs from its reference (written to %2)").arg(nom, ici)));
        }
    }
}

} // namespace

class TestImagesReference : public QObject
{
    Q_OBJECT

private slots:
    void enregistrementScripte();
};

void TestImagesReference::enregistrementScripte()
{
    Recording r;
    Enregistreur& f = r.f;
    r.acquerir(20);
    f.resolution5degre_Click();
    r.acquerir(10);
    f.Led_Timer();
    f.resolution10degre_Click();
    r.acquerir(10);
    f.VScroll1()->setValue(f.VScroll1()->value() - 25);
    r.acquerir(20);
    f.Led_Timer();
    verifier(images(QStringLiteral("debut"), f));

    // Past the chart's width, then past twice its width (the history compacted).
    r.acquerir(150);
    f.Led_Timer();
    verifier(images(QStringLiteral("plein"), f));
    r.acquerir(200);
    f.VScroll1()->setValue(f.VScroll1()->value() + 15);
    f.Led_Timer();
    verifier(images(QStringLiteral("compacte"), f));
}

QTEST_MAIN(TestImagesReference)
#include "tst_imagesreference.moc"
