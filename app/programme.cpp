// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/programme.h"

#include "about/about.h"
#include "app/dialogarret.h"
#include "app/enregistreur.h"
#include "app/menugraphique.h"
#include "app/sourcejournal.h"
#include "app/taille.h"
#include "config/formoption.h"
#include "config/reglagesaffichage.h"
#include "heavyweather/dialogweb.h"
#include "heavyweather/formfermerexe.h"
#include "heavyweather/initheavyw.h"
#include "heavyweather/selectdir.h"
#include "journal/journal.h"
#include "journal/reprise.h"
#include "platform/clock.h"
#include "platform/messageboxes.h"
#include "platform/platform.h"

#include <QDir>
#include <QGuiApplication>
#include <QTimer>

#include <utility>

// m_fraicheur takes the member clock, and m_taille takes configuration. Both are declared before
// them, so they are already set. Every window receives *this while the object is still being
// built.
Programme::Programme(platform::Platform& platform_, platform::Clock& clock_,
                     platform::MessageBoxes& messages_, I_Ofichier::Emplacement emplacement)
    : platform(platform_), clock(clock_), messages(messages_),
      configuration(std::move(emplacement)), m_enregistreur(std::make_unique<Enregistreur>(*this)),
      m_initHeavyW(std::make_unique<InitHeavyW>(*this)),
      m_formFermerExe(std::make_unique<FormFermerExe>(*this)),
      m_selectDir(std::make_unique<SelectDir>(*this)),
      m_formOption(std::make_unique<FormOption>(*this)), m_about(std::make_unique<About>(*this)),
      m_dialogArret(std::make_unique<DialogArret>(*this)),
      m_dialogWeb(std::make_unique<DialogWeb>(*this)), m_fraicheur(clock),
      m_journal(std::make_unique<journal::Journal>(clock_)),
      m_sourceJournal(std::make_unique<SourceJournal>(*this)),
      m_taille(std::make_unique<Taille>(I_Ofichier::cheminReglagesAffichage(configuration)))
{
    // The menu reaches the recordings through the journal source; both are owned here.
    m_enregistreur->menuGraphique().setSource(m_sourceJournal.get());
    // Shown once the acquisition that met the failure is over.
    m_journal->surErreur([this](const QString& message) {
        // The message is deferred to the event loop, so the box is not shown in the middle of the
        // journal's call.
        QTimer::singleShot(0, this, [this, message] {
            messages.show(platform::MessageBoxes::Icon::Warning,
                          platform::MessageBoxes::Buttons::Ok, QStringLiteral("Calorvue"), message);
        });
    });
    // Every window is tracked: the run ends when the last of them is unloaded.
    for (Form* f : std::initializer_list<Form*>{
             m_enregistreur.get(), m_initHeavyW.get(), m_formFermerExe.get(), m_selectDir.get(),
             m_formOption.get(), m_about.get(), m_dialogArret.get(), m_dialogWeb.get()})
        suivre(*f);
}

Programme::~Programme() = default;

void Programme::suivre(Form& form)
{
    m_fenetres.append(&form);
    // The form is captured by reference. It is owned by this object, so it outlives the
    // connection.
    connect(&form, &Form::unloaded, this, [this, &form] { fenetreDechargee(form); });
}

QString Programme::cheminAide() const
{
    const QString page =
        QStringLiteral("FichierAide") + QDir::separator() + QStringLiteral("AideWS2300_01.htm");
    // The page is looked for beside the program first, then in each data folder in order. When
    // none has it, the path beside the program is still returned, so callers always get a path.
    const QString aCote = platform::joinPath(platform.programFolder(), page);
    if (platform.ordinaryFileExists(aCote))
        return aCote;
    for (const QString& dossier : platform.dataFolders()) {
        const QString installee = platform::joinPath(dossier, page);
        if (platform.ordinaryFileExists(installee))
            return installee;
    }
    return aCote;
}

bool Programme::aucuneFenetreChargee() const
{
    for (const Form* f : m_fenetres)
        if (f->isLoaded())
            return false;
    return true;
}

void Programme::fenetreDechargee(const Form& form)
{
    // The closing notice unloading during the end marks it done, and fenetrePermise refuses it
    // from then on.
    if (m_enFin && &form == m_formFermerExe.get())
        m_noticeFaite = true;
    // m_termine keeps termine() to a single emission, even if windows load and unload again
    // afterwards.
    if (!m_termine && aucuneFenetreChargee()) {
        m_termine = true;
        emit termine();
    }
}

void Programme::commencerFin(Form* epargnee)
{
    if (m_enFin)
        return;
    // The About box and the options dialog first, as the main window's close
    // has always done, then whatever else is open.
    QList<Form*> ordre{m_about.get(), m_formOption.get()};
    // The rest follow in tracking order, and contains() skips the two already listed.
    for (Form* f : std::as_const(m_fenetres))
        if (!ordre.contains(f))
            ordre.append(f);
    for (Form* f : std::as_const(ordre))
        if (f != m_enregistreur.get() && f != epargnee)
            f->unload();
    m_enregistreur->arreterMinuteries();
    terminerJournal();
    m_enFin = true;
}

void Programme::terminer()
{
    // The first request goes through the main window's close, which begins the end itself. Later
    // requests unload what remains, except the main window and the closing notice.
    if (!m_enFin) {
        m_enregistreur->fermer();
        return;
    }
    for (Form* f : std::as_const(m_fenetres))
        if (f != m_enregistreur.get() && f != m_formFermerExe.get())
            f->unload();
}

QString Programme::dossierEnregistrements() const
{
    // An installed copy uses the user's data folder. A portable copy, or an empty data folder,
    // falls back on the program's folder before journal::NomDossier is appended.
    QString base = configuration.installe() ? platform.userDataFolder() : QString();
    if (base.isEmpty())
        base = configuration.dossierProgramme();
    return platform::joinPath(base, journal::NomDossier);
}

void Programme::commencerJournal(int mode, int resolution)
{
    // The decimal format follows the system's decimal separator.
    m_journal->ouvrir(dossierEnregistrements(),
                      {{}, clock.now(), mode, globals.SectionCapteur, resolution},
                      journal::Format::pourDecimale(platform.decimalSeparator()));
}

void Programme::journaliser(std::optional<double> valeur)
{
    // A missing reading arrives as std::nullopt.
    m_journal->ajouter({clock.now(), valeur});
}

void Programme::terminerJournal()
{
    m_journal->fermer();
}

journal::Reprise Programme::repriseProposee(int capaciteBande) const
{
    return journal::evaluerReprise(dossierEnregistrements(), clock.now(), capaciteBande);
}

void Programme::demanderReprise(bool demandee)
{
    m_repriseDemandee = demandee;
    // Only a true request is passed on to the menu.
    if (demandee)
        m_enregistreur->menuGraphique().reprendreALAffichage();
}

bool Programme::reprendreJournal(const journal::Reprise& reprise)
{
    return m_journal->reprendre(dossierEnregistrements(), reprise);
}

bool Programme::fenetrePermise(const Form& form) const
{
    // Before the end, any window is allowed. After it begins, only the closing notice is, and only
    // until its first unload.
    return !m_enFin || (&form == m_formFermerExe.get() && !m_noticeFaite);
}

void Programme::demarrer()
{
    // The size is fitted to the primary screen before the main window loads, so the window opens
    // at that size.
    m_taille->appliquerAuDemarrage(QGuiApplication::primaryScreen());
    m_enregistreur->load();
    // The main window stays hidden while the installation or the start-up wait is on screen.
    if (!m_selectDir->isVisible() && !m_initHeavyW->isVisible())
        m_enregistreur->show();
}

Form& Programme::fenetrePrincipale()
{
    return *m_enregistreur;
}

Lecture Programme::LireCapteur()
{
    if (m_lectureRejouee) {
        // std::exchange takes the replayed reading and clears it, so the next call reads the file
        // again.
        const Lecture lecture = *std::exchange(m_lectureRejouee, std::nullopt);
        m_enregistreur->setValeurCapteur(lecture.valeur, lecture.manquante);
        return lecture;
    }
    Lecture lecture = ::LireCapteur(globals, platform);
    // A file that is too old gives value 0, marked missing.
    if (!m_fraicheur.recente(lecture.modification)) {
        lecture.valeur = 0;
        lecture.manquante = true;
    }
    m_enregistreur->setValeurCapteur(lecture.valeur, lecture.manquante);
    return lecture;
}

void Programme::noterLancementHeavyWeather()
{
    m_lancementHeavyWeather = clock.steadyMSecs();
}

bool Programme::ecritDepuisLancement(const QDateTime& modification) const
{
    // With no start noted, any file passes. With a start noted, a file with no valid time fails.
    if (!m_lancementHeavyWeather)
        return true;
    if (!modification.isValid())
        return false;
    // The start as the wall clock reads it now, whatever it did since.
    constexpr qint64 granulariteMs = 2000;
    // Example: Heavy Weather started 10 000 ms ago on the steady clock. A file stamped 11 000 ms
    // before now passes (11 000 <= 12 000); one stamped 13 000 ms before now fails.
    const qint64 depuis = clock.steadyMSecs() - *m_lancementHeavyWeather;
    return modification.msecsTo(clock.now()) <= depuis + granulariteMs;
}
