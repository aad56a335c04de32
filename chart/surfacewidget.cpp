// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart/surfacewidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

#include <cmath>
#include <cstring>

namespace {

// Rounds halves towards +infinity, as the surface's drawing does, so an element lands on the same
// pixel a line there would: 2.5 gives 3, and -2.5 gives -2.
QPoint nearestPoint(const QPointF& p)
{
    return QPoint(static_cast<int>(std::floor(p.x() + 0.5)),
                  static_cast<int>(std::floor(p.y() + 0.5)));
}

// A window-level display is shown by whoever owns it; only hiding follows the
// surface there.
void followVisibility(QWidget* widget, bool visible)
{
    // isHidden() reflects the widget's own hidden flag. When it already matches, returning here
    // avoids sending a redundant show or hide.
    if (widget->isHidden() == !visible)
        return;
    if (widget->parentWidget() || !visible)
        widget->setVisible(visible);
}

} // namespace

SurfaceWidget::SurfaceWidget(PictureSurface* surface, QWidget* parent)
    : QWidget(parent), m_surface(surface), m_surfaceLife(surface->lifetime())
{
    // Qt then skips erasing the background before paintEvent(), which repaints the requested area
    // from the surface's image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The surface keeps a single handler, so this replaces any earlier one. The destructor clears
    // it so the surface stops calling into a destroyed widget.
    m_surface->setChangeHandler([this] { surfaceChanged(); });
    // Makes the image match this widget's screen from the start; later ratio changes arrive
    // through event().
    m_surface->setDevicePixelRatio(devicePixelRatio());
    place();
}

SurfaceWidget::~SurfaceWidget()
{
    if (PictureSurface* s = surface())
        s->setChangeHandler({});
}

PictureSurface* SurfaceWidget::surface() const
{
    // The surface is not owned here; its lifetime token expires when it is destroyed, and every
    // caller then gets null.
    return m_surfaceLife.expired() ? nullptr : m_surface;
}

ImageElementWidget* SurfaceWidget::addElementWidget(ImageElement* element)
{
    PictureSurface* s = surface();
    if (!s || !element)
        return nullptr;
    s->addChild(element);
    // Parented to this widget, so Qt deletes it. The QPointer in the list becomes null if it goes
    // first, which place() checks.
    auto* widget = new ImageElementWidget(element, s, this);
    m_elementWidgets.emplace_back(widget);
    return widget;
}

SurfaceWidget* SurfaceWidget::addSurfaceWidget(PictureSurface* child)
{
    PictureSurface* s = surface();
    if (!s || !child)
        return nullptr;
    s->addChild(child);
    auto* widget = new SurfaceWidget(child, this);
    m_surfaceWidgets.emplace_back(widget);
    return widget;
}

void SurfaceWidget::place()
{
    const PictureSurface* s = surface();
    if (!s)
        return;
    // For a child surface this is relative to the parent surface's image, which fills the parent
    // widget, so the coordinates apply directly.
    const QRect target = s->pixelGeometry();
    if (geometry() != target)
        setGeometry(target);
    followVisibility(this, s->isVisible());
    // Children are placed again because their pixel positions depend on this surface's unit and
    // top coordinate, which may just have changed.
    for (const QPointer<ImageElementWidget>& widget : m_elementWidgets) {
        if (widget)
            widget->place();
    }
    for (const QPointer<SurfaceWidget>& widget : m_surfaceWidgets) {
        if (widget)
            widget->place();
    }
}

bool SurfaceWidget::event(QEvent* event)
{
    // The base class handles the event first, so after Show the widget already has a window whose
    // screen ratio can be read.
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
#endif
        followDevicePixelRatio();
        break;
    default:
        break;
    }
    return handled;
}

void SurfaceWidget::followDevicePixelRatio()
{
    PictureSurface* s = surface();
    const qreal ratio = devicePixelRatio();
    // An unchanged ratio would only resample the image for nothing and emit a spurious signal.
    if (!s || s->devicePixelRatio() == ratio)
        return;
    s->setDevicePixelRatio(ratio);
    // Lets an owner that can draw again from its own data do so at the new ratio, instead of
    // keeping the resampled pixels.
    emit devicePixelRatioChanged();
}

void SurfaceWidget::paintEvent(QPaintEvent* event)
{
    const PictureSurface* s = surface();
    if (!s)
        return;
    QPainter painter(this);
    const QRect area = event->rect();
    const QImage& image = s->image();
    const qreal ratio = image.devicePixelRatio();
    if (ratio == 1) {
        painter.drawImage(area.topLeft(), image, area);
        return;
    }
    // Whole device pixels, each onto one device pixel of the screen.
    const QRect device = deviceRect(area, ratio) & image.rect();
    painter.drawImage(QRectF(QPointF(device.topLeft()) / ratio, QSizeF(device.size()) / ratio),
                      image, device);
}

void SurfaceWidget::setRepaintOnlyWhenChanged(bool on)
{
    m_onlyWhenChanged = on;
    // m_scheduled only holds the last image compared. Emptying it makes the next check see a
    // difference and repaint.
    m_scheduled = QImage();
    update();
}

void SurfaceWidget::surfaceChanged()
{
    place();
    if (!m_onlyWhenChanged) {
        update();
        return;
    }
    // Coalesces every change made before the event loop runs again into one queued comparison.
    if (m_checkPending)
        return;
    m_checkPending = true;
    QMetaObject::invokeMethod(this, &SurfaceWidget::repaintIfChanged, Qt::QueuedConnection);
}

void SurfaceWidget::repaintIfChanged()
{
    m_checkPending = false;
    const PictureSurface* s = surface();
    // QImage equality compares pixels, so a run of drawing that left the image as it was causes no
    // repaint.
    if (!s || !m_onlyWhenChanged || s->image() == m_scheduled)
        return;
    // A copy of its own, refreshed in place: sharing the surface's pixels would
    // make its next drawing copy them.
    const QImage& image = s->image();
    // Same size, format and row length imply the same byte count, so the copy fits the existing
    // buffer.
    if (m_scheduled.size() == image.size() && m_scheduled.format() == image.format() &&
        m_scheduled.bytesPerLine() == image.bytesPerLine())
        std::memcpy(m_scheduled.bits(), image.constBits(), image.sizeInBytes());
    else
        m_scheduled = image.copy();
    update();
}

ImageElementWidget::ImageElementWidget(ImageElement* element, const PictureSurface* container,
                                       QWidget* parent)
    : QWidget(parent), m_element(element), m_elementLife(element->lifetime()),
      m_container(container), m_containerLife(container->lifetime())
{
    m_element->setChangeHandler([this] {
        place();
        update();
    });
    place();
}

ImageElementWidget::~ImageElementWidget()
{
    if (ImageElement* e = element())
        e->setChangeHandler({});
}

ImageElement* ImageElementWidget::element() const
{
    return m_elementLife.expired() ? nullptr : m_element;
}

void ImageElementWidget::place()
{
    const ImageElement* e = element();
    // Without its container, toPixels() cannot be called, so the widget stays where it was.
    if (!e || m_containerLife.expired())
        return;
    // The position is rounded as the surface rounds drawing; the size is the picture's logical
    // size, not its device pixels.
    const QRect target(nearestPoint(m_container->toPixels(e->left(), e->top())),
                       logicalSize(e->picture()));
    if (geometry() != target)
        setGeometry(target);
    followVisibility(this, e->isVisible());
}

void ImageElementWidget::paintEvent(QPaintEvent* event)
{
    const ImageElement* e = element();
    if (!e || e->picture().isNull())
        return;
    QPainter painter(this);
    const QImage& picture = e->picture();
    const QRect whole(QPoint(), logicalSize(picture));
    const QRect area = event->rect() & whole;
    if (!hasColourTable(picture)) {
        drawPicturePart(painter, area.topLeft(), picture, area);
        return;
    }
    if (area.isEmpty())
        return;
    const qreal ratio = picture.devicePixelRatio();
    // The converted copy is reused while the picture is unmodified (its cacheKey is unchanged) and
    // the cached area covers the request.
    if (picture.cacheKey() != m_shownKey || !m_shownRect.contains(area)) {
        // Converting the whole visible part at once lets later partial repaints within it hit the
        // cache, without converting the entire picture.
        m_shownRect = (visibleRegion().boundingRect() | area) & whole;
        m_shownKey = picture.cacheKey();
        m_shown = picture.copy(deviceRect(m_shownRect, ratio))
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    if (ratio == 1) {
        // m_shown begins at m_shownRect's corner, so the source offsets are shifted by it.
        painter.drawImage(area.topLeft(), m_shown, area.translated(-m_shownRect.topLeft()));
        return;
    }
    const QRect shownDevice = deviceRect(m_shownRect, ratio);
    const QRect device = deviceRect(area, ratio) & shownDevice;
    painter.drawImage(QRectF(QPointF(device.topLeft()) / ratio, QSizeF(device.size()) / ratio),
                      m_shown, device.translated(-shownDevice.topLeft()));
}

void ImageElementWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A click needs a left press on this widget followed by a left release.
    m_pressed = true;
    event->accept();
}

void ImageElementWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    event->accept();
    // A release outside the widget ends the press without emitting clicked(): releasing at (-1, 4)
    // gives nothing.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}
