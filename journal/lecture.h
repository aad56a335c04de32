// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "journal/format.h"

#include <QList>
#include <QString>

namespace journal {

// A journal read back. The reader takes what a spreadsheet or an editor may
// have made of it (with or without the byte-order mark, CR LF or LF, ";",
// "," or tab between fields, quoted fields, blank lines); a last line without
// its line end (torn by a kill during its write) is left out. Anything else
// makes the journal unreadable, with the reason in French.
struct JournalLu
{
    bool lisible = false;
    QString raison;  // why it is not readable
    QString section; // the sensor section of the header; empty when unknown
    Format format;   // as its lines are written
    QList<Echantillon> echantillons;
    qsizetype octetsComplets = 0; // bytes up to the end of the last complete line
};

// Journals longer than this are not read (a week at 10 s is 4 MB).
constexpr qint64 TailleMaximaleJournal = 64 * 1024 * 1024;

JournalLu lireJournal(const QByteArray& contenu);
JournalLu lireFichierJournal(const QString& chemin);

} // namespace journal
