// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/messageboxes.h"

// Message boxes shown with QMessageBox, modal, as the user expects them.
class WidgetMessageBoxes : public platform::MessageBoxes
{
public:
    Answer show(Icon icon, Buttons buttons, const QString& title, const QString& text) override;
};
