// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "journal/lecture.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace journal {

namespace {

// The fields of one line, without the quotes a spreadsheet may add.
QStringList champs(const QString& ligne, QChar separateur)
{
    QStringList resultat;
    // Splits on every separator, then trims each field and strips one pair of quotes that
    // surrounds it: ` "21,5" ` becomes `21,5`.
    for (QString champ : ligne.split(separateur)) {
        champ = champ.trimmed();
        if (champ.size() >= 2 && champ.front() == QLatin1Char('"') &&
            champ.back() == QLatin1Char('"'))
            champ = champ.mid(1, champ.size() - 2).trimmed();
        resultat.append(champ);
    }
    return resultat;
}

QChar separateurEntete(const QString& entete)
{
    // The separators are tried in this order, so a header holding both ";" and "," is split on
    // ";". A header with none of them gets a null separator and is refused.
    for (QChar c : {QLatin1Char(';'), QLatin1Char('\t'), QLatin1Char(',')})
        if (entete.contains(c))
            return c;
    return {};
}

JournalLu refus(const QString& raison)
{
    JournalLu lu;
    lu.raison = raison;
    return lu;
}

std::optional<double> valeurDe(const QString& texte, QChar champs, bool* ok)
{
    *ok = true;
    // An empty field is a missing reading and still counts as read; only unparsable or
    // out-of-range text clears *ok.
    if (texte.isEmpty())
        return std::nullopt;
    QString t = texte;
    // Between ";" fields the decimal separator may be either.
    if (champs != QLatin1Char(','))
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    const double v = t.toDouble(ok);
    // Values that are not finite or fall outside -200 to 200 make the line unreadable.
    if (!*ok || !std::isfinite(v) || v < -200 || v > 200) {
        *ok = false;
        return std::nullopt;
    }
    return v;
}

} // namespace

JournalLu lireJournal(const QByteArray& contenu)
{
    // fin is one past the last LF, so a torn last line is left out. Content with no LF gives fin 0
    // and is refused as empty.
    qsizetype debut = contenu.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const qsizetype fin = contenu.lastIndexOf('\n') + 1;
    if (fin <= debut)
        return refus(QStringLiteral("le journal est vide"));

    JournalLu lu;
    lu.octetsComplets = fin;
    bool entete = true;
    int numero = 0;
    bool crlfVu = false, lfSeulVu = false;
    while (debut < fin) {
        const qsizetype lf = contenu.indexOf('\n', debut);
        QByteArray brute = contenu.mid(debut, lf - debut);
        debut = lf + 1;
        // numero counts blank lines as well, so a line number given in a refusal matches the
        // file's own lines.
        ++numero;
        if (brute.endsWith('\r')) {
            brute.chop(1);
            crlfVu = true;
        } else {
            lfSeulVu = true;
        }
        const QString ligne = QString::fromUtf8(brute);
        if (ligne.trimmed().isEmpty())
            continue;
        if (entete) {
            entete = false;
            const QChar sep = separateurEntete(ligne);
            const QStringList noms = sep.isNull() ? QStringList() : champs(ligne, sep);
            // The header needs exactly three fields, the first two being "Date" and "Heure" in any
            // case. An unknown third title gives an empty section.
            if (noms.size() != 3 || noms[0].compare(QLatin1String("Date"), Qt::CaseInsensitive) ||
                noms[1].compare(QLatin1String("Heure"), Qt::CaseInsensitive))
                return refus(QStringLiteral("sa première ligne n'est pas l'en-tête "
                                            "d'un journal de Calorvue"));
            lu.section = sectionDeColonne(noms[2]);
            lu.format.champs = sep;
            // The decimal separator is inferred as pourDecimale pairs it: "," fields mean a point;
            // ";" or tab fields mean a comma.
            lu.format.decimale = sep == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
            continue;
        }
        const QStringList c = champs(ligne, lu.format.champs);
        const QDate date =
            c.size() == 3 ? QDate::fromString(c[0], QStringLiteral("yyyy-MM-dd")) : QDate();
        const QTime heure =
            c.size() == 3 ? QTime::fromString(c[1], QStringLiteral("HH:mm:ss")) : QTime();
        bool valeurLue = false;
        const std::optional<double> valeur =
            c.size() == 3 ? valeurDe(c[2], lu.format.champs, &valeurLue) : std::nullopt;
        if (!date.isValid() || !heure.isValid() || !valeurLue)
            return refus(QStringLiteral("sa ligne %1 n'est pas une mesure lisible").arg(numero));
        // A missing value keeps its line as a sample without a value, so the number of samples
        // matches the lines that were written.
        lu.echantillons.append({QDateTime(date, heure), valeur});
    }
    if (entete)
        return refus(QStringLiteral("le journal n'a pas d'en-tête"));
    // LF alone is kept as the line end only if no CR LF line was seen; a mix of the two keeps CR
    // LF.
    if (lfSeulVu && !crlfVu)
        lu.format.finLigne = QByteArrayLiteral("\n");
    lu.lisible = true;
    return lu;
}

JournalLu lireFichierJournal(const QString& chemin)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return refus(QStringLiteral("il ne peut pas être ouvert (%1)").arg(fichier.errorString()));
    // The size is checked before readAll(), so an oversized file is never loaded.
    if (fichier.size() > TailleMaximaleJournal)
        return refus(QStringLiteral("il est trop grand pour un journal de Calorvue"));
    return lireJournal(fichier.readAll());
}

} // namespace journal
