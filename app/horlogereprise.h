// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/clock.h"

// The program's clock, except while a recording is replayed: the wall clock
// then stands at the instant of the acquisition being replayed.
class HorlogeReprise : public platform::Clock
{
public:
    explicit HorlogeReprise(const platform::Clock& horloge) : m_horloge(horloge) {}

    QDateTime now() const override { return m_instant.isValid() ? m_instant : m_horloge.now(); }
    qint64 steadyMSecs() const override { return m_horloge.steadyMSecs(); }

    void fixer(const QDateTime& instant) { m_instant = instant; }
    void liberer() { m_instant = QDateTime(); }

private:
    const platform::Clock& m_horloge;
    QDateTime m_instant;
};
