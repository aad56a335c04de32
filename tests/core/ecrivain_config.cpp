// Writes the configuration file of the folder given as argument over and over, alternating
// a long and a short Heavy Weather folder, until killed. Prints "pret" once the first write
// has succeeded.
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
    bool annonce = false;
    for (unsigned long i = 0;; ++i) {
        if (!I_Ofichier::EcritConfig(i % 2 == 0 ? longue : courte, dossier))
            return 1;
        if (!annonce) {
            std::puts("pret");
            std::fflush(stdout);
            annonce = true;
        }
    }
}
