// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/form.h"

class QFrame;
class QLabel;
class QPushButton;

// The About box: the program's name and version, and two links that the
// system shell opens, a new e-mail to the author and the author's web page.
// Without an address in the build settings, its place shows the copyright
// holder, or the licence, as plain text, and offers no link.
// Each link is underlined from the moment the pointer enters its area until
// the pointer reaches the window background. Every control carries its own
// name (Frame1, Label1...) as object name.
class About : public Form
{
    Q_OBJECT
public:
    using Form::Form;

    QPushButton* Command1();
    QFrame* Mail();
    QLabel* Label1();
    QLabel* Image1();
    QFrame* SiteVell();
    QLabel* Label2();
    QLabel* Image2();

    // Unloads the box.
    void Command1_Click();
    // Pointer over the window background: neither link stays underlined.
    void Form_MouseMove();
    // Pointer over the e-mail area: its address is underlined.
    void Mail_MouseMove();
    // Pointer over the web area: its address is underlined.
    void SiteVell_MouseMove();
    // A click on the e-mail area, its address or its icon.
    void Mail_Click();
    // A click on the web area, its address or its banner.
    void SiteVell_Click();

    // The program's copyright and licence notice, in French.
    static QString licence();

protected:
    QWidget* createControls() override;
    void onUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OuvreMail();
    void OuvreSite();
    void souligner(QLabel* label, bool souligne);

    QWidget* m_fenetre = nullptr;
    QPushButton* m_command1 = nullptr;
    QFrame* m_mail = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_image1 = nullptr;
    QFrame* m_siteVell = nullptr;
    QLabel* m_label2 = nullptr;
    QLabel* m_image2 = nullptr;
};
