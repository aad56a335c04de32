// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// What the fuzz targets share: the check that ends a run, and a folder of this
// process where an input is written as the file a parser reads.
namespace fuzz {

// Ends the run when `condition` does not hold; libFuzzer keeps the input.
inline void verifie(bool condition)
{
    if (!condition)
        std::abort();
}

// A folder of this process, removed when it ends.
inline QString dossier()
{
    static QTemporaryDir temporaire;
    verifie(temporaire.isValid());
    return temporaire.path();
}

// Writes the input as the file `chemin`, replacing what it held.
inline void ecrireFichier(const QString& chemin, const std::uint8_t* donnees, std::size_t taille)
{
    QFile fichier(chemin);
    verifie(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
    verifie(fichier.write(reinterpret_cast<const char*>(donnees), qint64(taille)) ==
            qint64(taille));
}

} // namespace fuzz
