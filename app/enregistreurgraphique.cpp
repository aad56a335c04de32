// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's part of the chart: the resolution buttons and the scroll
// bar around it, and the procedures the acquisition cycle calls on it.
#include "app/enregistreur.h"
#include "app/enregistreurcontroles.h"
#include "app/programme.h"

int Enregistreur::hauteurGrille()
{
    c();
    return m_graphique.hauteurGrille();
}

int Enregistreur::largeurGraphique()
{
    c();
    return m_graphique.largeur();
}

void Enregistreur::resolution10degre_Click()
{
    m_graphique.choisirResolution(10);
    ValCalibre();
}

void Enregistreur::resolution5degre_Click()
{
    m_graphique.choisirResolution(5);
    ValCalibre();
}

void Enregistreur::ValCalibre()
{
    Controles& k = c();
    if (m_graphique.calibrer()) {
        (m_graphique.resolution() == 10 ? k.resolution10degre : k.resolution5degre)
            ->setChecked(true);
        // After the grid: lowering the maximum may move the position and redraw.
        k.VScroll1->setMaximum(m_graphique.maximumDefilement());
    }
    capture();
    init_calibre();
}

void Enregistreur::suivreDensite()
{
    c();
    m_graphique.suivreDensite();
}

void Enregistreur::init_calibre()
{
    Controles& k = c();
    k.VScroll1->setValue(m_graphique.positionCentree(k.VScroll1->maximum()));
    m_graphique.placerPlume();
}

void Enregistreur::ScrollValeur()
{
    Controles& k = c();
    m_graphique.defiler(k.VScroll1->value());
}

void Enregistreur::raz()
{
    c();
    m_graphique.effacer();
}

void Enregistreur::razMesure()
{
    c();
    m_graphique.razMesure();
    if (m_programme.globals.DemandeArret == 0)
        start();
}

void Enregistreur::trace()
{
    c();
    m_graphique.tracer();
}

void Enregistreur::traceRefresh()
{
    c();
    m_graphique.retracer();
}

void Enregistreur::echell_temps()
{
    c();
    if (m_graphique.avancerTemps())
        razMesure();
}
