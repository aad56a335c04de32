// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// One acquisition of a recording brought back: its local date and time, and
// the reading (none when it was missing).
struct EchantillonRepris
{
    QDateTime instant;
    std::optional<double> valeur;
};

// A recording to bring back on screen.
struct RepriseEnregistrement
{
    // The time scale: 0 (a sample every 10 s), 1 (30 s) or 2 (2 min).
    std::uint8_t modeTemps = 0;
    // When the recording was switched on.
    QDateTime debut;
    // Every acquisition since, in order, one per sample period, the missing
    // ones included (those of the time the program was not running too).
    QList<EchantillonRepris> echantillons;
};

// What the main window's chart menu asks of the recordings kept on disk.
class SourceEnregistrements
{
public:
    virtual ~SourceEnregistrements() = default;

    // A recording was made in this run: its readings can be saved.
    virtual bool mesuresDisponibles() const = 0;
    // The file name offered when saving them, without a folder.
    virtual QString nomPropose() const = 0;
    // Writes every reading of that recording to `chemin`; on failure, false
    // and a French message naming the file and the cause in `erreur`.
    virtual bool exporterMesures(const QString& chemin, QString* erreur) = 0;
    // The folder the recordings are kept in (it may not exist yet).
    virtual QString dossier() const = 0;
    // An interrupted recording can be brought back.
    virtual bool repriseDisponible() const = 0;
    // Makes the interrupted recording the current one again, to be continued,
    // and fills `reprise` with what to show up to now; on failure, false and
    // a French message saying why in `erreur`.
    virtual bool preparerReprise(RepriseEnregistrement* reprise, QString* erreur) = 0;
    // The recording prepared is on screen again: it goes on from now.
    virtual void poursuivre() {}
};
