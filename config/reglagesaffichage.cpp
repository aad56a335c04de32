// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/reglagesaffichage.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace I_Ofichier {

namespace {

// Far more than the file ever holds: a larger one is not read.
constexpr qint64 TailleMaximale = 4096;

} // namespace

QString cheminReglagesAffichage(const Emplacement& emplacement)
{
    // The file goes in the folder of the file that Emplacement writes, so it lands wherever the
    // configuration itself is written; only the name is appended.
    return QFileInfo(emplacement.fichierEcrit())
        .dir()
        .filePath(QStringLiteral("Calorvue-affichage.ini"));
}

int lireTaille(const QString& chemin, const QList<int>& permises, int defaut)
{
    QFile fichier(chemin);
    // The size reported before reading already turns away an oversized file, with no byte read.
    if (!fichier.open(QIODevice::ReadOnly) || fichier.size() > TailleMaximale)
        return defaut;
    const QByteArray contenu = fichier.read(TailleMaximale + 1);
    if (contenu.size() > TailleMaximale)
        return defaut;
    bool dansAffichage = false;
    int trouvee = defaut;
    // Lines are split on '\n' only; trimmed() then strips the '\r' of a "\r\n" ending.
    for (QByteArray ligne : contenu.split('\n')) {
        ligne = ligne.trimmed();
        if (ligne.startsWith('[')) {
            // Any bracketed line opens a section. Only "[Affichage]", in any case, turns reading
            // on, and the next header turns it off.
            dansAffichage = ligne.compare("[Affichage]", Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype egal = ligne.indexOf('=');
        if (!dansAffichage || egal < 0 ||
            ligne.left(egal).trimmed().compare("Taille", Qt::CaseInsensitive) != 0)
            continue;
        QByteArray valeur = ligne.mid(egal + 1).trimmed();
        // "150%" and "150 %" both read as 150.
        if (valeur.endsWith('%'))
            valeur = valeur.chopped(1).trimmed();
        bool ok = false;
        const int pourcent = valeur.toInt(&ok);
        // Each Taille line overrides the ones before it, and an invalid one falls back to defaut:
        // "Taille=150" then "Taille=abc" gives defaut, not 150.
        trouvee = ok && permises.contains(pourcent) ? pourcent : defaut;
    }
    return trouvee;
}

bool ecrireTaille(const QString& chemin, int pourcent)
{
    // The result of mkpath is not checked; a folder that could not be made shows up as a failed
    // open.
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly))
        return false;
    const QByteArray contenu = "[Affichage]\r\nTaille=" + QByteArray::number(pourcent) + "\r\n";
    // The write is short-circuited before commit, so a short write never commits; an uncommitted
    // QSaveFile discards its temporary file and leaves the old one as it was.
    return fichier.write(contenu) == contenu.size() && fichier.commit();
}

} // namespace I_Ofichier
