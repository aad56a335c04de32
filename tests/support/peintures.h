// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

// Counts the paint events a widget receives.
class CompteurPeintures : public QObject
{
public:
    explicit CompteurPeintures(QWidget* widget) { widget->installEventFilter(this); }
    int n = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        n += event->type() == QEvent::Paint;
        return false;
    }
};
