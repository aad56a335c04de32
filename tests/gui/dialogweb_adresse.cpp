// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The missing-data dialog, built here with the address its test target gives it.
#include "heavyweather/dialogweb.cpp"
