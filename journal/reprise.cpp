// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "journal/reprise.h"

#include "journal/verrou.h"
#include "platform/platform.h"

namespace journal {

// Each pair is {premiere, periode}: mode 2 takes its first acquisition at 60 s and then one every
// 120 s. Any mode other than 1 or 2 falls back to 10 s.
Cadence cadence(int mode)
{
    switch (mode) {
    case 1:
        return {30, 30};
    case 2:
        return {60, 120};
    default:
        return {10, 10};
    }
}

bool interrompu(const QString& dossier)
{
    // A lock that is held means a running program still owns the recording, so it is not
    // interrupted.
    return lireMarque(dossier).has_value() && !Verrou::tenu(dossier);
}

Reprise evaluerReprise(const QString& dossier, const QDateTime& maintenant, int capaciteBande)
{
    Reprise r;
    QString raison;
    const std::optional<Marque> marque = lireMarque(dossier, &raison);
    if (!marque) {
        r.raison =
            raison.isEmpty() ? QStringLiteral("aucun enregistrement n'a été interrompu") : raison;
        return r;
    }
    r.marque = *marque;
    if (Verrou::tenu(dossier)) {
        r.raison = QStringLiteral("l'enregistrement se poursuit dans un autre Calorvue");
        return r;
    }
    r.chemin = platform::joinPath(dossier, marque->fichier);
    r.journal = lireFichierJournal(r.chemin);
    if (!r.journal.lisible) {
        r.raison = QStringLiteral("Le journal %1 ne peut pas être repris : %2.")
                       .arg(marque->fichier, r.journal.raison);
        return r;
    }
    const Cadence c = cadence(marque->mode);
    const QList<Echantillon>& lignes = r.journal.echantillons;
    const QDateTime derniere =
        lignes.isEmpty() ? marque->debut.addSecs(c.premiere - c.periode) : lignes.constLast().quand;
    const qint64 ecart = derniere.secsTo(maintenant);
    // Only whole periods count: with a 35 s gap and a 10 s period, 3 acquisitions are missed, at
    // +10, +20 and +30 s, and the next is due at +40 s.
    const qint64 manquees = ecart > 0 ? ecart / c.periode : 0;
    // Lines and missed acquisitions count together, and reaching the capacity exactly is refused
    // too.
    if (lignes.size() + manquees >= capaciteBande) {
        r.raison = QStringLiteral("l'enregistrement a été interrompu trop longtemps : "
                                  "la bande des temps serait épuisée");
        return r;
    }
    r.manquees = int(manquees);
    r.aRejouer = lignes;
    r.aRejouer.reserve(lignes.size() + r.manquees);
    for (int i = 1; i <= r.manquees; ++i)
        r.aRejouer.append({derniere.addSecs(qint64(i) * c.periode), std::nullopt});
    r.prochaine = derniere.addSecs((manquees + 1) * c.periode);
    r.possible = true;
    return r;
}

} // namespace journal
