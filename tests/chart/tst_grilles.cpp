// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart/grilles.h"
#include "tests/support/densite.h"

#include <QtTest>

#include <set>
#include <vector>

namespace {

// Exact opaque colours: a blended or antialiased pixel matches neither, and
// onlyTransparentGreyAndRed rejects it. LabelColumn is the width labels must stay within.
const QRgb Grey = qRgba(51, 51, 51, 255);
const QRgb DarkRed = qRgba(128, 0, 0, 255);
constexpr int LabelColumn = 32;
constexpr int Probe = 400; // a column far from the labels

// Equality on the whole QRgb, so a grey with another alpha does not count as a line.
bool isGrey(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == Grey;
}

bool isRed(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == DarkRed;
}

bool rowHasRed(const QImage& image, int y)
{
    for (int x = 0; x < image.width(); ++x) {
        if (isRed(image, x, y))
            return true;
    }
    return false;
}

// Bounding box of the label ink within `reach` rows of `row`.
QRect labelInk(const QImage& image, int row, int reach = 8)
{
    // Uniting single-pixel rectangles gives the ink's bounding box; with no red in the rows it
    // stays empty, which label() checks. Rows are clipped to the image, and the default reach of 8
    // spans 17 rows.
    QRect box;
    for (int y = std::max(0, row - reach); y <= std::min(image.height() - 1, row + reach); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isRed(image, x, y))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

bool columnHasRed(const QImage& image, const QRect& box, int x)
{
    for (int y = box.top(); y <= box.bottom(); ++y) {
        if (isRed(image, x, y))
            return true;
    }
    return false;
}

// Height of the leftmost glyph of a label: its columns up to the first empty one.
int leadingGlyphHeight(const QImage& image, const QRect& box)
{
    // Columns are taken from the box's left edge until the first column with no red, so only the
    // first glyph is measured; label() reads a height of at most 2 as a minus sign.
    QRect glyph;
    for (int x = box.left(); x <= box.right() && columnHasRed(image, box, x); ++x) {
        for (int y = box.top(); y <= box.bottom(); ++y) {
            if (isRed(image, x, y))
                glyph |= QRect(x, y, 1, 1);
        }
    }
    return glyph.height();
}

// Rows of the grid picture: a line on every 10th row (row 0 included), thick lines
// on rows n - above .. n + below around every `thickStep`-th row but row 0,
// none at all on the rows in `noLine`.
std::set<int> expectedLineRows(int height, int thickStep, int above, int below,
                               const std::set<int>& noLine)
{
    // For example, height 1000 with step 100 and 1 row above and below gives 0, 10, …, 990 plus 99
    // to 101, 199 to 201 and so on up to 899 to 901. Row 0 gets no thick band, since n starts at
    // thickStep.
    std::set<int> rows;
    for (int row = 0; row < height; row += 10) {
        if (!noLine.count(row))
            rows.insert(row);
    }
    for (int n = thickStep; n < height; n += thickStep) {
        for (int y = n - above; y <= n + below; ++y)
            rows.insert(y);
    }
    return rows;
}

QString listed(const std::vector<int>& rows)
{
    // Joins rows with spaces for the failure messages of linesAtTheProbeColumn.
    QStringList parts;
    for (int r : rows)
        parts << QString::number(r);
    return parts.join(QLatin1Char(' '));
}

} // namespace

// Both grids are drawn once in initTestCase and shared by every test; grid(height) returns the
// half-degree one for any height other than 1000.
class TestGrilles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sizeAndFormat_data();
    void sizeAndFormat();
    void onlyTransparentGreyAndRed_data();
    void onlyTransparentGreyAndRed();
    void linesAtTheProbeColumn_data();
    void linesAtTheProbeColumn();
    void listedRanges_data();
    void listedRanges();
    void linesCrossTheWidthUnlessLabelled_data();
    void linesCrossTheWidthUnlessLabelled();
    void labelRows_data();
    void labelRows();
    void label_data();
    void label();
    void drawingIsDeterministic();
    void atTheDeviceRatio_data();
    void atTheDeviceRatio();

private:
    QImage grid(int height) const { return height == 1000 ? m_unDegre : m_demiDegre; }
    void addPictures();

    QImage m_unDegre;
    QImage m_demiDegre;
};

// Drawn once here; drawingIsDeterministic draws them again and compares the result with these
// copies.
void TestGrilles::initTestCase()
{
    m_unDegre = grilleUnDegre();
    m_demiDegre = grilleDemiDegre();
}

// Shared data rows for the tests that only need a picture: 1000 rows for the 1 °C grid, 2000 for
// the 0.5 °C one.
void TestGrilles::addPictures()
{
    QTest::addColumn<int>("height");
    QTest::newRow("1 °C") << 1000;
    QTest::newRow("0.5 °C") << 2000;
}

void TestGrilles::sizeAndFormat_data()
{
    addPictures();
}

void TestGrilles::sizeAndFormat()
{
    QFETCH(int, height);
    const QImage image = grid(height);
    QCOMPARE(image.size(), QSize(720, height));
    QVERIFY(image.hasAlphaChannel());
    // At most one byte per pixel, where a 32-bit image would take four.
    QVERIFY(image.sizeInBytes() <= qsizetype(720) * height);
    QCOMPARE(image.logicalDpiX(), 96);
    QCOMPARE(image.logicalDpiY(), 96);
}

void TestGrilles::onlyTransparentGreyAndRed_data()
{
    addPictures();
}

// Fully transparent pixels are skipped, red is accepted only inside the label column, and every
// other pixel must be the exact grey.
void TestGrilles::onlyTransparentGreyAndRed()
{
    QFETCH(int, height);
    const QImage image = grid(height);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 0)
                continue;
            if (p == DarkRed && x < LabelColumn)
                continue;
            QVERIFY2(p == Grey, qPrintable(QStringLiteral("pixel (%1, %2) is %3")
                                               .arg(x)
                                               .arg(y)
                                               .arg(p, 8, 16, QLatin1Char('0'))));
        }
    }
}

void TestGrilles::linesAtTheProbeColumn_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<std::set<int>>("rows");

    QTest::newRow("1 °C") << 1000 << expectedLineRows(1000, 100, 1, 1, {});
    // Rows 100, 300, …, 1900 are the odd multiples of 5 °C at 0.5 °C (65, 55, down to -25 °C),
    // which keep their label but no line; the thick bands around multiples of 200 never reach
    // them.
    std::set<int> oddFives;
    for (int row = 100; row < 2000; row += 200)
        oddFives.insert(row);
    QTest::newRow("0.5 °C") << 2000 << expectedLineRows(2000, 200, 3, 2, oddFives);
}

void TestGrilles::linesAtTheProbeColumn()
{
    QFETCH(int, height);
    QFETCH(std::set<int>, rows);
    const QImage image = grid(height);

    std::vector<int> missing, extra;
    // Each row at the probe must be either the grey or fully transparent; missing and extra rows
    // are gathered so that one failure reports them all.
    for (int y = 0; y < height; ++y) {
        const bool line = isGrey(image, Probe, y);
        if (!line && qAlpha(image.pixel(Probe, y)) != 0)
            QFAIL(qPrintable(QStringLiteral("row %1 is neither line nor background").arg(y)));
        if (rows.count(y) && !line)
            missing.push_back(y);
        if (!rows.count(y) && line)
            extra.push_back(y);
    }
    QVERIFY2(missing.empty(), qPrintable(QStringLiteral("no line on rows ") + listed(missing)));
    QVERIFY2(extra.empty(), qPrintable(QStringLiteral("unexpected line on rows ") + listed(extra)));
}

void TestGrilles::listedRanges_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("line");

    // At 1 °C a degree is 10 rows and row 0 is +70 °C, so row 500 is 20 °C and row 990 is -29 °C;
    // at 0.5 °C a degree is 20 rows, so row 10 is 69.5 °C.
    QTest::newRow("1 °C: between the top lines") << 1000 << 1 << 9 << false;
    QTest::newRow("1 °C: between 1 and 2 °C lines") << 1000 << 11 << 19 << false;
    QTest::newRow("1 °C: top row, +70 °C") << 1000 << 0 << 0 << true;
    QTest::newRow("1 °C: last degree line, -29 °C") << 1000 << 990 << 990 << true;
    QTest::newRow("1 °C: below the last line") << 1000 << 991 << 999 << false;
    // A thick line is 3 rows at 1 °C (99 to 101) and 6 at 0.5 °C (197 to 202).
    QTest::newRow("1 °C: thick 60 °C") << 1000 << 99 << 101 << true;
    QTest::newRow("1 °C: around thick 60 °C") << 1000 << 91 << 98 << false;
    QTest::newRow("1 °C: under thick 60 °C") << 1000 << 102 << 109 << false;
    QTest::newRow("1 °C: thick -20 °C") << 1000 << 899 << 901 << true;
    QTest::newRow("1 °C: under thick -20 °C") << 1000 << 902 << 909 << false;
    QTest::newRow("1 °C: 20 °C") << 1000 << 500 << 500 << true;

    QTest::newRow("0.5 °C: between half degrees") << 2000 << 1 << 9 << false;
    QTest::newRow("0.5 °C: half degree 69.5 °C") << 2000 << 10 << 10 << true;
    QTest::newRow("0.5 °C: top row") << 2000 << 0 << 0 << true;
    QTest::newRow("0.5 °C: 65 °C label only") << 2000 << 91 << 109 << false;
    QTest::newRow("0.5 °C: 55 °C label only") << 2000 << 291 << 309 << false;
    QTest::newRow("0.5 °C: -25 °C label only") << 2000 << 1891 << 1909 << false;
    QTest::newRow("0.5 °C: thick 60 °C") << 2000 << 197 << 202 << true;
    QTest::newRow("0.5 °C: above thick 60 °C") << 2000 << 191 << 196 << false;
    QTest::newRow("0.5 °C: under thick 60 °C") << 2000 << 203 << 209 << false;
    QTest::newRow("0.5 °C: thick 20 °C") << 2000 << 997 << 1002 << true;
    QTest::newRow("0.5 °C: thick -20 °C") << 2000 << 1797 << 1802 << true;
    QTest::newRow("0.5 °C: above thick -20 °C") << 2000 << 1791 << 1796 << false;
    QTest::newRow("0.5 °C: under thick -20 °C") << 2000 << 1803 << 1809 << false;
    QTest::newRow("0.5 °C: last line, -29.5 °C") << 2000 << 1990 << 1990 << true;
    QTest::newRow("0.5 °C: below the last line") << 2000 << 1991 << 1999 << false;
}

void TestGrilles::listedRanges()
{
    QFETCH(int, height);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(bool, line);
    const QImage image = grid(height);
    // A line range must be grey at the probe throughout; any other range must have alpha 0 there.
    for (int y = first; y <= last; ++y) {
        if (line)
            QVERIFY2(isGrey(image, Probe, y), qPrintable(QStringLiteral("row %1").arg(y)));
        else
            QVERIFY2(qAlpha(image.pixel(Probe, y)) == 0,
                     qPrintable(QStringLiteral("row %1").arg(y)));
    }
}

void TestGrilles::linesCrossTheWidthUnlessLabelled_data()
{
    addPictures();
}

// A line row without label ink runs from x 0; one with label ink has no line
// up to the label's right edge and runs from just after it, well before x 40.
void TestGrilles::linesCrossTheWidthUnlessLabelled()
{
    QFETCH(int, height);
    const QImage image = grid(height);
    int interrupted = 0;
    for (int y = 0; y < height; ++y) {
        if (!isGrey(image, Probe, y))
            continue;
        const QString where = QStringLiteral("row %1").arg(y);
        int start = 0;
        // On a labelled line, no grey is allowed up to the label's right edge; the up to 3 columns
        // after it are left unchecked, and the line must resume before x 40.
        if (rowHasRed(image, y)) {
            const QRect ink = labelInk(image, y, 6);
            for (int x = 0; x <= ink.right(); ++x)
                QVERIFY2(!isGrey(image, x, y), qPrintable(where + QStringLiteral(" under label")));
            start = ink.right() + 4;
            QVERIFY2(start < 40, qPrintable(where));
            ++interrupted;
        }
        for (int x = start; x < image.width(); ++x)
            QVERIFY2(isGrey(image, x, y), qPrintable(where + QStringLiteral(" x %1").arg(x)));
    }
    // Makes sure at least one labelled line was met, so the labelled branch above really ran.
    QVERIFY(interrupted > 0);
}

void TestGrilles::labelRows_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("last");

    // Labels every 50 rows from 65 °C to -25 °C give 19 labels at 1 °C; every 20 rows from 69 °C
    // to -29 °C give 99 labels at 0.5 °C.
    QTest::newRow("1 °C: 65 down to -25") << 1000 << 50 << 50 << 950;
    QTest::newRow("0.5 °C: 69 down to -29") << 2000 << 20 << 20 << 1980;
}

// Every label ink is one band of rows centred on a labelled row, and there is
// no other ink.
void TestGrilles::labelRows()
{
    QFETCH(int, height);
    QFETCH(int, first);
    QFETCH(int, step);
    QFETCH(int, last);
    const QImage image = grid(height);

    // Consecutive red rows form one band, centred at (top + bottom + 1) / 2; a band on rows 46 to
    // 54 gives 50. Bands that touch merge into one, and any stray ink adds a band, and either way
    // the count comparison fails.
    std::vector<int> centres;
    for (int y = 0; y < height; ++y) {
        if (!rowHasRed(image, y))
            continue;
        const int top = y;
        while (y + 1 < height && rowHasRed(image, y + 1))
            ++y;
        centres.push_back((top + y + 1) / 2);
    }
    std::vector<int> expected;
    for (int row = first; row <= last; row += step)
        expected.push_back(row);
    QCOMPARE(centres.size(), expected.size());
    for (size_t i = 0; i < centres.size(); ++i)
        QVERIFY2(std::abs(centres[i] - expected[i]) <= 1,
                 qPrintable(QStringLiteral("label %1 centred on %2, expected %3")
                                .arg(i)
                                .arg(centres[i])
                                .arg(expected[i])));
}

void TestGrilles::label_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("negative");
    QTest::addColumn<bool>("large");

    QTest::newRow("1 °C: 65") << 1000 << 50 << false << false;
    QTest::newRow("1 °C: 60 on a thick line") << 1000 << 100 << false << false;
    QTest::newRow("1 °C: 40") << 1000 << 300 << false << false;
    QTest::newRow("1 °C: 20") << 1000 << 500 << false << false;
    QTest::newRow("1 °C: 0") << 1000 << 700 << false << false;
    QTest::newRow("1 °C: -5") << 1000 << 750 << true << false;
    QTest::newRow("1 °C: -20 on a thick line") << 1000 << 900 << true << false;
    QTest::newRow("1 °C: -25") << 1000 << 950 << true << false;

    QTest::newRow("0.5 °C: 69") << 2000 << 20 << false << false;
    QTest::newRow("0.5 °C: 65 without line") << 2000 << 100 << false << false;
    QTest::newRow("0.5 °C: 60") << 2000 << 200 << false << true;
    QTest::newRow("0.5 °C: 41") << 2000 << 580 << false << false;
    QTest::newRow("0.5 °C: 20") << 2000 << 1000 << false << true;
    QTest::newRow("0.5 °C: 1") << 2000 << 1380 << false << false;
    QTest::newRow("0.5 °C: 0") << 2000 << 1400 << false << true;
    QTest::newRow("0.5 °C: -1") << 2000 << 1420 << true << false;
    QTest::newRow("0.5 °C: -20") << 2000 << 1800 << true << true;
    QTest::newRow("0.5 °C: -25 without line") << 2000 << 1900 << true << false;
    QTest::newRow("0.5 °C: -29") << 2000 << 1980 << true << false;
}

// The label of a row: centred on it inside the label column, with a minus sign
// exactly for the rows below 0 °C, in the larger type for the multiples of
// 10 °C of the 0.5 °C grid.
void TestGrilles::label()
{
    QFETCH(int, height);
    QFETCH(int, row);
    QFETCH(bool, negative);
    QFETCH(bool, large);
    const QImage image = grid(height);

    const QRect ink = labelInk(image, row);
    QVERIFY(!ink.isEmpty());
    QVERIFY2(ink.right() < LabelColumn, qPrintable(QString::number(ink.right())));
    // Comparing top + bottom with twice the row keeps the ink centred within one row without
    // dividing; ink on rows 46 to 54 at row 50 gives 100 against 100.
    QVERIFY2(std::abs(ink.top() + ink.bottom() - 2 * row) <= 1,
             qPrintable(QStringLiteral("ink rows %1..%2").arg(ink.top()).arg(ink.bottom())));
    QVERIFY2(ink.height() >= 5, qPrintable(QString::number(ink.height())));

    const bool minus = leadingGlyphHeight(image, ink) <= 2;
    QCOMPARE(minus, negative);

    // The 69 °C label of the 0.5 °C grid is the ordinary-size reference: large labels must be
    // taller than it, all others exactly as tall.
    const QRect ordinary = labelInk(m_demiDegre, 20);
    if (large)
        QVERIFY(ink.height() > ordinary.height());
    else
        QCOMPARE(ink.height(), ordinary.height());
}

void TestGrilles::drawingIsDeterministic()
{
    QCOMPARE(grilleUnDegre(), m_unDegre);
    QCOMPARE(grilleDemiDegre(), m_demiDegre);
}

// The slots defined after this point are declared in the class, so their place after the moc
// include makes no difference.
QTEST_MAIN(TestGrilles)
#include "tst_grilles.moc"

void TestGrilles::atTheDeviceRatio_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("ratio");
    QTest::addColumn<int>("labelRow");

    QTest::newRow("1 °C at 1") << 1000 << 1 << 500;
    QTest::newRow("1 °C at 2") << 1000 << 2 << 500;
    QTest::newRow("0.5 °C at 2") << 2000 << 2 << 1000;
}

// Lines land on the device rows of their rows at ratio 1; labels sit where
// they do at ratio 1 but are drawn at the full resolution.
void TestGrilles::atTheDeviceRatio()
{
    QFETCH(int, height);
    QFETCH(int, ratio);
    QFETCH(int, labelRow);
    const QImage simple = grid(height);
    const QImage image = height == 1000 ? grilleUnDegre(ratio) : grilleDemiDegre(ratio);

    QCOMPARE(image.size(), QSize(720, height) * ratio);
    QCOMPARE(image.devicePixelRatio(), qreal(ratio));
    QCOMPARE(image.format(), QImage::Format_Indexed8);
    QCOMPARE(image.colorCount(), 3);
    if (ratio == 1)
        QCOMPARE(image, simple);

    // At ratio 2, device rows 198 to 203 must match rows 99 to 101 at ratio 1, on both device
    // columns of the probe, so lines are scaled exactly, without shift or blending.
    for (int y = 0; y < height * ratio; ++y) {
        for (int dx = 0; dx < ratio; ++dx) {
            if (isGrey(image, Probe * ratio + dx, y) != isGrey(simple, Probe, y / ratio))
                QFAIL(qPrintable(QStringLiteral("device row %1").arg(y)));
        }
    }

    // The label centred on labelRow, in the label column.
    const auto centreRouge = [](const QImage& picture, const QRect& zone) {
        // Mean row of the red pixels in the zone, or -1 when there are none.
        double somme = 0;
        int n = 0;
        for (int y = zone.top(); y <= zone.bottom(); ++y)
            for (int x = zone.left(); x <= zone.right(); ++x)
                if (isRed(picture, x, y)) {
                    somme += y;
                    ++n;
                }
        return n ? somme / n : -1.0;
    };
    // Rows labelRow - 9 to labelRow + 9, with the same rows scaled by the ratio for the device
    // picture.
    const QRect zone(0, labelRow - 9, LabelColumn, 19);
    const QRect zoneDevice(0, zone.top() * ratio, zone.width() * ratio, zone.height() * ratio);
    // The 0.5 turns a row index into a pixel centre before dividing by the ratio: a device mean of
    // 999.5 at ratio 2 gives 500, as does a mean of 499.5 at ratio 1.
    const double ici = (centreRouge(image, zoneDevice) + 0.5) / ratio;
    const double la = centreRouge(simple, zone) + 0.5;
    // A missing label at ratio 1 gives -1 + 0.5, so this proves there was ink to compare with.
    QVERIFY(la > 0);
    QVERIFY2(qAbs(ici - la) <= 1.0, qPrintable(QStringLiteral("%1 against %2").arg(ici).arg(la)));
    if (ratio > 1)
        QVERIFY(!faitDeBlocs(image, ratio, zoneDevice));
}
