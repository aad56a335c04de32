// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the program's icon as a Windows icon file, drawn at every size Windows
// asks for: iconewindows FILE.ico
#include "resources/icones.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QtEndian>

#include <cstdio>

namespace {

void ajouter16(QByteArray& octets, quint16 valeur)
{
    const quint16 le = qToLittleEndian(valeur);
    octets.append(reinterpret_cast<const char*>(&le), sizeof le);
}

void ajouter32(QByteArray& octets, quint32 valeur)
{
    const quint32 le = qToLittleEndian(valeur);
    octets.append(reinterpret_cast<const char*>(&le), sizeof le);
}

} // namespace

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage : iconewindows FICHIER.ico\n");
        return 2;
    }

    // Every entry is a PNG picture; the directory gives each one's size and place.
    const QList<int> cotes{16, 20, 24, 32, 40, 48, 64, 256};
    QList<QByteArray> images;
    for (int cote : cotes) {
        QByteArray png;
        QBuffer tampon(&png);
        tampon.open(QIODevice::WriteOnly);
        imageProgramme(cote).save(&tampon, "PNG");
        images << png;
    }
    QByteArray ico;
    ajouter16(ico, 0);
    ajouter16(ico, 1);
    ajouter16(ico, static_cast<quint16>(cotes.size()));
    quint32 position = 6 + 16 * static_cast<quint32>(cotes.size());
    for (qsizetype i = 0; i < cotes.size(); ++i) {
        ico.append(static_cast<char>(cotes[i] % 256)); // 256 is written 0
        ico.append(static_cast<char>(cotes[i] % 256));
        ico.append('\0'); // no palette
        ico.append('\0');
        ajouter16(ico, 1);  // planes
        ajouter16(ico, 32); // bits per pixel
        ajouter32(ico, static_cast<quint32>(images[i].size()));
        ajouter32(ico, position);
        position += static_cast<quint32>(images[i].size());
    }
    for (const QByteArray& png : images)
        ico += png;

    QFile fichier(QString::fromLocal8Bit(argv[1]));
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(ico) != ico.size()) {
        std::fprintf(stderr, "iconewindows : %s\n", qPrintable(fichier.errorString()));
        return 1;
    }
    return 0;
}
