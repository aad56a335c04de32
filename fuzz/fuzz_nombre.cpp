// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/lecteur.h"
#include "fuzz/harnais.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Reads the leading number of the input, which need not end with a NUL.

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    const std::string_view texte(reinterpret_cast<const char*>(donnees), taille);
    const std::optional<double> nombre = nombreEnTete(texte);
    fuzz::verifie(!nombre || !std::isnan(*nombre));
    return 0;
}
