// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/messageboxes.h"

#include <QList>

namespace platform {

// Records every message box and answers with the queued answers (Ok when none).
class FakeMessageBoxes : public MessageBoxes
{
public:
    struct Shown
    {
        Icon icon;
        Buttons buttons;
        QString title;
        QString text;
    };

    Answer show(Icon icon, Buttons buttons, const QString& title, const QString& text) override
    {
        shown.append({icon, buttons, title, text});
        return answers.isEmpty() ? Answer::Ok : answers.takeFirst();
    }

    QList<Shown> shown;
    QList<Answer> answers;
};

} // namespace platform
