// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The acquisition cycle: On/Off, the time-scale button, the two timers.
#include "app/dialogarret.h"
#include "app/enregistreur.h"
#include "app/enregistreurcontroles.h"
#include "app/programme.h"
#include "config/formoption.h"
#include "platform/clock.h"
#include "platform/platform.h"

#include <QFrame>
#include <QLocale>

namespace {

// One row for each time scale, picked by m_modeTemps.
struct Echelle
{
    // Caption of the time-scale button.
    const char* bouton;
    // Caption of the sampling period; timerMesure_Timer compares it with "2mn".
    const char* lecture;
    // Starting value for m_decompteMesure.
    std::uint8_t decompte;
    // Interval of the measuring timer, in milliseconds.
    int intervalle;
};

// Three scales, with ticks every 10 s, 30 s and 60 s; on the 2 h scale the countdown makes only
// every other tick measure, so one reading is taken every two minutes.
constexpr Echelle Echelles[] = {
    {"10mn/Div", "10sec", 0, 10000},
    {"30mn/Di", "30sec", 0, 30000},
    {"2h/Div", "2mn", 1, 60000},
};

} // namespace

bool Enregistreur::enregistre()
{
    // Whether a recording runs is read from the On/Off button's colour, not from any flag.
    return On_Off()->backColor() != etat::Arrete;
}

void Enregistreur::On_Off_Click()
{
    Controles& k = c();
    // The button's colour decides the direction: stopped means this click starts a recording.
    const bool demarre = k.On_Off->backColor() == etat::Arrete;
    // What is recorded is the sensor the title names, not a choice left pending in the options.
    if (demarre)
        m_programme.formOption().retablirCapteur();
    // ValCalibre runs for both directions, before the state changes.
    ValCalibre();
    if (demarre) {
        k.On_Off->setBackColor(etat::Enregistre);
        k.boutonTemps->setEnabled(false);
        FormOption& options = m_programme.formOption();
        // The options frame and their OK stay disabled for the whole recording; DialogArret
        // enables them again on a confirmed stop.
        options.Frame1()->setEnabled(false);
        options.CommandOK()->setEnabled(false);
        razMesure();
        start();
        // A recording brought back goes on in its own journal.
        if (!m_enReprise)
            m_programme.commencerJournal(m_modeTemps, m_graphique.resolution());
    } else {
        m_programme.platform.beep();
        // A stop is only asked here: the window stays disabled until the confirmation dialog
        // answers, and Led_Timer carries out the stop.
        setEnabled(false);
        m_programme.dialogArret().show();
    }
}

void Enregistreur::start()
{
    Controles& k = c();
    k.timerMesure->start();
    // -1 marks a recording's first tick, which always measures whatever the countdown holds.
    m_premiereMesure = -1;
    ValTimer();
    m_graphique.preparerBande();
}

void Enregistreur::ValTimer()
{
    // A mode outside the table leaves the captions and the interval as they are.
    if (m_modeTemps >= std::size(Echelles))
        return;
    const Echelle& e = Echelles[m_modeTemps];
    Controles& k = c();
    k.boutonTemps->setText(QString::fromLatin1(e.bouton));
    k.lecture->setText(QString::fromLatin1(e.lecture));
    m_decompteMesure = e.decompte;
    k.timerMesure->setInterval(e.intervalle);
}

void Enregistreur::boutonTemps_Click()
{
    m_modeTemps = static_cast<std::uint8_t>(m_modeTemps + 1);
    // The modes cycle 0, 1, 2, then back to 0.
    if (m_modeTemps == 3)
        m_modeTemps = 0;
    ValTimer();
}

void Enregistreur::capture()
{
    m_programme.LireCapteur();
    m_graphique.mesurer(m_valeurCapteur, m_lectureManquante);
}

// On the 2 mn scale the count starts at 1 and the first tick measures because m_premiereMesure is
// -1; the count is set to 2 and then lowered to 1. The next tick only lowers it to 0, and the one
// after measures again, so every second 60 s tick takes a reading. On the other scales the count
// stays 0 and every tick measures.
void Enregistreur::timerMesure_Timer()
{
    Controles& k = c();
    // The scale is recognised from its period caption, set by ValTimer.
    const bool deuxMinutes = k.lecture->text() == QLatin1String("2mn");
    if (m_decompteMesure == 0 || m_premiereMesure != 0) {
        echell_temps();
        capture();
        // Written before it is drawn.
        m_programme.journaliser(m_lectureManquante ? std::nullopt
                                                   : std::optional<double>(m_valeurCapteur));
        trace();
        afficherValeur();
        k.Led1->setBackColor(etat::LampeMesure);
        m_decompteMesure = deuxMinutes ? 2 : 0;
    }
    if (deuxMinutes)
        m_decompteMesure = static_cast<std::uint8_t>(m_decompteMesure - 1);
    m_premiereMesure = 0;
}

void Enregistreur::afficherValeur()
{
    if (m_lectureManquante) {
        TReel()->setText(QStringLiteral("--.-"));
        return;
    }
    // Up to 15 significant digits, with the decimal separator that the platform reports.
    QString texte = QString::number(m_valeurCapteur, 'g', 15);
    texte.replace(QLatin1Char('.'), m_programme.platform.decimalSeparator());
    TReel()->setText(texte);
}

void Enregistreur::Led_Timer()
{
    Controles& k = c();
    const QDate jour = m_programme.clock.now().date();
    const QString format = m_programme.platform.shortDateFormat();
    // The date text is rebuilt only when the day or the short date format changes, not on every
    // one-second tick.
    if (jour != m_jourTitre || format != m_formatTitre) {
        m_jourTitre = jour;
        m_formatTitre = format;
        // Through the user's locale, so that month and day names are in their language.
        m_dateTitre = QLocale().toString(jour, format);
    }
    k.fenetre->setWindowTitle(TitreInitial + m_libelleCapteur + m_dateTitre);
    traceRefresh();
    k.Led1->setBackColor(etat::LampeRepos);
    // The stop request raised by DialogArret is carried out here, within one LED tick of one
    // second.
    if (m_programme.globals.DemandeArret == 1) {
        k.boutonTemps->setEnabled(true);
        k.timerMesure->stop();
        k.On_Off->setBackColor(etat::Arrete);
        m_programme.globals.DemandeArret = 0;
        m_programme.terminerJournal();
    }
}
