// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "heavyweather/selectdir.h"

#include "app/controles.h"
#include "app/enregistreur.h"
#include "app/programme.h"
#include "app/twips.h"
#include "config/configfile.h"
#include "heavyweather/dialogweb.h"
#include "heavyweather/listedossiers.h"
#include "platform/messageboxes.h"
#include "platform/platform.h"
#include "resources/icones.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace {

// An ordinary file of `dossier` named `nom`, letter case ignored.
bool fichierOrdinaire(const platform::Platform& systeme, const QString& dossier, const QString& nom)
{
    // Hidden and system entries are listed as well, and the name is matched without regard to
    // case. Each match is then checked as an ordinary file, so a folder named like the program
    // does not count. The entry's own spelling is joined to the folder, so a case-sensitive file
    // system still finds it.
    const QStringList entrees = QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden |
                                                        QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entree : entrees) {
        if (entree.compare(nom, Qt::CaseInsensitive) == 0 &&
            systeme.ordinaryFileExists(platform::joinPath(dossier, entree)))
            return true;
    }
    return false;
}

// currdat.lst in `dossier`, or where the system keeps Heavy Weather's writes
// to it.
bool fichierDonnees(const platform::Platform& systeme, const QString& dossier)
{
    const QString nom = QStringLiteral("currdat.lst");
    if (fichierOrdinaire(systeme, dossier, nom))
        return true;
    // The data file is counted when it sits in the folder itself, or else at the other place the
    // system reports for it.
    const QString chemin = platform::joinPath(dossier, nom);
    const QString copie = systeme.dataFileToRead(chemin);
    // The other place counts only when it differs from the plain path. The plain path has already
    // failed above.
    return copie != chemin && systeme.ordinaryFileExists(copie);
}

// The configuration file stores the folder between double quotes, one field
// per line, without escaping.
bool enregistrable(const QString& dossier)
{
    // Any of the three characters would break the quoted field, so a single one is enough to
    // refuse the folder.
    return !dossier.contains(QLatin1Char('"')) && !dossier.contains(QLatin1Char('\r')) &&
           !dossier.contains(QLatin1Char('\n'));
}

// " (« Ω »)": the characters of `dossier` that the system's 8-bit file names
// cannot hold, each once; empty when there are none.
QString caracteresHorsPage(const QString& dossier)
{
    QStringList hors;
    // Going through UCS-4 tests a character outside the BMP as one point, not as two surrogate
    // halves. Repeats are kept once, in order of first appearance: two unfit characters X and Y
    // give " (« X », « Y »)".
    for (const char32_t point : dossier.toUcs4()) {
        const QString caractere = QString::fromUcs4(&point, 1);
        if (!platform::fitsEightBitNames(caractere) && !hors.contains(caractere))
            hors.append(caractere);
    }
    if (hors.isEmpty())
        return {};
    return QStringLiteral(" (« %1 »)").arg(hors.join(QStringLiteral(" », « ")));
}

// A button whose caption wraps onto several lines when it does not fit on one.
class BoutonMultiligne : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter peintre(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString legende = option.text;
        // The caption is removed before the style draws the button, so that only the frame and the
        // background come from the style. The text is then drawn wrapped, 1 pixel inside the
        // edges, in the enabled or disabled color.
        option.text.clear();
        peintre.drawControl(QStyle::CE_PushButton, option);
        peintre.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::ButtonText));
        peintre.drawText(rect().adjusted(1, 1, -1, -1), Qt::AlignCenter | Qt::TextWordWrap,
                         legende);
    }
};

} // namespace

bool SelectDir::dossierDeHeavyWeather(const platform::Platform& systeme, const QString& dossier)
{
    // An empty folder is refused without reading the disk.
    return !dossier.isEmpty() &&
           fichierOrdinaire(systeme, dossier, QStringLiteral("heavy weather.exe"));
}

SelectDir::Controles& SelectDir::c()
{
    // load() first, so that every control exists.
    load();
    return m_c;
}

QWidget* SelectDir::createControls()
{
    auto* w = new QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    w->setWindowTitle(QStringLiteral("Calorvue           ..::  INSTALLATION  ::.."));
    w->setWindowIcon(iconeProgramme());
    w->setFixedSize(twips::taille(4215, 3405));
    w->setFont(policeSansSerif(8.25));
    Controles& k = m_c;

    k.Image1 = new QLabel(w);
    k.Image1->setGeometry(twips::rect(120, 0, 480, 480));
    k.Image1->setPixmap(
        QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    k.Label1 = new QLabel(QStringLiteral("Indiquer le dossier de Heavy Weather :"), w);
    k.Label1->setGeometry(twips::rect(600, 120, 1455, 390));
    k.Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    k.Label1->setWordWrap(true);

    const QString courant = m_programme.platform.currentFolder();
    k.Drive1 = new ListeLecteurs(m_programme.platform.drives(), w);
    k.Drive1->setGeometry(twips::rect(2160, 240, 1935, 315));
    // A current folder on no known drive selects the first drive.
    k.Drive1->setCurrentIndex(std::max(0, k.Drive1->lecteurDe(courant)));
    k.Dir1 = new ListeDossiers(w);
    k.Dir1->setGeometry(twips::rect(120, 600, 3975, 1440));
    // When the current folder cannot be opened, the drive's root is used. This first setPath
    // happens before the connections below, so Dir1_Change does not run for it, and Text1 keeps
    // its starting text until the path first changes.
    if (!k.Dir1->setPath(courant))
        k.Dir1->setPath(k.Drive1->racine());

    k.Text1 = new QPlainTextEdit(w);
    k.Text1->setGeometry(twips::rect(120, 2160, 3975, 615));
    k.Text1->setPlainText(QStringLiteral("..\\..\\heavy weather.exe\r\n"));
    k.Text1->setReadOnly(true);
    k.Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    k.Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    k.CommandOK = new QPushButton(QStringLiteral("OK"), w);
    k.CommandOK->setGeometry(twips::rect(480, 2880, 975, 375));
    // OK stays off until Dir1_Change accepts a folder.
    k.CommandOK->setEnabled(false);
    k.CommandAnnuler = new QPushButton(QStringLiteral("Annuler"), w);
    k.CommandAnnuler->setGeometry(twips::rect(1560, 2880, 975, 375));
    k.AutreCapteur = new BoutonMultiligne(QStringLiteral("Autre Capteur"), w);
    k.AutreCapteur->setGeometry(twips::rect(3000, 2880, 615, 375));
    k.AutreCapteur->setFont(policeSerif(6.75));
    // Return presses the button that has the focus.
    for (QPushButton* bouton : {k.CommandOK, k.CommandAnnuler, k.AutreCapteur})
        bouton->setAutoDefault(true);

    QWidget::setTabOrder(k.Drive1, k.Dir1);
    QWidget::setTabOrder(k.Dir1, k.Text1);
    QWidget::setTabOrder(k.Text1, k.CommandOK);
    QWidget::setTabOrder(k.CommandOK, k.CommandAnnuler);
    QWidget::setTabOrder(k.CommandAnnuler, k.AutreCapteur);
    k.Drive1->setFocus();

    // The signals are connected only now, so none of the setup above triggers the handlers.
    connect(k.Drive1, &ListeLecteurs::changed, this, &SelectDir::Drive1_Change);
    connect(k.Dir1, &ListeDossiers::changed, this, &SelectDir::Dir1_Change);
    connect(k.CommandOK, &QPushButton::clicked, this, &SelectDir::CommandOK_Click);
    connect(k.CommandAnnuler, &QPushButton::clicked, this, &SelectDir::CommandAnnuler_Click);
    connect(k.AutreCapteur, &QPushButton::clicked, this, &SelectDir::AutreCapteur_Click);
    return w;
}

void SelectDir::onLoad()
{
    // The main window is hidden while the installation dialog is open.
    m_programme.enregistreur().hide();
    // Drive C: (on Linux, a Wine prefix's) comes first; the folder the list
    // started on stays that of its drive, for when the user picks it again.
    retenirDossier(m_c.Dir1->path());
    // When no drive is named "c:", the drive named like QDir::rootPath() is tried. If that fails
    // too, the selection made in createControls stays.
    if (!m_c.Drive1->setDrive(QStringLiteral("c")))
        m_c.Drive1->setDrive(QDir::rootPath());
}

void SelectDir::onUnload()
{
    // All the control pointers go back to null. m_dossierParLecteur is kept for the next load.
    m_c = {};
}

QString SelectDir::dossierDuLecteur()
{
    ListeLecteurs* lecteurs = c().Drive1;
    const int lecteur = lecteurs->currentIndex();
    const QString courant = m_programme.platform.currentFolder();
    // The current folder wins when it lies on the selected drive.
    if (lecteurs->lecteurDe(courant) == lecteur)
        return courant;
    const QString dernier = m_dossierParLecteur.value(lecteurs->racine());
    // A remembered folder is used only if it is still on that drive and still exists. Otherwise
    // the drive's root is used.
    if (!dernier.isEmpty() && lecteurs->lecteurDe(dernier) == lecteur && QDir(dernier).exists())
        return dernier;
    return lecteurs->racine();
}

void SelectDir::retenirDossier(const QString& dossier)
{
    ListeLecteurs* lecteurs = m_c.Drive1;
    const int lecteur = lecteurs->lecteurDe(dossier);
    // The key is the root of the deepest drive holding the folder. A folder on no known drive is
    // not remembered.
    if (lecteur >= 0)
        m_dossierParLecteur.insert(lecteurs->lecteurs()[lecteur].root, dossier);
}

void SelectDir::Drive1_Change()
{
    // A drive without medium is not read at all: the folder list stays as it is.
    if (c().Drive1->pret())
        c().Dir1->setPath(dossierDuLecteur());
}

void SelectDir::Dir1_Change()
{
    Controles& k = c();
    const QString chemin = k.Dir1->path();
    k.Text1->setPlainText(QDir::toNativeSeparators(chemin));
    // If the folder cannot be made current, OK is disabled and nothing is stored; Text1 still
    // shows the path.
    if (!m_programme.platform.setCurrentFolder(chemin)) {
        k.CommandOK->setEnabled(false);
        return;
    }
    // The folder is read back from the platform, so the text that is stored is the system's own
    // form of the path.
    const QString dossier = m_programme.platform.currentFolder();
    // The configuration keeps a name outside the system's code page by its
    // short form, never with its letters replaced.
    const QString stockable = m_programme.platform.storablePath(dossier);
    // CheminHeavyWeather is set even for a folder refused below. When there is no storable form,
    // the full path is kept.
    m_programme.globals.CheminHeavyWeather = stockable.isEmpty() ? dossier : stockable;
    retenirDossier(dossier);

    const bool donnees = fichierDonnees(m_programme.platform, dossier);
    const bool heavyWeather =
        fichierOrdinaire(m_programme.platform, dossier, QStringLiteral("heavy weather.exe"));
    QString refus;
    if (!enregistrable(dossier))
        refus = QStringLiteral("Le chemin de ce dossier contient un guillemet ou un saut de "
                               "ligne : il ne peut pas être enregistré dans la configuration.");
    else if (stockable.isEmpty())
        refus = QStringLiteral("Le chemin de ce dossier contient des caractères que le système "
                               "ne peut pas écrire dans le fichier de configuration%1, et son "
                               "disque ne lui donne pas de nom court à leur place : il ne peut "
                               "pas être enregistré.")
                    .arg(caracteresHorsPage(dossier));
    // Only a folder with both files and no refusal enables OK, and it is written to the
    // configuration at once.
    if (donnees && heavyWeather && refus.isEmpty()) {
        k.CommandOK->setEnabled(true);
        ecrireConfig();
    } else {
        k.CommandOK->setEnabled(false);
        // A refusal is explained only for a folder that has both files. Any other folder just
        // leaves OK disabled.
        if (donnees && heavyWeather)
            m_programme.messages.show(
                platform::MessageBoxes::Icon::Warning, platform::MessageBoxes::Buttons::Ok,
                QStringLiteral("Calorvue"),
                refus + QStringLiteral("\n\nRenommez le dossier, puis choisissez-le à nouveau."));
    }
    // The program without its data file opens DialogWeb, whether or not the folder is refused.
    if (!donnees && heavyWeather)
        m_programme.dialogWeb().show();
}

void SelectDir::CommandOK_Click()
{
    // The configuration is written again after unload; ecrireConfig reads only the program's
    // globals, not the controls that unload clears.
    unload();
    ecrireConfig();
    m_programme.enregistreur().ini();
}

void SelectDir::CommandAnnuler_Click()
{
    // The missing-data dialog may stay: its own close then ends the program.
    m_programme.enregistreur().fermer(&m_programme.dialogWeb());
    unload();
}

void SelectDir::AutreCapteur_Click()
{
    Enregistreur& principale = m_programme.enregistreur();
    // Acquisition cannot be started: the On_Off control is disabled before the main window appears
    // with the notice in its first time strip, at 9 points.
    principale.On_Off()->setEnabled(false);
    principale.show();
    PictureSurface& bande = principale.PictureTemps(0);
    QFont police = bande.font();
    police.setPointSizeF(9);
    bande.setFont(police);
    bande.print(QStringLiteral("'Autre Capteur' UNAVAILABLE  for  v1.00"));
    // The dialog is unloaded last, after the main window is showing.
    unload();
}

void SelectDir::ecrireConfig()
{
    QString erreur;
    // The error text set by EcritConfig is shown as it is, in a warning.
    if (!I_Ofichier::EcritConfig(m_programme.globals, m_programme.configuration, &erreur))
        m_programme.messages.show(platform::MessageBoxes::Icon::Warning,
                                  platform::MessageBoxes::Buttons::Ok, QStringLiteral("Calorvue"),
                                  erreur);
}

// Each accessor loads the window when needed, through c().
QLabel* SelectDir::Image1()
{
    return c().Image1;
}
QLabel* SelectDir::Label1()
{
    return c().Label1;
}
ListeLecteurs* SelectDir::Drive1()
{
    return c().Drive1;
}
ListeDossiers* SelectDir::Dir1()
{
    return c().Dir1;
}
QPlainTextEdit* SelectDir::Text1()
{
    return c().Text1;
}
QPushButton* SelectDir::CommandOK()
{
    return c().CommandOK;
}
QPushButton* SelectDir::CommandAnnuler()
{
    return c().CommandAnnuler;
}
QPushButton* SelectDir::AutreCapteur()
{
    return c().AutreCapteur;
}
