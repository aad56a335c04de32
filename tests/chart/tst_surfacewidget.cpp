// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart/surfacewidget.h"
#include "tests/support/densite.h"
#include "tests/support/peintures.h"

#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <memory>

using Unit = PictureSurface::Unit;

namespace {

// The tests compare pixels with the rgb() values of these colours, so each component has to equal
// the rendered pixel exactly.
const QColor Black(0, 0, 0);
const QColor Green(0, 128, 0);
const QColor Red(255, 0, 0);
const QColor Grey(51, 51, 51);
const QColor Navy(0, 0, 128);

// Grid-like picture: transparent, a grey line every 10 rows.
QImage gridPicture(int w, int h)
{
    // ARGB32 with a transparent fill, so the chart's background shows between the grey lines on
    // rows 0, 10, 20 and so on, which the trace checks count on.
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (int y = 0; y < h; y += 10)
        painter.fillRect(QRect(0, y, w, 1), Grey);
    return image;
}

// One solid colour: a small picture for an element, or an all-black image to compare a grab
// against.
QImage block(int w, int h, const QColor& colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A window with a chart surface and its grid, and a time strip viewport with
// its strip, laid out as in the main window.
struct Scene
{
    PictureSurface chart;
    ImageElement grid;
    PictureSurface viewport;
    PictureSurface strip;
    // Declared after the surfaces, so it is destroyed before them, because C++ destroys members in
    // reverse order; the window takes its child widgets with it while the surfaces still exist.
    QWidget window;
    // Owned by window through the Qt parent given in the constructor, never deleted here.
    SurfaceWidget* chartWidget = nullptr;
    ImageElementWidget* gridWidget = nullptr;
    SurfaceWidget* viewportWidget = nullptr;
    SurfaceWidget* stripWidget = nullptr;

    Scene()
    {
        // 271 × 144 holds both widgets: the chart reaches 77 + 188 = 265 across and 8 + 105 = 113
        // down, and the viewport reaches 112 + 25 = 137 down.
        window.resize(271, 144);
        // Geometry is in twips at 15 per pixel: 1150/15 rounds to 77, 120/15 = 8, 2820/15 = 188
        // and 1575/15 = 105, the rectangle placedFromTheSurfaceGeometry expects.
        chart.setGeometry(1150, 120, 2820, 1575);
        chart.setUnit(Unit::Pixel);
        chart.setBackColor(Black);
        chart.setForeColor(Green);
        chart.clear();
        grid.setPicture(gridPicture(720, 1000));
        chartWidget = new SurfaceWidget(&chart, &window);
        gridWidget = chartWidget->addElementWidget(&grid);

        // Same scale: 1200/15 = 80, 1680/15 = 112, 2820/15 = 188, 375/15 = 25.
        viewport.setGeometry(1200, 1680, 2820, 375);
        viewport.setUnit(Unit::Twip);
        viewport.setBackColor(Black);
        viewport.clear();
        strip.setUnit(Unit::User, 15);
        strip.setBackColor(Black);
        strip.setForeColor(Red);
        // The strip joins the viewport before its geometry is set, and that geometry comes out in
        // the viewport's twips: 110940/15 = 7396 by 495/15 = 33 pixels.
        viewport.addChild(&strip);
        strip.setGeometry(0, 0, 110940, 495);
        strip.clear();
        viewportWidget = new SurfaceWidget(&viewport, &window);
        stripWidget = viewportWidget->addSurfaceWidget(&strip);
    }

    void trace()
    {
        // With the scale top at 434, chart y 434 is the widget's top row; the grid at y -0.8
        // starts at -434.8, so grid row 440 falls on row 5.2 and grid row 480 on row 45.2.
        chart.setScaleTop(434);
        grid.setPosition(0, -0.8f);
        redraw();
    }

    void redraw()
    {
        // Starting from a cleared chart each time means two calls give identical pixels, which
        // repaintsOnlyWhenPixelsChange relies on.
        chart.clear();
        chart.setCurrentY(487);
        // y = 487 + (x mod 30) - 15 is a sawtooth from 472 to 501; at x = 50, 50 mod 30 = 20 gives
        // y 492, row 492 - 434 = 58.
        for (int x = 1; x <= 188; ++x)
            chart.lineTo(x, 487 + (x % 30) - 15);
    }

    void graduate()
    {
        // A tick at each multiple of 15 below 400; x = 60, 120 and so on reach y 10, the others
        // only y 2. Six ticks, x = 15 to 90, lie in the first 100 columns.
        for (int x = 15; x < 400; x += 15)
            strip.line(x, 0, x, x % 60 == 0 ? 10 : 2);
    }
};

// The grid as the main window keeps it: one byte per pixel, transparent
// between lines drawn in the table's colour 1 every `pas` rows.
QImage indexedGrid(int w, int h, int pas, const QColor& ligne)
{
    // Index 0 is fully transparent and index 1 is the line colour; fill(0) clears every byte
    // before rows 0, pas, 2·pas and so on are set to index 1.
    QImage image(w, h, QImage::Format_Indexed8);
    image.setColorTable({qRgba(0, 0, 0, 0), ligne.rgb()});
    image.fill(0);
    for (int y = 0; y < h; y += pas)
        std::fill_n(image.scanLine(y), w, uchar(1));
    return image;
}

QImage opaque(const QImage& image)
{
    // RGB32 forces alpha to opaque, so two images compare on colour alone even when only one of
    // them carried alpha.
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestSurfaceWidget : public QObject
{
    Q_OBJECT

private slots:
    void grabShowsWhatTheSurfaceRenders_data();
    void grabShowsWhatTheSurfaceRenders();
    void followsTheScreen();
    void placedFromTheSurfaceGeometry();
    void repaintsAfterDrawing();
    void repaintsOnlyWhenPixelsChange();
    void indexedElementFollowsItsChanges_data();
    void indexedElementFollowsItsChanges();
    void childrenFollowTheTopCoordinate();
    void followsVisibility();
    void elementReportsClicks_data();
    void elementReportsClicks();
    void surfaceOutlivesItsWidget();
    void surfaceDestroyedBeforeItsWidget();
};

void TestSurfaceWidget::grabShowsWhatTheSurfaceRenders_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("ratio"); // of the screen the window is shown on

    // Each step runs at both ratios, eight rows in all; a step also does the drawing of every
    // earlier step.
    for (const int ratio : {1, 2}) {
        const QByteArray sur = " at ratio " + QByteArray::number(ratio);
        QTest::newRow("fresh surfaces" + sur) << 0 << ratio;
        QTest::newRow("trace under the grid" + sur) << 1 << ratio;
        QTest::newRow("graduated strip" + sur) << 2 << ratio;
        QTest::newRow("frozen strip painted on the viewport" + sur) << 3 << ratio;
    }
}

// The test's screens: the first at ratio 1, the second at ratio 2.
QScreen* screenAt(int ratio)
{
    // Returns the first screen whose ratio equals the one asked for, or null when none has it;
    // callers turn the null into a test failure.
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* screen : screens) {
        if (screen->devicePixelRatio() == ratio)
            return screen;
    }
    return nullptr;
}

void TestSurfaceWidget::grabShowsWhatTheSurfaceRenders()
{
    QFETCH(int, step);
    QFETCH(int, ratio);

    QScreen* screen = screenAt(ratio);
    QVERIFY2(screen, "the test runs with a screen at ratio 1 and one at ratio 2");
    Scene scene;
    // The screen is set before show so the surfaces start at its ratio; the offset keeps the
    // window inside that screen's area.
    scene.window.setScreen(screen);
    scene.window.move(screen->geometry().topLeft() + QPoint(20, 20));
    scene.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
    if (step >= 1)
        scene.trace();
    if (step >= 2)
        scene.graduate();
    if (step >= 3) {
        // Freezes the strip's current pixels as its own picture, then hides the strip so only the
        // painted copy shows.
        scene.strip.setPicture(scene.strip.image());
        scene.strip.setVisible(false);
        // -15 × 40 = -600 twips is -40 pixels, so the long tick at strip column 60 lands on
        // viewport column 20.
        scene.viewport.paintPicture(scene.strip.picture(), -15 * 40, 0);
    }

    QCOMPARE(scene.chart.devicePixelRatio(), qreal(ratio));
    QCOMPARE(scene.strip.devicePixelRatio(), qreal(ratio));
    // 188 × 105 logical pixels from the twip geometry, multiplied by the ratio in device pixels.
    QCOMPARE(scene.chart.image().size(), QSize(188, 105) * ratio);
    QCOMPARE(opaque(scene.chartWidget->grab().toImage()), opaque(scene.chart.rendered()));
    QCOMPARE(opaque(scene.viewportWidget->grab().toImage()), opaque(scene.viewport.rendered()));
    const int r = ratio;
    if (step >= 1) {
        // Grid row 440 sits 5.2 rows below the top edge, so row 5, scaled by r, is grey at column
        // 0.
        QCOMPARE(scene.chart.rendered().pixel(0, 5 * r), Grey.rgb());
        // The trace's point (50, 492) lies 58 rows below the top edge, the
        // grid's row 480 on row 45.
        QCOMPARE(compterCouleur(scene.chart.image(), Green.rgb(), QRect(50 * r, 0, 1, 105 * r)), r);
        QCOMPARE(scene.chart.image().pixel(50 * r, 58 * r), Green.rgb());
        // The grey band starting at row 45.2 covers device row 45r + r - 1, while the row just
        // above it, 45r - 1, stays free of grey.
        QCOMPARE(scene.chart.rendered().pixel(100 * r, 45 * r + r - 1), Grey.rgb());
        QVERIFY(scene.chart.rendered().pixel(100 * r, 45 * r - 1) != Grey.rgb());
    }
    if (step == 2) {
        // 60 is a multiple of 60, so this tick runs down to y 10 and shows red on row 10; a short
        // tick would stop at y 2.
        QCOMPARE(scene.viewport.rendered().pixel(60 * r, 10 * r), Red.rgb());
        // The six ticks x = 15 to 90 on row 0, each r device pixels wide.
        QCOMPARE(compterCouleur(scene.strip.image(), Red.rgb(), QRect(0, 0, 100 * r, 1)), 6 * r);
    }
    if (step == 3)
        QCOMPARE(scene.viewport.rendered().pixel(20 * r, 10 * r), Red.rgb());
}

// Moved to a screen of another ratio, the surfaces take it and tell; the
// display then copies them without scaling.
void TestSurfaceWidget::followsTheScreen()
{
    QScreen* simple = screenAt(1);
    QScreen* double_ = screenAt(2);
    QVERIFY2(simple && double_, "the test runs with a screen at ratio 1 and one at ratio 2");
    Scene scene;
    // Attached before the window is shown, so the 0 checked below proves that showing on the
    // ratio-1 screen emits nothing.
    QSignalSpy chartTold(scene.chartWidget, &SurfaceWidget::devicePixelRatioChanged);
    scene.window.setScreen(simple);
    scene.window.move(20, 20);
    scene.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
    scene.trace();
    QCOMPARE(chartTold.count(), 0);

    scene.window.setScreen(double_);
    // QTRY_COMPARE keeps processing events until the screen change has reached the widget.
    QTRY_COMPARE(chartTold.count(), 1);
    QCOMPARE(scene.chart.devicePixelRatio(), 2.0);
    QCOMPARE(scene.viewport.devicePixelRatio(), 2.0);
    // The child strip follows the new ratio as well, not only the top-level surfaces.
    QCOMPARE(scene.strip.devicePixelRatio(), 2.0);
    scene.redraw();
    // At ratio 2, device column 100 is logical column 50 and 210 rows are 105 × 2; the point at y
    // 492 covers 2 device rows.
    QCOMPARE(compterCouleur(scene.chart.image(), Green.rgb(), QRect(100, 0, 1, 210)), 2);
    QCOMPARE(opaque(scene.chartWidget->grab().toImage()), opaque(scene.chart.rendered()));

    scene.window.setScreen(simple);
    QTRY_COMPARE(chartTold.count(), 2);
    QCOMPARE(scene.chart.devicePixelRatio(), 1.0);
    // Back at ratio 1, the image returns to the logical 188 × 105.
    QCOMPARE(scene.chart.image().size(), QSize(188, 105));
    QCOMPARE(opaque(scene.chartWidget->grab().toImage()), opaque(scene.chart.rendered()));
}

void TestSurfaceWidget::placedFromTheSurfaceGeometry()
{
    Scene scene;
    // Twips are divided by 15 and rounded: 1150/15 = 76.67 gives 77.
    QCOMPARE(scene.chartWidget->geometry(), QRect(77, 8, 188, 105));
    QCOMPARE(scene.viewportWidget->geometry(), QRect(80, 112, 188, 25));
    // The strip widget sits in viewport-local coordinates at its full 7396-pixel width, far wider
    // than the 188-pixel viewport.
    QCOMPARE(scene.stripWidget->geometry(), QRect(0, 0, 7396, 33));
    // The element widget takes its picture's size.
    QCOMPARE(scene.gridWidget->geometry(), QRect(0, 0, 720, 1000));

    scene.viewport.setGeometry(1150, 1695, 2850, 375);
    // 1695/15 = 113 and 2850/15 = 190.
    QCOMPARE(scene.viewportWidget->geometry(), QRect(77, 113, 190, 25));
    scene.strip.setTop(-30);
    // -30 twips is -2 pixels.
    QCOMPARE(scene.stripWidget->geometry(), QRect(0, -2, 7396, 33));
}

void TestSurfaceWidget::repaintsAfterDrawing()
{
    Scene scene;
    CompteurPeintures chartPaints(scene.chartWidget);
    CompteurPeintures stripPaints(scene.stripWidget);
    scene.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
    QTRY_VERIFY(chartPaints.n > 0);
    // Drains pending events after the first paint, so the reset below counts only paints that
    // drawing causes.
    QCoreApplication::processEvents();

    chartPaints.n = 0;
    // Drawing alone, with no explicit update call, has to schedule a repaint.
    scene.chart.line(10, 55, 100, 55);
    QTRY_VERIFY(chartPaints.n > 0);
    QCOMPARE(scene.chartWidget->grab().toImage().pixel(50, 55), Green.rgb());

    stripPaints.n = 0;
    scene.strip.line(60, 0, 60, 10);
    QTRY_VERIFY(stripPaints.n > 0);
    // The strip's tick is checked through the viewport's grab because the strip widget lies inside
    // it.
    QCOMPARE(scene.viewportWidget->grab().toImage().pixel(60, 5), Red.rgb());
}

void TestSurfaceWidget::repaintsOnlyWhenPixelsChange()
{
    Scene scene;
    // With this set, a drawing call that leaves the pixels unchanged must not cause a paint.
    scene.chartWidget->setRepaintOnlyWhenChanged(true);
    CompteurPeintures chartPaints(scene.chartWidget);
    scene.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
    scene.trace();
    QTRY_VERIFY(chartPaints.n > 0);
    // Three passes give events posted during one pass the chance to run before the count is read.
    const auto settle = [] {
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
    };
    settle();

    chartPaints.n = 0;
    // redraw gives exactly the pixels that trace gave, so no paint may follow.
    scene.redraw();
    settle();
    QCOMPARE(chartPaints.n, 0);

    scene.redraw();
    // y 455 minus the scale top of 434 is row 21, checked below.
    scene.chart.line(10, 455, 100, 455);
    // The changes from both calls arrive in a single paint, and settling adds no second one.
    QTRY_COMPARE(chartPaints.n, 1);
    settle();
    QCOMPARE(chartPaints.n, 1);
    QCOMPARE(scene.chartWidget->grab().toImage().pixel(50, 21), Green.rgb());

    // Back to pixels painted two changes ago.
    scene.redraw();
    QTRY_COMPARE(chartPaints.n, 2);
    QCOMPARE(scene.chartWidget->grab().toImage().pixel(50, 21), Black.rgb());

    // Widening to 2850/15 = 190 pixels has to repaint, and the grab must still match the
    // rendering.
    scene.chart.setGeometry(1150, 120, 2850, 1575);
    QCOMPARE(scene.chartWidget->width(), 190);
    QTRY_VERIFY(chartPaints.n > 2);
    QCOMPARE(opaque(scene.chartWidget->grab().toImage()), opaque(scene.chart.rendered()));
}

void TestSurfaceWidget::indexedElementFollowsItsChanges_data()
{
    QTest::addColumn<int>("change");

    QTest::newRow("scrolled") << 0;
    QTest::newRow("scrolled back") << 1;
    QTest::newRow("other picture") << 2;
    QTest::newRow("colour changed in place") << 3;
    QTest::newRow("wider chart") << 4;
}

void TestSurfaceWidget::indexedElementFollowsItsChanges()
{
    QFETCH(int, change);

    Scene scene;
    // Swaps in an 8-bit indexed grid before showing, so every case runs on indexed pixels.
    scene.grid.setPicture(indexedGrid(720, 1000, 10, Grey));
    scene.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
    scene.trace();
    QCOMPARE(opaque(scene.chartWidget->grab().toImage()), opaque(scene.chart.rendered()));

    switch (change) {
    case 0:
        scene.grid.setPosition(0, -3.2f);
        break;
    case 1:
        scene.grid.setPosition(0, -3.2f);
        // Grabbing here makes the widget paint the scrolled grid before it moves back to -0.8.
        scene.chartWidget->grab();
        scene.grid.setPosition(0, -0.8f);
        break;
    case 2:
        scene.grid.setPicture(indexedGrid(720, 1000, 7, Red));
        break;
    case 3: {
        // Changes table entry 1 on a copy and sets the copy back, so the pixel bytes stay the same
        // and only the colour differs.
        QImage picture = scene.grid.picture();
        picture.setColor(1, Navy.rgb());
        scene.grid.setPicture(picture);
        break;
    }
    case 4:
        // Widens the chart to 3400 twips, about 227 pixels.
        scene.chart.setGeometry(1150, 120, 3400, 1575);
        break;
    }
    const QImage shown = opaque(scene.chartWidget->grab().toImage());
    const QImage expected = opaque(scene.chart.rendered());
    QCOMPARE(shown, expected);
    // Guards against both images being blank, which would let the equality above pass without
    // showing anything.
    QVERIFY(shown != opaque(block(shown.width(), shown.height(), Black)));
}

void TestSurfaceWidget::childrenFollowTheTopCoordinate()
{
    Scene scene;
    scene.chart.setScaleTop(434);
    // The widget's y is the position minus the scale top: 0 - 434 = -434, then 430 - 434 = -4.
    QCOMPARE(scene.gridWidget->pos(), QPoint(0, -434));
    scene.grid.setPosition(0, 430);
    QCOMPARE(scene.gridWidget->pos(), QPoint(0, -4));

    scene.grid.setPicture(block(20, 8, Navy));
    QCOMPARE(scene.gridWidget->size(), QSize(20, 8));

    scene.viewport.setScaleTop(150);
    // The viewport is in twips, so a scale top of 150 is 10 pixels and the strip at top 0 sits at
    // -10.
    QCOMPARE(scene.stripWidget->pos(), QPoint(0, -10));
}

void TestSurfaceWidget::followsVisibility()
{
    Scene scene;
    scene.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
    QVERIFY(scene.stripWidget->isVisible());

    scene.strip.setVisible(false);
    QVERIFY(!scene.stripWidget->isVisible());
    scene.grid.setVisible(false);
    QVERIFY(!scene.gridWidget->isVisible());
    scene.chart.setVisible(false);
    QVERIFY(!scene.chartWidget->isVisible());

    // A tick drawn while the strip is hidden still shows once the strip is visible again.
    scene.strip.line(30, 0, 30, 5);
    scene.strip.setVisible(true);
    QVERIFY(scene.stripWidget->isVisible());
    QCOMPARE(scene.viewportWidget->grab().toImage().pixel(30, 3), Red.rgb());
}

void TestSurfaceWidget::elementReportsClicks_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<int>("expected");

    // A click needs the left button pressed and released inside the element; (-5, 40) lies left of
    // it.
    QTest::newRow("left click") << Qt::LeftButton << QPoint(40, 40) << 1;
    QTest::newRow("right click") << Qt::RightButton << QPoint(40, 40) << 0;
    QTest::newRow("released outside") << Qt::LeftButton << QPoint(-5, 40) << 0;
}

void TestSurfaceWidget::elementReportsClicks()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, releaseAt);
    QFETCH(int, expected);

    Scene scene;
    scene.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
    scene.gridWidget->setToolTip(QStringLiteral("Click for About"));
    QSignalSpy clicks(scene.gridWidget, &ImageElementWidget::clicked);

    QTest::mousePress(scene.gridWidget, button, {}, QPoint(40, 40));
    QTest::mouseRelease(scene.gridWidget, button, {}, releaseAt);
    QCOMPARE(clicks.count(), expected);
    // Clicking leaves the tooltip set on the element widget as it was.
    QCOMPARE(scene.gridWidget->toolTip(), QStringLiteral("Click for About"));
}

void TestSurfaceWidget::surfaceOutlivesItsWidget()
{
    PictureSurface surface;
    surface.setGeometry(0, 0, 300, 300);
    surface.setUnit(Unit::Pixel);
    surface.setBackColor(Black);
    surface.setForeColor(Green);
    surface.clear();
    ImageElement element;
    element.setPicture(block(2, 2, Navy));
    {
        // The window, and the widget parented to it, are destroyed at the end of this block while
        // surface and element live on.
        auto window = std::make_unique<QWidget>();
        auto* widget = new SurfaceWidget(&surface, window.get());
        widget->addElementWidget(&element);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    // Drawing, resizing and scrolling with no widget attached still have to reach the surface's
    // image.
    surface.line(0, 5, 19, 5);
    surface.setGeometry(15, 15, 450, 300);
    surface.setScaleTop(3);
    element.setPosition(3, 3);
    QCOMPARE(surface.image().pixel(10, 5), Green.rgb());

    QWidget window;
    auto* widget = new SurfaceWidget(&surface, &window);
    widget->addElementWidget(&element);
    // 15/15 = 1, 450/15 = 30, 300/15 = 20: a widget made later starts from the current geometry.
    QCOMPARE(widget->geometry(), QRect(1, 1, 30, 20));
    QCOMPARE(opaque(widget->grab().toImage()), opaque(surface.rendered()));
}

void TestSurfaceWidget::surfaceDestroyedBeforeItsWidget()
{
    auto window = std::make_unique<QWidget>();
    auto surface = std::make_unique<PictureSurface>();
    auto element = std::make_unique<ImageElement>();
    surface->setGeometry(0, 0, 300, 300);
    auto* widget = new SurfaceWidget(surface.get(), window.get());
    widget->addElementWidget(element.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // The element goes first, then the surface, while the widget and its window remain.
    element.reset();
    surface.reset();
    // The widget has let go of the destroyed surface, so the forced repaint below runs with no
    // surface.
    QCOMPARE(widget->surface(), nullptr);
    widget->repaint();
    // The window goes last, taking the widget with it, after the surface and element are both
    // gone.
    window.reset();
}

QTEST_MAIN(TestSurfaceWidget)
#include "tst_surfacewidget.moc"
