// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/menugraphique.h"

#include "app/enregistreur.h"
#include "app/programme.h"
#include "app/sourceenregistrements.h"
#include "app/taille.h"
#include "platform/clock.h"
#include "platform/messageboxes.h"
#include "platform/platform.h"

#include <QActionGroup>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMenu>
#include <QSaveFile>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace {

// The system's own save dialog, which asks before replacing a file.
QString demanderFichierSysteme(QWidget* parent, const QString& titre, const QString& propose,
                               const QString& filtre, const QString& suffixe)
{
    // The window may go while the dialog is open (the program ending).
    QPointer<QFileDialog> dialogue = new QFileDialog(parent, titre, propose, filtre);
    // AcceptSave plus AnyFile lets the user type a name that does not exist yet. The default
    // suffix is added to a name typed without one: "mesures" becomes "mesures.csv".
    dialogue->setAcceptMode(QFileDialog::AcceptSave);
    dialogue->setFileMode(QFileDialog::AnyFile);
    dialogue->setDefaultSuffix(suffixe);
    // exec() runs a nested event loop. Destroying the parent during it deletes the dialog and
    // nulls the QPointer, so the pointer is checked before the selection is read.
    const bool accepte = dialogue->exec() == QDialog::Accepted;
    if (!dialogue)
        return {};
    // Only the first selected file counts. value(0) gives an empty string on an empty list, which
    // callers read as cancelled.
    const QString chemin = accepte ? dialogue->selectedFiles().value(0) : QString();
    // The dialog has a parent that may live on, so it is deleted here rather than left with that
    // parent after each save.
    delete dialogue;
    return chemin;
}

QString dossierDocuments()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString propose(const QString& nom)
{
    const QString dossier = dossierDocuments();
    // When Qt reports no documents folder, the bare name is offered.
    return dossier.isEmpty() ? nom : QDir(dossier).filePath(nom);
}

} // namespace

// The system dialog is used until setDemandeFichier replaces it.
MenuGraphique::MenuGraphique(Enregistreur& enregistreur, Programme& programme)
    : m_enregistreur(enregistreur), m_programme(programme), m_demandeFichier(demanderFichierSysteme)
{
}

MenuGraphique::~MenuGraphique() = default;

void MenuGraphique::attacher(QWidget* fenetre, const QList<QWidget*>& zones, QWidget* ancre)
{
    m_fenetre = fenetre;
    m_ancre = ancre;
    // The menu is a child of the window, so it goes with it, and the QPointer members then read
    // null. A later call for a new window replaces every pointer.
    m_menu = new QMenu(fenetre);
    // Adds an entry wired to a member function of this object. Qt drops the connection when either
    // object is destroyed.
    const auto entree = [this](const QString& texte, auto action) {
        QAction* a = m_menu->addAction(texte);
        connect(a, &QAction::triggered, this, action);
        return a;
    };
    m_mesures =
        entree(QStringLiteral("Enregistrer les mesures…"), &MenuGraphique::enregistrerMesures);
    m_image = entree(QStringLiteral("Enregistrer l'image…"), &MenuGraphique::enregistrerImage);
    m_copie = entree(QStringLiteral("Copier l'image"), &MenuGraphique::copierImage);
    m_dossier = entree(QStringLiteral("Ouvrir le dossier des enregistrements"),
                       &MenuGraphique::ouvrirDossier);
    m_reprise =
        entree(QStringLiteral("Reprendre l'enregistrement interrompu"), &MenuGraphique::reprendre);
    m_menu->addSeparator();
    m_tailles = m_menu->addMenu(QStringLiteral("Taille"));
    auto* groupe = new QActionGroup(m_tailles);
    // There is one checkable entry per size. The percentage is kept as the action's data for
    // mettreAJour, and the group keeps the entries mutually exclusive. The non-breaking space
    // keeps the number and "%" together.
    for (int pourcent : Taille::tailles()) {
        QAction* a = m_tailles->addAction(QStringLiteral("%1\u00a0%").arg(pourcent));
        a->setCheckable(true);
        a->setData(pourcent);
        groupe->addAction(a);
        connect(a, &QAction::triggered, this, [this, pourcent] { choisirTaille(pourcent); });
    }
    // Enabled states are refreshed on every opening, whether by a click or a key.
    connect(m_menu, &QMenu::aboutToShow, this, &MenuGraphique::mettreAJour);

    for (QWidget* zone : zones) {
        // The children are collected now: a widget added to a zone later does not open the menu.
        QList<QWidget*> widgets = zone->findChildren<QWidget*>();
        widgets.prepend(zone);
        for (QWidget* w : std::as_const(widgets)) {
            w->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(w, &QWidget::customContextMenuRequested, this,
                    [this, w](const QPoint& position) { ouvrir(w->mapToGlobal(position)); });
        }
    }
    for (const QKeySequence& touche :
         {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
        auto* raccourci = new QShortcut(touche, fenetre);
        connect(raccourci, &QShortcut::activated, this, [this] {
            // Opens the menu over the anchor's centre; nothing happens once the anchor is gone.
            if (m_ancre)
                ouvrir(m_ancre->mapToGlobal(m_ancre->rect().center()));
        });
    }
    const auto raccourcis = [this, fenetre](const QList<QKeySequence>& touches, auto action) {
        for (const QKeySequence& touche : touches) {
            auto* raccourci = new QShortcut(touche, fenetre);
            connect(raccourci, &QShortcut::activated, this, action);
        }
    };
    // Ctrl+= reaches agrandir as well as Ctrl+Plus. The keypad's plus, minus and zero need the
    // keypad modifier in their sequences to match.
    raccourcis({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal),
                QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)},
               &MenuGraphique::agrandir);
    raccourcis({QKeySequence(Qt::CTRL | Qt::Key_Minus),
                QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus)},
               &MenuGraphique::reduire);
    raccourcis({QKeySequence(Qt::CTRL | Qt::Key_0),
                QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_0)},
               &MenuGraphique::retablirTaille);
    // The filter watches this window's Show event for a resume requested before the window
    // appeared.
    fenetre->installEventFilter(this);
}

QMenu* MenuGraphique::menu() const
{
    return m_menu;
}

void MenuGraphique::ouvrir(const QPoint& position)
{
    // There is no menu before attacher, nor after the window is destroyed.
    if (!m_menu)
        return;
    mettreAJour();
    m_menu->popup(position);
}

void MenuGraphique::mettreAJour()
{
    if (!m_menu)
        return;
    // Entries that need the source are disabled without one. The resume also needs both the source
    // and the recorder to allow it.
    m_mesures->setEnabled(m_source && m_source->mesuresDisponibles());
    m_dossier->setEnabled(m_source != nullptr);
    m_reprise->setEnabled(m_source && m_source->repriseDisponible() &&
                          m_enregistreur.peutReprendre());
    // Enabled and checked are set independently. The current size stays ticked even when this
    // screen no longer offers it, in which case it shows checked but disabled.
    const QList<int> offertes = Taille::offertes(ecran());
    for (QAction* a : m_tailles->actions()) {
        a->setEnabled(offertes.contains(a->data().toInt()));
        a->setChecked(a->data().toInt() == m_programme.taille().pourcent());
    }
}

const QScreen* MenuGraphique::ecran() const
{
    // Uses the primary screen when there is no window, or when the window reports no screen.
    return m_fenetre && m_fenetre->screen() ? m_fenetre->screen()
                                            : QGuiApplication::primaryScreen();
}

void MenuGraphique::choisirTaille(int pourcent)
{
    // Taille checks the size against the screen; these four methods only pass it the window's
    // screen.
    m_programme.taille().choisir(pourcent, ecran());
}

void MenuGraphique::agrandir()
{
    m_programme.taille().agrandir(ecran());
}

void MenuGraphique::reduire()
{
    m_programme.taille().reduire(ecran());
}

void MenuGraphique::retablirTaille()
{
    m_programme.taille().retablir(ecran());
}

void MenuGraphique::signalerErreur(const QString& texte)
{
    m_programme.messages.show(platform::MessageBoxes::Icon::Warning,
                              platform::MessageBoxes::Buttons::Ok, QStringLiteral("Calorvue"),
                              texte);
}

void MenuGraphique::enregistrerMesures()
{
    // This is public, and the entry's state was computed only when the menu opened, so the
    // condition is checked again.
    if (!m_source || !m_source->mesuresDisponibles())
        return;
    const QString chemin = m_demandeFichier(
        m_fenetre, QStringLiteral("Enregistrer les mesures"), propose(m_source->nomPropose()),
        QStringLiteral("Mesures (*.csv)"), QStringLiteral("csv"));
    if (chemin.isEmpty())
        return;
    QString erreur;
    // The source's own message is preferred. Otherwise a generic one names the file with native
    // separators.
    if (!m_source->exporterMesures(chemin, &erreur))
        signalerErreur(!erreur.isEmpty()
                           ? erreur
                           : QStringLiteral("Impossible d'enregistrer les mesures dans le "
                                            "fichier :\n%1")
                                 .arg(QDir::toNativeSeparators(chemin)));
}

void MenuGraphique::enregistrerImage()
{
    // The picture as it is when chosen, not once the dialog is answered.
    const QImage image = m_enregistreur.imageGraphique();
    // The stem is the CSV's proposed name without its extension when readings exist. Otherwise it
    // is the clock's current time in this format, with the quoted text kept literally.
    const QString nom =
        m_source && m_source->mesuresDisponibles()
            ? QFileInfo(m_source->nomPropose()).completeBaseName()
            : m_programme.clock.now().toString(QStringLiteral("'Calorvue_'yyyy-MM-dd_HH-mm-ss"));
    const QString chemin = m_demandeFichier(
        m_fenetre, QStringLiteral("Enregistrer l'image"), propose(nom + QStringLiteral(".png")),
        QStringLiteral("Images PNG (*.png)"), QStringLiteral("png"));
    if (chemin.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failure
    // leaves an existing file as it was.
    QSaveFile fichier(chemin);
    QString cause;
    if (!fichier.open(QIODevice::WriteOnly)) {
        cause = fichier.errorString();
    } else {
        QImageWriter ecrivain(&fichier, "png");
        if (!ecrivain.write(image))
            cause = fichier.error() != QFileDevice::NoError ? fichier.errorString()
                                                            : ecrivain.errorString();
        else if (!fichier.commit())
            cause = fichier.errorString();
    }
    if (!cause.isEmpty())
        signalerErreur(
            QStringLiteral("Impossible d'enregistrer l'image dans le fichier :\n%1\n\n%2")
                .arg(QDir::toNativeSeparators(chemin), cause));
}

void MenuGraphique::copierImage()
{
    // The clipboard gets the chart as it is at this moment.
    QGuiApplication::clipboard()->setImage(m_enregistreur.imageGraphique());
}

void MenuGraphique::ouvrirDossier()
{
    if (!m_source)
        return;
    const QString dossier = m_source->dossier();
    const QString affiche = QDir::toNativeSeparators(dossier);
    // The folder is created when missing, so the file manager has something to open. An empty path
    // is reported with the same message.
    if (dossier.isEmpty() || !QDir().mkpath(dossier)) {
        signalerErreur(QStringLiteral("Impossible de créer le dossier des enregistrements :\n%1\n\n"
                                      "Le disque n'est peut-être plus branché, ou ce dossier "
                                      "n'accepte pas d'écriture.")
                           .arg(affiche));
        return;
    }
    if (!m_programme.platform.openUrl(QUrl::fromLocalFile(dossier)))
        signalerErreur(QStringLiteral("Impossible d'ouvrir le dossier des enregistrements :\n%1")
                           .arg(affiche));
}

bool MenuGraphique::reprendre()
{
    // These are the same conditions as the entry's enabled state. They are checked again because
    // the queued resume at start-up calls this method directly.
    if (!m_source || !m_source->repriseDisponible() || !m_enregistreur.peutReprendre())
        return false;
    RepriseEnregistrement reprise;
    QString erreur;
    // A preparation failure is shown with its reason. A refusal by the recorder returns false with
    // no message from here.
    if (!m_source->preparerReprise(&reprise, &erreur)) {
        signalerErreur(QStringLiteral("L'enregistrement interrompu ne peut pas être repris.\n\n%1")
                           .arg(erreur));
        return false;
    }
    if (!m_enregistreur.reprendre(reprise))
        return false;
    // The source goes on only after the recorder has accepted the resume.
    m_source->poursuivre();
    return true;
}

void MenuGraphique::reprendreALAffichage()
{
    // Already shown: the resume runs at once. Otherwise the flag waits for the Show event.
    if (m_fenetre && m_fenetre->isVisible()) {
        reprendre();
        return;
    }
    m_repriseALAffichage = true;
}

bool MenuGraphique::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == m_fenetre && evenement->type() == QEvent::Show && m_repriseALAffichage) {
        // Cleared first, so a later Show (the window hidden and shown again) does not resume a
        // second time.
        m_repriseALAffichage = false;
        // Once the window is on screen.
        QTimer::singleShot(0, this, &MenuGraphique::reprendre);
    }
    return QObject::eventFilter(objet, evenement);
}
