// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/windowscale.h"

#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWindow>

#include <private/qhighdpiscaling_p.h>
#include <qpa/qplatformwindow.h>

#include <vector>

namespace platform {

namespace {

// The factor QT_SCALE_FACTOR applies to every screen, read as Qt reads it.
qreal globalFactor()
{
    // An unset or unreadable variable, or a factor of zero or less, counts as 1.0: "1.5" gives
    // 1.5, "abc" gives 1.
    bool ok = false;
    const qreal f = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok && f > 0 ? f : 1.0;
}

// A window's place before a change of factor, in device pixels, which the change leaves still. The
// QPointer becomes null for a window destroyed during the change, which is then skipped.
struct Placement
{
    QPointer<QWindow> window;
    QRect geometry;
    QPoint frameNative;
    QMargins marginsNative;
    QPoint screenOrigin;
};

// The screen's origin stays fixed and only the offset scales: origin (1920, 0), point (2020, 100)
// and scale 2 give (2120, 200). fromNative undoes it.
QPoint toNative(const QPoint& p, const QPoint& origin, qreal scale)
{
    const QPointF d = QPointF(p - origin) * scale;
    return origin + d.toPoint();
}

QPoint fromNative(const QPoint& p, const QPoint& origin, qreal scale)
{
    const QPointF d = QPointF(p - origin) / scale;
    return origin + d.toPoint();
}

QMargins scaled(const QMargins& m, qreal scale)
{
    return QMargins(qRound(m.left() * scale), qRound(m.top() * scale), qRound(m.right() * scale),
                    qRound(m.bottom() * scale));
}

// The window's frame moved back inside the available area, its top-left
// corner first.
QRect inside(QRect frame, const QRect& available)
{
    // The right and bottom edges are moved in first, then the left and top, so a frame larger than
    // the area ends with its top-left corner on the area's.
    if (frame.right() > available.right())
        frame.moveRight(available.right());
    if (frame.bottom() > available.bottom())
        frame.moveBottom(available.bottom());
    if (frame.left() < available.left())
        frame.moveLeft(available.left());
    if (frame.top() < available.top())
        frame.moveTop(available.top());
    return frame;
}

} // namespace

WindowScale& WindowScale::instance()
{
    static WindowScale scale;
    return scale;
}

// Screens added later get the factor too, but only if a QGuiApplication exists when instance() is
// first called.
WindowScale::WindowScale()
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::screenAdded, this, &WindowScale::applyTo);
}

qreal WindowScale::systemFactor(QScreen* screen)
{
    const auto known = m_systemFactors.constFind(screen->name());
    if (known != m_systemFactors.cend())
        return *known;
    // Qt's factor divided by the global one: a factor of 3 under QT_SCALE_FACTOR=2 gives 1.5. It
    // must be read before applyTo changes the screen's factor, because after that Qt's factor
    // includes m_factor; the cache, keyed by screen name, keeps the first value.
    const qreal f = QHighDpiScaling::factor(screen) / globalFactor();
    m_systemFactors.insert(screen->name(), f);
    return f;
}

void WindowScale::applyTo(QScreen* screen)
{
    const qreal system = systemFactor(screen);
    // A system factor of 1.5 at m_factor 2 makes Qt draw the screen at 3.
    QHighDpiScaling::setScreenFactor(screen, system * m_factor);
}

void WindowScale::setFactor(qreal factor)
{
    // A factor of zero or less, or one equal to the current one, changes nothing.
    if (factor <= 0 || qFuzzyCompare(factor, m_factor))
        return;
    std::vector<Placement> placements;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        // Windows without a native window or a screen keep their geometry unchanged.
        if (!window->handle() || !window->screen())
            continue;
        const qreal scale = QHighDpiScaling::factor(window);
        const QPoint origin = window->screen()->geometry().topLeft();
        placements.push_back({window, window->geometry(),
                              toNative(window->framePosition(), origin, scale),
                              scaled(window->frameMargins(), scale), origin});
    }
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Every screen's system factor is cached here, before m_factor changes, so that applyTo gets
    // the factor without the scale.
    for (QScreen* screen : screens)
        systemFactor(screen);
    m_factor = factor;
    for (QScreen* screen : screens)
        applyTo(screen);
    for (const Placement& p : placements) {
        QWindow* window = p.window;
        if (!window)
            continue;
        const qreal scale = QHighDpiScaling::factor(window);
        // The frame's margins come back from device pixels at the new scale; the frame is the
        // unchanged layout size grown by them, placed at its former device-pixel corner.
        const QMargins margins = scaled(p.marginsNative, 1.0 / scale);
        QRect frame(fromNative(p.frameNative, p.screenOrigin, scale),
                    p.geometry.size().grownBy(margins));
        if (window->isVisible() && window->screen())
            frame = inside(frame, window->screen()->availableGeometry());
        // A fixed-size window's bounds were given to the window manager in
        // device pixels.
        if (QPlatformWindow* native = window->handle())
            native->propagateSizeHints();
        // The frame's top-left corner plus its left and top margins gives the position of the
        // window's content.
        window->setGeometry(
            QRect(frame.topLeft() + QPoint(margins.left(), margins.top()), p.geometry.size()));
    }
}

QSize WindowScale::availableSizeAtOne(const QScreen* screen) const
{
    // The available size in layout pixels at the current factor, multiplied by it: 1280×720 at a
    // factor of 2 gives 2560×1440.
    return (QSizeF(screen->availableGeometry().size()) * m_factor).toSize();
}

} // namespace platform
