// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/configfile.h"
#include "fuzz/harnais.h"

#include <cstddef>
#include <cstdint>

// Writes the input as Calorvue.cfg in a folder of this process and reads it
// back as the program does at start-up. A refused file leaves both settings
// empty and gives a message.

using fuzz::verifie;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    fuzz::ecrireFichier(I_Ofichier::cheminConfig(fuzz::dossier()), donnees, taille);

    Globals globals;
    globals.CheminHeavyWeather = QStringLiteral("avant");
    globals.SectionCapteur = QStringLiteral("avant");
    QString erreur;
    if (I_Ofichier::LitConfig(globals, fuzz::dossier(), &erreur)) {
        verifie(erreur.isEmpty());
    } else {
        verifie(!erreur.isEmpty());
        verifie(globals.CheminHeavyWeather.isEmpty() && globals.SectionCapteur.isEmpty());
    }
    return 0;
}
