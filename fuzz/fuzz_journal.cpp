// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fuzz/harnais.h"
#include "journal/lecture.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Reads the input as a journal, as the program does before resuming an
// interrupted recording. A readable journal's samples all lie in its
// complete lines, each with a valid date and time.

using fuzz::verifie;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    const QByteArray contenu(reinterpret_cast<const char*>(donnees), qsizetype(taille));
    const journal::JournalLu lu = journal::lireJournal(contenu);
    if (!lu.lisible) {
        verifie(!lu.raison.isEmpty());
        verifie(lu.echantillons.isEmpty());
        return 0;
    }
    verifie(lu.octetsComplets > 0 && lu.octetsComplets <= contenu.size());
    verifie(contenu.at(lu.octetsComplets - 1) == '\n');
    verifie(lu.echantillons.size() <= contenu.left(lu.octetsComplets).count('\n'));
    for (const journal::Echantillon& e : lu.echantillons) {
        verifie(e.quand.isValid());
        verifie(!e.valeur || (*e.valeur >= -200 && *e.valeur <= 200));
    }
    return 0;
}
