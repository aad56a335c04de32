// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/widgetmessageboxes.h"

#include <QMessageBox>
#include <QPushButton>

// Maps the platform's icon to QMessageBox's and shows a modal box with an OK button, plus
// "Annuler" when OkCancel is asked, OK being the default. exec blocks until the box closes; the
// answer is Ok only when the OK button was the one clicked, and any other way the box ends gives
// Cancel.
platform::MessageBoxes::Answer WidgetMessageBoxes::show(Icon icon, Buttons buttons,
                                                        const QString& title, const QString& text)
{
    QMessageBox::Icon qicon = QMessageBox::Information;
    switch (icon) {
    case Icon::Information:
        qicon = QMessageBox::Information;
        break;
    case Icon::Warning:
        qicon = QMessageBox::Warning;
        break;
    case Icon::Critical:
        qicon = QMessageBox::Critical;
        break;
    case Icon::Question:
        qicon = QMessageBox::Question;
        break;
    case Icon::NoIcon:
        qicon = QMessageBox::NoIcon;
        break;
    }
    QMessageBox box(qicon, title, text, QMessageBox::NoButton);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    if (buttons == Buttons::OkCancel)
        box.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    box.exec();
    return box.clickedButton() == ok ? Answer::Ok : Answer::Cancel;
}
