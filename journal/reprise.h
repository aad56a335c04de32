// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "journal/lecture.h"
#include "journal/marque.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace journal {

// When the acquisitions of a time scale fall: the first one `premiere`
// seconds after the start, then one every `periode` seconds.
struct Cadence
{
    int premiere = 10;
    int periode = 10;
};
Cadence cadence(int mode);

// What bringing the interrupted recording of a journal folder back takes.
struct Reprise
{
    bool possible = false;
    QString raison;    // in French, when it is not possible
    Marque marque;     // the recording's time scale, start, sensor
    QString chemin;    // its journal
    JournalLu journal; // the journal as read
    // Every sample to play back, in order: the journal's lines, then one
    // missing sample for each acquisition missed since the last one.
    QList<Echantillon> aRejouer;
    int manquees = 0;    // how many of them were missed
    QDateTime prochaine; // when the next acquisition is due
};

// Whether the folder holds a recording interrupted without a stop: its mark
// is there and no running program holds it.
bool interrompu(const QString& dossier);

// The interrupted recording of `dossier` as it would stand at `maintenant`.
// Not possible when there is none, when its journal cannot be read, or when
// the samples to play back would not fit in a time strip of
// `capaciteBande` samples (playing them back would use it up).
Reprise evaluerReprise(const QString& dossier, const QDateTime& maintenant, int capaciteBande);

} // namespace journal
