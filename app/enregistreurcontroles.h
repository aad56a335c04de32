// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/controles.h"
#include "app/enregistreur.h"
#include "chart/graphique.h"
#include "chart/surfacewidget.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

// The main window's controls, shared by the files that implement its operations.
struct Enregistreur::Controles
{
    QWidget* fenetre = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    BoutonCouleur* On_Off = nullptr;
    LabelCouleur* TReel = nullptr;
    QRadioButton* resolution5degre = nullptr;
    QRadioButton* resolution10degre = nullptr;
    QPushButton* boutonTemps = nullptr;
    LabelCouleur* Led1 = nullptr;
    QLabel* lecture = nullptr;
    QScrollBar* VScroll1 = nullptr;
    BoutonCouleur* BoutonOption = nullptr;
    QTimer* timerMesure = nullptr;
    QTimer* Led = nullptr;
    SurfacesGraphique surfaces{policeSerif(6)};
    SurfaceWidget* Ecran1Widget = nullptr;
    ImageElementWidget* ReticuleWidget = nullptr;
    SurfaceWidget* EcranTempsWidget = nullptr;
};

namespace etat {
constexpr int Arrete = 64;       // On_Off while stopped
constexpr int Enregistre = 255;  // On_Off while recording
constexpr int LampeRepos = 128;  // Led1 at rest
constexpr int LampeMesure = 255; // Led1 from a sample to the next LED tick
} // namespace etat
