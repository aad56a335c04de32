// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/form.h"

#include <QHash>
#include <QString>

class ListeDossiers;
class ListeLecteurs;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class Platform;
}

// Installation dialog: asks for Heavy Weather's folder on a first start. A
// folder holding both "heavy weather.exe" and currdat.lst (any letter case)
// becomes CheminHeavyWeather, is written to the configuration at once and
// enables OK; a folder with the program but without its data file opens
// DialogWeb. The main window stays hidden while it is open.
class SelectDir : public Form
{
    Q_OBJECT
public:
    using Form::Form;

    // True when `dossier` holds an ordinary file "heavy weather.exe", letter case ignored.
    static bool dossierDeHeavyWeather(const platform::Platform& systeme, const QString& dossier);

    void Drive1_Change();
    void Dir1_Change();
    // Hands over to the main window's ini().
    void CommandOK_Click();
    // Closes the main window, which ends the program.
    void CommandAnnuler_Click();
    // Shows the main window without acquisition.
    void AutreCapteur_Click();

    QLabel* Image1();
    QLabel* Label1();
    ListeLecteurs* Drive1();
    ListeDossiers* Dir1();
    QPlainTextEdit* Text1();
    QPushButton* CommandOK();
    QPushButton* CommandAnnuler();
    QPushButton* AutreCapteur();

protected:
    QWidget* createControls() override;
    void onLoad() override;
    void onUnload() override;
    // Closing it from its title bar acts as Annuler: the hidden main window
    // must not run on alone.
    void onCloseRequested() override { CommandAnnuler_Click(); }

private:
    struct Controles
    {
        QLabel* Image1 = nullptr;
        QLabel* Label1 = nullptr;
        ListeLecteurs* Drive1 = nullptr;
        ListeDossiers* Dir1 = nullptr;
        QPlainTextEdit* Text1 = nullptr;
        QPushButton* CommandOK = nullptr;
        QPushButton* CommandAnnuler = nullptr;
        QPushButton* AutreCapteur = nullptr;
    };
    Controles& c();
    // The folder the selected drive stands at: the current folder when it
    // lies on that drive, else the last folder opened there, else its root.
    QString dossierDuLecteur();
    // Remembers `dossier` as the last folder opened on its drive.
    void retenirDossier(const QString& dossier);
    // Writes the configuration; a failure is shown to the user.
    void ecrireConfig();

    Controles m_c;
    // The last folder opened on each drive, by the drive's root.
    QHash<QString, QString> m_dossierParLecteur;
};
