// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/demo.h"

#include "config/configfile.h"
#include "platform/platform.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace demo {

namespace {

const QString NomSimulateur = QStringLiteral("station-simulator");

} // namespace

QString simulateur(const platform::Platform& systeme)
{
    // The helper folder is searched first, then the program folder; an empty folder is skipped so
    // that the search never falls back to the PATH.
    for (const QString& dossier : {systeme.helperFolder(), systeme.programFolder()}) {
        if (dossier.isEmpty())
            continue;
        // The search is limited to this one folder.
        const QString trouve = QStandardPaths::findExecutable(NomSimulateur, {dossier});
        if (!trouve.isEmpty())
            return trouve;
    }
    return {};
}

std::optional<I_Ofichier::Emplacement> preparer(const platform::Platform& systeme, QString* erreur)
{
    const QString programme = simulateur(systeme);
    // Every failure writes a message through erreur, so the caller must pass a valid pointer.
    if (programme.isEmpty()) {
        *erreur = QStringLiteral("Le simulateur de station (%1) est introuvable : "
                                 "l'installation de Calorvue est incomplète.")
                      .arg(NomSimulateur);
        return std::nullopt;
    }
    if (systeme.userDataFolder().isEmpty()) {
        *erreur = QStringLiteral("Aucun dossier de données personnel n'est disponible "
                                 "(la variable HOME est-elle définie ?).");
        return std::nullopt;
    }
    const QString dossier = QDir(systeme.userDataFolder()).filePath(QStringLiteral("demo"));
    const QString station = QDir(dossier).filePath(QStringLiteral("station"));

    QProcess installation;
    installation.setProcessChannelMode(QProcess::MergedChannels);
    installation.start(programme,
                       {QStringLiteral("--install"), station, QStringLiteral("--with-data")});
    // The installer gets at most 60 seconds; a crash, a timeout or a non-zero exit code all count
    // as failure.
    const bool fini = installation.waitForFinished(60000);
    if (!fini || installation.exitStatus() != QProcess::NormalExit ||
        installation.exitCode() != 0) {
        // A timed-out installer is killed, and its error string is reported instead of output that
        // would be incomplete.
        if (!fini)
            installation.kill();
        *erreur = QStringLiteral("La station de démonstration n'a pas pu être installée dans "
                                 "%1.\n%2")
                      .arg(QDir::toNativeSeparators(station),
                           fini ? QString::fromUtf8(installation.readAll()).trimmed()
                                : installation.errorString());
        return std::nullopt;
    }

    // A profile folder whose name does not fit the configuration's encoding
    // is stored by its short name.
    const QString chemin = systeme.storablePath(QDir::toNativeSeparators(station));
    // An empty result means the path can be neither encoded nor replaced by a short name.
    if (chemin.isEmpty()) {
        *erreur = QStringLiteral("Le chemin de la station de démonstration, %1, contient des "
                                 "caractères que le système ne peut pas écrire dans le fichier "
                                 "de configuration, et son disque ne lui donne pas de nom court "
                                 "à leur place.")
                      .arg(QDir::toNativeSeparators(station));
        return std::nullopt;
    }

    // A configuration of its own that leads elsewhere than to the station (a
    // name that an earlier version could not store) is written again; the
    // sensor it chose stays.
    const I_Ofichier::Emplacement emplacement(dossier);
    Globals globals;
    // The demo configuration is read only when its file exists.
    const bool lue = QFileInfo::exists(I_Ofichier::cheminConfig(emplacement)) &&
                     I_Ofichier::LitConfig(globals, emplacement);
    // The configuration is written again when it could not be read or when its folder holds no
    // heavy weather.exe; otherwise it is left as it is, sensor included.
    if (!lue || !systeme.ordinaryFileExists(platform::joinPath(
                    globals.CheminHeavyWeather, QStringLiteral("heavy weather.exe")))) {
        globals.CheminHeavyWeather = chemin;
        // outdoor_temperature is the default sensor when the configuration names none.
        if (globals.SectionCapteur.isEmpty())
            globals.SectionCapteur = QStringLiteral("outdoor_temperature");
        if (!I_Ofichier::EcritConfig(globals, emplacement, erreur))
            return std::nullopt;
    }
    return emplacement;
}

} // namespace demo
