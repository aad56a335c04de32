// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the configuration file of the folder given as argument over and over, alternating
// a long and a short Heavy Weather folder (the first write is the long one), until killed.
// Prints the number of each write on a line of its own once that write has succeeded.
#include "config/configfile.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const QString dossier = QString::fromLocal8Bit(argv[1]);
    Globals longue;
    longue.CheminHeavyWeather = QStringLiteral("/long/") + QString(16000, u'L');
    longue.SectionCapteur = QStringLiteral("outdoor_temperature");
    Globals courte;
    courte.CheminHeavyWeather = QStringLiteral("/c");
    courte.SectionCapteur = QStringLiteral("outdoor_temperature");
    for (unsigned long n = 1;; ++n) {
        if (!I_Ofichier::EcritConfig(n % 2 == 1 ? longue : courte, dossier))
            return 1;
        std::printf("%lu\n", n);
        std::fflush(stdout);
    }
}
