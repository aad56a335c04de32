// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/sourcejournal.h"

#include "app/enregistreur.h"
#include "app/programme.h"
#include "journal/journal.h"
#include "journal/reprise.h"

#include <QRadioButton>

// Answers the chart menu from the program's journal and brings back an interrupted recording in
// two steps. preparerReprise takes the offer made for the chart's time strip width, refuses it
// when it followed the other sensor, selects the journal's resolution by clicking the window's
// button, copies the samples to replay into the caller's RepriseEnregistrement and keeps the
// journal::Reprise. poursuivre then hands that kept offer to the program so the journal goes on,
// and drops it.
SourceJournal::SourceJournal(Programme& programme) : m_programme(programme) {}

SourceJournal::~SourceJournal() = default;

bool SourceJournal::mesuresDisponibles() const
{
    return m_programme.journal().aDesMesures();
}

QString SourceJournal::nomPropose() const
{
    return m_programme.journal().nomFichier();
}

bool SourceJournal::exporterMesures(const QString& chemin, QString* erreur)
{
    return m_programme.journal().exporter(chemin, erreur);
}

QString SourceJournal::dossier() const
{
    return m_programme.dossierEnregistrements();
}

journal::Reprise SourceJournal::reprisePossible() const
{
    Enregistreur& fenetre = m_programme.enregistreur();
    // The offer depends on the time strip's width in pixels, taken from PictureTemps(0).
    journal::Reprise reprise =
        m_programme.repriseProposee(int(fenetre.PictureTemps(0).scaleWidth()));
    // Its journal names one sensor: the recording goes on only with that one.
    if (reprise.possible && reprise.marque.section != m_programme.globals.SectionCapteur) {
        reprise.possible = false;
        reprise.raison = QStringLiteral("Il suivait l'autre capteur : choisissez-le dans les "
                                        "options pour le reprendre.");
    }
    return reprise;
}

bool SourceJournal::repriseDisponible() const
{
    // False while the journal is open in this run, whatever the offer.
    return !m_programme.journal().ouvert() && reprisePossible().possible;
}

bool SourceJournal::preparerReprise(RepriseEnregistrement* reprise, QString* erreur)
{
    auto possible = std::make_unique<journal::Reprise>(reprisePossible());
    if (!possible->possible) {
        if (erreur)
            *erreur = possible->raison;
        return false;
    }
    Enregistreur& fenetre = m_programme.enregistreur();
    // A resolution other than 5 or 10 leaves the window's current one as it is.
    if (possible->marque.resolution == 5)
        fenetre.resolution5degre()->click();
    else if (possible->marque.resolution == 10)
        fenetre.resolution10degre()->click();
    // Enregistreur::reprendre refuses a mode above 2.
    reprise->modeTemps = static_cast<std::uint8_t>(possible->marque.mode);
    reprise->debut = possible->marque.debut;
    reprise->echantillons.clear();
    reprise->echantillons.reserve(possible->aRejouer.size());
    for (const journal::Echantillon& e : std::as_const(possible->aRejouer))
        reprise->echantillons.append({e.quand, e.valeur});
    // Kept only on success, so a failed preparation leaves an earlier prepared offer in place.
    m_reprise = std::move(possible);
    return true;
}

void SourceJournal::poursuivre()
{
    if (m_reprise)
        m_programme.reprendreJournal(*m_reprise);
    // Dropped after use, so a second call does nothing until preparerReprise succeeds again.
    m_reprise.reset();
}
