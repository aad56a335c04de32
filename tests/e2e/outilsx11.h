// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the end-to-end tests see of the programs on their X server.

#include "platform/platform.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTest>

// Visible windows whose title matches the regular expression `motif`.
inline QStringList fenetresVisibles(const QString& motif)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                   QStringLiteral("--name"), motif});
    xdotool.waitForFinished(5000);
    return QString::fromUtf8(xdotool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// What a window shows, as the X server has it.
inline QImage capture(const QString& fenetre)
{
    QProcess import;
    import.start(QStringLiteral("import"),
                 {QStringLiteral("-window"), fenetre, QStringLiteral("png:-")});
    import.waitForFinished(10000);
    return QImage::fromData(import.readAllStandardOutput(), "PNG");
}

inline int pixelsDeCouleur(const QImage& image, const QRect& zone, const QColor& couleur)
{
    int n = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x)
            n += image.pixelColor(x, y) == couleur;
    return n;
}

inline QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void clic(const QString& fenetre, int x, int y)
{
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("--window"), fenetre,
                       QString::number(x), QString::number(y), QStringLiteral("click"),
                       QStringLiteral("1")});
}

// Window titles: the wait window and the closing notice are both "Calorvue ";
// the main window's title starts with the name and ten spaces.
const QString TitreAttente = QStringLiteral("^Calorvue $");
const QString TitrePrincipal = QStringLiteral("^Calorvue {10}([^ ]|$)");

// A copy of Calorvue started on the test's X server, its output forwarded.
// When the test ends, it is killed if it still runs, and any station window
// still open is asked to close until it is gone.
class CalorvueLance
{
public:
    CalorvueLance(const QString& programme, platform::Platform& systeme,
                  const QProcessEnvironment& ajouts = {}, const QString& dossier = {})
        : m_systeme(systeme)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(ajouts);
        process.setProcessEnvironment(env);
        if (!dossier.isEmpty())
            process.setWorkingDirectory(dossier);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(programme, {});
    }

    ~CalorvueLance()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
        // A station that ignores some requests is asked again, so that it does
        // not outlive the test and pass for the next one's Heavy Weather.
        [[maybe_unused]] const bool partis = QTest::qWaitFor(
            [this] {
                const QList<platform::WindowHandle> restantes =
                    m_systeme.findWindows(QStringLiteral("heavy weather"));
                for (platform::WindowHandle w : restantes)
                    m_systeme.requestClose(w);
                return restantes.isEmpty();
            },
            15000);
    }

    CalorvueLance(const CalorvueLance&) = delete;
    CalorvueLance& operator=(const CalorvueLance&) = delete;

    QProcess process;

private:
    platform::Platform& m_systeme;
};
