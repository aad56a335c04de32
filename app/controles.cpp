// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/controles.h"

#include <QPainter>
#include <QPaintEvent>

BoutonCouleur::BoutonCouleur(const QString& texte, QWidget* parent) : QPushButton(texte, parent) {}

void BoutonCouleur::setBackColor(int valeur)
{
    // Setting the same colour again is skipped, so the style sheet is not rebuilt.
    if (valeur == m_valeur)
        return;
    m_valeur = valeur;
    const QColor c = couleur::depuisValeur(valeur);
    // The colour goes in as its #rrggbb name, on white text; a pressed button switches its border
    // to inset.
    setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px outset #808080; "
                                 "color: white; padding: 0px; }"
                                 "QPushButton:pressed { border-style: inset; }")
                      .arg(c.name()));
}

// Until a colour is set, the fill is the palette's window colour, so the label looks like its
// background.
LabelCouleur::LabelCouleur(const QString& texte, QWidget* parent)
    : QLabel(texte, parent), m_fond(palette().color(QPalette::Window))
{
    // The label fills its whole rectangle itself, so Qt does not draw the parent behind it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LabelCouleur::setBackColor(int valeur)
{
    if (valeur == m_valeur)
        return;
    m_valeur = valeur;
    m_fond = couleur::depuisValeur(valeur);
    update();
}

void LabelCouleur::paintEvent(QPaintEvent* event)
{
    {
        // The painter is closed in its own scope before QLabel::paintEvent opens its own painter
        // on the same widget.
        QPainter fond(this);
        fond.fillRect(event->rect(), m_fond);
    }
    QLabel::paintEvent(event);
}

void LabelCouleur::setForeColor(int valeur)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, couleur::depuisValeur(valeur));
    setPalette(p);
}

// The faces are tried in the order given, so the first one found on the system is used.
static QFont police(const QStringList& faces, double points)
{
    QFont f;
    f.setFamilies(faces);
    f.setPointSizeF(points);
    return f;
}

QFont policeSansSerif(double points)
{
    return police({QStringLiteral("Microsoft Sans Serif"), QStringLiteral("MS Sans Serif"),
                   QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")},
                  points);
}

QFont policeSerif(double points)
{
    return police({QStringLiteral("MS Serif"), QStringLiteral("Liberation Serif"),
                   QStringLiteral("DejaVu Serif")},
                  points);
}
