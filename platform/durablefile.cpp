// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/durablefile.h"

namespace platform {

void DurableFile::fail(Error error, const QString& systemText)
{
    m_error = error;
    m_systemText = systemText;
}

QString DurableFile::errorText() const
{
    switch (m_error) {
    case Error::None:
        return {};
    case Error::Exists:
        return QStringLiteral("le fichier existe déjà");
    case Error::NoSpace:
        return QStringLiteral("le disque est plein");
    case Error::ReadOnly:
        return QStringLiteral("le disque est en lecture seule");
    case Error::Denied:
        return QStringLiteral("l'écriture dans ce dossier n'est pas permise");
    case Error::Gone:
        return QStringLiteral("le dossier n'est plus accessible (disque retiré ?)");
    case Error::Other:
        break;
    }
    return m_systemText.isEmpty() ? QStringLiteral("erreur d'écriture") : m_systemText;
}

} // namespace platform
