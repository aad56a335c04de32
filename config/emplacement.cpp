// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/emplacement.h"

#include "platform/platform.h"

#include <QFileInfo>

namespace I_Ofichier {

namespace {

// One file name, joined to either the program folder or the user folder.
const QString NomFichier = QStringLiteral("Calorvue.cfg");

} // namespace

Emplacement::Emplacement(QString dossierProgramme) : m_dossierProgramme(std::move(dossierProgramme))
{
}

Emplacement::Emplacement(QString dossierProgramme, QString dossierUtilisateur)
    : m_dossierProgramme(std::move(dossierProgramme)),
      m_dossierUtilisateur(std::move(dossierUtilisateur)), m_installe(true)
{
}

Emplacement Emplacement::duProgramme(const platform::Platform& systeme)
{
    // An installed copy with no user folder falls back to a portable one, so fichiers never joins
    // the name to an empty folder.
    if (systeme.installedProgram() && !systeme.userConfigFolder().isEmpty())
        return Emplacement(systeme.programFolder(), systeme.userConfigFolder());
    return Emplacement(systeme.programFolder());
}

QStringList Emplacement::fichiers() const
{
    const QString aCote = platform::joinPath(m_dossierProgramme, NomFichier);
    if (!m_installe)
        return {aCote};
    // The user's file comes first, so it is both read first and the one fichierEcrit returns.
    return {platform::joinPath(m_dossierUtilisateur, NomFichier), aCote};
}

QString Emplacement::fichierEnUsage() const
{
    const QStringList candidats = fichiers();
    for (const QString& f : candidats) {
        const QFileInfo info(f);
        // isSymLink also counts a link whose target is missing, which exists() does not. Such a
        // link still claims its place, and no later file is used.
        if (info.exists() || info.isSymLink())
            return f;
    }
    return fichierEcrit();
}

QString Emplacement::fichierEcrit() const
{
    // fichiers always returns at least one path, so constFirst is always valid.
    return fichiers().constFirst();
}

} // namespace I_Ofichier
