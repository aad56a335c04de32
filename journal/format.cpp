// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "journal/format.h"

#include <cmath>

namespace journal {

namespace {

// The two section keys that nomColonne and sectionDeColonne map to and from column titles, so a
// header written for one of these keys reads back as the same key.
const QString Exterieure = QStringLiteral("outdoor_temperature");
const QString Interieure = QStringLiteral("indoor_temperature");
const QString ColonneExterieure = QStringLiteral("Température extérieure (°C)");
const QString ColonneInterieure = QStringLiteral("Température intérieure (°C)");
const QString ColonneAutre = QStringLiteral("Température (°C)");

} // namespace

// A comma decimal separator gets ";" between fields; any other separator gets "," between fields
// and a point decimal. For example, pourDecimale(',') gives ";" and ",", while pourDecimale('.')
// gives "," and ".".
Format Format::pourDecimale(QChar separateurDecimal)
{
    Format f;
    if (separateurDecimal == QLatin1Char(',')) {
        f.champs = QLatin1Char(';');
        f.decimale = QLatin1Char(',');
    } else {
        f.champs = QLatin1Char(',');
        f.decimale = QLatin1Char('.');
    }
    return f;
}

Format Format::pourLocale(const QLocale& locale)
{
    const QString point = locale.decimalPoint();
    // When the locale gives an empty decimal point, the point is used, so fields are then
    // separated by ",".
    return pourDecimale(point.isEmpty() ? QLatin1Char('.') : point.front());
}

QString nomColonne(const QString& section)
{
    if (section == Exterieure)
        return ColonneExterieure;
    if (section == Interieure)
        return ColonneInterieure;
    // Any other section, including an empty one, gets the generic title, and sectionDeColonne maps
    // that title back to an empty section.
    return ColonneAutre;
}

QString sectionDeColonne(const QString& colonne)
{
    if (colonne == ColonneExterieure)
        return Exterieure;
    if (colonne == ColonneInterieure)
        return Interieure;
    return {};
}

QByteArray entete(const QString& section, const Format& format)
{
    const QString texte = QStringLiteral("Date") + format.champs + QStringLiteral("Heure") +
                          format.champs + nomColonne(section);
    // The header is written in UTF-8 because its titles hold accented letters; sample lines hold
    // none.
    return QByteArrayLiteral("\xEF\xBB\xBF") + texte.toUtf8() + format.finLigne;
}

QString texteValeur(std::optional<double> valeur, QChar decimale)
{
    if (!valeur || !std::isfinite(*valeur))
        return {};
    // Rounds half away from zero to one decimal: 21.25 becomes 212.5, then 213, then 21.3. For
    // -0.04, the product -0.4 rounds to -0, which is reset to 0 so it prints "0.0".
    double arrondie = std::round(*valeur * 10) / 10;
    if (arrondie == 0)
        arrondie = 0; // no "-0.0"
    QString texte = QString::number(arrondie, 'f', 1);
    if (decimale != QLatin1Char('.'))
        texte.replace(QLatin1Char('.'), decimale);
    return texte;
}

QByteArray ligne(const Echantillon& e, const Format& format)
{
    const QString texte = e.quand.date().toString(QStringLiteral("yyyy-MM-dd")) + format.champs +
                          e.quand.time().toString(QStringLiteral("HH:mm:ss")) + format.champs +
                          texteValeur(e.valeur, format.decimale);
    // Latin-1 is enough here, since the line holds only digits, signs, ":", "-" and the two
    // separators.
    return texte.toLatin1() + format.finLigne;
}

QString nomFichier(const QDateTime& debut, int rang)
{
    QString nom = debut.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    // Any rank of 1 or less gives the bare start name; rank 2 gives "_2" before ".csv".
    if (rang > 1)
        nom += QLatin1Char('_') + QString::number(rang);
    return nom + QStringLiteral(".csv");
}

} // namespace journal
