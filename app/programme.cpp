// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/programme.h"

#include "about/about.h"
#include "app/dialogarret.h"
#include "app/enregistreur.h"
#include "config/formoption.h"
#include "heavyweather/dialogweb.h"
#include "heavyweather/formfermerexe.h"
#include "heavyweather/initheavyw.h"
#include "heavyweather/selectdir.h"
#include "platform/platform.h"

#include <QDir>

#include <utility>

Programme::Programme(platform::Platform& platform_, platform::Clock& clock_,
                     platform::MessageBoxes& messages_, I_Ofichier::Emplacement emplacement)
    : platform(platform_), clock(clock_), messages(messages_),
      configuration(std::move(emplacement)), m_enregistreur(std::make_unique<Enregistreur>(*this)),
      m_initHeavyW(std::make_unique<InitHeavyW>(*this)),
      m_formFermerExe(std::make_unique<FormFermerExe>(*this)),
      m_selectDir(std::make_unique<SelectDir>(*this)),
      m_formOption(std::make_unique<FormOption>(*this)), m_about(std::make_unique<About>(*this)),
      m_dialogArret(std::make_unique<DialogArret>(*this)),
      m_dialogWeb(std::make_unique<DialogWeb>(*this))
{
    for (Form* f : std::initializer_list<Form*>{
             m_enregistreur.get(), m_initHeavyW.get(), m_formFermerExe.get(), m_selectDir.get(),
             m_formOption.get(), m_about.get(), m_dialogArret.get(), m_dialogWeb.get()})
        suivre(*f);
}

Programme::~Programme() = default;

void Programme::suivre(Form& form)
{
    m_fenetres.append(&form);
    connect(&form, &Form::unloaded, this, [this, &form] { fenetreDechargee(form); });
}

QString Programme::cheminAide() const
{
    const QString page =
        QStringLiteral("FichierAide") + QDir::separator() + QStringLiteral("AideWS2300_01.htm");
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
    if (m_enFin && &form == m_formFermerExe.get())
        m_noticeFaite = true;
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
    for (Form* f : std::as_const(m_fenetres))
        if (!ordre.contains(f))
            ordre.append(f);
    for (Form* f : std::as_const(ordre))
        if (f != m_enregistreur.get() && f != epargnee)
            f->unload();
    m_enregistreur->arreterMinuteries();
    m_enFin = true;
}

bool Programme::fenetrePermise(const Form& form) const
{
    return !m_enFin || (&form == m_formFermerExe.get() && !m_noticeFaite);
}

void Programme::demarrer()
{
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
    const Lecture lecture = ::LireCapteur(globals, platform);
    m_enregistreur->setValeurCapteur(lecture.valeur, lecture.manquante);
    return lecture;
}
