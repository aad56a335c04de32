// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/configfile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Writes the input as Calorvue.cfg in a folder of this process and reads it
// back as the program does at start-up. A refused file leaves both settings
// empty and gives a message.

namespace {

void verifie(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    static QTemporaryDir dossier;
    verifie(dossier.isValid());

    QFile fichier(I_Ofichier::cheminConfig(dossier.path()));
    verifie(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
    verifie(fichier.write(reinterpret_cast<const char*>(donnees), static_cast<qint64>(taille)) ==
            static_cast<qint64>(taille));
    fichier.close();

    Globals globals;
    globals.CheminHeavyWeather = QStringLiteral("avant");
    globals.SectionCapteur = QStringLiteral("avant");
    QString erreur;
    if (I_Ofichier::LitConfig(globals, dossier.path(), &erreur)) {
        verifie(erreur.isEmpty());
    } else {
        verifie(!erreur.isEmpty());
        verifie(globals.CheminHeavyWeather.isEmpty() && globals.SectionCapteur.isEmpty());
    }
    return 0;
}
