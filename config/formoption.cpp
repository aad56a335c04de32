// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/formoption.h"

#include "about/about.h"
#include "app/controles.h"
#include "app/enregistreur.h"
#include "app/programme.h"
#include "app/twips.h"
#include "config/configfile.h"
#include "platform/messageboxes.h"
#include "platform/platform.h"
#include "resources/icones.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRadioButton>
#include <QUrl>

#include <functional>
#include <initializer_list>

namespace {

using platform::MessageBoxes;

// Title of every message box this form shows.
const QString TitreMessages = QStringLiteral("Calorvue");

// A button that refuses to be enabled while `permis` says no, whoever enables it.
class BoutonConditionnel : public QPushButton
{
public:
    BoutonConditionnel(const QString& texte, QWidget* parent, std::function<bool()> permis)
        : QPushButton(texte, parent), m_permis(std::move(permis))
    {
    }

protected:
    // This runs after any enabled-state change, including one caused by a parent being re-enabled.
    // Disabling here sets WA_ForceDisabled, so the second EnabledChange it triggers stops at the
    // attribute test and does not recurse.
    void changeEvent(QEvent* event) override
    {
        QPushButton::changeEvent(event);
        if (event->type() == QEvent::EnabledChange && !testAttribute(Qt::WA_ForceDisabled) &&
            !m_permis())
            setEnabled(false);
    }

private:
    std::function<bool()> m_permis;
};

// A thin filled strip used as a drawn line. It ignores the mouse, so it never takes clicks meant
// for what lies beneath.
QWidget* ligne(QWidget* parent, const QString& nom, const QRect& geometrie)
{
    auto* l = new QWidget(parent);
    l->setObjectName(nom);
    l->setGeometry(geometrie);
    l->setAutoFillBackground(true);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

QGroupBox* cadre(QWidget* parent, const QString& nom, const QString& titre, const QRect& geometrie)
{
    auto* g = new QGroupBox(titre, parent);
    g->setObjectName(nom);
    g->setGeometry(geometrie);
    return g;
}

// Controls inside a frame keep the window's font, not the frame's caption font.
template <class Controle>
Controle* controle(QWidget* parent, const QString& nom, const QString& texte,
                   const QRect& geometrie, bool actif = true)
{
    // Setting the font explicitly stops the control from inheriting the larger font its frame is
    // given.
    auto* c = new Controle(texte, parent);
    c->setObjectName(nom);
    c->setGeometry(geometrie);
    c->setFont(policeSansSerif(8.25));
    c->setEnabled(actif);
    return c;
}

// One menu entry. A `-` text makes a separator, and coche makes the entry checkable and checked.
struct Article
{
    const char* nom;
    const char* texte; // "-" for a separator
    bool coche = false;
};

struct Menu
{
    const char* nom;
    const char* texte;
    std::initializer_list<Article> articles;
};

} // namespace

// Calls load() before returning the controls. All the public accessors at the end of the file go
// through here.
FormOption::Controles& FormOption::c()
{
    load();
    return m_c;
}

QWidget* FormOption::createControls()
{
    auto* w = new QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    w->setWindowTitle(QStringLiteral("Calorvue           Option"));
    w->setWindowIcon(iconeProgramme());
    // The client area is sized in twips, then converted. The window adds the menu bar's height on
    // top, so the twips layout keeps its origin just below the bar.
    const QSize client = twips::taille(5100, 5100);

    // Must come first: it fills m_c.menus, whose height is measured next, and m_c.aide and
    // m_c.menabout, which are connected at the end.
    menuBarre(w);
    const int hauteurMenus = m_c.menus->sizeHint().height();
    m_c.menus->setGeometry(0, 0, client.width(), hauteurMenus);
    w->setFixedSize(client.width(), hauteurMenus + client.height());

    auto* zone = new QWidget(w);
    m_c.zoneClient = zone;
    zone->setObjectName(QStringLiteral("zoneClient"));
    zone->setGeometry(QRect(QPoint(0, hauteurMenus), client));
    zone->setFont(policeSansSerif(8.25));

    // A grey strip with a light one beneath it, at the top of the client area.
    QWidget* line1 = ligne(zone, QStringLiteral("Line1"), twips::rect(0, 0, 7200, 15));
    QPalette gris = line1->palette();
    gris.setColor(QPalette::Window, QColor(128, 128, 128));
    line1->setPalette(gris);
    QWidget* line2 = ligne(zone, QStringLiteral("Line2"), twips::rect(0, 15, 7200, 15));
    line2->setBackgroundRole(QPalette::Light);

    auto* f1 = cadre(zone, QStringLiteral("Frame1"), QStringLiteral("Type de Capteur WS-2300"),
                     twips::rect(120, 120, 2775, 4575));
    f1->setFont(policeSansSerif(9.75));
    m_c.Frame1 = f1;
    m_c.Temp_OUT =
        controle<QRadioButton>(f1, QStringLiteral("Temp_OUT"), QStringLiteral("Temp.OUT"),
                               twips::rect(120, 360, 1125, 255));
    m_c.Temp_IN = controle<QRadioButton>(f1, QStringLiteral("Temp_IN"), QStringLiteral("Temp.IN"),
                                         twips::rect(120, 720, 975, 255));
    // These controls are placed and left unconnected. No pointer to them is kept in m_c.
    struct Inerte
    {
        bool caseACocher;
        const char* nom;
        const char* texte;
        QRect geometrie;
        bool actif;
    };
    // Every sensor choice besides the two temperatures is created disabled.
    const Inerte inertesCapteurs[] = {
        {false, "Option1", "Hygro.OUT", twips::rect(120, 1080, 1215, 255), false},
        {false, "Option2", "Hygro.IN", twips::rect(120, 1440, 1215, 255), false},
        {false, "Option4", "Pressure", twips::rect(120, 1800, 1095, 255), false},
        {false, "Option13", "Dewpoint", twips::rect(120, 2160, 1095, 195), false},
        {false, "Option3", "Wind", twips::rect(120, 2520, 1335, 255), false},
        {true, "Check5", "instantané", twips::rect(960, 2520, 1455, 255), false},
        {true, "Check4", "Moyenne dérivante", twips::rect(960, 2760, 1695, 255), false},
        {false, "Option6", "Wind.Dir", twips::rect(120, 3000, 1215, 255), false},
        {false, "Option14", "Windchill", twips::rect(120, 3360, 1215, 195), false},
        {false, "Option5", "Pluvio.", twips::rect(120, 3720, 855, 255), false},
        {false, "Option16", "1h", twips::rect(960, 3720, 735, 255), false},
        {false, "Option15", "24h", twips::rect(960, 3960, 735, 195), false},
        {true, "Check6", "Cumul.", twips::rect(960, 4200, 1455, 195), false},
    };
    // The first three are enabled individually, but the frame is disabled below, so none of them
    // can be used.
    const Inerte inertesInterfaces[] = {
        {false, "Option8", "RS-232", twips::rect(240, 360, 975, 255), true},
        {false, "Option9", "USB", twips::rect(240, 720, 855, 255), true},
        {false, "Option10", "Centronic", twips::rect(240, 1080, 1095, 255), true},
        {false, "Option7", "PCI/ISA Slot", twips::rect(240, 1440, 1215, 195), false},
        {false, "Option12", "IR", twips::rect(240, 1800, 1335, 195), false},
        {false, "Option11", "Joy", twips::rect(240, 2160, 975, 255), false},
    };
    auto placer = [](QWidget* parent, const Inerte& i) {
        const QString nom = QString::fromLatin1(i.nom);
        const QString texte = QString::fromUtf8(i.texte);
        if (i.caseACocher)
            controle<QCheckBox>(parent, nom, texte, i.geometrie, i.actif);
        else
            controle<QRadioButton>(parent, nom, texte, i.geometrie, i.actif);
    };
    for (const Inerte& i : inertesCapteurs)
        placer(f1, i);

    auto* f3 = cadre(zone, QStringLiteral("Frame3"), QStringLiteral("Autre Capteur"),
                     twips::rect(3120, 120, 1815, 2895));
    f3->setFont(policeSansSerif(9.75));
    for (const Inerte& i : inertesInterfaces)
        placer(f3, i);
    f3->setEnabled(false);
    m_c.Frame3 = f3;

    auto* f2 = cadre(zone, QStringLiteral("Frame2"), QStringLiteral("Réinitialisation"),
                     twips::rect(3120, 3120, 1815, 615));
    m_c.Frame2 = f2;
    m_c.CheckRaz = controle<QCheckBox>(f2, QStringLiteral("CheckRaz"), QStringLiteral("Raz config"),
                                       twips::rect(240, 240, 1335, 255));

    // OK is refused whenever okPermis is false, even if other code enables it, for instance
    // through onLoad or the zone.
    m_c.CommandOK =
        new BoutonConditionnel(QStringLiteral("OK"), zone, [this] { return okPermis(); });
    m_c.CommandOK->setObjectName(QStringLiteral("CommandOK"));
    m_c.CommandOK->setGeometry(twips::rect(3120, 4080, 855, 375));
    m_c.CommandAnnuler = new QPushButton(QStringLiteral("Annuler"), zone);
    m_c.CommandAnnuler->setObjectName(QStringLiteral("CommandAnnuler"));
    m_c.CommandAnnuler->setGeometry(twips::rect(4080, 4080, 855, 375));
    // Return presses the button that has the focus.
    m_c.CommandOK->setAutoDefault(true);
    m_c.CommandAnnuler->setAutoDefault(true);

    // Gives tab order by the order findChildren returns. Widgets that take no focus, such as the
    // strips and frames, are skipped.
    QWidget* precedent = nullptr;
    for (QWidget* suivant : zone->findChildren<QWidget*>()) {
        if (suivant->focusPolicy() == Qt::NoFocus)
            continue;
        if (precedent)
            QWidget::setTabOrder(precedent, suivant);
        precedent = suivant;
    }

    connect(m_c.Temp_OUT, &QRadioButton::clicked, this, &FormOption::Temp_OUT_Click);
    connect(m_c.Temp_IN, &QRadioButton::clicked, this, &FormOption::Temp_IN_Click);
    // Both toggled signals and the reset box refresh OK, so it follows each change of choice.
    connect(m_c.Temp_OUT, &QRadioButton::toggled, this, &FormOption::majOK);
    connect(m_c.Temp_IN, &QRadioButton::toggled, this, &FormOption::majOK);
    connect(m_c.CheckRaz, &QCheckBox::toggled, this, &FormOption::majOK);
    connect(m_c.CommandOK, &QPushButton::clicked, this, &FormOption::CommandOK_Click);
    connect(m_c.CommandAnnuler, &QPushButton::clicked, this, &FormOption::CommandAnnuler_Click);
    connect(m_c.aide, &QAction::triggered, this, &FormOption::aide_Click);
    connect(m_c.menabout, &QAction::triggered, this, &FormOption::menabout_Click);
    return w;
}

void FormOption::menuBarre(QWidget* fenetre)
{
    auto* barre = new QMenuBar(fenetre);
    barre->setObjectName(QStringLiteral("menus"));
    // Keeping the bar inside the dialog lets its height count in the fixed window size computed in
    // createControls.
    barre->setNativeMenuBar(false);
    // Narrow spacing and the window's type keep the six menus on the dialog's width.
    barre->setFont(policeSansSerif(8.25));
    barre->setStyleSheet(
        QStringLiteral("QMenuBar { spacing: 0px; } QMenuBar::item { padding: 2px 5px; }"));
    m_c.menus = barre;

    const Menu menus[] = {
        {"fich",
         "Fichier",
         {{"charge", "Charger"},
          {"menuMerge", "Merge"},
          {"s4", "-"},
          {"sov", "Sauver"},
          {"sovsou", "Sauver Sous..."}}},
        {"alarm",
         "Alarme",
         {{"regler", "Reglage Alarme"},
          {"s1", "-"},
          {"alEn", "alarme enable"},
          {"alDis", "alarme disable", true}}},
        {"tlc",
         "Télécommande",
         {{"rs", "RS-232"},
          {"centro", "Centronic"},
          {"usb", "USB"},
          {"s2", "-"},
          {"tlcE", "Télécommande enable"},
          {"tlcD", "Télécommande disable", true}}},
        {"menupref",
         "préférence",
         {{"menuecranLarge", "Ecran Large"},
          {"menmultifenetre", "Mode Multi fenetre"},
          {"s3", "-"},
          {"menuFormaExel", "Enregistrement format Excel"},
          {"menuFormaTxt", "Enregistrement format TXT", true}}},
        {"menuTrans", "Transmission", {{"FTP", "FTP"}, {"manuTransMail", "Mail"}}},
        {"pointIntero",
         "?",
         {{"aide", "Aide / Help"},
          {"menabout", "A propos / About"},
          {"s5", "-"},
          {"licence", "Licence de Calorvue"},
          {"aproposQt", "À propos de Qt"}}},
    };
    // Only the help, about, licence and Qt entries do anything. Every other non-separator entry is
    // disabled.
    for (const Menu& m : menus) {
        QMenu* menu = barre->addMenu(QString::fromUtf8(m.texte));
        menu->setObjectName(QString::fromLatin1(m.nom));
        for (const Article& a : m.articles) {
            const QString nom = QString::fromLatin1(a.nom);
            // qstrcmp compares the text, not the pointer, so any `-` string makes a separator.
            QAction* action = qstrcmp(a.texte, "-") == 0
                                  ? menu->addSeparator()
                                  : menu->addAction(QString::fromUtf8(a.texte));
            action->setObjectName(nom);
            if (a.coche) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            if (nom == QLatin1String("aide"))
                m_c.aide = action;
            else if (nom == QLatin1String("menabout"))
                m_c.menabout = action;
            else if (nom == QLatin1String("licence"))
                connect(action, &QAction::triggered, this, &FormOption::licence_Click);
            else if (nom == QLatin1String("aproposQt"))
                connect(action, &QAction::triggered, fenetre, [fenetre] {
                    QMessageBox::aboutQt(fenetre, QStringLiteral("À propos de Qt"));
                });
            else if (!action->isSeparator())
                action->setEnabled(false);
        }
    }
}

void FormOption::onLoad()
{
    Enregistreur& principale = m_programme.enregistreur();
    // With the main window loaded, the sensor and OK are locked while it records, or while its
    // On_Off control is disabled. isEnabledTo also counts a disabled ancestor up to that window.
    if (principale.isLoaded()) {
        QWidget* onOff = principale.On_Off();
        if (principale.enregistre() || !onOff->isEnabledTo(onOff->window())) {
            m_c.Frame1->setEnabled(false);
            m_c.CommandOK->setEnabled(false);
        }
    }
    // Keeps the section in force, so a choice that is clicked but never confirmed can be undone.
    m_sectionAppliquee = m_programme.globals.SectionCapteur;
    selectionner(m_sectionAppliquee);
    majOK();
}

void FormOption::onUnload()
{
    // Radio clicks write SectionCapteur at once. Restoring it here drops any unconfirmed choice.
    // After OK, m_sectionAppliquee already holds the new one.
    m_programme.globals.SectionCapteur = m_sectionAppliquee;
    // Clearing the pointers makes capteurChoisi return true and makes majOK return early until the
    // controls are created again.
    m_c = {};
}

// Selects the choice that `section` names, none for any other value.
void FormOption::selectionner(const QString& section)
{
    if (section == QLatin1String("outdoor_temperature")) {
        // setChecked emits toggled but not clicked, so the click handler is called by hand to
        // update SectionCapteur.
        m_c.Temp_OUT->setChecked(true);
        Temp_OUT_Click();
    } else if (section == QLatin1String("indoor_temperature")) {
        m_c.Temp_IN->setChecked(true);
        Temp_IN_Click();
    } else {
        // An auto-exclusive radio button cannot be unchecked while checked. Exclusivity is lifted
        // for the change, then restored.
        for (QRadioButton* choix : {m_c.Temp_OUT, m_c.Temp_IN}) {
            choix->setAutoExclusive(false);
            choix->setChecked(false);
            choix->setAutoExclusive(true);
        }
    }
}

void FormOption::retablirCapteur()
{
    if (!isLoaded())
        return;
    selectionner(m_sectionAppliquee);
    m_programme.globals.SectionCapteur = m_sectionAppliquee;
    majOK();
}

bool FormOption::capteurChoisi() const
{
    // With no controls created, any state is accepted. Otherwise one of the two temperatures must
    // be checked.
    return m_c.Temp_OUT == nullptr || m_c.Temp_OUT->isChecked() || m_c.Temp_IN->isChecked();
}

// A reset needs no sensor; saving does.
bool FormOption::okPermis() const
{
    return capteurChoisi() || (m_c.CheckRaz != nullptr && m_c.CheckRaz->isChecked());
}

// OK follows the sensor frame, which the recording enables and disables, and
// waits for a sensor or the reset box.
void FormOption::majOK()
{
    if (m_c.CommandOK == nullptr)
        return;
    // WA_ForceDisabled on Frame1 is set only by its own setEnabled(false), as in onLoad. A frame
    // disabled only through an ancestor does not block OK here.
    m_c.CommandOK->setEnabled(!m_c.Frame1->testAttribute(Qt::WA_ForceDisabled) && okPermis());
}

void FormOption::Temp_OUT_Click()
{
    m_programme.globals.SectionCapteur = QStringLiteral("outdoor_temperature");
}

void FormOption::Temp_IN_Click()
{
    m_programme.globals.SectionCapteur = QStringLiteral("indoor_temperature");
}

void FormOption::CommandOK_Click()
{
    // A checked reset box takes over entirely: nothing is written, and the form stays open if the
    // reset is refused.
    if (c().CheckRaz->checkState() == Qt::Checked) {
        reinitialiser();
        return;
    }
    QString erreur;
    // A failed write is reported but does not stop the rest. The section is still applied and the
    // recording reinitialised, for this session only.
    if (!I_Ofichier::EcritConfig(m_programme.globals, m_programme.configuration, &erreur))
        m_programme.messages.show(MessageBoxes::Icon::Warning, MessageBoxes::Buttons::Ok,
                                  TitreMessages, erreur);
    // Set before unload, so onUnload keeps the new section instead of restoring the old one.
    m_sectionAppliquee = m_programme.globals.SectionCapteur;
    m_programme.enregistreur().ini();
    unload();
}

// Deletes the configuration file and ends the program; the next start asks
// for the Heavy Weather folder again. A file already gone counts as deleted.
void FormOption::reinitialiser()
{
    if (m_programme.messages.show(MessageBoxes::Icon::Question, MessageBoxes::Buttons::OkCancel,
                                  TitreMessages, QStringLiteral("Réinitialiser configuraion ?")) !=
        MessageBoxes::Answer::Ok)
        return;
    const QString chemin = I_Ofichier::cheminConfig(m_programme.configuration);
    QFile fichier(chemin);
    // The result of remove is not used. The file's existence afterwards decides, so a file already
    // absent counts as deleted.
    fichier.remove();
    if (QFileInfo::exists(chemin)) {
        m_programme.messages.show(
            MessageBoxes::Icon::Warning, MessageBoxes::Buttons::Ok, TitreMessages,
            QStringLiteral("Impossible d'effacer le fichier de configuration :\n%1\n\n%2")
                .arg(QDir::toNativeSeparators(chemin), fichier.errorString()));
        return;
    }
    m_programme.messages.show(MessageBoxes::Icon::NoIcon, MessageBoxes::Buttons::Ok, TitreMessages,
                              QStringLiteral("Raz OK. Vous pouvez redémarrer 'Calorvue'"));
    // The form is closed before the main window is asked to close.
    unload();
    m_programme.enregistreur().requestClose();
}

void FormOption::CommandAnnuler_Click()
{
    // Taken before unload. If the main window is loaded but not yet shown, cancelling ends the
    // program instead of leaving it with no window.
    Enregistreur& principale = m_programme.enregistreur();
    unload();
    if (principale.isLoaded() && !principale.isVisible())
        principale.requestClose();
}

QString FormOption::cheminAide() const
{
    return m_programme.cheminAide();
}

void FormOption::aide_Click()
{
    // Opens the help path through the platform as a local file URL.
    m_programme.platform.openUrl(QUrl::fromLocalFile(cheminAide()));
}

void FormOption::menabout_Click()
{
    // Shows the program's about window, which the program object holds.
    m_programme.about().show();
}

void FormOption::licence_Click()
{
    // Shows the licence text in an information box titled with the licence name.
    m_programme.messages.show(platform::MessageBoxes::Icon::Information,
                              platform::MessageBoxes::Buttons::Ok,
                              QStringLiteral("Licence de Calorvue"), About::licence());
}

QGroupBox* FormOption::Frame1()
{
    // Each accessor goes through c(), so it returns the control of a loaded form.
    return c().Frame1;
}
QGroupBox* FormOption::Frame2()
{
    return c().Frame2;
}
QGroupBox* FormOption::Frame3()
{
    return c().Frame3;
}
QRadioButton* FormOption::Temp_OUT()
{
    return c().Temp_OUT;
}
QRadioButton* FormOption::Temp_IN()
{
    return c().Temp_IN;
}
QCheckBox* FormOption::CheckRaz()
{
    return c().CheckRaz;
}
QPushButton* FormOption::CommandOK()
{
    return c().CommandOK;
}
QPushButton* FormOption::CommandAnnuler()
{
    return c().CommandAnnuler;
}
QMenuBar* FormOption::menus()
{
    return c().menus;
}
QAction* FormOption::aide()
{
    return c().aide;
}
QAction* FormOption::menabout()
{
    return c().menabout;
}
QWidget* FormOption::zoneClient()
{
    return c().zoneClient;
}
