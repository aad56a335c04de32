// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "config/emplacement.h"

#include <QList>
#include <QString>

namespace I_Ofichier {

// "Calorvue-affichage.ini": how the user wants Calorvue's windows shown, kept
// apart from "Calorvue.cfg", whose format other copies rely on. It lies where
// the configuration is written: beside the program of a portable copy, in the
// user's configuration folder of an installed one. Its content:
//
//     [Affichage]
//     Taille=150
//
// The file is the user's to edit or lose: reading it never fails, and a
// missing, unreadable or damaged file only brings back the default.
QString cheminReglagesAffichage(const Emplacement& emplacement);

// The size of the windows it keeps, in percent, when it is one of `permises`;
// `defaut` otherwise.
int lireTaille(const QString& chemin, const QList<int>& permises, int defaut);

// Keeps `pourcent`, writing the file whole or not at all; its folder is made
// if needed. False when it could not be written.
bool ecrireTaille(const QString& chemin, int pourcent);

} // namespace I_Ofichier
