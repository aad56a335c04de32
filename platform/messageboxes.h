// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace platform {

// Message boxes shown to the user; tests set the next answer instead.
class MessageBoxes
{
public:
    enum class Icon { Information, Warning, Critical, Question, NoIcon };
    enum class Buttons { Ok, OkCancel };
    enum class Answer { Ok, Cancel };

    virtual ~MessageBoxes() = default;
    virtual Answer show(Icon icon, Buttons buttons, const QString& title, const QString& text) = 0;
};

} // namespace platform
