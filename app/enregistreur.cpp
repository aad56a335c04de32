// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/enregistreur.h"

#include "about/about.h"
#include "app/controles.h"
#include "app/dialogarret.h"
#include "app/enregistreurcontroles.h"
#include "app/menugraphique.h"
#include "app/programme.h"
#include "app/twips.h"
#include "chart/surfacewidget.h"
#include "config/configfile.h"
#include "config/formoption.h"
#include "heavyweather/dialogweb.h"
#include "heavyweather/formfermerexe.h"
#include "heavyweather/heavyweather.h"
#include "heavyweather/initheavyw.h"
#include "heavyweather/selectdir.h"
#include "platform/clock.h"
#include "platform/messageboxes.h"
#include "platform/platform.h"
#include "resources/icones.h"

#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

// The trailing spaces keep the program's name apart from the sensor label and the date that follow
// it in the title.
const QString Enregistreur::TitreInitial = QStringLiteral("Calorvue          ");

namespace {

QGroupBox* cadre(const QString& titre, QWidget* parent, const QRect& geometrie)
{
    auto* g = new QGroupBox(titre, parent);
    g->setGeometry(geometrie);
    return g;
}

} // namespace

// m_graphique is built on m_horloge, so m_horloge must be declared before it in the class, since
// members are initialised in declaration order.
Enregistreur::Enregistreur(Programme& programme)
    : Form(programme), m_horloge(programme.clock), m_graphique(m_horloge),
      m_menu(std::make_unique<MenuGraphique>(*this, programme))
{
}

Enregistreur::~Enregistreur()
{
    // The chart is let go from the surfaces before the controls that own them are freed with the
    // window.
    m_graphique.detacher();
    libererAvecFenetre(m_c);
}

Enregistreur::Controles& Enregistreur::c()
{
    // The window is loaded on demand, so every accessor below returns a control of a loaded
    // window.
    load();
    return *m_c;
}

QWidget* Enregistreur::createControls()
{
    // Each load makes a new set of controls, which onUnload frees again.
    m_c = std::make_unique<Controles>();
    Controles& k = *m_c;
    auto* w = new QWidget(nullptr, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint);
    k.fenetre = w;
    w->setWindowTitle(TitreInitial);
    w->setWindowIcon(iconeProgramme());
    w->setFixedSize(twips::taille(4065, 2160));
    const QCursor main(Qt::PointingHandCursor);

    k.Frame3 = cadre(QStringLiteral("Frame3"), w, twips::rect(150, 0, 135, 375));
    k.Frame3->setCursor(main);
    k.Frame3->setToolTip(QStringLiteral("ON/OFF"));
    k.On_Off = new BoutonCouleur(QString(), k.Frame3);
    k.On_Off->setGeometry(twips::rect(0, 120, 135, 255));
    // The stopped colour is the recorder's state: enregistre and On_Off_Click both read it.
    k.On_Off->setBackColor(etat::Arrete);
    k.On_Off->setCursor(main);
    k.On_Off->setToolTip(QStringLiteral("On / OFF"));

    k.TReel = new LabelCouleur(QStringLiteral("00.0"), w);
    k.TReel->setGeometry(twips::rect(360, 120, 495, 255));
    k.TReel->setBackColor(0);
    // 0 + 256 x 192 is a green of 192 with no red and no blue.
    k.TReel->setForeColor(0 + 256 * 192);
    k.TReel->setFont(policeSansSerif(8.25));
    k.TReel->setToolTip(QStringLiteral("Temperature Actuelle"));

    k.Frame1 = cadre(QStringLiteral("Calibre"), w, twips::rect(120, 360, 735, 855));
    k.Frame1->setFont(policeSerif(6.75));
    k.Frame1->setStyleSheet(QStringLiteral("QRadioButton { spacing: 2px; }"
                                           "QRadioButton::indicator { width: 9px; height: 9px; }"));
    k.resolution5degre = new QRadioButton(QStringLiteral("0.5°C"), k.Frame1);
    k.resolution5degre->setGeometry(twips::rect(120, 200, 495, 255));
    k.resolution5degre->setFont(policeSerif(6.75));
    k.resolution5degre->setToolTip(QStringLiteral("Resolution 0,5°"));
    k.resolution10degre = new QRadioButton(QStringLiteral("1°C"), k.Frame1);
    k.resolution10degre->setGeometry(twips::rect(120, 520, 495, 255));
    k.resolution10degre->setFont(policeSerif(6.75));
    k.resolution10degre->setToolTip(QStringLiteral("Resolution 1°"));
    // The 1° resolution is the one checked at start; ini applies it again.
    k.resolution10degre->setChecked(true);

    // The value's last two rows lie under the frame's empty top edge: kept on
    // top, a new value repaints only itself.
    k.TReel->raise();

    k.Frame2 = cadre(QStringLiteral("  Time"), w, twips::rect(120, 1200, 735, 855));
    k.Frame2->setFont(policeSerif(6.75));
    k.boutonTemps = new QPushButton(QStringLiteral("10mn/Div"), k.Frame2);
    k.boutonTemps->setGeometry(twips::rect(40, 460, 640, 350));
    k.boutonTemps->setFont(policeSerif(6));
    k.boutonTemps->setToolTip(QStringLiteral("Temps par Division"));
    k.Led1 = new LabelCouleur(QString(), k.Frame2);
    k.Led1->setGeometry(twips::rect(130, 240, 135, 135));
    k.Led1->setBackColor(etat::LampeRepos);
    k.Led1->setToolTip(QStringLiteral("Periode acquisition"));
    k.lecture = new QLabel(QStringLiteral("10sec"), k.Frame2);
    k.lecture->setGeometry(twips::rect(260, 215, 375, 255));
    k.lecture->setFont(policeSerif(6.75));
    k.lecture->setToolTip(QStringLiteral("Periode acquisition"));
    // The lamp overlaps the caption's first column: kept above it, the lamp
    // lights and goes out without the caption being drawn again.
    k.Led1->raise();

    k.VScroll1 = new QScrollBar(Qt::Vertical, w);
    k.VScroll1->setGeometry(twips::rect(960, 120, 135, 1455));
    // The scroll range runs from 0 to 899, moving 10 with an arrow and 50 with a page.
    k.VScroll1->setRange(0, 899);
    k.VScroll1->setSingleStep(10);
    k.VScroll1->setPageStep(50);

    k.Ecran1Widget = new SurfaceWidget(&k.surfaces.ecran, w);
    k.Ecran1Widget->setRepaintOnlyWhenChanged(true);
    k.ReticuleWidget = k.Ecran1Widget->addElementWidget(&k.surfaces.reticule);
    k.ReticuleWidget->setToolTip(QStringLiteral("Click for About"));

    k.BoutonOption = new BoutonCouleur(QStringLiteral("O"), w);
    k.BoutonOption->setGeometry(twips::rect(960, 1680, 150, 360));
    k.BoutonOption->setBackColor(etat::Arrete);
    k.BoutonOption->setFont(policeSansSerif(7.5));
    k.BoutonOption->setCursor(main);
    k.BoutonOption->setToolTip(QStringLiteral("Option"));

    k.EcranTempsWidget = new SurfaceWidget(&k.surfaces.ecranTemps, w);
    k.EcranTempsWidget->addSurfaceWidget(&k.surfaces.bande);
    // The chart is attached once its surfaces exist, and detached in onUnload and in the
    // destructor.
    m_graphique.attacher(k.surfaces);
    m_menu->attacher(w, {k.Ecran1Widget, k.EcranTempsWidget}, k.Ecran1Widget);

    k.timerMesure = new QTimer(w);
    // This 1 ms interval holds only until start calls ValTimer, which sets the scale's interval.
    k.timerMesure->setInterval(1);
    k.Led = new QTimer(w);
    // The LED timer ticks once a second: it refreshes the title and the chart and carries out a
    // stop request.
    k.Led->setInterval(1000);

    connect(k.resolution10degre, &QRadioButton::clicked, this,
            &Enregistreur::resolution10degre_Click);
    connect(k.resolution5degre, &QRadioButton::clicked, this,
            &Enregistreur::resolution5degre_Click);
    connect(k.BoutonOption, &QPushButton::clicked, this, &Enregistreur::BoutonOption_Click);
    connect(k.ReticuleWidget, &ImageElementWidget::clicked, this, &Enregistreur::Reticule_Click);
    connect(k.Ecran1Widget, &SurfaceWidget::devicePixelRatioChanged, this,
            &Enregistreur::suivreDensite);
    connect(k.VScroll1, &QScrollBar::valueChanged, this, &Enregistreur::ScrollValeur);
    connect(k.On_Off, &QPushButton::clicked, this, &Enregistreur::On_Off_Click);
    connect(k.boutonTemps, &QPushButton::clicked, this, &Enregistreur::boutonTemps_Click);
    connect(k.timerMesure, &QTimer::timeout, this, &Enregistreur::timerMesure_Timer);
    connect(k.Led, &QTimer::timeout, this, &Enregistreur::Led_Timer);
    return w;
}

void Enregistreur::onLoad()
{
    // The LED timer starts even when no configuration exists, before any folder is asked.
    m_c->Led->start();
    const QString chemin = I_Ofichier::cheminConfig(m_programme.configuration);
    // Without a configuration file, the first start goes to the Heavy Weather folder selection.
    if (!m_programme.platform.ordinaryFileExists(chemin)) {
        m_programme.selectDir().show();
        return;
    }
    // A configuration that cannot be used is a first start: the installation
    // dialog writes a new one.
    QString erreur;
    if (!I_Ofichier::LitConfig(m_programme.globals, m_programme.configuration, &erreur) ||
        !I_Ofichier::ConfigUtilisable(m_programme.globals, m_programme.configuration, &erreur)) {
        // Both settings are cleared so that the installation dialog starts from nothing when it
        // writes the new configuration.
        m_programme.globals.CheminHeavyWeather.clear();
        m_programme.globals.SectionCapteur.clear();
        m_programme.messages.show(
            platform::MessageBoxes::Icon::Warning, platform::MessageBoxes::Buttons::Ok,
            QStringLiteral("Calorvue"),
            erreur + QStringLiteral("\n\nIndiquez à nouveau le dossier de Heavy Weather : la "
                                    "configuration sera remplacée."));
        m_programme.selectDir().show();
        return;
    }
    ini();
}

void Enregistreur::onUnload()
{
    // A reloaded window has a new chart: its first redraw is never skipped.
    m_graphique.detacher();
    libererAvecFenetre(m_c);
}

void Enregistreur::ini()
{
    // Heavy Weather moved, uninstalled or on a disk now gone: its folder is asked again.
    const QString& dossier = m_programme.globals.CheminHeavyWeather;
    if (!SelectDir::dossierDeHeavyWeather(m_programme.platform, dossier)) {
        m_programme.messages.show(
            platform::MessageBoxes::Icon::Warning, platform::MessageBoxes::Buttons::Ok,
            QStringLiteral("Calorvue"),
            QStringLiteral("Heavy Weather est introuvable dans le dossier :\n%1\n\nLe dossier a "
                           "peut-être été déplacé ou supprimé, ou le disque qui le porte n'est "
                           "plus branché. Indiquez à nouveau le dossier de Heavy Weather.")
                .arg(QDir::toNativeSeparators(dossier)));
        m_programme.selectDir().show();
        return;
    }
    m_keyPreview = true;
    // Each initialisation goes back to the 1° resolution.
    resolution10degre_Click();
    const QString& section = m_programme.globals.SectionCapteur;
    // With a sensor chosen, Heavy Weather is started and its data awaited; without one, the
    // options are shown so that one can be chosen.
    if (!section.isEmpty()) {
        LoadHeavyWeather();
        m_programme.initHeavyW().demarrerAttente();
    } else {
        m_programme.formOption().show();
    }
    // Any other section leaves the title's sensor label as it was.
    if (section == QLatin1String("outdoor_temperature"))
        m_libelleCapteur = QStringLiteral("OUT T°C   ");
    else if (section == QLatin1String("indoor_temperature"))
        m_libelleCapteur = QStringLiteral("IN T°C   ");
}

void Enregistreur::LoadHeavyWeather()
{
    // A Heavy Weather already running is the one read: a second copy would
    // rewrite the same file and fight the first for the station's port.
    platform::Platform& systeme = m_programme.platform;
    if (!systeme.findProgramWindows(heavyweather::TitreFenetre, heavyweather::FichierProgramme)
             .isEmpty())
        return;
    // The handler holds a guarded pointer, so a launch failure reported after this window is gone
    // shows no message.
    systeme.setLaunchFailureHandler(
        [fenetre = QPointer<Enregistreur>(this)](const QString& message) {
            if (fenetre)
                fenetre->m_programme.messages.show(platform::MessageBoxes::Icon::Warning,
                                                   platform::MessageBoxes::Buttons::Ok,
                                                   QStringLiteral("Calorvue"), message);
        });
    // The launch is recorded before it is tried.
    m_programme.noterLancementHeavyWeather();
    const platform::LaunchResult resultat = systeme.launchFromFolder(
        m_programme.globals.CheminHeavyWeather, heavyweather::FichierProgramme);
    if (!resultat.ok) {
        m_programme.messages.show(platform::MessageBoxes::Icon::Warning,
                                  platform::MessageBoxes::Buttons::Ok, QStringLiteral("Calorvue"),
                                  resultat.message);
        return;
    }
    // The started program is minimised only when the launch succeeded.
    systeme.minimiseStartedProgram(heavyweather::TitreFenetre, heavyweather::FichierProgramme);
}

void Enregistreur::setValeurCapteur(double valeur, bool manquante)
{
    m_valeurCapteur = valeur;
    m_lectureManquante = manquante;
}

void Enregistreur::BoutonOption_Click()
{
    m_programme.formOption().show();
}

void Enregistreur::Reticule_Click()
{
    m_programme.about().show();
}

void Enregistreur::onCloseRequested()
{
    fermer();
}

void Enregistreur::fermer(Form* epargnee)
{
    // Once the program is ending, a second request does nothing, since the unloads below can ask
    // to close again.
    if (m_programme.enFin())
        return;
    m_programme.commencerFin(epargnee);
    FormFermerExe& notice = m_programme.formFermerExe();
    notice.show();
    // The closing notice is shown disabled while it closes Heavy Weather, and then it is unloaded
    // before this window.
    notice.setEnabled(false);
    notice.fermeture();
    notice.unload();
    unload();
}

QGroupBox* Enregistreur::Frame1()
{
    return c().Frame1;
}
QGroupBox* Enregistreur::Frame2()
{
    return c().Frame2;
}
QGroupBox* Enregistreur::Frame3()
{
    return c().Frame3;
}
BoutonCouleur* Enregistreur::On_Off()
{
    return c().On_Off;
}
LabelCouleur* Enregistreur::TReel()
{
    return c().TReel;
}
QRadioButton* Enregistreur::resolution5degre()
{
    return c().resolution5degre;
}
QRadioButton* Enregistreur::resolution10degre()
{
    return c().resolution10degre;
}
QPushButton* Enregistreur::boutonTemps()
{
    return c().boutonTemps;
}
LabelCouleur* Enregistreur::Led1()
{
    return c().Led1;
}
QLabel* Enregistreur::lecture()
{
    return c().lecture;
}
QScrollBar* Enregistreur::VScroll1()
{
    return c().VScroll1;
}
PictureSurface& Enregistreur::Ecran1()
{
    return c().surfaces.ecran;
}
ImageElement& Enregistreur::Reticule()
{
    return c().surfaces.reticule;
}
ImageElementWidget* Enregistreur::ReticuleWidget()
{
    return c().ReticuleWidget;
}
BoutonCouleur* Enregistreur::BoutonOption()
{
    return c().BoutonOption;
}
PictureSurface& Enregistreur::EcranTemps()
{
    return c().surfaces.ecranTemps;
}
// The index is ignored: the one band surface is always returned.
PictureSurface& Enregistreur::PictureTemps(int)
{
    return c().surfaces.bande;
}
QTimer* Enregistreur::timerMesure()
{
    return c().timerMesure;
}
QTimer* Enregistreur::Led()
{
    return c().Led;
}
