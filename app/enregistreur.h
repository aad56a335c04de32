// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/form.h"
#include "app/horlogereprise.h"
#include "chart/graphique.h"
#include "chart/picturesurface.h"

#include <QDate>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>

class BoutonCouleur;
class LabelCouleur;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;
class ImageElementWidget;
class MenuGraphique;
struct RepriseEnregistrement;

// The main window: start-up, the recording chart and its controls, shutdown.
class Enregistreur : public Form
{
    Q_OBJECT
public:
    explicit Enregistreur(Programme& programme);
    ~Enregistreur() override;

    double getValeurCapteur() const { return m_valeurCapteur; }
    void setValeurCapteur(double valeur, bool manquante = false);
    bool lectureManquante() const { return m_lectureManquante; }

    void ini();
    // Starts Heavy Weather from its folder and pushes it to the background,
    // unless a Heavy Weather already runs.
    void LoadHeavyWeather();
    void start();
    void capture();
    void init_calibre();
    void raz();
    void echell_temps();
    void razMesure();
    void trace();
    void ScrollValeur();
    // Redraws the whole history; skipped when nothing changed since the last
    // redraw (see Graphique::retracer()).
    void traceRefresh();
    // The next traceRefresh redraws, changed or not.
    void oublierDernierTrace() { m_graphique.oublierDernierTrace(); }
    void ValCalibre();
    void ValTimer();

    // Event handlers.
    void On_Off_Click();
    void boutonTemps_Click();
    void timerMesure_Timer();
    void Led_Timer();
    void resolution10degre_Click();
    void resolution5degre_Click();
    void BoutonOption_Click();
    void Reticule_Click();

    // Closes the program: every other window but `epargnee` goes first, then
    // the closing notice closes Heavy Weather, then this window. Nothing
    // happens when the program is already ending.
    void fermer(Form* epargnee = nullptr);

    // Controls; referring to one loads the window.
    QGroupBox* Frame1();
    QGroupBox* Frame2();
    QGroupBox* Frame3();
    BoutonCouleur* On_Off();
    LabelCouleur* TReel();
    QRadioButton* resolution5degre();
    QRadioButton* resolution10degre();
    QPushButton* boutonTemps();
    LabelCouleur* Led1();
    QLabel* lecture();
    QScrollBar* VScroll1();
    PictureSurface& Ecran1();
    ImageElement& Reticule();
    ImageElementWidget* ReticuleWidget();
    BoutonCouleur* BoutonOption();
    PictureSurface& EcranTemps();
    PictureSurface& PictureTemps(int index);
    QTimer* timerMesure();
    QTimer* Led();

    bool keyPreview() const { return m_keyPreview; }
    // Height of the grid picture shown by Reticule, in pixels.
    int hauteurGrille();
    // Width of the chart in pixels: the number of points it shows.
    int largeurGraphique();
    bool enregistre();

    // The chart: its history, calibration and time strip.
    const Graphique& graphique() const { return m_graphique; }
    // The acquisition cycle: time scale, samples left to skip, first tick.
    std::uint8_t modeTemps() const { return m_modeTemps; }
    std::uint8_t decompteMesure() const { return m_decompteMesure; }
    std::int16_t premiereMesure() const { return m_premiereMesure; }
    const QString& libelleCapteur() const { return m_libelleCapteur; }

    // The chart's context menu, for the whole run.
    MenuGraphique& menuGraphique() { return *m_menu; }
    // The chart with its grid and the time strip, as shown, at the screen's
    // device pixel ratio.
    QImage imageGraphique();

    // A recording can be brought back: the window is loaded and stopped, and
    // the program is not ending.
    bool peutReprendre();
    // Brings `reprise` back as if the program had kept recording since
    // reprise.debut: its time scale, the On/Off click at its start and one
    // acquisition tick per sample at the sample's own instant (the readings
    // and the time strip's labels come from the samples), then recording goes
    // on, the next tick one period after the last sample. The chart is
    // centred on the current reading, as a start centres it. False, with
    // nothing changed, when peutReprendre() is false or the mode is not 0, 1 or 2.
    bool reprendre(const RepriseEnregistrement& reprise);
    // True while reprendre() replays: the start and the acquisitions it runs
    // are not new ones.
    bool enReprise() const { return m_enReprise; }

    static const QString TitreInitial;

protected:
    QWidget* createControls() override;
    void onLoad() override;
    void onUnload() override;
    void onCloseRequested() override;

private:
    struct Controles;
    std::unique_ptr<Controles> m_c;
    Controles& c();

    void afficherValeur();
    // The chart's surface changed device pixel ratio (another screen): grids
    // and trace drawn again at the new ratio.
    void suivreDensite();

    double m_valeurCapteur = 0;
    bool m_lectureManquante = true;
    HorlogeReprise m_horloge;
    Graphique m_graphique;
    std::uint8_t m_decompteMesure = 0;
    std::uint8_t m_modeTemps = 0;
    std::int16_t m_premiereMesure = 0;
    QString m_libelleCapteur;
    // The date shown in the title, formatted again only when the day or the
    // format changes.
    QDate m_jourTitre;
    QString m_formatTitre;
    QString m_dateTitre;
    bool m_keyPreview = false;
    std::unique_ptr<MenuGraphique> m_menu;
    bool m_enReprise = false;
};
