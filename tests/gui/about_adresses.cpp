// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The About box, built here with the addresses its test target gives it.
#include "about/about.cpp"
