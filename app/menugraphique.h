// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class Enregistreur;
class Programme;
class QAction;
class QMenu;
class QScreen;
class QWidget;
class SourceEnregistrements;

// The chart's context menu, opened by a right click on the chart or on the
// time strip, or by the menu key (or Shift+F10) in the main window: save the
// readings, save or copy the picture of the chart, open the recordings'
// folder, bring an interrupted recording back, choose the size of the
// windows ("Taille", also Ctrl+Plus, Ctrl+Minus and Ctrl+0 in the main
// window; sizes the window's screen cannot hold are disabled). The recordings are reached
// through a SourceEnregistrements; without one, their entries are disabled.
// The menu pops up without holding the event loop: recording goes on.
class MenuGraphique : public QObject
{
    Q_OBJECT
public:
    // Asks where to save: the parent window, the title, the file offered, the
    // filter and the suffix added to a name without one. Empty: cancelled.
    using DemandeFichier =
        std::function<QString(QWidget* parent, const QString& titre, const QString& propose,
                              const QString& filtre, const QString& suffixe)>;

    MenuGraphique(Enregistreur& enregistreur, Programme& programme);
    ~MenuGraphique() override;

    // The recordings; not owned, to outlive the menu or be replaced by nullptr
    // first. The files are offered in the user's documents folder.
    void setSource(SourceEnregistrements* source) { m_source = source; }
    SourceEnregistrements* source() const { return m_source; }
    // Replaces the system's save dialog.
    void setDemandeFichier(DemandeFichier demande) { m_demandeFichier = std::move(demande); }

    // Gives a newly built main window its menu: `zones` (and their children)
    // open it by a right click, the keys anywhere in `fenetre`, which then
    // opens it over `ancre`.
    void attacher(QWidget* fenetre, const QList<QWidget*>& zones, QWidget* ancre);

    // Opens the menu at `position` (screen coordinates), its entries enabled
    // as things stand.
    void ouvrir(const QPoint& position);
    // The menu of the window built last; nullptr before or once it is gone.
    QMenu* menu() const;

    // The entries' actions.
    void enregistrerMesures();
    void enregistrerImage();
    void copierImage();
    void ouvrirDossier();
    // Brings the interrupted recording back; false when there is none, when
    // the window is recording, or on failure (said in a message).
    bool reprendre();
    // Brings it back as soon as the main window shows (at once if it does).
    void reprendreALAffichage();
    // The windows' size: `pourcent`, the next one up or down, or 100 %, when
    // the main window's screen offers it.
    void choisirTaille(int pourcent);
    void agrandir();
    void reduire();
    void retablirTaille();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void mettreAJour();
    void signalerErreur(const QString& texte);
    const QScreen* ecran() const;

    Enregistreur& m_enregistreur;
    Programme& m_programme;
    SourceEnregistrements* m_source = nullptr;
    DemandeFichier m_demandeFichier;
    QPointer<QWidget> m_fenetre;
    QPointer<QWidget> m_ancre;
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_mesures;
    QPointer<QAction> m_image;
    QPointer<QAction> m_copie;
    QPointer<QAction> m_dossier;
    QPointer<QAction> m_reprise;
    QPointer<QMenu> m_tailles;
    bool m_repriseALAffichage = false;
};
