// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "journal/format.h"
#include "journal/marque.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace platform {
class Clock;
class DurableFile;
} // namespace platform

namespace journal {

struct Reprise;
class Verrou;

// The journal of the recording under way. Each sample is written at once
// (its line handed to the system before ajouter() returns) and the file is
// written through to the disk at least once a minute of the clock, and at
// the end. A journal that cannot be written is reported once, with the file
// and the cause; its lines wait in memory and are written as soon as the
// folder takes them again (tried at each sample). The whole recording is kept
// in memory too, for exporter(), until the next one starts. A journal is
// never deleted; an existing file is never overwritten.
class Journal
{
public:
    // Called with a French message when the journal cannot be written, once
    // until it can be again.
    using Signalement = std::function<void(const QString& message)>;

    static constexpr qint64 IntervalleDisqueMs = 60000;

    explicit Journal(const platform::Clock& horloge);
    // Writes what waits through to the disk; without fermer(), the recording
    // stays marked as interrupted (the program ends without a stop or a close
    // of its main window).
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    void surErreur(Signalement signalement) { m_signalement = std::move(signalement); }

    // Starts the journal of a recording started at `marque.debut` in
    // `dossier` (created when needed), named after its start, and marks the
    // recording as under way. A journal still open is closed first.
    void ouvrir(const QString& dossier, Marque marque, const Format& format);
    // Goes on with the interrupted recording `reprise` (from evaluerReprise
    // on `dossier`): its journal gets the missed samples, then the next ones.
    bool reprendre(const QString& dossier, const Reprise& reprise);
    // One sample of the recording, written before it is drawn.
    void ajouter(const Echantillon& echantillon);
    // Ends the recording: the journal written through to the disk and closed,
    // the recording no longer marked as under way.
    void fermer();

    bool ouvert() const { return m_ouvert; }
    // Whether a recording has been made in this run (there is something to export).
    bool aDesMesures() const { return !m_contenu.isEmpty(); }
    const QString& dossier() const { return m_dossier; }
    // The journal's path; before its file could be created, the one it is meant to get.
    QString chemin() const;
    QString nomFichier() const { return m_nom; }
    const Format& format() const { return m_format; }
    int nombreMesures() const { return m_lignes; }
    // Whether lines are waiting in memory for the folder to take them.
    bool enAttente() const { return m_ecrits < m_contenu.size(); }
    // How many times the file was written through to the disk.
    int passagesDisque() const { return m_passagesDisque; }

    // The whole file of the last recording, as the journal holds it.
    const QByteArray& contenu() const { return m_contenu; }
    // Writes contenu() to `chemin` (replaced whole or left as it was).
    bool exporter(const QString& chemin, QString* erreur) const;

private:
    // Hands what waits in memory to the file; true when nothing waits.
    bool ecrire();
    bool ouvrirFichier();
    void synchroniser();
    void signaler(const QString& cause);

    const platform::Clock& m_horloge;
    Signalement m_signalement;
    std::unique_ptr<platform::DurableFile> m_fichier;
    std::unique_ptr<Verrou> m_verrou;
    QString m_dossier;
    QString m_nom;
    Marque m_marque;
    Format m_format;
    QByteArray m_contenu;
    QString m_cause;        // why the file could not be opened, when the system does not say
    qsizetype m_ecrits = 0; // bytes of m_contenu known to be in the file
    int m_lignes = 0;
    int m_passagesDisque = 0;
    bool m_ouvert = false;
    bool m_cree = false;
    bool m_marqueEcrite = false;
    bool m_signale = false;
    bool m_aSynchroniser = false;
    qint64 m_derniereSynchro = 0;
};

} // namespace journal
