// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "journal/marque.h"

#include "platform/platform.h"

#include <QFile>
#include <QSaveFile>

namespace journal {

namespace {

// The largest mark accepted; one more byte is read so that a longer file can be detected.
constexpr qint64 TailleMaximale = 4096;

} // namespace

bool ecrireMarque(const QString& dossier, const Marque& m, QString* erreur)
{
    // QSaveFile puts the new mark in place only on commit(), so a reader finds either the old mark
    // or the complete new one.
    QSaveFile fichier(platform::joinPath(dossier, NomMarque));
    QByteArray texte;
    texte += "calorvue-enregistrement=1\n";
    texte += "journal=" + m.fichier.toUtf8() + '\n';
    texte += "debut=" + m.debut.toString(Qt::ISODate).toUtf8() + '\n';
    // mode and resolution are written as decimal integers, and lireMarque accepts a mode only from
    // 0 to 2.
    texte += "mode=" + QByteArray::number(m.mode) + '\n';
    texte += "capteur=" + m.section.toUtf8() + '\n';
    texte += "resolution=" + QByteArray::number(m.resolution) + '\n';
    if (fichier.open(QIODevice::WriteOnly) && fichier.write(texte) == texte.size() &&
        fichier.commit())
        return true;
    if (erreur)
        *erreur = fichier.errorString();
    return false;
}

std::optional<Marque> lireMarque(const QString& dossier, QString* raison)
{
    QFile fichier(platform::joinPath(dossier, NomMarque));
    if (!fichier.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto refus = [raison](const QString& texte) -> std::optional<Marque> {
        if (raison)
            *raison = texte;
        return std::nullopt;
    };
    // At most TailleMaximale + 1 bytes are read: a 4096-byte mark is accepted and a 4097-byte one
    // is refused.
    const QByteArray texte = fichier.read(TailleMaximale + 1);
    if (texte.size() > TailleMaximale)
        return refus(QStringLiteral("la marque de l'enregistrement en cours est trop longue"));
    Marque m;
    bool signe = false, avecMode = false;
    for (const QByteArray& brute : texte.split('\n')) {
        const QByteArray ligne = brute.trimmed();
        const qsizetype egal = ligne.indexOf('=');
        // Lines with no "=", or starting with it, are skipped, as are unknown keys; a repeated key
        // keeps its last value.
        if (egal <= 0)
            continue;
        const QByteArray cle = ligne.left(egal);
        const QString valeur = QString::fromUtf8(ligne.mid(egal + 1));
        if (cle == "calorvue-enregistrement")
            signe = valeur == QLatin1String("1");
        else if (cle == "journal")
            m.fichier = valeur;
        else if (cle == "debut")
            m.debut = QDateTime::fromString(valeur, Qt::ISODate);
        else if (cle == "mode")
            m.mode = valeur.toInt(&avecMode);
        else if (cle == "capteur")
            m.section = valeur;
        else if (cle == "resolution")
            m.resolution = valeur.toInt() == 5 ? 5 : 10;
    }
    // The journal's name must stay in the folder.
    const bool nomSimple = !m.fichier.isEmpty() && !m.fichier.contains(QLatin1Char('/')) &&
                           !m.fichier.contains(QLatin1Char('\\')) &&
                           m.fichier != QLatin1String("..") && m.fichier != QLatin1String(".");
    // The mark is refused without the signature, a plain file name, a valid start, or a mode from
    // 0 to 2; a missing sensor section is accepted.
    if (!signe || !nomSimple || !m.debut.isValid() || !avecMode || m.mode < 0 || m.mode > 2)
        return refus(QStringLiteral("la marque de l'enregistrement en cours est illisible"));
    // The start as local time, as the journal's lines are.
    m.debut = m.debut.toLocalTime();
    return m;
}

bool effacerMarque(const QString& dossier)
{
    const QString chemin = platform::joinPath(dossier, NomMarque);
    // Also true when there was no mark; false only when an existing mark cannot be removed.
    return !QFile::exists(chemin) || QFile::remove(chemin);
}

} // namespace journal
