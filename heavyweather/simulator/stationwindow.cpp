// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stationwindow.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

StationWindow::StationWindow(const OptionsStation& options, Journal& journal, QWidget* parent)
    : QWidget(parent), m_options(options), m_journal(journal), m_exterieur(new QLabel(this)),
      m_interieur(new QLabel(this)), m_etat(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Heavy Weather"));
    setFixedSize(360, 160);
    auto* valeurs = new QFormLayout;
    valeurs->addRow(QStringLiteral("Température extérieure :"), m_exterieur);
    valeurs->addRow(QStringLiteral("Température intérieure :"), m_interieur);
    auto* colonne = new QVBoxLayout(this);
    colonne->addLayout(valeurs);
    colonne->addStretch();
    colonne->addWidget(m_etat);
    // Starts in the waiting state, matching the dashes the station writes first.
    afficher(Releve{QStringLiteral("--.-"), QStringLiteral("--.-"), true});
}

void StationWindow::afficher(const Releve& releve)
{
    m_exterieur->setText(releve.exterieur + QStringLiteral(" °C"));
    m_interieur->setText(releve.interieur + QStringLiteral(" °C"));
    m_etat->setText(releve.enAttente ? QStringLiteral("En attente du capteur…")
                                     : QStringLiteral("Capteur reçu, currdat.lst à jour"));
}

void StationWindow::closeEvent(QCloseEvent* event)
{
    // Set by the accepting path below and by quitter(), whose close() comes back here and is
    // accepted at once.
    if (m_fermetureAcceptee) {
        event->accept();
        return;
    }
    event->ignore();
    // The first fermeturesIgnorees requests are refused and logged with their count: with 2,
    // "close-ignored 1" then "close-ignored 2", and the third request goes on.
    if (m_demandesIgnorees < m_options.fermeturesIgnorees) {
        ++m_demandesIgnorees;
        m_journal.ecrire(QStringLiteral("close-ignored %1").arg(m_demandesIgnorees));
        return;
    }
    // While a question box is recorded, further requests neither close the window nor open a
    // second box.
    if (m_question)
        return;
    if (m_options.demanderQuitter) {
        demanderQuitter();
        return;
    }
    m_journal.ecrire(QStringLiteral("quit"));
    m_fermetureAcceptee = true;
    event->accept();
}

void StationWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) {
        const auto* changement = static_cast<QWindowStateChangeEvent*>(event);
        if (isMinimized() && !(changement->oldState() & Qt::WindowMinimized)) {
            m_journal.ecrire(QStringLiteral("minimized"));
            if (m_options.reafficher && !m_reaffichee) {
                m_reaffichee = true;
                // Deferred with a zero timer so showNormal() runs after this minimise change is
                // processed; m_reaffichee limits it to the first minimising.
                QTimer::singleShot(0, this, [this] {
                    m_journal.ecrire(QStringLiteral("shown-again"));
                    showNormal();
                });
            }
        }
    }
    QWidget::changeEvent(event);
}

void StationWindow::demanderQuitter()
{
    m_journal.ecrire(QStringLiteral("close-asked"));
    auto* question = new QMessageBox(QMessageBox::Question, QStringLiteral("Simulateur de station"),
                                     QStringLiteral("Quitter ?"), QMessageBox::NoButton, this);
    QPushButton* oui = question->addButton(QStringLiteral("Oui"), QMessageBox::YesRole);
    question->addButton(QStringLiteral("Non"), QMessageBox::NoRole);
    question->setDefaultButton(oui);
    // Non-modal so the window keeps receiving events while the question is open; "Non" only closes
    // the box and the window stays.
    question->setWindowModality(Qt::NonModal);
    question->setAttribute(Qt::WA_DeleteOnClose);
    connect(question, &QMessageBox::buttonClicked, this, [this, oui](QAbstractButton* bouton) {
        // Queued so quitter() runs after the click handling returns.
        if (bouton == oui)
            QMetaObject::invokeMethod(this, &StationWindow::quitter, Qt::QueuedConnection);
    });
    m_question = question;
    question->show();
}

void StationWindow::quitter()
{
    m_journal.ecrire(QStringLiteral("quit"));
    // The flag is set before close() so that closeEvent() accepts this request.
    m_fermetureAcceptee = true;
    close();
}
