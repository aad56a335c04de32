// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QLabel>
#include <QPushButton>

// Colours stored or compared as one number: red + 256 x green + 65536 x blue.
namespace couleur {

inline QColor depuisValeur(int valeur)
{
    return QColor(valeur & 0xFF, (valeur >> 8) & 0xFF, (valeur >> 16) & 0xFF);
}

inline int valeur(const QColor& c)
{
    return c.red() + 256 * c.green() + 65536 * c.blue();
}

} // namespace couleur

// A button painted in a background colour of its own.
class BoutonCouleur : public QPushButton
{
    Q_OBJECT
public:
    explicit BoutonCouleur(const QString& texte, QWidget* parent = nullptr);
    void setBackColor(int valeur);
    int backColor() const { return m_valeur; }

private:
    int m_valeur = -1;
};

// A label painted in a background colour of its own (the acquisition lamp, the
// value display). A new colour repaints the label, its palette left as it is.
class LabelCouleur : public QLabel
{
    Q_OBJECT
public:
    explicit LabelCouleur(const QString& texte, QWidget* parent = nullptr);
    void setBackColor(int valeur);
    int backColor() const { return m_valeur; }
    void setForeColor(int valeur);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_valeur = -1;
    QColor m_fond;
};

// The windows' fonts (MS Sans Serif, MS Serif), or the closest faces found on
// this system.
QFont policeSansSerif(double points);
QFont policeSerif(double points);
