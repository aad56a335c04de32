// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "station.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QMessageBox;

// The simulator's main window, titled "Heavy Weather": shows the last values
// written and closes on a close request, after ignoring the first ones or
// asking "Quitter ?" when the options say so; shows itself again once after
// its first minimising when the options say so. Its events go to the log.
class StationWindow : public QWidget
{
    Q_OBJECT

public:
    StationWindow(const OptionsStation& options, Journal& journal, QWidget* parent = nullptr);

    void afficher(const Releve& releve);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void demanderQuitter();
    void quitter();

    OptionsStation m_options;
    Journal& m_journal;
    QLabel* m_exterieur;
    QLabel* m_interieur;
    QLabel* m_etat;
    QPointer<QMessageBox> m_question;
    int m_demandesIgnorees = 0;
    bool m_fermetureAcceptee = false;
    bool m_reaffichee = false;
};
