// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "heavyweather/formfermerexe.h"

#include "app/controles.h"
#include "app/programme.h"
#include "app/twips.h"
#include "heavyweather/heavyweather.h"
#include "platform/clock.h"
#include "resources/icones.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPalette>
#include <QTimer>

const QString FormFermerExe::TexteResteOuvert =
    QStringLiteral("Heavy Weather ne s'est pas fermé : il reste ouvert.");

FormFermerExe::FormFermerExe(Programme& programme) : Form(programme) {}

QWidget* FormFermerExe::createControls()
{
    auto* w = new QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    w->setWindowTitle(QStringLiteral("Calorvue "));
    w->setWindowIcon(iconeProgramme());
    w->setFixedSize(twips::taille(3495, 855));
    m_label1 = new QLabel(QStringLiteral("Fermeture Heavy Weather"), w);
    m_label1->setGeometry(twips::rect(120, 240, 3255, 375));
    m_label1->setFont(policeSansSerif(9.75));
    // Despite its name this is a timer: every 600 ms it adds one dot to the label.
    m_progressBarr = new QTimer(w);
    m_progressBarr->setInterval(600);
    connect(m_progressBarr, &QTimer::timeout, this, &FormFermerExe::ProgressBarr_Timer);
    return w;
}

void FormFermerExe::onLoad()
{
    // The main window is hidden while this form loads, and onUnload does not show it again.
    m_programme.fenetrePrincipale().hide();
}

void FormFermerExe::onUnload()
{
    // The widgets are gone with the window; the accessors load it again on their next use.
    m_label1 = nullptr;
    m_progressBarr = nullptr;
}

void FormFermerExe::FermeApplication(const QString& stApplication)
{
    const QList<platform::WindowHandle> fenetres =
        m_programme.platform.findProgramWindows(stApplication, heavyweather::FichierProgramme);
    const qint64 maintenant = m_programme.clock.steadyMSecs();
    for (platform::WindowHandle f : fenetres) {
        auto derniere = m_derniereDemande.constFind(f);
        // A window asked to close less than intervalleDemandes ago is skipped, so it is not
        // flooded with requests; fermeture clears these times at each start.
        if (derniere != m_derniereDemande.cend() && maintenant - *derniere < intervalleDemandes)
            continue;
        m_programme.platform.requestClose(f);
        m_derniereDemande.insert(f, maintenant);
    }
    // lg holds the first window found, or 0 when none is left, which is what ends the loop in
    // fermeture.
    lg = fenetres.isEmpty() ? 0 : fenetres.first();
}

void FormFermerExe::fermeture()
{
    // The loop looks for the window once each time the dots grow (and at that
    // pace should the dots stop), not at the other passes, such as the
    // repaint of the dots.
    QTimer reveil;
    bool chercher = true;
    // reveil only raises the flag; the search itself runs in the loop, between events.
    connect(&reveil, &QTimer::timeout, this, [&chercher] { chercher = true; });
    m_derniereDemande.clear();
    m_resteOuvert = false;
    const qint64 debut = m_programme.clock.steadyMSecs();
    bool premiere = true;
    do {
        QEventLoop::ProcessEventsFlags drapeaux = QEventLoop::AllEvents;
        // The first pass does not block, so the first search runs at once. Later passes sleep
        // until an event such as a timer tick arrives.
        if (!premiere)
            drapeaux |= QEventLoop::WaitForMoreEvents;
        QCoreApplication::processEvents(drapeaux);
        premiere = false;
        const qint64 ecoule = m_programme.clock.steadyMSecs() - debut;
        // Once the notice is shown, the loop only pumps events until LimiteMs + DureeAvisMs have
        // passed, then returns with lg still non-zero.
        if (m_resteOuvert) {
            if (ecoule >= LimiteMs + DureeAvisMs)
                return;
            continue;
        }
        // The dots and the search wake-up start together, on the first pass that gets here, with
        // the same interval.
        if (!ProgressBarr()->isActive()) {
            ProgressBarr()->start();
            reveil.start(ProgressBarr()->interval());
        }
        // At the limit, a last search tells whether Heavy Weather is really still there.
        const bool limiteAtteinte = ecoule >= LimiteMs;
        if (chercher || limiteAtteinte) {
            chercher = false;
            FermeApplication(heavyweather::TitreFenetre);
        }
        // Heavy Weather was still found by the search at the limit, so the notice replaces the
        // dots.
        if (lg != 0 && limiteAtteinte)
            direResteOuvert();
    } while (lg != 0);
}

void FormFermerExe::direResteOuvert()
{
    m_resteOuvert = true;
    ProgressBarr()->stop();
    QLabel* label = Label1();
    // The notice takes no input, but its words must read as plainly as if it did.
    QPalette palette = label->palette();
    // The active text colour is copied into the disabled group, so the words look the same if the
    // label is disabled.
    palette.setColor(QPalette::Disabled, QPalette::WindowText,
                     palette.color(QPalette::Active, QPalette::WindowText));
    label->setPalette(palette);
    label->setWordWrap(true);
    // The label moves up and grows tall enough for the wrapped notice.
    label->setGeometry(twips::rect(120, 90, 3255, 675));
    label->setText(TexteResteOuvert);
}

void FormFermerExe::ProgressBarr_Timer()
{
    // After three ticks, for example, the label reads "Fermeture Heavy Weather...".
    Label1()->setText(Label1()->text() + QLatin1Char('.'));
}

QLabel* FormFermerExe::Label1()
{
    load();
    return m_label1;
}

QTimer* FormFermerExe::ProgressBarr()
{
    load();
    return m_progressBarr;
}
