// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "journal/verrou.h"

#include "platform/platform.h"

#include <QLockFile>

namespace journal {

namespace {

QString cheminVerrou(const QString& dossier)
{
    return platform::joinPath(dossier, QStringLiteral("en-cours.verrou"));
}

} // namespace

Verrou::Verrou(const QString& dossier)
    : m_fichier(std::make_unique<QLockFile>(cheminVerrou(dossier)))
{
    // Only a program that has ended leaves its lock: never one by its age.
    m_fichier->setStaleLockTime(0);
    m_fichier->tryLock(0);
}

Verrou::~Verrou() = default;

bool Verrou::pris() const
{
    return m_fichier->isLocked();
}

bool Verrou::tenu(const QString& dossier)
{
    QLockFile essai(cheminVerrou(dossier));
    essai.setStaleLockTime(0);
    if (essai.tryLock(0))
        return false;
    return essai.error() == QLockFile::LockFailedError;
}

} // namespace journal
