// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "chart/picturesurface.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class ImageElementWidget;

// Shows a picture surface it does not own: paints the surface's image, takes
// the surface's position, size and visibility, and repaints when the surface
// reports a change. It is the surface's only display (it installs the change
// handler) and removes its handler when destroyed; a surface destroyed first is
// left alone. For a child surface the parent widget is the parent surface's
// SurfaceWidget, and the position follows the parent's coordinates.
//
// The surface holds its pixels at this widget's device pixel ratio, taken at
// creation and again whenever the widget shows or changes screen, and the
// widget copies them to the screen without scaling.
class SurfaceWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SurfaceWidget(PictureSurface* surface, QWidget* parent = nullptr);
    ~SurfaceWidget() override;

    // Nullptr once the surface is gone.
    PictureSurface* surface() const;

    // Places `element` on the surface (if not there yet) and creates its display
    // over this one. Displays stack in the order they are created.
    ImageElementWidget* addElementWidget(ImageElement* element);
    // Makes `child` a child surface (if not one yet) and creates its display.
    SurfaceWidget* addSurfaceWidget(PictureSurface* child);

    // Takes the surface's geometry and visibility again, and repositions the
    // displays of the surface's children.
    void place();

    // When on, the changes reported during one pass of the event loop are
    // looked at once, afterwards, and the display repaints only if the
    // surface's pixels differ from those it last scheduled for painting. For a
    // surface that is often redrawn identically; it keeps a copy of those
    // pixels, refreshed in place. Off by default.
    void setRepaintOnlyWhenChanged(bool on);

signals:
    // The surface's device pixel ratio changed, after its image was resampled.
    void devicePixelRatioChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void followDevicePixelRatio();
    void surfaceChanged();
    void repaintIfChanged();

    PictureSurface* m_surface;
    std::weak_ptr<const void> m_surfaceLife;
    bool m_onlyWhenChanged = false;
    bool m_checkPending = false;
    QImage m_scheduled;
    std::vector<QPointer<ImageElementWidget>> m_elementWidgets;
    std::vector<QPointer<SurfaceWidget>> m_surfaceWidgets;
};

// Shows an image element of a surface at its natural size, letting transparent
// parts of the picture show what lies behind; follows the element's position
// in the surface's coordinates and its visibility. Reports left-button clicks.
// A picture with a colour table is converted to full colour for the part on
// screen, once until the picture or that part changes. A picture held at a
// device pixel ratio is shown at its size in pixels.
class ImageElementWidget : public QWidget
{
    Q_OBJECT

public:
    ImageElementWidget(ImageElement* element, const PictureSurface* container,
                       QWidget* parent = nullptr);
    ~ImageElementWidget() override;

    // Nullptr once the element is gone.
    ImageElement* element() const;

    // Takes the element's position, size and visibility again.
    void place();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ImageElement* m_element;
    std::weak_ptr<const void> m_elementLife;
    const PictureSurface* m_container;
    std::weak_ptr<const void> m_containerLife;
    bool m_pressed = false;
    QImage m_shown;
    QRect m_shownRect;
    qint64 m_shownKey = 0;
};
