// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace journal {

// What is kept of the recording under way, in the file "en-cours" of the
// journal folder: written whole or not at all when the journal is created,
// removed when the user stops the recording or closes the main window. A
// mark left behind by a program that no longer runs is an interrupted
// recording.
struct Marque
{
    QString fichier; // the journal's file name, in the same folder
    QDateTime debut; // the start of the recording (the On/Off click)
    int mode = 0;    // the time scale: 0: 10 s, 1: 30 s, 2: 2 min per point
    QString section; // the sensor section followed
    int resolution = 10;
    bool operator==(const Marque&) const = default;
};

inline const QString NomMarque = QStringLiteral("en-cours");

bool ecrireMarque(const QString& dossier, const Marque& marque, QString* erreur);
// The mark in `dossier`; none when there is none or it cannot be read
// (`raison` then says why, in French, when a file is there).
std::optional<Marque> lireMarque(const QString& dossier, QString* raison = nullptr);
bool effacerMarque(const QString& dossier);

} // namespace journal
