// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QChar>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

// The journal of a recording: one CSV file per recording, written as the
// samples are taken, read back to bring an interrupted recording back.
namespace journal {

// The folder of the journals, beside the program or in the user's data folder.
inline const QString NomDossier = QStringLiteral("Enregistrements");

// How the fields of a journal are written: as spreadsheets of the user's
// language read them. Where the decimal separator is a comma, fields are
// separated by ";"; where it is a point, by ",".
struct Format
{
    QChar champs = QLatin1Char(';');
    QChar decimale = QLatin1Char(',');
    QByteArray finLigne = QByteArrayLiteral("\r\n");

    static Format pourDecimale(QChar separateurDecimal);
    static Format pourLocale(const QLocale& locale);
    bool operator==(const Format&) const = default;
};

// A sample of a recording: when it was taken (local time) and its value in
// °C, none when the reading was missing.
struct Echantillon
{
    QDateTime quand;
    std::optional<double> valeur;
    bool operator==(const Echantillon&) const = default;
};

// The title of the temperature column for a sensor section of currdat.lst.
QString nomColonne(const QString& section);
// The sensor section a column title stands for; empty when none does.
QString sectionDeColonne(const QString& colonne);

// The file's start: the byte-order mark and the header line.
QByteArray entete(const QString& section, const Format& format);
// One line: date AAAA-MM-JJ, local time HH:MM:SS, value with one decimal
// (empty when missing), with its line end.
QByteArray ligne(const Echantillon& echantillon, const Format& format);
// The value as written in a line: one decimal, no "-0.0"; empty when missing.
QString texteValeur(std::optional<double> valeur, QChar decimale);

// "AAAA-MM-JJ_HH-MM-SS.csv" for a recording started at `debut` (local time);
// with `rang` > 1, "AAAA-MM-JJ_HH-MM-SS_<rang>.csv".
QString nomFichier(const QDateTime& debut, int rang = 1);

} // namespace journal
