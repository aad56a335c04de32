// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// A recording brought back on screen: its samples replayed through the
// acquisition cycle, each at its own instant; and the chart's picture.
#include "app/enregistreur.h"
#include "app/enregistreurcontroles.h"
#include "app/programme.h"
#include "app/sourceenregistrements.h"
#include "chart/imagegraphique.h"
#include "platform/clock.h"

#include <algorithm>
#include <cmath>

QImage Enregistreur::imageGraphique()
{
    Controles& k = c();
    return ::imageGraphique(k.surfaces, k.fenetre->palette().color(QPalette::Window));
}

bool Enregistreur::peutReprendre()
{
    return isLoaded() && !m_programme.enFin() && !enregistre() &&
           m_programme.globals.DemandeArret == 0;
}

bool Enregistreur::reprendre(const RepriseEnregistrement& reprise)
{
    if (!peutReprendre() || reprise.modeTemps > 2)
        return false;
    Controles& k = c();
    m_enReprise = true;
    m_modeTemps = reprise.modeTemps;
    ValTimer();
    m_horloge.fixer(reprise.debut);
    On_Off_Click();
    for (const EchantillonRepris& echantillon : reprise.echantillons) {
        m_horloge.fixer(echantillon.instant);
        const bool lue = echantillon.valeur && std::isfinite(*echantillon.valeur);
        m_programme.rejouerLecture({lue ? *echantillon.valeur : 0.0, !lue, echantillon.instant});
        // In the 2-minute mode, the tick between two samples takes none.
        for (int tick = 0; tick < 2 && m_programme.lectureRejoueeEnAttente(); ++tick)
            timerMesure_Timer();
    }
    m_programme.oublierLectureRejouee();
    m_horloge.liberer();
    m_enReprise = false;
    traceRefresh();

    // The next tick one period after the last sample, or at once when that is past.
    const QDateTime dernier =
        reprise.echantillons.isEmpty() ? reprise.debut : reprise.echantillons.last().instant;
    const int periode = k.timerMesure->interval();
    const qint64 ecoule = dernier.msecsTo(m_programme.clock.now());
    const int attente = static_cast<int>(std::clamp<qint64>(periode - ecoule, 0, periode));
    k.timerMesure->start(attente);
    if (attente != periode) {
        const std::uint8_t mode = m_modeTemps;
        QTimer* timer = k.timerMesure;
        // Unless the time scale changed since (a new recording), which set its own period.
        connect(
            timer, &QTimer::timeout, this,
            [this, timer, mode, periode] {
                if (m_modeTemps == mode)
                    timer->setInterval(periode);
            },
            Qt::SingleShotConnection);
    }
    return true;
}
