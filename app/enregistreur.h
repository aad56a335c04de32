#pragma once

#include "app/form.h"
#include "chart/picturesurface.h"

#include <QDate>
#include <QString>

#include <array>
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
    void LoadHeavyWeather();
    void start();
    void capture();
    void init_calibre();
    void raz();
    void echell_temps();
    void razMesure();
    void trace();
    void ScrollValeur();
    // Redraws the whole history. When neither the history, the scale, the
    // pen nor the chart has changed since the last redraw, the chart already
    // shows what a redraw would draw: only the pen is set where it would end.
    void traceRefresh();
    // The next traceRefresh redraws, changed or not.
    void oublierDernierTrace() { m_dernierTrace.valide = false; }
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
    ImageElement& Image10deg();
    ImageElement& Image5deg();
    QTimer* timerMesure();
    QTimer* Led();

    bool keyPreview() const { return m_keyPreview; }
    // Height of the grid picture shown by Reticule, in pixels.
    int hauteurGrille();
    // Width of the chart in pixels: the number of points it shows.
    int largeurGraphique();
    bool enregistre();

    // Main-window variables.
    double ValeurEcran = 0;
    std::int16_t nbMesures = 0;
    std::uint8_t decompteMesure = 0;
    std::uint8_t modeTemps = 0;
    std::int16_t premiereMesure = 0;
    QString libelleCapteur;
    std::int16_t resolution = 0;
    int EchelleCalibre = 0;
    int OffsetCalibre = 0;
    std::int16_t compteurTemps = 0;
    double decalageTemps = 0;
    std::int16_t nbPoints = 0;
    bool ecranPlein = false;
    std::array<double, 1442> histoValeur{};
    std::array<std::int16_t, 1442> histoEchelle{};
    // Samples whose value text held no number: a gap in the trace.
    std::array<bool, 1442> histoManquant{};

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

    void preparerBande();
    void afficherValeur();
    // The chart's surface changed device pixel ratio (another screen): grids
    // and trace drawn again at the new ratio.
    void suivreDensite();
    // The grid of `resolution` (10 or 5) at `ratio`, drawn once per ratio.
    static QImage grilleCalibre(int resolution, qreal ratio);

    double m_valeurCapteur = 0;
    bool m_lectureManquante = true;
    // The date shown in the title, formatted again only when the day or the
    // format changes.
    QDate m_jourTitre;
    QString m_formatTitre;
    QString m_dateTitre;
    // The drawing position of Ecran1 stands on a missing sample.
    bool m_plumeManquante = false;
    // Bumped at each change of the history.
    std::uint64_t m_versionHisto = 0;
    // What a redraw starts from: equal starts draw the same chart.
    struct DepartTrace
    {
        std::uint64_t changementsEcran = 0;
        std::uint64_t versionHisto = 0;
        int echelle = 0;
        double plumeY = 0;
        bool plumeManquante = false;
        bool operator==(const DepartTrace&) const = default;
    };
    // The last redraw: where it started, and where it left the pen.
    struct DernierTrace
    {
        bool valide = false;
        DepartTrace depart;
        double finX = 0, finY = 0;
        bool finManquante = false;
    } m_dernierTrace;
    bool m_keyPreview = false;
};
