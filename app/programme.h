// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/globals.h"
#include "app/lecteur.h"
#include "config/emplacement.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class SourceJournal;
class Taille;
namespace journal {
class Journal;
struct Reprise;
} // namespace journal

namespace platform {
class Platform;
class Clock;
class MessageBoxes;
} // namespace platform

class Form;
class Enregistreur;
class InitHeavyW;
class FormFermerExe;
class SelectDir;
class FormOption;
class About;
class DialogArret;
class DialogWeb;

// One run of the program: the program-wide variables, the operating-system
// services and the single instance of every window. The run ends (termine(),
// emitted once) when no window is loaded any more.
//
// Once the program has begun to end (commencerFin()), no window is loaded or
// shown again, save the closing notice once: what the main window's close
// leaves behind cannot come back while Heavy Weather is being closed.
class Programme : public QObject
{
    Q_OBJECT
public:
    Programme(platform::Platform& platform, platform::Clock& clock,
              platform::MessageBoxes& messages, I_Ofichier::Emplacement configuration);
    ~Programme() override;

    // Sizes the windows as the user last chose (reduced to fit the primary
    // screen) and loads the main window, which takes the start-up further.
    void demarrer();

    // Reads the followed temperature into LectureCapteur and the main window's
    // ValeurCapteur. A file that Heavy Weather has not rewritten for longer than
    // Fraicheur::LimiteSecondes gives a missing reading.
    Lecture LireCapteur();
    // The next LireCapteur() gives `lecture` to the main window instead of
    // reading currdat.lst (a recording brought back replays its readings).
    void rejouerLecture(const Lecture& lecture) { m_lectureRejouee = lecture; }
    bool lectureRejoueeEnAttente() const { return m_lectureRejouee.has_value(); }
    void oublierLectureRejouee() { m_lectureRejouee.reset(); }

    // Heavy Weather is being started now (LoadHeavyWeather).
    void noterLancementHeavyWeather();
    // Whether a data file last written at `modification` was written since
    // the last start of Heavy Weather by this run, allowing for the file
    // system's 2-second time stamps. True when this run has not started it
    // (it was running already): a recent file then is enough.
    bool ecritDepuisLancement(const QDateTime& modification) const;

    Globals globals;
    platform::Platform& platform;
    platform::Clock& clock;
    platform::MessageBoxes& messages;
    // Where the configuration file lies.
    const I_Ofichier::Emplacement configuration;

    Enregistreur& enregistreur() { return *m_enregistreur; }
    // The main window as any window (shown, hidden, asked to close), for the
    // windows that need no more of it.
    Form& fenetrePrincipale();
    InitHeavyW& initHeavyW() { return *m_initHeavyW; }
    FormFermerExe& formFermerExe() { return *m_formFermerExe; }
    SelectDir& selectDir() { return *m_selectDir; }
    FormOption& formOption() { return *m_formOption; }
    About& about() { return *m_about; }
    DialogArret& dialogArret() { return *m_dialogArret; }
    DialogWeb& dialogWeb() { return *m_dialogWeb; }

    // The help page beside the program (a portable copy), else the first one
    // in the installed data folders; the one beside the program when none is.
    QString cheminAide() const;

    bool aucuneFenetreChargee() const;

    // The size of the windows, kept in the display settings beside the
    // configuration.
    Taille& taille() { return *m_taille; }

    // The journal of the recordings: the one under way, or the last one of
    // this run (for its export).
    const journal::Journal& journal() const { return *m_journal; }
    // Where the journals go: "Enregistrements" beside the configuration of a
    // portable copy (and of the demo), in the user's data folder for an
    // installed copy.
    QString dossierEnregistrements() const;
    // The main window's recording, told to its journal: started with the
    // time scale `mode` and the resolution in use, one sample per
    // acquisition (none when the reading was missing), stopped.
    void commencerJournal(int mode, int resolution);
    void journaliser(std::optional<double> valeur);
    void terminerJournal();
    // The interrupted recording of the journal folder as it would stand now,
    // for a time strip of `capaciteBande` samples.
    journal::Reprise repriseProposee(int capaciteBande) const;
    // Goes on with `reprise` into its journal.
    bool reprendreJournal(const journal::Reprise& reprise);
    // "--reprendre": an interrupted recording is to be brought back at start
    // without asking.
    void demanderReprise(bool demandee);
    bool repriseDemandee() const { return m_repriseDemandee; }

    // Begins the end of the run: unloads every window but the main window and
    // `epargnee` (a window allowed to outlive the main window; its own close
    // then ends the run) and stops the main window's timers. Does nothing when
    // the end has already begun.
    void commencerFin(Form* epargnee = nullptr);
    bool enFin() const { return m_enFin; }
    // Ends the run at the system's request (a termination signal, the end of
    // the session) as closing the main window does, Heavy Weather included,
    // whatever window is open. Asked again while the run ends, it only
    // unloads the windows allowed to outlive the main window.
    void terminer();
    // Whether `form` may be loaded, or shown, now.
    bool fenetrePermise(const Form& form) const;

signals:
    void termine();

private:
    void suivre(Form& form);
    void fenetreDechargee(const Form& form);

    std::unique_ptr<Enregistreur> m_enregistreur;
    std::unique_ptr<InitHeavyW> m_initHeavyW;
    std::unique_ptr<FormFermerExe> m_formFermerExe;
    std::unique_ptr<SelectDir> m_selectDir;
    std::unique_ptr<FormOption> m_formOption;
    std::unique_ptr<About> m_about;
    std::unique_ptr<DialogArret> m_dialogArret;
    std::unique_ptr<DialogWeb> m_dialogWeb;
    QList<Form*> m_fenetres;
    Fraicheur m_fraicheur;
    // When Heavy Weather was last started, on the steady clock.
    std::optional<qint64> m_lancementHeavyWeather;
    std::unique_ptr<journal::Journal> m_journal;
    bool m_repriseDemandee = false;
    std::unique_ptr<SourceJournal> m_sourceJournal;
    std::unique_ptr<Taille> m_taille;
    bool m_enFin = false;
    bool m_noticeFaite = false;
    bool m_termine = false;
    std::optional<Lecture> m_lectureRejouee;
};
