// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QObject>
#include <QSize>
#include <QString>

class QScreen;

namespace platform {

// The size of the program's windows on top of the system's scaling. At a
// factor of 2 every window keeps its size in layout pixels and Qt draws it at
// twice the device pixel ratio the system gives its screen, exactly as on a
// screen the system scales twice as much: text, controls and pictures are
// drawn at the full resolution, never enlarged.
//
// A new factor applies at once to every screen, those added later included,
// and to the windows that exist: they take their new size in device pixels,
// keep the top-left corner of their frame where the window still fits in the
// available area of its screen, and are moved back inside it otherwise. What
// holds pixels at the windows' device pixel ratio (a window's backing store,
// pictures) is the caller's to bring to the new ratio.
class WindowScale : public QObject
{
    Q_OBJECT
public:
    // The program's one scale.
    static WindowScale& instance();

    qreal factor() const { return m_factor; }
    void setFactor(qreal factor);

    // `screen`'s available area in layout pixels at a factor of 1.
    QSize availableSizeAtOne(const QScreen* screen) const;

private:
    WindowScale();
    qreal systemFactor(QScreen* screen);
    void applyTo(QScreen* screen);

    qreal m_factor = 1.0;
    QHash<QString, qreal> m_systemFactors;
};

} // namespace platform
