// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/form.h"

#include <QGroupBox>
#include <QPushButton>

class QAction;
class QCheckBox;
class QMenuBar;
class QRadioButton;

// Options dialog: the followed temperature and the reset of the configuration.
// OK stays disabled while recording, while the main window runs without a
// sensor, and as long as neither a temperature nor the reset is chosen. Closing it from its
// title bar acts as Annuler. The other sensors, interfaces and menu items are
// shown but do nothing.
//
// A temperature choice takes effect at once but lasts only if OK applies it:
// the dialog's unloading in any other way (Annuler, its close box, the end of
// the program) gives SectionCapteur back the value it found when it loaded,
// the one the main window's title names.
class FormOption : public Form
{
    Q_OBJECT
public:
    using Form::Form;

    // Event handlers.
    void Temp_OUT_Click();
    void Temp_IN_Click();
    void CommandOK_Click();
    void CommandAnnuler_Click();
    void aide_Click();
    void menabout_Click();
    // The program's licence; Qt's own box tells Qt's.
    void licence_Click();

    // Gives up a temperature choice that OK has not applied: SectionCapteur
    // and the selection go back to what the dialog found when it loaded. The
    // recording calls it as it starts, since the choice can no longer be applied.
    void retablirCapteur();

    // Controls; referring to one loads the window. Every control, the inert
    // ones included, carries its own name (Frame1, Temp_OUT...) as object name.
    QGroupBox* Frame1();
    QGroupBox* Frame2();
    QGroupBox* Frame3();
    QRadioButton* Temp_OUT();
    QRadioButton* Temp_IN();
    QCheckBox* CheckRaz();
    QPushButton* CommandOK();
    QPushButton* CommandAnnuler();
    QMenuBar* menus();
    QAction* aide();
    QAction* menabout();
    // The area under the menu bar, which the controls' positions count from.
    QWidget* zoneClient();

protected:
    QWidget* createControls() override;
    void onLoad() override;
    void onUnload() override;
    void onCloseRequested() override { CommandAnnuler_Click(); }

private:
    struct Controles
    {
        QWidget* zoneClient = nullptr;
        QMenuBar* menus = nullptr;
        QAction* aide = nullptr;
        QAction* menabout = nullptr;
        QGroupBox* Frame1 = nullptr;
        QGroupBox* Frame2 = nullptr;
        QGroupBox* Frame3 = nullptr;
        QRadioButton* Temp_OUT = nullptr;
        QRadioButton* Temp_IN = nullptr;
        QCheckBox* CheckRaz = nullptr;
        QPushButton* CommandOK = nullptr;
        QPushButton* CommandAnnuler = nullptr;
    };
    Controles m_c;
    Controles& c();
    // SectionCapteur as the dialog found it when it loaded, or as OK applied it.
    QString m_sectionAppliquee;

    void menuBarre(QWidget* fenetre);
    // The help page, beside the program.
    QString cheminAide() const;
    void selectionner(const QString& section);
    bool capteurChoisi() const;
    bool okPermis() const;
    void majOK();
    void reinitialiser();
};
