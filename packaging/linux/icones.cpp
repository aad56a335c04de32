// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the program's icon, as the program draws it, to PNG files of the
// sizes given: "calorvue-icones <folder> <size>...", one <size>x<size>.png each.
#include "resources/icones.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() < 3) {
        std::fputs("Utilisation : calorvue-icones <dossier> <taille>...\n", stderr);
        return 2;
    }
    const QDir dossier(arguments[1]);
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const int cote = arguments[i].toInt();
        const QString fichier = dossier.filePath(QStringLiteral("%1x%1.png").arg(cote));
        if (cote <= 0 || cote > 1024 || !imageProgramme(cote).save(fichier)) {
            std::fprintf(stderr, "calorvue-icones : %s ne peut pas être écrit\n",
                         qUtf8Printable(fichier));
            return 1;
        }
    }
    return 0;
}
