// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/reglagesaffichage.h"
#include "fuzz/harnais.h"

#include <QDir>

#include <cstddef>
#include <cstdint>

// Writes the input as Calorvue-affichage.ini and reads the windows' size from
// it: always one of the sizes offered, or the default; a size written back is
// read back.

using fuzz::verifie;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    const QString chemin = QDir(fuzz::dossier()).filePath(QStringLiteral("Calorvue-affichage.ini"));
    fuzz::ecrireFichier(chemin, donnees, taille);
    const QList<int> permises{100, 150, 200, 300};
    const int lue = I_Ofichier::lireTaille(chemin, permises, -1);
    verifie(lue == -1 || permises.contains(lue));
    if (lue != -1) {
        verifie(I_Ofichier::ecrireTaille(chemin, lue));
        verifie(I_Ofichier::lireTaille(chemin, permises, -1) == lue);
    }
    return 0;
}
