// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/dialogarret.h"

#include "app/controles.h"
#include "app/enregistreur.h"
#include "app/programme.h"
#include "app/twips.h"
#include "config/formoption.h"
#include "resources/icones.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>

QWidget* DialogArret::createControls()
{
    auto* w = new QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    w->setWindowTitle(QStringLiteral("Calorvue"));
    w->setWindowIcon(iconeProgramme());
    w->setFixedSize(twips::taille(4215, 1380));

    auto* image = new QLabel(w);
    image->setGeometry(twips::rect(240, 120, 480, 480));
    image->setPixmap(
        QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    auto* label =
        new QLabel(QStringLiteral("Arreter  (et reinitialiser l'historique a l'ecran)?"), w);
    label->setGeometry(twips::rect(840, 240, 3135, 255));
    // The faces found here are wider than MS Sans Serif: the caption keeps to one line.
    QFont police = policeSansSerif(8.25);
    // The size goes down by 0.25 pt until the caption fits the label's width or the size reaches 6
    // pt: from 8.25 pt, at most nine steps.
    while (police.pointSizeF() > 6 &&
           QFontMetrics(police).horizontalAdvance(label->text()) > label->width())
        police.setPointSizeF(police.pointSizeF() - 0.25);
    label->setFont(police);

    // Return presses the button that has the focus, OK when the dialog opens;
    // Escape is Annuler.
    m_ok = new QPushButton(QStringLiteral("OK"), w);
    m_ok->setGeometry(twips::rect(720, 840, 1215, 375));
    // Both buttons are auto-default, so Return presses whichever one has the focus.
    m_ok->setAutoDefault(true);
    m_ok->setDefault(true);
    m_annuler = new QPushButton(QStringLiteral("Annuler"), w);
    m_annuler->setGeometry(twips::rect(2160, 840, 1215, 375));
    m_annuler->setAutoDefault(true);
    QWidget::setTabOrder(m_ok, m_annuler);
    m_ok->setFocus();

    connect(m_ok, &QPushButton::clicked, this, &DialogArret::OKButton_Click);
    connect(m_annuler, &QPushButton::clicked, this, &DialogArret::CancelButton_Click);
    // Escape is bound to Annuler through a window-wide shortcut.
    auto* echap = new QShortcut(QKeySequence(Qt::Key_Escape), w);
    connect(echap, &QShortcut::activated, this, &DialogArret::CancelButton_Click);
    return w;
}

void DialogArret::onUnload()
{
    m_ok = nullptr;
    m_annuler = nullptr;
}

void DialogArret::OKButton_Click()
{
    // Led_Timer reads this flag, stops the recording and sets it back to 0.
    m_programme.globals.DemandeArret = 1;
    // On_Off_Click disabled the main window when the dialog opened; both answers enable it again.
    m_programme.enregistreur().setEnabled(true);
    FormOption& options = m_programme.formOption();
    // The options are enabled again only on a confirmed stop; on Annuler the recording goes on,
    // and they stay disabled.
    options.Frame1()->setEnabled(true);
    options.CommandOK()->setEnabled(true);
    unload();
}

void DialogArret::CancelButton_Click()
{
    m_programme.enregistreur().setEnabled(true);
    unload();
}

QPushButton* DialogArret::OKButton()
{
    load();
    return m_ok;
}

QPushButton* DialogArret::CancelButton()
{
    load();
    return m_annuler;
}
