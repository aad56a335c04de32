// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart/picturesurface.h"
#include "tests/support/densite.h"

#include <QFontMetrics>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

using Unit = PictureSurface::Unit;
using Points = QList<QPoint>;

// Registers the enum so the data functions can put Unit values in QTest columns and QFETCH can
// read them back.
Q_DECLARE_METATYPE(PictureSurface::Unit)

namespace {

// The five colours all differ, and pixelsOf and inkBox compare exact rgb() values, so a pixel's
// colour alone tells which step drew it; Green is half intensity, not pure green.
const QColor Black(0, 0, 0);
const QColor Green(0, 128, 0);
const QColor Red(255, 0, 0);
const QColor Navy(0, 0, 128);
const QColor Blue(0, 0, 255);

// A surface on a window at (0, 0), `w` x `h` pixels, black on green drawing.
void prepare(PictureSurface& s, int w, int h, Unit unit = Unit::Pixel, double twipsPerUnit = 15)
{
    s.setUnit(unit, twipsPerUnit);
    // Geometry is taken in twips, 15 per pixel here, so a 20 x 20 pixel window is passed as 300 x
    // 300; sizes that are not multiples of 15 get rounded, as when 100 twips gives 7 pixels in
    // startUpBlocksFillTheStrip.
    s.setGeometry(0, 0, w * 15.0, h * 15.0);
    s.setBackColor(Black);
    s.setForeColor(Green);
    // Clearing paints the whole image in the back colour, so every Green pixel found later comes
    // from drawing.
    s.clear();
}

Points pixelsOf(const QImage& image, const QColor& colour)
{
    // Scans row by row, left to right, which is the order sorted() yields, so comparing with a
    // sorted expectation does not depend on how that expectation was written.
    Points found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // QColor::rgb() is opaque, so only fully opaque pixels of exactly this colour count; a
            // blended or translucent pixel is left out.
            if (image.pixel(x, y) == colour.rgb())
                found.append(QPoint(x, y));
        }
    }
    return found;
}

Points sorted(Points points)
{
    std::sort(points.begin(), points.end(), [](const QPoint& a, const QPoint& b) {
        return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
    });
    return points;
}

Points column(int x, int y0, int y1)
{
    Points p;
    // Both ends are inclusive: column(10, 0, 2) yields the three points (10,0), (10,1) and (10,2).
    for (int y = y0; y <= y1; ++y)
        p.append(QPoint(x, y));
    return p;
}

Points row(int y, int x0, int x1)
{
    Points p;
    for (int x = x0; x <= x1; ++x)
        p.append(QPoint(x, y));
    return p;
}

Points rect(int x0, int y0, int x1, int y1)
{
    Points p;
    // Rows are appended top to bottom and each runs left to right, so the result is already in
    // scan order.
    for (int y = y0; y <= y1; ++y)
        p += row(y, x0, x1);
    return p;
}

// Bounding box of every pixel that differs from `background`.
QRect inkBox(const QImage& image, const QColor& background)
{
    // Starts as a null rectangle, and uniting with it yields the other operand, so an image with
    // no differing pixel gives QRect(), which several checks compare against.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background.rgb())
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

QImage filled(int w, int h, const QColor& colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

QFont sixPoint()
{
    // Six points at 96 dpi make 8 pixels (6 x 96 / 72), the size pointSizesAreAt96Dpi compares
    // against.
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSizeF(6);
    return font;
}

} // namespace

// Each slot ending in _data fills a table, and QtTest runs the slot of the same name once per row,
// which reads the columns with QFETCH.
class TestPictureSurface : public QObject
{
    Q_OBJECT

private slots:
    void lineLandsInTheSurfaceUnit_data();
    void lineLandsInTheSurfaceUnit();
    void lineShape_data();
    void lineShape();
    void farCoordinatesAreClipped_data();
    void farCoordinatesAreClipped();
    void printStartsAtTheDrawingPosition_data();
    void printStartsAtTheDrawingPosition();
    void printHasTransparentBackground();
    void pointSizesAreAt96Dpi();
    void topCoordinateMovesOnlyLaterDrawing();
    void unitChangeMovesOnlyLaterDrawing();
    void clearErasesDrawingButKeepsPicture();
    void freezingKeepsDrawingUntilTheFreeze();
    void discardingAFrozenStrip();
    void paintPictureAtFractionalPositions_data();
    void paintPictureAtFractionalPositions();
    void startUpBlocksFillTheStrip();
    void renderedLayersChildrenOverDrawing();
    void childrenScrollWithTheTopCoordinate_data();
    void childrenScrollWithTheTopCoordinate();
    void hiddenSurfaceKeepsDrawing();
    void resizeKeepsDrawing();
    void childGeometryIsInParentUnits_data();
    void childGeometryIsInParentUnits();
    void changeHandlerRunsAfterEveryChange_data();
    void changeHandlerRunsAfterEveryChange();
    void destroyedRelativesAreForgotten();
    void linesAtTheDeviceRatio_data();
    void linesAtTheDeviceRatio();
    void textAtTheDeviceRatio_data();
    void textAtTheDeviceRatio();
    void ratioChangeKeepsTheDrawing();
};

void TestPictureSurface::lineLandsInTheSurfaceUnit_data()
{
    QTest::addColumn<Unit>("unit");
    QTest::addColumn<double>("twipsPerUnit");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<Points>("expected");

    // 150 twips / 15 is pixel 10, and y from 0 to 30 twips covers pixel rows 0 to 2.
    QTest::newRow("twip: x = 150 is pixel 10")
        << Unit::Twip << 15.0 << QPointF(150, 0) << QPointF(150, 30) << column(10, 0, 2);
    // 7 / 15 = 0.47 rounds to 0 and 8 / 15 = 0.53 rounds to 1; y 22 / 15 = 1.47 rounds to row 1,
    // so pixels (0,1) and (1,1) are set.
    QTest::newRow("twip: fractions of a pixel round to nearest")
        << Unit::Twip << 15.0 << QPointF(7, 22) << QPointF(8, 22) << row(1, 0, 1);
    QTest::newRow("pixel") << Unit::Pixel << 15.0 << QPointF(3, 4) << QPointF(5, 4) << row(4, 3, 5);
    // 2.5 rounds up to 3 and 4.49 down to 4, and y 1.5 goes up to row 2, so only pixels 3 and 4 of
    // row 2 are set.
    QTest::newRow("pixel: halves round upwards")
        << Unit::Pixel << 15.0 << QPointF(2.5, 1.5) << QPointF(4.49, 1.5) << row(2, 3, 4);
    // At 15 twips per unit a user unit is one pixel, so user coordinates land unchanged.
    QTest::newRow("user 15 twips")
        << Unit::User << 15.0 << QPointF(15, 0) << QPointF(15, 2) << column(15, 0, 2);
    // At 30 twips per unit one unit is two pixels: x from 1 to 3 becomes pixels 2 to 6, and y 1
    // becomes row 2.
    QTest::newRow("user 30 twips")
        << Unit::User << 30.0 << QPointF(1, 1) << QPointF(3, 1) << row(2, 2, 6);
}

void TestPictureSurface::lineLandsInTheSurfaceUnit()
{
    QFETCH(Unit, unit);
    QFETCH(double, twipsPerUnit);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(Points, expected);

    PictureSurface s;
    prepare(s, 20, 20, unit, twipsPerUnit);
    s.line(from.x(), from.y(), to.x(), to.y());

    QCOMPARE(pixelsOf(s.image(), Green), sorted(expected));
    // The drawing position stays in surface units: it equals the end point as given, not its
    // pixel.
    QCOMPARE(s.currentX(), to.x());
    QCOMPARE(s.currentY(), to.y());
}

void TestPictureSurface::lineShape_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<Points>("expected");

    // Both end points are drawn, so a zero-length line still sets its one pixel.
    QTest::newRow("zero length sets one pixel") << QPoint(5, 5) << QPoint(5, 5) << Points{{5, 5}};
    QTest::newRow("right to left") << QPoint(6, 1) << QPoint(3, 1) << row(1, 3, 6);
    QTest::newRow("bottom to top") << QPoint(2, 9) << QPoint(2, 6) << column(2, 6, 9);
    QTest::newRow("diagonal") << QPoint(0, 0) << QPoint(3, 3)
                              << Points{{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    // From (0,0) to (6,2) the line drops a row every two or three columns, giving seven pixels,
    // one per column.
    QTest::newRow("shallow") << QPoint(0, 0) << QPoint(6, 2)
                             << Points{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}};
    QTest::newRow("steep") << QPoint(1, 0) << QPoint(3, 6)
                           << Points{{1, 0}, {1, 1}, {2, 2}, {2, 3}, {2, 4}, {3, 5}, {3, 6}};
    // Swapping the ends gives the same pixels as the forward steep row, so for this line the
    // direction does not change the result.
    QTest::newRow("steep reversed")
        << QPoint(3, 6) << QPoint(1, 0)
        << Points{{1, 0}, {1, 1}, {2, 2}, {2, 3}, {2, 4}, {3, 5}, {3, 6}};
    // Ends on the last row and column of the 20 x 20 image are drawn, not dropped as out of range.
    QTest::newRow("last column and row") << QPoint(19, 19) << QPoint(17, 19) << row(19, 17, 19);
}

void TestPictureSurface::lineShape()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(Points, expected);

    PictureSurface s;
    prepare(s, 20, 20);
    s.line(from.x(), from.y(), to.x(), to.y());

    QCOMPARE(pixelsOf(s.image(), Green), sorted(expected));
}

void TestPictureSurface::farCoordinatesAreClipped_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<Points>("expected");

    // NaN and infinite end points draw nothing; the size check after drawing also confirms the
    // image keeps its size.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    Points diagonal;
    for (int k = 0; k <= 50; ++k)
        diagonal.append(QPoint(k, k));

    // The surface is 188 x 105 pixels: starting from y = -5000, the part above row 0 is cut off,
    // leaving rows 0 to 60.
    QTest::newRow("from far above") << QPointF(10, -5000) << QPointF(10, 60) << column(10, 0, 60);
    // Both ends lie outside, yet the row crosses the whole width, pixels 0 to 187.
    QTest::newRow("across, both ends outside")
        << QPointF(7000, 50) << QPointF(-7000, 50) << row(50, 0, 187);
    // Values of 1e12 are clipped to rows 0 to 104, the full height.
    QTest::newRow("huge values") << QPointF(0, -1e12) << QPointF(0, 1e12) << column(0, 0, 104);
    // After clipping, the diagonal enters at (0,0) and keeps its slope to (50,50): 51 pixels.
    QTest::newRow("diagonal from far away") << QPointF(-1000, -1000) << QPointF(50, 50) << diagonal;
    // x from 200 to 7000 lies wholly right of column 187, so nothing is set.
    QTest::newRow("entirely right of the image")
        << QPointF(200, 0) << QPointF(7000, 50) << Points{};
    QTest::newRow("entirely below the image") << QPointF(0, 105) << QPointF(187, 900) << Points{};
    QTest::newRow("not a number") << QPointF(nan, 0) << QPointF(10, 10) << Points{};
    QTest::newRow("infinite") << QPointF(0, 0) << QPointF(inf, 10) << Points{};
}

void TestPictureSurface::farCoordinatesAreClipped()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(Points, expected);

    PictureSurface s;
    prepare(s, 188, 105);
    s.line(from.x(), from.y(), to.x(), to.y());

    QCOMPARE(pixelsOf(s.image(), Green), sorted(expected));
    QCOMPARE(s.image().size(), QSize(188, 105));
}

void TestPictureSurface::printStartsAtTheDrawingPosition_data()
{
    QTest::addColumn<Unit>("unit");
    QTest::addColumn<QPointF>("lineFrom");
    QTest::addColumn<QPointF>("lineTo");
    QTest::addColumn<QPoint>("textPixel");

    // A zero-length line sets the drawing position and one pixel left of the text.
    QTest::newRow("at (100, 10)") << Unit::User << QPointF(100, 10) << QPointF(100, 10)
                                  << QPoint(100, 10);
    // In user units at 15 twips the line ends at (15,2), so the text starts at pixel (15,2).
    QTest::newRow("after a line (15, 0)-(15, 2)")
        << Unit::User << QPointF(15, 0) << QPointF(15, 2) << QPoint(15, 2);
    // On a twip surface (1500,150) is pixel (100,10), the same place as the first row.
    QTest::newRow("twip surface") << Unit::Twip << QPointF(1500, 150) << QPointF(1500, 150)
                                  << QPoint(100, 10);
}

void TestPictureSurface::printStartsAtTheDrawingPosition()
{
    QFETCH(Unit, unit);
    QFETCH(QPointF, lineFrom);
    QFETCH(QPointF, lineTo);
    QFETCH(QPoint, textPixel);

    PictureSurface s;
    prepare(s, 300, 40, unit);
    s.setForeColor(Red);
    s.setFont(sixPoint());
    // The line sets the drawing position that print starts from; its own pixels are removed below
    // by comparing with the snapshot.
    s.line(lineFrom.x(), lineFrom.y(), lineTo.x(), lineTo.y());
    const QImage before = s.image();
    s.print(QStringLiteral("14.05.30"));

    // After print the position moves to the start of the next line: x back to 0 and y down by one
    // text height.
    QCOMPARE(s.currentX(), 0.0);
    QCOMPARE(s.currentY(), lineTo.y() + s.textHeight());
    // Converts the text height to pixels through twips; a 6-point font is 8 pixels at 96 dpi, and
    // the range 8 to 12 accepts that size up to four pixels more.
    const int lineHeight = qRound(s.textHeight() * s.twipsPerUnit() / 15);
    QVERIFY(lineHeight >= 8 && lineHeight <= 12);

    QImage onlyText = s.image();
    // Each pixel that print left unchanged is set to Black, so only the pixels print changed count
    // as ink.
    for (int y = 0; y < onlyText.height(); ++y) {
        for (int x = 0; x < onlyText.width(); ++x) {
            if (onlyText.pixel(x, y) == before.pixel(x, y))
                onlyText.setPixel(x, y, Black.rgb());
        }
    }
    const QRect ink = inkBox(onlyText, Black);
    QVERIFY(!ink.isEmpty());
    // The first ink may sit up to two pixels right of the drawing position, leaving room for blank
    // space at the glyph's left.
    QVERIFY2(ink.left() >= textPixel.x() && ink.left() <= textPixel.x() + 2,
             qPrintable(QStringLiteral("text starts at x = %1").arg(ink.left())));
    // All ink must lie between the drawing position's row and one line height below it.
    QVERIFY2(ink.top() >= textPixel.y() && ink.bottom() < textPixel.y() + lineHeight,
             qPrintable(QStringLiteral("text spans rows %1-%2").arg(ink.top()).arg(ink.bottom())));
}

void TestPictureSurface::printHasTransparentBackground()
{
    PictureSurface s;
    prepare(s, 100, 20);
    // The blue picture shows wherever nothing is drawn, so blue inside the text's box means print
    // did not fill behind the glyphs.
    s.setPicture(filled(100, 20, Blue));
    s.setForeColor(Red);
    s.setFont(sixPoint());
    s.setCurrentX(5);
    s.setCurrentY(5);
    // The space between the two letters leaves a gap where the background must show through.
    s.print(QStringLiteral("I I"));

    const QRect ink = inkBox(s.image(), Blue);
    QVERIFY(!ink.isEmpty());
    const QImage textArea = s.image().copy(ink);
    // Wider than three pixels, so the box spans both letters and the gap between them, not a
    // single stroke.
    QVERIFY(ink.width() > 3);
    QVERIFY(!pixelsOf(textArea, Blue).isEmpty());
}

void TestPictureSurface::pointSizesAreAt96Dpi()
{
    PictureSurface s;
    prepare(s, 100, 20);
    s.setFont(sixPoint());
    QFont eightPixels = sixPoint();
    eightPixels.setPixelSize(8);
    // At 96 dpi a 6-point font is 8 pixels, so the text height matches the metrics of the same
    // font set to 8 pixels.
    QCOMPARE(s.textHeight(), double(QFontMetrics(eightPixels).height()));

    // In twips the same height is 15 times the pixel height.
    s.setUnit(Unit::Twip);
    QCOMPARE(s.textHeight(), 15.0 * QFontMetrics(eightPixels).height());
}

void TestPictureSurface::topCoordinateMovesOnlyLaterDrawing()
{
    PictureSurface s;
    prepare(s, 20, 105);
    s.line(0, 5, 3, 5);
    // Moving the top coordinate leaves what is already drawn in place; only later coordinates are
    // read relative to it.
    s.setScaleTop(50);
    QCOMPARE(pixelsOf(s.image(), Green), row(5, 0, 3));

    s.setForeColor(Red);
    // With the top at 50, y = 60 maps to pixel row 10.
    s.line(0, 60, 3, 60);
    QCOMPARE(pixelsOf(s.image(), Red), row(10, 0, 3));
    QCOMPARE(pixelsOf(s.image(), Green), row(5, 0, 3));
    // toPixels and pixelsToUnitsY undo each other here: (0,60) gives (0,10), and row 10 gives back
    // 60.
    QCOMPARE(s.toPixels(0, 60), QPointF(0, 10));
    QCOMPARE(s.pixelsToUnitsY(10), 60.0);
}

void TestPictureSurface::unitChangeMovesOnlyLaterDrawing()
{
    PictureSurface s;
    prepare(s, 40, 20, Unit::User, 15);
    // A zero-length line marks the one pixel (2,1), since user units at 15 twips equal pixels.
    s.line(2, 1, 2, 1);
    // The surface is 40 pixels wide, so in twips its scale width is 40 x 15 = 600.
    s.setUnit(Unit::Twip);
    QCOMPARE(pixelsOf(s.image(), Green), Points({{2, 1}}));
    QCOMPARE(s.scaleWidth(), 600.0);

    s.setForeColor(Red);
    // In twips, (150,15) is now pixel (10,1).
    s.line(150, 15, 150, 15);
    QCOMPARE(pixelsOf(s.image(), Red), Points({{10, 1}}));
}

void TestPictureSurface::clearErasesDrawingButKeepsPicture()
{
    PictureSurface s;
    prepare(s, 30, 10);
    // The picture is the background that clear() restores; the line and paintPicture count as
    // drawing, which clear() removes.
    s.setPicture(filled(5, 5, Blue));
    s.line(0, 8, 29, 8);
    s.paintPicture(filled(2, 2, Red), 20, 0);
    s.setCurrentX(12);
    s.setCurrentY(7);

    // Clearing also moves the drawing position back to (0,0).
    s.clear();

    QCOMPARE(pixelsOf(s.image(), Green), Points{});
    QCOMPARE(pixelsOf(s.image(), Red), Points{});
    // Only the 5 x 5 picture survives at the top left; the rest is back colour.
    QCOMPARE(pixelsOf(s.image(), Blue), rect(0, 0, 4, 4));
    QCOMPARE(s.currentX(), 0.0);
    QCOMPARE(s.currentY(), 0.0);
}

void TestPictureSurface::freezingKeepsDrawingUntilTheFreeze()
{
    PictureSurface strip;
    prepare(strip, 40, 10, Unit::User, 15);
    strip.line(15, 0, 15, 2);
    // Makes the current image the picture, so what has been drawn so far survives later clears.
    strip.setPicture(strip.image());
    strip.setForeColor(Red);
    strip.line(30, 0, 30, 5);
    QCOMPARE(pixelsOf(strip.image(), Red), column(30, 0, 5));

    // The red column was drawn after the freeze, so clearing removes it and restores the green one
    // from the picture.
    strip.clear();

    QCOMPARE(pixelsOf(strip.image(), Green), column(15, 0, 2));
    QCOMPARE(pixelsOf(strip.image(), Red), Points{});

    PictureSurface viewport;
    prepare(viewport, 20, 10, Unit::Twip);
    // The viewport is in twips: -150 is -10 pixels, so strip column 15 shows at viewport column 5.
    viewport.paintPicture(strip.picture(), -150, 0);
    QCOMPARE(pixelsOf(viewport.image(), Green), column(5, 0, 2));
}

void TestPictureSurface::discardingAFrozenStrip()
{
    PictureSurface viewport;
    prepare(viewport, 188, 25, Unit::Twip);
    PictureSurface strip;
    strip.setUnit(Unit::User, 15);
    strip.setBackColor(Black);
    strip.setForeColor(Red);
    viewport.addChild(&strip);
    // In the viewport's twip units the strip is 110940 / 15 = 7396 by 495 / 15 = 33 pixels.
    strip.setGeometry(0, 0, 110940, 495);
    strip.clear();

    strip.line(60, 0, 60, 10);
    strip.setPicture(strip.image());
    // Hiding keeps the strip out of the viewport's rendering, but its picture can still be painted
    // there.
    strip.setVisible(false);
    // -15 twips is one pixel to the left, so strip column 60 lands at viewport column 59.
    viewport.paintPicture(strip.picture(), -15, 0);
    QCOMPARE(pixelsOf(viewport.image(), Red), column(59, 0, 10));

    strip.setVisible(true);
    viewport.clear();
    // Clearing the strip restores its frozen picture, so its red column is back.
    strip.clear();
    QCOMPARE(pixelsOf(strip.image(), Red), column(60, 0, 10));
    // Replacing the picture with the all-black 188 x 25 viewport image drops the frozen column;
    // the strip keeps its 7396 x 33 size and its whole image is then black.
    strip.setPicture(viewport.image());

    QCOMPARE(strip.image().size(), QSize(7396, 33));
    QCOMPARE(pixelsOf(strip.image(), Red), Points{});
    // Even with the strip shown again as a child, no red reaches the viewport's rendering.
    QCOMPARE(pixelsOf(viewport.rendered(), Red), Points{});
    QCOMPARE(inkBox(strip.image(), Black), QRect());
}

void TestPictureSurface::paintPictureAtFractionalPositions_data()
{
    QTest::addColumn<Unit>("unit");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<QRect>("expected");

    // -15 twips is one pixel left of the edge, so one of the three columns is cut: 2 x 3 at (0,0).
    QTest::newRow("twip surface, one pixel left of the edge")
        << Unit::Twip << QPointF(-15, 0) << QRect(0, 0, 2, 3);
    // 7 twips is 0.47 pixel and rounds to 0.
    QTest::newRow("twip surface, just under half a pixel")
        << Unit::Twip << QPointF(7, 7) << QRect(0, 0, 3, 3);
    // 8 twips is 0.53 pixel and rounds to 1.
    QTest::newRow("twip surface, just over half a pixel")
        << Unit::Twip << QPointF(8, 8) << QRect(1, 1, 3, 3);
    // At 15 twips per unit, 4.6 rounds to 5 and 1.2 rounds to 1.
    QTest::newRow("user 15, fractional") << Unit::User << QPointF(4.6, 1.2) << QRect(5, 1, 3, 3);
    // The surface is 10 rows high, so a 3-row picture at row 8 keeps only rows 8 and 9.
    QTest::newRow("pixel, partly below") << Unit::Pixel << QPointF(10, 8) << QRect(10, 8, 3, 2);
    QTest::newRow("pixel, far away") << Unit::Pixel << QPointF(-1e9, 3) << QRect();
}

void TestPictureSurface::paintPictureAtFractionalPositions()
{
    QFETCH(Unit, unit);
    QFETCH(QPointF, at);
    QFETCH(QRect, expected);

    PictureSurface s;
    prepare(s, 20, 10, unit);
    s.paintPicture(filled(3, 3, Navy), at.x(), at.y());

    QCOMPARE(inkBox(s.image(), Black), expected);
    // paintPicture counts as drawing, so clearing removes all of it.
    s.clear();
    QCOMPARE(inkBox(s.image(), Black), QRect());
}

void TestPictureSurface::startUpBlocksFillTheStrip()
{
    PictureSurface block;
    // With no parent, geometry is in twips at 15 per pixel: 100 x 80 rounds to 7 x 5 pixels.
    block.setGeometry(2160, 840, 100, 80);
    block.setBackColor(Navy);
    block.clear();
    // The image of a hidden surface can still be used as a block.
    block.setVisible(false);
    QCOMPARE(block.image().size(), QSize(7, 5));

    PictureSurface strip;
    // 3375 / 15 = 225, and 160 / 15 = 10.67 rounds to 11.
    strip.setGeometry(120, 600, 3375, 160);
    strip.setUnit(Unit::User, 15);
    strip.setBackColor(Black);
    strip.clear();
    QCOMPARE(strip.image().size(), QSize(225, 11));

    // Forty blocks, one every 8 units (pixels at 15 twips per unit), at row 1; each 7-pixel block
    // leaves one black column, and blocks from x = 232 on lie past the 225 columns and are
    // clipped.
    for (int xBloc = 0; xBloc < 8 * 40; xBloc += 8)
        strip.paintPicture(block.image(), xBloc, 1);

    const QImage image = strip.image();
    for (int x = 0; x < 225; ++x) {
        // Column x is inside a block unless x % 8 is 7; for example x = 15 is a gap and x = 16
        // starts the third block.
        const bool inBlock = x % 8 < 7;
        // Rows 0 and 6 lie just outside the blocks' rows 1 to 5, and row 3 is inside them.
        QCOMPARE(image.pixel(x, 0), Black.rgb());
        QCOMPARE(image.pixel(x, 3), inBlock ? Navy.rgb() : Black.rgb());
        QCOMPARE(image.pixel(x, 6), Black.rgb());
    }
}

void TestPictureSurface::renderedLayersChildrenOverDrawing()
{
    PictureSurface s;
    prepare(s, 20, 20);
    // The blue picture covers rows 0 and 1, and the line is drawing on row 10.
    s.setPicture(filled(20, 2, Blue));
    s.line(0, 10, 19, 10);

    QImage grid(20, 20, QImage::Format_ARGB32);
    // Transparent except for red row 5, so the layers underneath show through the rest of the
    // grid.
    grid.fill(Qt::transparent);
    QPainter(&grid).fillRect(QRect(0, 5, 20, 1), Red);
    ImageElement reticule;
    reticule.setPicture(grid);
    s.addChild(&reticule);
    ImageElement first;
    first.setPicture(filled(2, 2, Navy));
    first.setPosition(0, 15);
    s.addChild(&first);
    ImageElement second;
    second.setPicture(filled(2, 2, Green));
    second.setPosition(1, 15);
    // Added after first and one pixel to its right, so in column 1, where they overlap, the later
    // child is on top.
    s.addChild(&second);
    // Adding the same child a second time is accepted; the checks below expect the same pixels as
    // for a single addition.
    s.addChild(&second);
    ImageElement hidden;
    hidden.setPicture(filled(20, 20, Qt::white));
    // Hidden children are left out; if this white 20 x 20 image were shown, it would cover
    // everything.
    hidden.setVisible(false);
    s.addChild(&hidden);

    const QImage shown = s.rendered();
    // rendered() layers the children over both the picture and the drawing.
    QCOMPARE(pixelsOf(shown, Red), row(5, 0, 19));
    QCOMPARE(pixelsOf(shown, Blue), rect(0, 0, 19, 1));
    QCOMPARE(pixelsOf(shown, Navy), column(0, 15, 16));
    const Points greenShown = sorted(row(10, 0, 19) + rect(1, 15, 2, 16));
    QCOMPARE(pixelsOf(shown, Green), greenShown);
    // The surface's own image() holds no child pixels: no red.
    QCOMPARE(pixelsOf(s.image(), Red), Points{});

    second.setVisible(false);
    const Points navyShown = rect(0, 15, 1, 16);
    QCOMPARE(pixelsOf(s.rendered(), Navy), navyShown);
}

void TestPictureSurface::childrenScrollWithTheTopCoordinate_data()
{
    QTest::addColumn<double>("scaleTop");
    QTest::addColumn<double>("childTop");
    QTest::addColumn<int>("expectedRow");

    QTest::newRow("top coordinate 0") << 0.0 << 0.0 << 0;
    // A child's row is its top minus the view's top: 0 - 434 = -434, wholly above the view.
    QTest::newRow("child at 0 is above the view") << 434.0 << 0.0 << -434;
    // 432 - 434 = -2, so only the last of the three rows is visible.
    QTest::newRow("child partly above the view") << 434.0 << 432.0 << -2;
    QTest::newRow("child inside the view") << 434.0 << 440.0 << 6;
    // 435.6 - 434 = 1.6, which rounds to row 2.
    QTest::newRow("fractional position") << 434.0 << 435.6 << 2;
}

void TestPictureSurface::childrenScrollWithTheTopCoordinate()
{
    QFETCH(double, scaleTop);
    QFETCH(double, childTop);
    QFETCH(int, expectedRow);

    PictureSurface s;
    prepare(s, 20, 20);
    ImageElement element;
    element.setPicture(filled(10, 3, Red));
    s.addChild(&element);
    PictureSurface child;
    child.setBackColor(Blue);
    s.addChild(&child);
    // A child's geometry is in the parent's units, here pixels: columns 10 to 19, three rows high.
    child.setGeometry(10, 0, 10, 3);
    child.clear();

    s.setScaleTop(scaleTop);
    element.setPosition(0, childTop);
    // The image element and the child surface move to the same top.
    child.setTop(childTop);

    const QRect view(0, 0, 20, 20);
    const QImage shown = s.rendered();
    // Rows can be negative, so the expected block is cut to the 20 x 20 view before comparing; the
    // left half holds the element, the right half the child surface.
    QCOMPARE(inkBox(shown, Black) & QRect(0, 0, 10, 20), QRect(0, expectedRow, 10, 3) & view);
    QCOMPARE(inkBox(shown, Black) & QRect(10, 0, 10, 20), QRect(10, expectedRow, 10, 3) & view);
    // pixelGeometry is not clipped to the view and can be negative.
    QCOMPARE(child.pixelGeometry(), QRect(10, expectedRow, 10, 3));
}

void TestPictureSurface::hiddenSurfaceKeepsDrawing()
{
    PictureSurface viewport;
    prepare(viewport, 40, 20, Unit::Twip);
    PictureSurface strip;
    strip.setUnit(Unit::User, 15);
    strip.setBackColor(Black);
    strip.setForeColor(Red);
    viewport.addChild(&strip);
    strip.setGeometry(0, 0, 600, 300);
    strip.clear();

    // While hidden, the strip still draws into its own image, but the viewport's rendering leaves
    // it out.
    strip.setVisible(false);
    strip.line(15, 0, 15, 5);
    QCOMPARE(pixelsOf(viewport.rendered(), Red), Points{});
    QCOMPARE(pixelsOf(strip.image(), Red), column(15, 0, 5));

    // Showing the strip again brings back what was drawn while it was hidden.
    strip.setVisible(true);
    QCOMPARE(pixelsOf(viewport.rendered(), Red), column(15, 0, 5));
}

void TestPictureSurface::resizeKeepsDrawing()
{
    PictureSurface s;
    prepare(s, 100, 10, Unit::Twip);
    // The picture is 150 pixels wide, wider than the 100-pixel surface.
    s.setPicture(filled(150, 10, Blue));
    s.setForeColor(Red);
    // 750 twips is column 50; 0 to 150 twips would reach row 10, but the image only has rows 0 to
    // 9.
    s.line(750, 0, 750, 150);
    QCOMPARE(pixelsOf(s.image(), Red), column(50, 0, 9));

    // 110940 twips / 15 = 7396 pixels.
    s.setWidth(110940);

    QCOMPARE(s.pixelWidth(), 7396);
    QCOMPARE(s.pixelHeight(), 10);
    QCOMPARE(s.scaleWidth(), 110940.0);
    QCOMPARE(pixelsOf(s.image(), Red), column(50, 0, 9));
    // The part of the picture past the old width now shows, up to its last column, 149; past that
    // is back colour.
    QCOMPARE(s.image().pixel(149, 5), Blue.rgb());
    QCOMPARE(s.image().pixel(150, 5), Black.rgb());
    QCOMPARE(s.image().pixel(7395, 9), Black.rgb());

    // Shrinking to 40 x 20 pixels cuts off column 50, so that drawing is gone; growing to 20 rows
    // adds rows in the back colour.
    s.setWidth(600);
    s.setHeight(300);
    QCOMPARE(s.image().size(), QSize(40, 20));
    QCOMPARE(pixelsOf(s.image(), Red), Points{});
    QCOMPARE(s.image().pixel(0, 15), Black.rgb());
}

void TestPictureSurface::childGeometryIsInParentUnits_data()
{
    QTest::addColumn<Unit>("parentUnit");
    QTest::addColumn<double>("parentTop");
    QTest::addColumn<QRectF>("childGeometry");
    QTest::addColumn<QRect>("expected");

    // 110940 x 495 twips make 7396 x 33 pixels.
    QTest::newRow("twip parent") << Unit::Twip << 0.0 << QRectF(0, 0, 110940, 495)
                                 << QRect(0, 0, 7396, 33);
    QTest::newRow("pixel parent") << Unit::Pixel << 0.0 << QRectF(3, 4, 100, 30)
                                  << QRect(3, 4, 100, 30);
    // The parent's top of 434 shifts the child: 430 - 434 = -4.
    QTest::newRow("pixel parent scrolled")
        << Unit::Pixel << 434.0 << QRectF(3, 430, 100, 30) << QRect(3, -4, 100, 30);
    // 22 / 15 = 1.47 and 8 / 15 = 0.53 both round to 1; 100 and 80 round to 7 and 5.
    QTest::newRow("twip parent, rounded")
        << Unit::Twip << 0.0 << QRectF(22, 8, 100, 80) << QRect(1, 1, 7, 5);
}

void TestPictureSurface::childGeometryIsInParentUnits()
{
    QFETCH(Unit, parentUnit);
    QFETCH(double, parentTop);
    QFETCH(QRectF, childGeometry);
    QFETCH(QRect, expected);

    PictureSurface parent;
    prepare(parent, 188, 25, parentUnit);
    parent.setScaleTop(parentTop);
    PictureSurface child;
    child.setGeometry(childGeometry.x(), childGeometry.y(), childGeometry.width(),
                      childGeometry.height());
    // Geometry set before the child is added is read in the parent's units once it is added.
    parent.addChild(&child);

    QCOMPARE(child.pixelGeometry(), expected);
    QCOMPARE(child.parentSurface(), &parent);
}

using Action = std::function<void(PictureSurface&)>;
// Lets QtTest carry std::function values in a data column.
Q_DECLARE_METATYPE(Action)

void TestPictureSurface::changeHandlerRunsAfterEveryChange_data()
{
    QTest::addColumn<Action>("action");

    QTest::newRow("line") << Action([](PictureSurface& s) { s.line(0, 0, 5, 5); });
    QTest::newRow("line to") << Action([](PictureSurface& s) { s.lineTo(5, 5); });
    QTest::newRow("print") << Action([](PictureSurface& s) { s.print(QStringLiteral("12")); });
    QTest::newRow("clear") << Action([](PictureSurface& s) { s.clear(); });
    QTest::newRow("picture") << Action([](PictureSurface& s) { s.setPicture(filled(2, 2, Red)); });
    QTest::newRow("paint picture")
        << Action([](PictureSurface& s) { s.paintPicture(filled(2, 2, Red), 1, 1); });
    QTest::newRow("geometry") << Action([](PictureSurface& s) { s.setGeometry(15, 15, 300, 300); });
    QTest::newRow("hide") << Action([](PictureSurface& s) { s.setVisible(false); });
    QTest::newRow("top coordinate") << Action([](PictureSurface& s) { s.setScaleTop(50); });
    QTest::newRow("background") << Action([](PictureSurface& s) { s.setBackColor(Red); });
}

void TestPictureSurface::changeHandlerRunsAfterEveryChange()
{
    QFETCH(Action, action);

    PictureSurface s;
    prepare(s, 20, 20);
    QImage seen;
    int calls = 0;
    // The handler copies the image on each call; the last copy matching the final image shows the
    // handler runs after the change is applied.
    s.setChangeHandler([&] {
        ++calls;
        seen = s.image();
    });
    action(s);

    // Only a lower bound on the number of calls is checked.
    QVERIFY(calls >= 1);
    QCOMPARE(seen, s.image());
}

void TestPictureSurface::destroyedRelativesAreForgotten()
{
    auto parent = std::make_unique<PictureSurface>();
    prepare(*parent, 20, 20);
    auto child = std::make_unique<PictureSurface>();
    auto element = std::make_unique<ImageElement>();
    element->setPicture(filled(20, 20, Red));
    parent->addChild(child.get());
    parent->addChild(element.get());
    child->setGeometry(0, 0, 5, 5);

    // The children are destroyed first; the parent's rendering must then skip them, so no red
    // appears.
    element.reset();
    child.reset();
    QCOMPARE(pixelsOf(parent->rendered(), Red), Points{});

    PictureSurface orphan;
    parent->addChild(&orphan);
    orphan.setGeometry(2, 3, 4, 5);
    // Destroying the parent clears the child's parent pointer.
    parent.reset();
    QCOMPARE(orphan.parentSurface(), nullptr);
    // Without a parent, geometry falls back to twips at 15 per pixel: 150 gives 10.
    orphan.setGeometry(150, 150, 150, 150);
    QCOMPARE(orphan.pixelGeometry(), QRect(10, 10, 10, 10));
}

// Supplies main(); the moc include adds the meta-object code for the Q_OBJECT class, and the
// members defined after it still belong to that class.
QTEST_MAIN(TestPictureSurface)
#include "tst_picturesurface.moc"

void TestPictureSurface::linesAtTheDeviceRatio_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("width"); // device pixels across a 1-pixel line

    QTest::newRow("1") << qreal(1) << 1;
    QTest::newRow("2") << qreal(2) << 2;
    QTest::newRow("3") << qreal(3) << 3;
}

// A line covers the device pixels of the pixels it covers at ratio 1, and
// its width is the ratio.
void TestPictureSurface::linesAtTheDeviceRatio()
{
    QFETCH(qreal, ratio);
    QFETCH(int, width);
    // Only whole ratios are used, so truncating gives the number of device pixels per pixel.
    const int r = static_cast<int>(ratio);

    PictureSurface s;
    s.setDevicePixelRatio(ratio);
    prepare(s, 20, 10);
    // The ratio changes device pixels only: pixelWidth and scaleWidth stay 20 while the image
    // becomes 20r x 10r.
    QCOMPARE(s.pixelWidth(), 20);
    QCOMPARE(s.scaleWidth(), 20.0);
    QCOMPARE(s.image().size(), QSize(20 * r, 10 * r));
    QCOMPARE(s.image().devicePixelRatio(), ratio);

    s.line(3, 4, 8, 4);
    s.line(15, 0, 15, 2);
    QImage attendu(20 * r, 10 * r, QImage::Format_RGB32);
    attendu.fill(Black);
    attendu.setDevicePixelRatio(ratio);
    QPainter p(&attendu);
    // Scaling by 1 / ratio undoes the image's ratio, so the rectangles below are in device pixels;
    // at ratio 2 the first line is 12 x 2 at (6, 8).
    p.scale(1 / ratio, 1 / ratio);
    // Six pixels, 3 to 8, become 6r device columns, and the line is `width` device rows thick.
    p.fillRect(QRect(3 * r, 4 * r, 6 * r, width), Green);
    p.fillRect(QRect(15 * r, 0, width, 3 * r), Green);
    p.end();
    // The surface image is converted to the reference's format before comparing.
    QCOMPARE(s.image().convertToFormat(QImage::Format_RGB32), attendu);

    // A diagonal: each device column of it holds `width` pixels, within the
    // device pixels of the column's pixel row at ratio 1 or its neighbours.
    PictureSurface d;
    d.setDevicePixelRatio(ratio);
    prepare(d, 20, 10);
    d.line(0, 9, 9, 0);
    const QImage image = d.image();
    for (int x = 0; x < 10 * r; ++x) {
        // Device column x maps back to pixel column x / r, whose pixel at ratio 1 is in row 9 - x
        // / r; with r = 2 and x = 5 that is column 2, row 7, so the second check covers device
        // rows 12 to 17.
        const int ligne = 9 - x / r;
        QCOMPARE(compterCouleur(image, Green.rgb(), QRect(x, 0, 1, image.height())), width);
        QCOMPARE(compterCouleur(image, Green.rgb(), QRect(x, (ligne - 1) * r, 1, 3 * r)), width);
    }
}

void TestPictureSurface::textAtTheDeviceRatio_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1") << qreal(1);
    QTest::newRow("2") << qreal(2);
}

// Text lands where it does at ratio 1 and is drawn at the full resolution.
void TestPictureSurface::textAtTheDeviceRatio()
{
    QFETCH(qreal, ratio);
    const int r = static_cast<int>(ratio);
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSizeF(6);

    // A surface at ratio 1 gives the reference ink box and drawing position.
    PictureSurface simple;
    prepare(simple, 120, 30, Unit::User, 15);
    simple.setFont(font);
    simple.setCurrentX(10);
    simple.setCurrentY(10);
    simple.print(QStringLiteral("12.34.56"));

    PictureSurface s;
    s.setDevicePixelRatio(ratio);
    prepare(s, 120, 30, Unit::User, 15);
    s.setFont(font);
    s.setCurrentX(10);
    s.setCurrentY(10);
    s.print(QStringLiteral("12.34.56"));
    // The ratio changes device pixels, not units, so the position after print is the same.
    QCOMPARE(s.currentY(), simple.currentY());

    // Same as inkBox with a Black background.
    const auto encre = [](const QImage& image) {
        QRect zone;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != Black.rgb())
                    zone |= QRect(x, y, 1, 1);
        return zone;
    };
    const QRect ici = encre(s.image());
    const QRect la = encre(simple.image());
    QVERIFY(!la.isEmpty());
    // Edges scaled by r must agree within r for the left and top and within 2r for the far edges;
    // at r = 2, a reference left of 10 allows 18 to 22.
    QVERIFY2(qAbs(ici.left() - la.left() * r) <= r && qAbs(ici.top() - la.top() * r) <= r &&
                 qAbs(ici.right() + 1 - (la.right() + 1) * r) <= 2 * r &&
                 qAbs(ici.bottom() + 1 - (la.bottom() + 1) * r) <= 2 * r,
             qPrintable(QStringLiteral("ink at ratio %1: %2,%3 %4x%5; at 1: %6,%7 %8x%9")
                            .arg(ratio)
                            .arg(ici.x())
                            .arg(ici.y())
                            .arg(ici.width())
                            .arg(ici.height())
                            .arg(la.x())
                            .arg(la.y())
                            .arg(la.width())
                            .arg(la.height())));
    if (r > 1)
        QVERIFY(!faitDeBlocs(s.image(), r, ici));
}

// A new ratio keeps the size in pixels and the drawing, enlarged; children
// follow; later drawing is at the new ratio.
void TestPictureSurface::ratioChangeKeepsTheDrawing()
{
    PictureSurface s;
    prepare(s, 20, 10);
    PictureSurface enfant;
    enfant.setUnit(Unit::Pixel);
    s.addChild(&enfant);
    // A child in pixel units, 5 x 5 at (2,2).
    enfant.setGeometry(2, 2, 5, 5);
    s.line(0, 0, 19, 0);
    const std::uint64_t avant = s.changeCount();

    // Doubling the ratio keeps 20 pixels of width, but the image becomes 40 x 20 and the child's 5
    // x 5 becomes 10 x 10.
    s.setDevicePixelRatio(2);
    QVERIFY(s.changeCount() > avant);
    QCOMPARE(s.pixelWidth(), 20);
    QCOMPARE(s.image().size(), QSize(40, 20));
    QCOMPARE(enfant.devicePixelRatio(), 2.0);
    QCOMPARE(enfant.image().size(), QSize(10, 10));
    // The 20-pixel line on row 0 becomes 40 x 2 = 80 device pixels in rows 0 and 1, with none
    // anywhere else.
    QCOMPARE(compterCouleur(s.image(), Green.rgb(), QRect(0, 0, 40, 2)), 80);
    QCOMPARE(compterCouleur(s.image(), Green.rgb(), s.image().rect()), 80);
    // Drawn after the change, row 9 lands on device rows 18 and 19.
    s.line(0, 9, 19, 9);
    QCOMPARE(compterCouleur(s.image(), Green.rgb(), QRect(0, 18, 40, 2)), 80);

    const std::uint64_t apres = s.changeCount();
    // Setting the same ratio again is not a change, so the count stays the same.
    s.setDevicePixelRatio(2);
    QCOMPARE(s.changeCount(), apres);
}
