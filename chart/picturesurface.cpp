// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart/picturesurface.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// 96 dots per inch, so that a point size gives the usual pixel size (6 pt = 8 px).
constexpr int DotsPerMetre = 3780;

// Lines reaching further than this beyond the image are cut down before their
// ends are rounded, so that the rounding stays exact for reasonable sizes.
constexpr double Far = 1 << 20;

long long nearest(double v)
{
    // Halves round upwards: 2.5 gives 3 and -2.5 gives -2.
    return static_cast<long long>(std::floor(v + 0.5));
}

QPoint nearestPoint(const QPointF& p)
{
    return QPoint(static_cast<int>(nearest(p.x())), static_cast<int>(nearest(p.y())));
}

long long floorDiv(long long a, long long b)
{
    // C++ division truncates toward zero. When the signs differ and the remainder is not zero, the
    // quotient is lowered by one, so -7 / 2 gives -4.
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// a / b to the nearest integer, halves upwards; b > 0.
long long roundedDiv(long long a, long long b)
{
    // floor((2a + b) / 2b) is floor(a / b + 1/2). For example, 5 / 2 gives 3 and -5 / 2 gives -2.
    return floorDiv(2 * a + b, 2 * b);
}

const QPaintDevice* metricsDevice()
{
    // A single 1 x 1 image at 96 dots per inch, made once, so that text heights do not depend on
    // the density of the image being drawn on.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(DotsPerMetre);
        image.setDotsPerMeterY(DotsPerMetre);
        return image;
    }();
    return &device;
}

// Liang-Barsky: keeps the part of the segment inside the box; false if none.
bool clipToBox(QPointF& a, QPointF& b, const QRectF& box)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double t0 = 0;
    double t1 = 1;
    // Entries are for the left, right, top and bottom edges. A segment parallel to an edge is
    // dropped when it lies outside that edge. Otherwise, entering edges raise t0 and leaving edges
    // lower t1.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(),
                         box.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // The start is kept because `a` is overwritten before `b` is computed from it.
    const QPointF start = a;
    a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    return true;
}

// Pixels of the integer line from (ax, ay) to (bx, by), both ends included,
// limited to the image.
void plotLine(QImage& image, long long ax, long long ay, long long bx, long long by, QRgb colour)
{
    const long long w = image.width();
    const long long h = image.height();
    const long long dx = bx - ax;
    const long long dy = by - ay;
    // The line steps one pixel along its longer axis. Equal spans step along x.
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long n = xMajor ? std::llabs(dx) : std::llabs(dy);
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    auto plot = [&](long long x, long long y) {
        if (x >= 0 && x < w && y >= 0 && y < h)
            reinterpret_cast<QRgb*>(bits + y * stride)[x] = colour;
    };
    // Equal ends plot one pixel, which is the dot a line from a point to itself draws.
    if (n == 0) {
        plot(ax, ay);
        return;
    }
    const long long start = xMajor ? ax : ay;
    const long long step = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const long long minor = xMajor ? dy : dx;
    const long long limit = (xMajor ? w : h) - 1;
    // The steps are narrowed to those whose major coordinate lies in the image, so that a line
    // reaching far outside does not walk every pixel. With step +1, start -5 and limit 99, only i
    // = 5 .. 104 run. The minor coordinate is still checked in plot.
    long long first = 0;
    long long last = n;
    if (step > 0) {
        first = std::max(first, -start);
        last = std::min(last, limit - start);
    } else {
        first = std::max(first, start - limit);
        last = std::min(last, start);
    }
    for (long long i = first; i <= last; ++i) {
        const long long major = start + step * i;
        // The minor offset is rounded with halves upward. From (0,0) to (4,1) the pixels are
        // (0,0), (1,0), (2,1), (3,1) and (4,1).
        const long long other = roundedDiv(i * minor, n);
        if (xMajor)
            plot(major, ay + other);
        else
            plot(ax + other, major);
    }
}

// The same line on an image holding `ratio` device pixels per pixel: the
// device pixels of both end pixels and, between them, a run of round(ratio)
// device pixels across the line at each device step along it, centred on the
// line joining the end pixels' centres.
void plotLineScaled(QImage& image, long long ax, long long ay, long long bx, long long by,
                    QRgb colour, double ratio)
{
    const long long w = image.width();
    const long long h = image.height();
    const bool xMajor = std::llabs(bx - ax) >= std::llabs(by - ay);
    const long long a = xMajor ? ax : ay;
    const long long b = xMajor ? bx : by;
    const long long aMinor = xMajor ? ay : ax;
    const long long bMinor = xMajor ? by : bx;
    // Thickness across the line is round(ratio), at least 1: 1.25 gives 1 and 1.5 gives 2.
    const long long width = std::max(1L, std::lround(ratio));
    const auto edge = [ratio](long long p) {
        // This is the first device pixel whose centre is at or past logical coordinate p. At ratio
        // 1.5, p = 2 gives ceil(2.5) = 3.
        return static_cast<long long>(std::ceil(static_cast<double>(p) * ratio - 0.5));
    };
    const auto centre = [ratio](long long p) {
        // This is the device coordinate of the centre of logical pixel p. At ratio 2, p = 3 gives
        // 6.5.
        return (static_cast<double>(p) + 0.5) * ratio - 0.5;
    };
    const long long limit = (xMajor ? w : h) - 1;
    // The device pixels along the line run from the first end pixel's first device pixel to the
    // last end pixel's last device pixel, kept within the image.
    const long long first = std::max(0LL, edge(std::min(a, b)));
    const long long last = std::min(limit, edge(std::max(a, b) + 1) - 1);
    const double length = static_cast<double>(b - a) * ratio;
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (long long m = first; m <= last; ++m) {
        // t is the fraction along the line measured from the first centre. Clamping makes device
        // pixels outside the two centres keep the end pixels' position across the line. A
        // zero-length line uses t = 0.
        const double t = length == 0 ? 0 : std::clamp((m - centre(a)) / length, 0.0, 1.0);
        const double across = centre(aMinor) + t * static_cast<double>(bMinor - aMinor) * ratio;
        // The run of `width` pixels is centred on the line. With across = 6.5 and width 2 it
        // starts at 6, covering 6 and 7.
        const long long start =
            static_cast<long long>(std::floor(across - (width - 1) / 2.0 + 0.5));
        for (long long k = start; k < start + width; ++k) {
            const long long x = xMajor ? m : k;
            const long long y = xMajor ? k : m;
            if (x >= 0 && x < w && y >= 0 && y < h)
                reinterpret_cast<QRgb*>(bits + y * stride)[x] = colour;
        }
    }
}

} // namespace

QSize logicalSize(const QImage& picture)
{
    // At another ratio the size in pixels is rounded up. The 1e-9 keeps an exact quotient from
    // becoming one larger: 201 device pixels at ratio 2 give 101, and 200 give 100.
    if (picture.devicePixelRatio() == 1)
        return picture.size();
    const QSizeF size = picture.deviceIndependentSize();
    return QSize(static_cast<int>(std::ceil(size.width() - 1e-9)),
                 static_cast<int>(std::ceil(size.height() - 1e-9)));
}

QRect deviceRect(const QRect& area, qreal ratio)
{
    if (ratio == 1)
        return area;
    // Left and top are floored, and the exclusive right and bottom are ceiled, so every device
    // pixel the area touches is included. At ratio 1.5, pixel column 1 covers device columns 1 ..
    // 2.
    const auto low = [ratio](int v) { return static_cast<int>(std::floor(v * ratio + 1e-9)); };
    const auto high = [ratio](int v) { return static_cast<int>(std::ceil(v * ratio - 1e-9)); };
    return QRect(QPoint(low(area.left()), low(area.top())),
                 QPoint(high(area.right() + 1) - 1, high(area.bottom() + 1) - 1));
}

void ImageElement::setPicture(const QImage& picture)
{
    m_picture = picture;
    changed();
}

void ImageElement::setPosition(double left, double top)
{
    m_left = left;
    m_top = top;
    changed();
}

void ImageElement::setVisible(bool visible)
{
    m_visible = visible;
    changed();
}

void ImageElement::changed()
{
    // Changes are reported only when a callback is set.
    if (m_changed)
        m_changed();
}

PictureSurface::PictureSurface() = default;

void PictureSurface::setGeometry(double left, double top, double width, double height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    // The image is resized before the change is counted. Each single-side setter goes through
    // here, so it recomputes the size too.
    resizeImage();
    changed();
}

void PictureSurface::setLeft(double left)
{
    setGeometry(left, m_top, m_width, m_height);
}

void PictureSurface::setTop(double top)
{
    setGeometry(m_left, top, m_width, m_height);
}

void PictureSurface::setWidth(double width)
{
    setGeometry(m_left, m_top, width, m_height);
}

void PictureSurface::setHeight(double height)
{
    setGeometry(m_left, m_top, m_width, height);
}

QRect PictureSurface::pixelGeometry() const
{
    QPoint topLeft;
    // A child's position is in its parent's units, measured from the parent's scale top. A surface
    // without a parent takes its position in twips.
    if (const PictureSurface* parent = parentSurface())
        topLeft = nearestPoint(parent->toPixels(m_left, m_top));
    else
        topLeft = nearestPoint(QPointF(m_left / TwipsPerPixel, m_top / TwipsPerPixel));
    return QRect(topLeft, m_size);
}

void PictureSurface::setUnit(Unit unit, double twipsPerUnit)
{
    m_unit = unit;
    // Twips per user unit are replaced only by a positive, finite value. Otherwise the previous
    // value stays.
    if (unit == Unit::User && twipsPerUnit > 0 && std::isfinite(twipsPerUnit))
        m_userTwips = twipsPerUnit;
    // Children's sizes are in this surface's units, so they are resized. This surface's own size
    // depends on its parent's unit and is left as it is.
    for (const Child& child : m_children) {
        if (child.surface && !child.life.expired()) {
            child.surface->resizeImage();
            child.surface->changed();
        }
    }
    changed();
}

double PictureSurface::twipsPerUnit() const
{
    switch (m_unit) {
    case Unit::Twip:
        return 1.0;
    case Unit::Pixel:
        return TwipsPerPixel;
    case Unit::User:
        return m_userTwips;
    }
    // This is reached only with a value outside the enumeration.
    return 1.0;
}

double PictureSurface::scaleWidth() const
{
    // The width in this surface's own units, from its size in pixels.
    return pixelWidth() * TwipsPerPixel / twipsPerUnit();
}

double PictureSurface::scaleHeight() const
{
    return pixelHeight() * TwipsPerPixel / twipsPerUnit();
}

void PictureSurface::setScaleTop(double top)
{
    m_scaleTop = top;
    changed();
}

void PictureSurface::setBackColor(const QColor& color)
{
    m_back = color;
    // The image is refilled at once, so anything drawn on it is lost.
    restartImage();
    changed();
}

void PictureSurface::setForeColor(const QColor& color)
{
    // The colour and font only affect later drawing, so no change is counted.
    m_fore = color;
}

void PictureSurface::setFont(const QFont& font)
{
    m_font = font;
}

void PictureSurface::setPicture(const QImage& picture)
{
    m_picture = picture;
    // The picture is drawn over the background on every clear or restart, and whatever was drawn
    // over it is erased now.
    restartImage();
    changed();
}

void PictureSurface::setCurrentX(double x)
{
    m_currentX = x;
}

void PictureSurface::setCurrentY(double y)
{
    m_currentY = y;
}

void PictureSurface::line(double x1, double y1, double x2, double y2)
{
    // The pen moves to the end even when nothing is drawn: a null image, a non-finite end or a
    // segment that lies wholly outside.
    m_currentX = x2;
    m_currentY = y2;
    QPointF a = toPixels(x1, y1);
    QPointF b = toPixels(x2, y2);
    if (m_image.isNull() || !std::isfinite(a.x()) || !std::isfinite(a.y()) ||
        !std::isfinite(b.x()) || !std::isfinite(b.y()))
        return;
    const QRectF reach(-Far, -Far, m_size.width() + 2 * Far, m_size.height() + 2 * Far);
    // Segments whose ends both lie within the margin are not clipped.
    if (!reach.contains(a) || !reach.contains(b)) {
        if (!clipToBox(a, b, reach))
            return;
    }
    // At ratio 1 the image holds one device pixel per pixel. Otherwise the line is widened to the
    // ratio.
    if (m_ratio == 1)
        plotLine(m_image, nearest(a.x()), nearest(a.y()), nearest(b.x()), nearest(b.y()),
                 m_fore.rgb());
    else
        plotLineScaled(m_image, nearest(a.x()), nearest(a.y()), nearest(b.x()), nearest(b.y()),
                       m_fore.rgb(), m_ratio);
    changed();
}

void PictureSurface::lineTo(double x2, double y2)
{
    line(m_currentX, m_currentY, x2, y2);
}

void PictureSurface::print(const QString& text)
{
    if (!m_image.isNull()) {
        QPainter painter(&m_image);
        painter.setFont(m_font);
        painter.setPen(m_fore);
        const QFontMetrics metrics(m_font, &m_image);
        const QPoint topLeft = nearestPoint(toPixels(m_currentX, m_currentY));
        // The pen gives the text's top-left corner, so the baseline is one ascent lower.
        painter.drawText(QPoint(topLeft.x(), topLeft.y() + metrics.ascent()), text);
    }
    // Like a new line, the pen goes back to x 0, not to where the text started, and down by one
    // text height. This happens even when nothing could be drawn.
    const double lineHeight = textHeight();
    m_currentX = 0;
    m_currentY += lineHeight;
    changed();
}

double PictureSurface::textHeight() const
{
    const QFontMetrics metrics(m_font, metricsDevice());
    // The font's height at 96 dots per inch, converted from pixels to this surface's units.
    return metrics.height() * TwipsPerPixel / twipsPerUnit();
}

void PictureSurface::clear()
{
    // The background and picture are redrawn, and the pen goes back to 0, 0.
    restartImage();
    m_currentX = 0;
    m_currentY = 0;
    changed();
}

void PictureSurface::paintPicture(const QImage& picture, double x, double y)
{
    const QPointF at = toPixels(x, y);
    if (m_image.isNull() || picture.isNull() || !std::isfinite(at.x()) || !std::isfinite(at.y()))
        return;
    const QSize size = logicalSize(picture);
    // The picture is drawn only when some of it can overlap the image: its corner must lie between
    // minus its size and the image's size.
    const QRectF reach(-size.width(), -size.height(), m_size.width() + size.width(),
                       m_size.height() + size.height());
    if (!reach.contains(at))
        return;
    QPainter painter(&m_image);
    painter.drawImage(nearestPoint(at), picture);
    painter.end();
    changed();
}

void PictureSurface::setVisible(bool visible)
{
    m_visible = visible;
    changed();
}

void PictureSurface::addChild(ImageElement* element)
{
    if (!element)
        return;
    // An element already listed and still alive is not added twice. Expired entries are purged
    // before the new one is added.
    for (const Child& child : m_children) {
        if (child.element == element && !child.life.expired())
            return;
    }
    std::erase_if(m_children, [](const Child& child) { return child.life.expired(); });
    m_children.push_back(Child{element, nullptr, element->lifetime()});
    changed();
}

void PictureSurface::addChild(PictureSurface* surface)
{
    // A null surface, this surface itself, or a surface already a child here is ignored.
    if (!surface || surface == this || surface->parentSurface() == this)
        return;
    // A surface moved from another parent is first removed from that parent's list.
    if (PictureSurface* former = const_cast<PictureSurface*>(surface->parentSurface())) {
        std::erase_if(former->m_children,
                      [surface](const Child& child) { return child.surface == surface; });
        former->changed();
    }
    std::erase_if(m_children, [](const Child& child) { return child.life.expired(); });
    m_children.push_back(Child{nullptr, surface, surface->lifetime()});
    surface->m_parent = this;
    // The surface keeps this one's lifetime, so parentSurface() gives null once this surface is
    // gone.
    surface->m_parentLife = lifetime();
    // Its size depends on this surface's units, so it is resized now.
    surface->resizeImage();
    surface->changed();
    changed();
}

const PictureSurface* PictureSurface::parentSurface() const
{
    // A parent that has expired counts as no parent.
    return m_parentLife.expired() ? nullptr : m_parent;
}

void drawPicturePart(QPainter& painter, const QPoint& target, const QImage& picture,
                     const QRect& source)
{
    // The source is in the picture's pixels and is cut to the picture's bounds. The target moves
    // by whatever was cut from the top-left.
    const QRect part = source & QRect(QPoint(), logicalSize(picture));
    if (part.isEmpty())
        return;
    const QPoint at = target + (part.topLeft() - source.topLeft());
    const qreal ratio = picture.devicePixelRatio();
    if (ratio != 1) {
        // At another ratio, the device pixels covering the part are drawn into a target rectangle
        // in pixels.
        const QRect device = deviceRect(part, ratio) & picture.rect();
        const QRectF onto(QPointF(device.topLeft()) / ratio + (at - part.topLeft()),
                          QSizeF(device.size()) / ratio);
        // A picture for which hasColourTable holds is copied, only the part needed, and converted
        // before drawing.
        if (hasColourTable(picture))
            painter.drawImage(
                onto, picture.copy(device).convertToFormat(QImage::Format_ARGB32_Premultiplied),
                QRectF(QPointF(), device.size()));
        else
            painter.drawImage(onto, picture, device);
        return;
    }
    if (hasColourTable(picture))
        painter.drawImage(at,
                          picture.copy(part).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    else
        painter.drawImage(at, picture, part);
}

QImage PictureSurface::rendered() const
{
    // Children are composed on a copy in list order, so the surface's own image never holds them.
    // Hidden or expired children are skipped.
    QImage out = m_image;
    if (out.isNull())
        return out;
    QPainter painter(&out);
    for (const Child& child : m_children) {
        if (child.life.expired())
            continue;
        if (child.element && child.element->isVisible() && !child.element->picture().isNull()) {
            const QPoint at = nearestPoint(toPixels(child.element->left(), child.element->top()));
            // The source is this surface's area moved by -at, so the element's pixel 0, 0 lands at
            // `at` and the element is clipped to the surface.
            drawPicturePart(painter, QPoint(), child.element->picture(),
                            QRect(QPoint(), m_size).translated(-at));
        } else if (child.surface && child.surface->isVisible()) {
            // A child surface is drawn as its own composed image, at its position in pixels.
            const QImage inner = child.surface->rendered();
            if (!inner.isNull())
                painter.drawImage(child.surface->pixelGeometry().topLeft(), inner);
        }
    }
    painter.end();
    return out;
}

QPointF PictureSurface::toPixels(double x, double y) const
{
    const double factor = twipsPerUnit() / TwipsPerPixel;
    // y is measured from the scale top first. On the chart, in pixels, a scale top of 938 puts y =
    // 990 on row 52.
    return QPointF(x * factor, (y - m_scaleTop) * factor);
}

double PictureSurface::pixelsToUnitsX(double pixels) const
{
    return pixels * TwipsPerPixel / twipsPerUnit();
}

double PictureSurface::pixelsToUnitsY(double pixels) const
{
    return pixels * TwipsPerPixel / twipsPerUnit() + m_scaleTop;
}

void PictureSurface::setDevicePixelRatio(qreal ratio)
{
    // Invalid ratios are ignored. Children are updated before the equality test, so they follow
    // even when this surface already has the ratio.
    if (!(ratio > 0) || !std::isfinite(ratio) || ratio > 16)
        return;
    for (const Child& child : m_children) {
        if (child.surface && !child.life.expired())
            child.surface->setDevicePixelRatio(ratio);
    }
    if (ratio == m_ratio)
        return;
    m_ratio = ratio;
    rebuildImage();
    changed();
}

void PictureSurface::resizeImage()
{
    const double factor = containerTwipsPerUnit() / TwipsPerPixel;
    auto pixels = [factor](double length) {
        const double v = length * factor;
        // Each side is rounded to pixels and capped at 2^20. A side that is non-finite or not
        // positive gives 0.
        return std::isfinite(v) && v > 0 ? static_cast<int>(std::min(nearest(v), 1LL << 20)) : 0;
    };
    const QSize size(pixels(m_width), pixels(m_height));
    // An unchanged size keeps the image as it is.
    if (size == m_size)
        return;
    m_size = size;
    rebuildImage();
}

// A new image of m_size pixels at m_ratio: background, picture, then the old
// image at its size in pixels.
void PictureSurface::rebuildImage()
{
    const QImage old = m_image;
    // An empty size leaves a null image, on which drawing and clearing do nothing.
    if (m_size.isEmpty()) {
        m_image = QImage();
        return;
    }
    const QRect device = deviceRect(QRect(QPoint(), m_size), m_ratio);
    m_image = QImage(device.size(), QImage::Format_RGB32);
    if (m_image.isNull())
        return;
    m_image.setDotsPerMeterX(DotsPerMetre);
    m_image.setDotsPerMeterY(DotsPerMetre);
    m_image.setDevicePixelRatio(m_ratio);
    m_image.fill(m_back);
    QPainter painter(&m_image);
    if (!m_picture.isNull())
        painter.drawImage(0, 0, m_picture);
    // The old image is drawn at the corner, over the picture, so its contents survive a resize or
    // a change of ratio, cut or padded with background.
    if (!old.isNull())
        painter.drawImage(0, 0, old);
}

void PictureSurface::restartImage()
{
    if (m_image.isNull())
        return;
    m_image.fill(m_back);
    if (!m_picture.isNull()) {
        QPainter painter(&m_image);
        painter.drawImage(0, 0, m_picture);
    }
}

void PictureSurface::changed()
{
    // Graphique::retracer() compares this count to tell whether the chart was drawn on since its
    // last redraw.
    ++m_changeCount;
    if (m_changed)
        m_changed();
}

double PictureSurface::containerTwipsPerUnit() const
{
    const PictureSurface* parent = parentSurface();
    // A surface without a parent measures its geometry in twips.
    return parent ? parent->twipsPerUnit() : 1.0;
}
