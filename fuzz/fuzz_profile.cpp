// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fuzz/harnais.h"
#include "platform/profile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Writes the input as a currdat.lst and looks keys up with every buffer size
// that has an edge: none, only the terminator, shorter and longer than a value.
// The buffer is allocated to its exact size so that a write past it is caught.

using fuzz::verifie;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    static const QString fichier = QDir(fuzz::dossier()).filePath(QStringLiteral("currdat.lst"));
    static const QByteArray chemin = QFile::encodeName(fichier);
    fuzz::ecrireFichier(fichier, donnees, taille);

    struct Recherche
    {
        const char* section;
        const char* cle;
    };
    static constexpr std::array<Recherche, 5> recherches{{
        {"outdoor_temperature", "deg_C"},
        {"indoor_temperature", "deg_C"},
        {"header", "version"},
        {"", "deg_C"},
        {"outdoor_temperature", ""},
    }};
    static constexpr std::array<std::uint32_t, 4> tailles{0, 1, 5, 200};

    for (const Recherche& r : recherches) {
        for (const std::uint32_t tailleTampon : tailles) {
            std::vector<char> tampon(tailleTampon);
            const std::uint32_t copies = GetPrivateProfileStringA(
                r.section, r.cle, "--.-", tampon.data(), tailleTampon, chemin.constData());
            if (tailleTampon == 0) {
                verifie(copies == 0);
                continue;
            }
            verifie(copies < tailleTampon);
            verifie(tampon[copies] == '\0');
        }
    }
    char tampon[8];
    GetPrivateProfileStringA(nullptr, "deg_C", nullptr, tampon, sizeof tampon, chemin.constData());
    GetPrivateProfileStringA("header", nullptr, nullptr, tampon, sizeof tampon, chemin.constData());
    return 0;
}
