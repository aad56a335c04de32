// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "journal/journal.h"

#include "journal/reprise.h"
#include "journal/verrou.h"
#include "platform/clock.h"
#include "platform/durablefile.h"
#include "platform/platform.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace journal {

namespace {

// Names tried after the recording's own one before giving up.
constexpr int RangsEssayes = 1000;

} // namespace

// Until ouvrir() or reprendre() is called, m_ouvert stays false, so ajouter() and fermer() do
// nothing.
Journal::Journal(const platform::Clock& horloge)
    : m_horloge(horloge), m_fichier(std::make_unique<platform::DurableFile>())
{
}

Journal::~Journal()
{
    // Not an end the user asked for: the recording stays marked as under way.
    if (m_ouvert) {
        // This only writes and syncs; unlike fermer(), it leaves the mark in place, so the
        // recording reads as interrupted on the next start.
        ecrire();
        synchroniser();
    }
}

QString Journal::chemin() const
{
    // Empty before any ouvrir() or reprendre(); ouvrirFichier() may later replace the name with a
    // ranked one.
    return m_dossier.isEmpty() ? QString() : platform::joinPath(m_dossier, m_nom);
}

void Journal::ouvrir(const QString& dossier, Marque marque, const Format& format)
{
    // Closing first erases the previous recording's mark before this recording's flags are reset.
    fermer();
    m_dossier = dossier;
    m_marque = std::move(marque);
    m_format = format;
    m_nom = journal::nomFichier(m_marque.debut);
    // The memory copy starts with the header and keeps every byte of the file, so ecrire() only
    // has to send what lies past m_ecrits.
    m_contenu = entete(m_marque.section, m_format);
    m_ecrits = 0;
    m_lignes = 0;
    m_cree = false;
    m_marqueEcrite = false;
    m_signale = false;
    m_ouvert = true;
    m_derniereSynchro = m_horloge.steadyMSecs();
    // If the first write fails, no sync is attempted; the header waits in memory and is tried
    // again with the next sample.
    if (ecrire())
        synchroniser();
}

bool Journal::reprendre(const QString& dossier, const Reprise& reprise)
{
    if (!reprise.possible)
        return false;
    QFile lu(reprise.chemin);
    if (!lu.open(QIODevice::ReadOnly))
        return false;
    // Only the complete lines are read back; a torn end beyond octetsComplets is cut from the file
    // by ouvrirFichier().
    QByteArray contenu = lu.read(reprise.journal.octetsComplets);
    if (contenu.size() != reprise.journal.octetsComplets)
        return false;
    // The current journal is closed only after the read succeeded, so a failed read leaves it
    // untouched.
    fermer();
    m_dossier = dossier;
    m_marque = reprise.marque;
    m_format = reprise.journal.format;
    m_nom = reprise.marque.fichier;
    m_contenu = std::move(contenu);
    m_ecrits = m_contenu.size();
    m_lignes = int(reprise.journal.echantillons.size());
    m_cree = true;
    m_marqueEcrite = true;
    m_signale = false;
    m_ouvert = true;
    m_verrou = std::make_unique<Verrou>(m_dossier);
    m_derniereSynchro = m_horloge.steadyMSecs();
    // The torn end of a line goes before anything is added.
    if (ouvrirFichier())
        ecrire();
    // Only the last `manquees` entries are new, because the earlier ones are already the journal's
    // lines. For example, with 40 entries of which 3 were missed, indices 37 to 39 are added as
    // lines without a value.
    for (qsizetype i = reprise.aRejouer.size() - reprise.manquees; i < reprise.aRejouer.size(); ++i)
        ajouter(reprise.aRejouer.at(i));
    synchroniser();
    return true;
}

void Journal::ajouter(const Echantillon& echantillon)
{
    if (!m_ouvert)
        return;
    m_contenu += ligne(echantillon, m_format);
    ++m_lignes;
    ecrire();
    // A sync happens once 60 s have passed on the steady clock since the last one; with a sample
    // every 10 s, every sixth sample triggers it.
    if (m_horloge.steadyMSecs() - m_derniereSynchro >= IntervalleDisqueMs)
        synchroniser();
}

void Journal::fermer()
{
    if (!m_ouvert)
        return;
    ecrire();
    synchroniser();
    m_fichier->close();
    // The mark is erased only if a file was created, because ecrire() writes the mark only after
    // that.
    if (m_cree)
        effacerMarque(m_dossier);
    m_verrou.reset();
    m_ouvert = false;
}

bool Journal::ouvrirFichier()
{
    m_cause.clear();
    if (m_cree) {
        if (!m_fichier->openExisting(chemin())) {
            // The file went away (removed by hand, or its drive was replaced):
            // the whole journal is written again.
            if (m_fichier->error() != platform::DurableFile::Error::Gone ||
                !QDir().mkpath(m_dossier) || !m_fichier->create(chemin()))
                return false;
            platform::DurableFile::syncFolder(m_dossier);
        }
        const qint64 taille = m_fichier->size();
        if (taille < 0)
            return false;
        // For example, with m_ecrits at 500: a 520-byte file loses its last 20 bytes, while a
        // 480-byte file is emptied and the whole content is written again.
        if (taille != m_ecrits) {
            // Past m_ecrits, only the torn end of a failed write; short of
            // it, the file is not the journal any more: written again whole.
            if (taille < m_ecrits)
                m_ecrits = 0;
            if (!m_fichier->truncate(m_ecrits))
                return false;
        }
        return true;
    }
    if (!QDir().mkpath(m_dossier)) {
        m_cause = QStringLiteral("le dossier ne peut pas être créé");
        return false;
    }
    // Rank 1 is the start's own name; when a file of that name exists, the next ranks are tried,
    // so no existing file is replaced. Any error other than existence stops the search.
    for (int rang = 1; rang <= RangsEssayes; ++rang) {
        const QString nom = journal::nomFichier(m_marque.debut, rang);
        if (m_fichier->create(platform::joinPath(m_dossier, nom))) {
            m_nom = nom;
            m_cree = true;
            platform::DurableFile::syncFolder(m_dossier);
            // The lock is taken as soon as the file exists, so another program sees the recording
            // as held rather than interrupted.
            m_verrou = std::make_unique<Verrou>(m_dossier);
            return true;
        }
        if (m_fichier->error() != platform::DurableFile::Error::Exists)
            return false;
    }
    return false;
}

bool Journal::ecrire()
{
    if (m_ecrits < m_contenu.size()) {
        // A file closed after a failed write or sync is opened again here, at the first call that
        // has bytes waiting.
        if (!m_fichier->isOpen() && !ouvrirFichier()) {
            signaler(m_cause.isEmpty() ? m_fichier->errorText() : m_cause);
            return false;
        }
        if (!m_fichier->write(m_contenu.mid(m_ecrits))) {
            signaler(m_fichier->errorText());
            // Closing sends the next call through ouvrirFichier(), which measures the file against
            // m_ecrits and cuts off any partial write.
            m_fichier->close();
            return false;
        }
        m_ecrits = m_contenu.size();
        m_aSynchroniser = true;
        m_signale = false;
    }
    // The mark is written only once the file exists, carrying its final ranked name. A failed mark
    // write is not reported and is tried again on each later call.
    if (m_cree && !m_marqueEcrite) {
        Marque marque = m_marque;
        marque.fichier = m_nom;
        m_marqueEcrite = ecrireMarque(m_dossier, marque, nullptr);
    }
    return true;
}

void Journal::synchroniser()
{
    // The timer restarts even when nothing needed syncing, so the interval counts from the last
    // attempt.
    m_derniereSynchro = m_horloge.steadyMSecs();
    if (!m_aSynchroniser || !m_fichier->isOpen())
        return;
    if (!m_fichier->sync()) {
        signaler(m_fichier->errorText());
        m_fichier->close();
        return;
    }
    m_aSynchroniser = false;
    ++m_passagesDisque;
}

void Journal::signaler(const QString& cause)
{
    // A run of failures is reported once; a successful write clears m_signale.
    if (m_signale)
        return;
    m_signale = true;
    if (m_signalement)
        m_signalement(QStringLiteral("Le journal de l'enregistrement %1 ne peut pas être écrit : "
                                     "%2.\nL'enregistrement continue ; ses mesures sont gardées "
                                     "et seront écrites dès que le dossier le permettra.")
                          .arg(QDir::toNativeSeparators(chemin()), cause));
}

bool Journal::exporter(const QString& chemin, QString* erreur) const
{
    // QSaveFile replaces the target only when commit() succeeds, so the target ends up either
    // whole or unchanged.
    QSaveFile fichier(chemin);
    if (fichier.open(QIODevice::WriteOnly) && fichier.write(m_contenu) == m_contenu.size() &&
        fichier.commit())
        return true;
    if (erreur)
        *erreur = QStringLiteral("Les mesures ne peuvent pas être enregistrées dans %1 : %2.")
                      .arg(QDir::toNativeSeparators(chemin), fichier.errorString());
    return false;
}

} // namespace journal
