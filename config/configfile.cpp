// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/configfile.h"

#include "platform/platform.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

namespace I_Ofichier {

namespace {

// A real configuration file is well under 1 KiB.
constexpr qint64 tailleMaximale = 64 * 1024;

// Only space and tab count as blanks. A line holding nothing else is treated as blank and yields
// no field.
bool estBlanc(char c)
{
    return c == ' ' || c == '\t';
}

// A lone CR, a lone LF and CR LF all end a line. A blank CR LF line is skipped one character at a
// time, as two blank lines, and still yields no field.
bool estFinDeLigne(char c)
{
    return c == '\r' || c == '\n';
}

// No escaping is done. When read back, champs ends the field at the first double quote after the
// opening one.
QByteArray champEntreGuillemets(const QByteArray& texte)
{
    return '"' + texte + '"';
}

// The fields of the file. Each line that is not blank holds one or more
// fields separated by commas; a blank line holds none. Blanks before a field
// are skipped. A field opening with a double quote runs to the next double
// quote, commas included, and whatever follows up to the next comma or line
// end is ignored; a quote left open runs to the end of its line. Any other
// field runs to the next comma or line end, without its trailing blanks.
QList<QByteArray> champs(const QByteArray& contenu)
{
    QList<QByteArray> resultat;
    const qsizetype taille = contenu.size();
    qsizetype pos = 0;
    // Each pass of this loop handles one line: it skips the line if blank, or appends all of its
    // fields.
    while (pos < taille) {
        qsizetype debutLigne = pos;
        // Blanks at the end of the content add no line. Blanks before a line end make the line
        // blank.
        while (debutLigne < taille && estBlanc(contenu[debutLigne]))
            ++debutLigne;
        if (debutLigne >= taille)
            break;
        if (estFinDeLigne(contenu[debutLigne])) {
            pos = debutLigne + 1;
            continue;
        }

        // The first field starts at the first non-blank character. The inner loop skips blanks
        // again before each later field.
        pos = debutLigne;
        for (;;) {
            while (pos < taille && estBlanc(contenu[pos]))
                ++pos;
            QByteArray champ;
            // Example line `"a,b" x , c` CR LF: the quoted branch takes a,b, stops on the closing
            // quote and skips ` x ` up to the comma. The other branch then takes c, trimmed. The
            // result is two fields.
            if (pos < taille && contenu[pos] == '"') {
                const qsizetype debut = pos + 1;
                qsizetype fin = debut;
                // Stopping at a line end keeps an unclosed quote from swallowing the following
                // lines.
                while (fin < taille && contenu[fin] != '"' && !estFinDeLigne(contenu[fin]))
                    ++fin;
                champ = contenu.mid(debut, fin - debut);
                pos = fin;
                while (pos < taille && contenu[pos] != ',' && !estFinDeLigne(contenu[pos]))
                    ++pos;
            } else {
                const qsizetype debut = pos;
                // An empty field is still appended. For example, `a,` gives a and an empty second
                // field, and `,` alone gives two empty fields.
                while (pos < taille && contenu[pos] != ',' && !estFinDeLigne(contenu[pos]))
                    ++pos;
                qsizetype fin = pos;
                while (fin > debut && estBlanc(contenu[fin - 1]))
                    --fin;
                champ = contenu.mid(debut, fin - debut);
            }
            resultat.append(champ);
            if (pos < taille && contenu[pos] == ',') {
                ++pos;
                continue;
            }
            break;
        }
        // The line's end is consumed here. A line with no end at the end of the content simply
        // ends the outer loop.
        if (pos < taille && contenu[pos] == '\r')
            ++pos;
        if (pos < taille && contenu[pos] == '\n')
            ++pos;
    }
    return resultat;
}

// A null erreur is ignored. Callers pass an empty message on success, so a message left from an
// earlier call is cleared.
void signale(QString* erreur, const QString& message)
{
    if (erreur != nullptr)
        *erreur = message;
}

} // namespace

// Reading and deleting both go through this path. Writing uses fichierEcrit, which differs when a
// file lies only beside the program of an installed copy.
QString cheminConfig(const Emplacement& emplacement)
{
    return emplacement.fichierEnUsage();
}

// The file holds four fields over three lines: a header, the folder, a name line and the section.
// LitConfig's multiple-of-four check and its offsets 1 and 3 depend on this order.
bool EcritConfig(const Globals& globals, const Emplacement& emplacement, QString* erreur)
{
    const QString chemin = emplacement.fichierEcrit();
    // A character the file's encoding cannot hold would come back as another
    // one, and the folder would be lost for every later start.
    if (!platform::fitsEightBitNames(globals.CheminHeavyWeather)) {
        signale(erreur, QStringLiteral("Impossible d'enregistrer la configuration dans le "
                                       "fichier :\n%1\n\nLe chemin du dossier de Heavy Weather "
                                       "contient des caractères que le système ne peut pas y "
                                       "écrire :\n%2")
                            .arg(QDir::toNativeSeparators(chemin),
                                 QDir::toNativeSeparators(globals.CheminHeavyWeather)));
        return false;
    }
    // The result of mkpath is not checked. If the folder cannot be made, the open below fails and
    // is reported with its own error string.
    if (emplacement.installe())
        QDir().mkpath(emplacement.dossierUtilisateur());
    // The folder goes through encodeName and the section through toLocal8Bit. LitConfig reverses
    // these with decodeName and fromLocal8Bit.
    const QByteArray contenu = champEntreGuillemets("NE PAS MODIFIER CE FICHIER") + ',' +
                               champEntreGuillemets(QFile::encodeName(globals.CheminHeavyWeather)) +
                               "\r\n" + champEntreGuillemets("Calorvue Vell") + "\r\n" +
                               champEntreGuillemets(globals.SectionCapteur.toLocal8Bit()) + "\r\n";

    // QSaveFile writes to a temporary file and replaces the target only on commit, so the earlier
    // file stays whole on any failure.
    QSaveFile fichier(chemin);
    // A short write counts as a failure, just as a failed open does.
    bool ecrit = fichier.open(QIODevice::WriteOnly) && fichier.write(contenu) == contenu.size();
    // Qt 6.4 commits even when the final flush fails: flush first.
    ecrit = ecrit && fichier.flush();
    if (ecrit)
        ecrit = fichier.commit();
    else
        fichier.cancelWriting();
    if (!ecrit) {
        signale(erreur, QStringLiteral("Impossible d'enregistrer la configuration dans le "
                                       "fichier :\n%1\n\n%2")
                            .arg(QDir::toNativeSeparators(chemin), fichier.errorString()));
        return false;
    }
    signale(erreur, QString());
    return true;
}

bool LitConfig(Globals& globals, const Emplacement& emplacement, QString* erreur)
{
    const QString chemin = cheminConfig(emplacement);
    const QString cheminAffiche = QDir::toNativeSeparators(chemin);
    // Both are cleared first, so every early return below leaves them empty.
    globals.CheminHeavyWeather.clear();
    globals.SectionCapteur.clear();

    QFile fichier(chemin);
    if (QFileInfo(chemin).isDir()) {
        signale(erreur, QStringLiteral("Le fichier de configuration est illisible :\n%1\n\n"
                                       "Ce chemin désigne un dossier.")
                            .arg(cheminAffiche));
        return false;
    }
    if (!fichier.open(QIODevice::ReadOnly)) {
        signale(erreur, QStringLiteral("Le fichier de configuration est illisible :\n%1\n\n%2")
                            .arg(cheminAffiche, fichier.errorString()));
        return false;
    }
    // Reading one byte past the limit tells an oversized file apart without reading it all. At
    // 65536 bytes the file is accepted; at 65537 or more it is refused.
    const QByteArray contenu = fichier.read(tailleMaximale + 1);
    if (contenu.size() > tailleMaximale) {
        signale(erreur, QStringLiteral("Le fichier de configuration est illisible :\n%1\n\n"
                                       "Sa taille dépasse %2 Kio.")
                            .arg(cheminAffiche)
                            .arg(tailleMaximale / 1024));
        return false;
    }
    if (fichier.error() != QFileDevice::NoError) {
        signale(erreur, QStringLiteral("Le fichier de configuration est illisible :\n%1\n\n%2")
                            .arg(cheminAffiche, fichier.errorString()));
        return false;
    }

    const QList<QByteArray> lus = champs(contenu);
    // An empty file, or one with only blank lines, gives zero fields. That passes this check and
    // leaves both values empty.
    if (lus.size() % 4 != 0) {
        signale(erreur, QStringLiteral("Le fichier de configuration est incomplet :\n%1\n\n"
                                       "Son nombre de champs (%2) n'est pas un multiple de quatre.")
                            .arg(cheminAffiche)
                            .arg(lus.size()));
        return false;
    }
    if (!lus.isEmpty()) {
        // The last group wins. With 8 fields, groupe is 4, the folder comes from field 5 and the
        // section from field 7.
        const qsizetype groupe = lus.size() - 4;
        globals.CheminHeavyWeather = QFile::decodeName(lus[groupe + 1]);
        globals.SectionCapteur = QString::fromLocal8Bit(lus[groupe + 3]);
    }
    signale(erreur, QString());
    return true;
}

bool ConfigUtilisable(const Globals& globals, const Emplacement& emplacement, QString* erreur)
{
    const QString& dossier = globals.CheminHeavyWeather;
    QString raison;
    // A path of only blanks counts as none. A relative path such as `data/meteo` is refused, since
    // it would depend on the working folder.
    if (dossier.trimmed().isEmpty())
        raison = QStringLiteral("Il n'indique aucun dossier de Heavy Weather.");
    else if (!QDir::isAbsolutePath(dossier))
        raison = QStringLiteral("Le dossier de Heavy Weather qu'il indique n'est pas un chemin "
                                "complet :\n%1")
                     .arg(dossier);
    if (raison.isEmpty()) {
        signale(erreur, QString());
        return true;
    }
    signale(erreur, QStringLiteral("Le fichier de configuration est illisible :\n%1\n\n%2")
                        .arg(QDir::toNativeSeparators(cheminConfig(emplacement)), raison));
    return false;
}

} // namespace I_Ofichier
