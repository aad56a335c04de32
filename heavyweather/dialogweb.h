// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/form.h"

#include <QString>

class QLabel;
class QPushButton;

// Shown when a folder holds Heavy Weather but no currdat.lst: names the
// probable cause and links to the installer of a version that writes it. It
// beeps each time it is created; only its OK closes it. The link turns bold
// when the pointer moves over it and regular again when the pointer moves
// over the window's free area.
class DialogWeb : public Form
{
    Q_OBJECT
public:
    using Form::Form;

    // Where the Heavy Weather installer can be downloaded.
    static QString adresseTelechargement();

    void Form_MouseMove();
    void Label5_MouseMove();
    // Opens the download address in the user's browser; the dialog stays.
    void Label5_Click();
    void Command1_Click();

    QLabel* Image1();
    QLabel* Label1();
    QLabel* Label2();
    QLabel* Label3();
    QLabel* Label4();
    QLabel* Label5();
    QPushButton* Command1();

protected:
    QWidget* createControls() override;
    void onLoad() override;
    void onUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Controles
    {
        QWidget* fenetre = nullptr;
        QLabel* Image1 = nullptr;
        QLabel* Label1 = nullptr;
        QLabel* Label2 = nullptr;
        QLabel* Label3 = nullptr;
        QLabel* Label4 = nullptr;
        QLabel* Label5 = nullptr;
        QPushButton* Command1 = nullptr;
    };
    Controles& c();
    void setLienGras(bool gras);

    Controles m_c;
    bool m_lienPresse = false;
};
