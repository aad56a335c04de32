// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class Platform;
}

namespace I_Ofichier {

// Where "Calorvue.cfg" is read, written and deleted. A portable copy keeps it
// beside the program. An installed copy writes it in the user's configuration
// folder, created on the first write, and reads the user's file first, then
// one laid beside the program, so that what the user saved is never hidden.
class Emplacement
{
public:
    // A portable copy in `dossierProgramme`; a folder alone stands for one.
    Emplacement(QString dossierProgramme);
    // An installed copy in `dossierProgramme`, the user's settings in `dossierUtilisateur`.
    Emplacement(QString dossierProgramme, QString dossierUtilisateur);

    // The place the running program uses, chosen by whether it is installed.
    static Emplacement duProgramme(const platform::Platform& systeme);

    bool installe() const { return m_installe; }
    const QString& dossierProgramme() const { return m_dossierProgramme; }
    const QString& dossierUtilisateur() const { return m_dossierUtilisateur; }

    // The files looked for, in the order they are read.
    QStringList fichiers() const;
    // The file in use: the first of fichiers() that exists; when none does,
    // the one the next write creates.
    QString fichierEnUsage() const;
    // Where a write goes.
    QString fichierEcrit() const;

private:
    QString m_dossierProgramme;
    QString m_dossierUtilisateur;
    bool m_installe = false;
};

} // namespace I_Ofichier
