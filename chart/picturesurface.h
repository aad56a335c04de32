// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class PictureSurface;
class QPainter;

// A picture held with a colour table, which painting converts to full colour.
inline bool hasColourTable(const QImage& picture)
{
    return picture.format() == QImage::Format_Indexed8 || picture.depth() < 8;
}

// Size of `picture` in pixels of the surfaces it is shown on: its pixel size
// divided by its device pixel ratio, rounded up.
QSize logicalSize(const QImage& picture);

// Pixels of an image held at `ratio` device pixels per pixel that cover
// `area`, given in pixels.
QRect deviceRect(const QRect& area, qreal ratio);

// Draws the part `source` of `picture` with its top-left corner at `target`,
// both in pixels (a picture held at a device pixel ratio is addressed in its
// pixels, not its device pixels). A picture with a colour table is converted
// to full colour for that part only, not as a whole.
void drawPicturePart(QPainter& painter, const QPoint& target, const QImage& picture,
                     const QRect& source);

// Tells observers whether the object holding it still exists; a copy belongs
// to a new object and gets a token of its own.
class LifeToken
{
public:
    LifeToken() = default;
    LifeToken(const LifeToken&) {}
    LifeToken& operator=(const LifeToken&) { return *this; }
    std::weak_ptr<const void> watch() const { return m_alive; }

private:
    std::shared_ptr<const int> m_alive = std::make_shared<const int>(0);
};

// A picture shown at its natural size inside a picture surface, positioned in
// that surface's coordinates (so it moves with the surface's top coordinate).
class ImageElement
{
public:
    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }
    void setPosition(double left, double top);
    double left() const { return m_left; }
    double top() const { return m_top; }
    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }

    // Called after any change (the display repaints).
    void setChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }
    // Expires when the element is destroyed.
    std::weak_ptr<const void> lifetime() const { return m_life.watch(); }

private:
    void changed();

    QImage m_picture;
    double m_left = 0;
    double m_top = 0;
    bool m_visible = true;
    std::function<void()> m_changed;
    LifeToken m_life;
};

// A drawing area with its own coordinate system, drawing position and a
// persistent off-screen image. The image holds, from back to front, the
// background colour, the picture and everything drawn since the last clear;
// child elements are layered over it by rendered() and by the display.
//
// Position and size are in the container's units; the container is a window
// (twips) unless the surface is the child of another surface, whose units and
// coordinates then apply. One pixel is 15 twips.
//
// The image may hold several device pixels per pixel (the device pixel ratio
// of the screen it is shown on): coordinates, sizes and pictures stay in
// pixels, lines are round(ratio) device pixels wide and text is drawn at the
// full resolution. At ratio 1 an image pixel is a pixel.
class PictureSurface
{
public:
    enum class Unit { Twip, Pixel, User };
    static constexpr double TwipsPerPixel = 15.0;

    PictureSurface();

    // Outer geometry, in the container's units and coordinates.
    void setGeometry(double left, double top, double width, double height);
    void setLeft(double left);
    void setTop(double top);
    void setWidth(double width);
    void setHeight(double height);
    double left() const { return m_left; }
    double top() const { return m_top; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    // Size of the off-screen image, in pixels (not device pixels).
    int pixelWidth() const { return m_size.width(); }
    int pixelHeight() const { return m_size.height(); }
    // Position and size in pixels, relative to the top-left corner of the
    // container (of the parent surface's image for a child surface).
    QRect pixelGeometry() const;

    // The surface's own unit; User means `twipsPerUnit` twips on each axis.
    void setUnit(Unit unit, double twipsPerUnit = 15.0);
    Unit unit() const { return m_unit; }
    double twipsPerUnit() const;
    // Inner size in the surface's own unit.
    double scaleWidth() const;
    double scaleHeight() const;

    // y value of the top edge; changing it does not move what is drawn.
    void setScaleTop(double top);
    double scaleTop() const { return m_scaleTop; }

    // A new background colour restarts the image from it and the picture, as a
    // clear does, but keeps the drawing position.
    void setBackColor(const QColor& color);
    QColor backColor() const { return m_back; }
    void setForeColor(const QColor& color);
    QColor foreColor() const { return m_fore; }
    void setFont(const QFont& font);
    QFont font() const { return m_font; }
    void setPersistent(bool persistent) { m_persistent = persistent; }
    bool isPersistent() const { return m_persistent; }

    // Device pixels per pixel of the image, 1 by default; child surfaces take
    // the same ratio. A change keeps what the image holds, resampled: an owner
    // that can draw it again from its own data does so at the new ratio.
    void setDevicePixelRatio(qreal ratio);
    qreal devicePixelRatio() const { return m_ratio; }

    // Replaces the background picture; the off-screen image starts again from it.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }

    double currentX() const { return m_currentX; }
    double currentY() const { return m_currentY; }
    void setCurrentX(double x);
    void setCurrentY(double y);

    // Straight 1-pixel line in the foreground colour, both ends included; the
    // drawing position becomes the end point. Ends round to the nearest pixel
    // (halves towards +infinity); anything outside the image is clipped.
    void line(double x1, double y1, double x2, double y2);
    void lineTo(double x2, double y2);
    // Text with its top-left corner at the drawing position, transparent
    // background; the drawing position then moves to x = 0, one line lower.
    void print(const QString& text);
    double textHeight() const; // one text line, in the surface's unit
    // Erases all drawing since the picture was set; drawing position (0, 0).
    void clear();
    // Draws `picture` at its natural size with its top-left corner at (x, y).
    void paintPicture(const QImage& picture, double x, double y);
    // Snapshot of picture and drawing, at the surface's device pixel ratio.
    QImage image() const { return m_image; }

    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }

    // Elements placed on this surface, layered over the drawing in the order
    // added; adding one again changes nothing. A child surface's geometry is
    // then in this surface's unit and coordinates.
    void addChild(ImageElement* element);
    void addChild(PictureSurface* surface);
    const PictureSurface* parentSurface() const;
    // What the surface shows: image() with its visible children over it.
    QImage rendered() const;

    // Surface coordinates to pixels of the image, and the reverse. Drawing
    // lands on the pixel nearest to toPixels(), halves towards +infinity.
    QPointF toPixels(double x, double y) const;
    double pixelsToUnitsX(double pixels) const;
    double pixelsToUnitsY(double pixels) const;

    // Called after any change of image, geometry, visibility, unit or top
    // coordinate.
    void setChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }
    // Counts those changes, handler or not: equal counts mean nothing changed.
    std::uint64_t changeCount() const { return m_changeCount; }
    // Expires when the surface is destroyed.
    std::weak_ptr<const void> lifetime() const { return m_life.watch(); }

private:
    void resizeImage();
    void rebuildImage();
    void restartImage();
    void changed();
    double containerTwipsPerUnit() const;

    PictureSurface* m_parent = nullptr;
    std::weak_ptr<const void> m_parentLife;
    double m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    Unit m_unit = Unit::Twip;
    double m_userTwips = 15.0;
    double m_scaleTop = 0;
    qreal m_ratio = 1;
    QColor m_back = Qt::white;
    QColor m_fore = Qt::black;
    QFont m_font;
    bool m_persistent = true;
    bool m_visible = true;
    QImage m_picture;
    QImage m_image;
    QSize m_size;
    double m_currentX = 0, m_currentY = 0;
    struct Child
    {
        ImageElement* element = nullptr;
        PictureSurface* surface = nullptr;
        std::weak_ptr<const void> life;
    };
    std::vector<Child> m_children;
    std::function<void()> m_changed;
    std::uint64_t m_changeCount = 0;
    LifeToken m_life;
};
