#include "app/programme.h"

#include "about/about.h"
#include "app/dialogarret.h"
#include "app/enregistreur.h"
#include "config/formoption.h"
#include "heavyweather/dialogweb.h"
#include "heavyweather/formfermerexe.h"
#include "heavyweather/initheavyw.h"
#include "heavyweather/selectdir.h"

Programme::Programme(platform::Platform& platform_, platform::Clock& clock_,
                     platform::MessageBoxes& messages_, QString dossier)
    : platform(platform_), clock(clock_), messages(messages_), dossierProgramme(std::move(dossier)),
      m_enregistreur(std::make_unique<Enregistreur>(*this)),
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
    connect(&form, &Form::unloaded, this, &Programme::fenetreDechargee);
}

bool Programme::aucuneFenetreChargee() const
{
    for (const Form* f : m_fenetres)
        if (f->isLoaded())
            return false;
    return true;
}

void Programme::fenetreDechargee()
{
    if (aucuneFenetreChargee())
        emit termine();
}

void Programme::demarrer()
{
    m_enregistreur->load();
    // The main window stays hidden while the installation or the start-up wait is on screen.
    if (!m_selectDir->isVisible() && !m_initHeavyW->isVisible())
        m_enregistreur->show();
}

Lecture Programme::LireCapteur()
{
    const Lecture lecture = ::LireCapteur(globals, platform);
    m_enregistreur->setValeurCapteur(lecture.valeur, lecture.manquante);
    return lecture;
}
