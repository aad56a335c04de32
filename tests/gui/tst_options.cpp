// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The options dialog: its layout and menus, the sensor choice, OK and Annuler,
// the reset of the configuration, the help page.
#include "banc.h"

#include "about/about.h"
#include "app/controles.h"
#include "app/dialogarret.h"
#include "app/twips.h"
#include "config/formoption.h"
#include "heavyweather/selectdir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTest>
#include <QTimer>

using platform::MessageBoxes;

namespace {

// The two sections written by the Temp.OUT and Temp.IN choices. Any other section, or these
// letters in another case, is recognised by neither button.
const QByteArray Dehors = "outdoor_temperature";
const QByteArray Dedans = "indoor_temperature";

// Reads a whole file. A missing file, an unreadable one or a folder at the path all give an empty
// array, so these cases compare equal to an empty file.
QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The configuration is Calorvue.cfg in the bench's program folder.
QString cheminConfig(const Banc& banc)
{
    return QDir(banc.dossierProgramme).filePath(QStringLiteral("Calorvue.cfg"));
}

// The content OK must write: three quoted lines, each ending in CRLF. The first holds a fixed
// field and the station folder in the local file-name encoding, the second is fixed and the third
// is the section. For Dedans the last line is "indoor_temperature" in quotes.
QByteArray configAttendue(const Banc& banc, const QByteArray& section)
{
    return "\"NE PAS MODIFIER CE FICHIER\",\"" + QFile::encodeName(banc.station) +
           "\"\r\n\"Calorvue Vell\"\r\n\"" + section + "\"\r\n";
}

// Starts the program on a configuration without a sensor: the main window is
// shown and the options dialog opens for the choice.
FormOption& ouvrirSansCapteur(Banc& banc)
{
    // A configuration whose section is empty leaves both buttons unchecked, and the dialog opens
    // for the choice.
    banc.ecrireConfig("");
    banc.demarrer();
    return banc.programme->formOption();
}

// A first start up to the point where the installation dialog hands over to
// the main window's ini: the main window is still hidden.
FormOption& ouvrirPendantLInstallation(Banc& banc)
{
    // Starts the program, points globals.CheminHeavyWeather at the station and unloads selectDir.
    // It then writes a configuration with no sensor and calls the main window's ini directly, so
    // the options dialog opens while the main window has never been shown.
    Enregistreur& fenetre = banc.demarrer();
    banc.programme->globals.CheminHeavyWeather = banc.station;
    banc.programme->selectDir().unload();
    banc.ecrireConfig("");
    fenetre.ini();
    return banc.programme->formOption();
}

} // namespace

class TestOptions : public QObject
{
    Q_OBJECT

private slots:
    void controlesALeurPlace();
    void menus();
    void selectionAuChargement_data();
    void selectionAuChargement();
    void ouvertureSelonLEnregistreur_data();
    void ouvertureSelonLEnregistreur();
    void arretRendLaMainSansRouvrir();
    void okAttendUnCapteur();
    void okEcritPuisApplique_data();
    void okEcritPuisApplique();
    void okEcritureImpossibleDitPourquoiEtApplique();
    void seulOKChangeLeCapteur_data();
    void seulOKChangeLeCapteur();
    void lEnregistrementAbandonneUnChoixEnAttente();
    void annulerFinitLeProgrammeSiPrincipaleCachee_data();
    void annulerFinitLeProgrammeSiPrincipaleCachee();
    void reinitialisation_data();
    void reinitialisation();
    void reinitialisationQuelQueSoitLeCapteur_data();
    void reinitialisationQuelQueSoitLeCapteur();
    void aideOuvreLaPage_data();
    void aideOuvreLaPage();
    void aProposOuvreLaBoite();
    void licenceEtAProposDeQt();
    void pageDAideAutonome();
};

void TestOptions::controlesALeurPlace()
{
    Banc banc;
    FormOption& options = ouvrirSansCapteur(banc);
    QWidget* w = options.window();
    QCOMPARE(w->windowTitle(), QStringLiteral("Calorvue           Option"));
    QVERIFY(!w->windowIcon().isNull());
    // Client area 340 x 340 under the menu bar, the window exactly that plus the bar. Minimum size
    // equals maximum size, so it cannot be resized.
    QCOMPARE(options.zoneClient()->size(), QSize(340, 340));
    QCOMPARE(options.zoneClient()->pos(), QPoint(0, options.menus()->height()));
    QCOMPARE(w->size(), QSize(340, 340 + options.menus()->height()));
    QCOMPARE(w->minimumSize(), w->maximumSize());

    // One control: object name, parent's object name, geometry in twips, text or title, enabled
    // state relative to its parent, and point size.
    struct Attendu
    {
        const char* nom;
        const char* cadre;
        QRect twips;
        const char* texte;
        bool actif;
        double points;
    };
    // actif is read with isEnabledTo(parent), which ignores the parent's own state. That is why
    // Option8 counts as enabled although Frame3, its parent, is off. Every button must also start
    // unchecked and without a tooltip.
    const Attendu attendus[] = {
        {"Frame1", "zoneClient", {120, 120, 2775, 4575}, "Type de Capteur WS-2300", true, 9.75},
        {"Temp_OUT", "Frame1", {120, 360, 1125, 255}, "Temp.OUT", true, 8.25},
        {"Temp_IN", "Frame1", {120, 720, 975, 255}, "Temp.IN", true, 8.25},
        {"Option1", "Frame1", {120, 1080, 1215, 255}, "Hygro.OUT", false, 8.25},
        {"Option2", "Frame1", {120, 1440, 1215, 255}, "Hygro.IN", false, 8.25},
        {"Option4", "Frame1", {120, 1800, 1095, 255}, "Pressure", false, 8.25},
        {"Option13", "Frame1", {120, 2160, 1095, 195}, "Dewpoint", false, 8.25},
        {"Option3", "Frame1", {120, 2520, 1335, 255}, "Wind", false, 8.25},
        {"Check5", "Frame1", {960, 2520, 1455, 255}, "instantané", false, 8.25},
        {"Check4", "Frame1", {960, 2760, 1695, 255}, "Moyenne dérivante", false, 8.25},
        {"Option6", "Frame1", {120, 3000, 1215, 255}, "Wind.Dir", false, 8.25},
        {"Option14", "Frame1", {120, 3360, 1215, 195}, "Windchill", false, 8.25},
        {"Option5", "Frame1", {120, 3720, 855, 255}, "Pluvio.", false, 8.25},
        {"Option16", "Frame1", {960, 3720, 735, 255}, "1h", false, 8.25},
        {"Option15", "Frame1", {960, 3960, 735, 195}, "24h", false, 8.25},
        {"Check6", "Frame1", {960, 4200, 1455, 195}, "Cumul.", false, 8.25},
        {"Frame3", "zoneClient", {3120, 120, 1815, 2895}, "Autre Capteur", false, 9.75},
        {"Option8", "Frame3", {240, 360, 975, 255}, "RS-232", true, 8.25},
        {"Option9", "Frame3", {240, 720, 855, 255}, "USB", true, 8.25},
        {"Option10", "Frame3", {240, 1080, 1095, 255}, "Centronic", true, 8.25},
        {"Option7", "Frame3", {240, 1440, 1215, 195}, "PCI/ISA Slot", false, 8.25},
        {"Option12", "Frame3", {240, 1800, 1335, 195}, "IR", false, 8.25},
        {"Option11", "Frame3", {240, 2160, 975, 255}, "Joy", false, 8.25},
        {"Frame2", "zoneClient", {3120, 3120, 1815, 615}, "Réinitialisation", true, 8.25},
        {"CheckRaz", "Frame2", {240, 240, 1335, 255}, "Raz config", true, 8.25},
        {"CommandOK", "zoneClient", {3120, 4080, 855, 375}, "OK", false, 8.25},
        {"CommandAnnuler", "zoneClient", {4080, 4080, 855, 375}, "Annuler", true, 8.25},
    };
    // Each control is found by object name anywhere under the window, then must sit directly in
    // the named frame.
    for (const Attendu& a : attendus) {
        const QString nom = QString::fromLatin1(a.nom);
        auto* c = w->findChild<QWidget*>(nom);
        QVERIFY2(c, a.nom);
        QCOMPARE(c->parentWidget()->objectName(), QString::fromLatin1(a.cadre));
        // twips::rect turns the table's twips into the pixel geometry the widget must have.
        QCOMPARE(c->geometry(),
                 twips::rect(a.twips.x(), a.twips.y(), a.twips.width(), a.twips.height()));
        // A group box shows its label as its title; every other control shows it as its text.
        const QVariant texte = c->property(qobject_cast<QGroupBox*>(c) ? "title" : "text");
        QCOMPARE(texte.toString(), QString::fromUtf8(a.texte));
        QVERIFY2(c->isEnabledTo(c->parentWidget()) == a.actif, a.nom);
        QCOMPARE(c->font().pointSizeF(), a.points);
        if (auto* b = qobject_cast<QAbstractButton*>(c))
            QVERIFY2(!b->isChecked(), a.nom);
        QVERIFY2(c->toolTip().isEmpty(), a.nom);
    }

    // nom[4] is the digit in "Line1" or "Line2". Line1 sits at y 0 and Line2 at y 1; both are 480
    // wide, 1 high and fill their own background.
    for (const char* nom : {"Line1", "Line2"}) {
        auto* l = options.zoneClient()->findChild<QWidget*>(QString::fromLatin1(nom));
        QVERIFY(l);
        QCOMPARE(l->geometry(), QRect(0, nom[4] == '1' ? 0 : 1, 480, 1));
        QVERIFY(l->autoFillBackground());
    }
    auto* line1 = options.zoneClient()->findChild<QWidget*>(QStringLiteral("Line1"));
    // Only Line1's colour is checked: mid grey.
    QCOMPARE(line1->palette().color(line1->backgroundRole()), QColor(128, 128, 128));

    // Walks the focus chain from Temp_OUT until it comes round to Temp_OUT again, keeping only the
    // five controls a user can reach; they must come in this order. The walk ends because Qt's
    // focus chain is a ring.
    QList<QWidget*> ordre;
    const QList<QWidget*> actifs = {options.Temp_OUT(), options.Temp_IN(), options.CheckRaz(),
                                    options.CommandOK(), options.CommandAnnuler()};
    QWidget* courant = options.Temp_OUT();
    do {
        if (actifs.contains(courant))
            ordre.append(courant);
        courant = courant->nextInFocusChain();
    } while (courant != options.Temp_OUT());
    QCOMPARE(ordre, actifs);
}

void TestOptions::menus()
{
    Banc banc;
    FormOption& options = ouvrirSansCapteur(banc);
    QMenuBar* barre = options.menus();
    // The bar is drawn by the widget itself, not handed to the platform, and lies wholly above the
    // client area.
    QVERIFY(!barre->isNativeMenuBar());
    QVERIFY(barre->geometry().bottom() < options.zoneClient()->y());

    struct Article
    {
        const char* nom;
        const char* texte;
        // coche defaults to false, so only alDis, tlcD and menuFormaTxt need to say they start
        // checked.
        bool coche = false;
    };
    struct Menu
    {
        const char* nom;
        const char* texte;
        QList<Article> articles;
    };
    // Six menus in bar order. "-" marks a separator, whose object name is still checked.
    const QList<Menu> attendus = {
        {"fich",
         "Fichier",
         {{"charge", "Charger"},
          {"menuMerge", "Merge"},
          {"s4", "-"},
          {"sov", "Sauver"},
          {"sovsou", "Sauver Sous..."}}},
        {"alarm",
         "Alarme",
         {{"regler", "Reglage Alarme"},
          {"s1", "-"},
          {"alEn", "alarme enable"},
          {"alDis", "alarme disable", true}}},
        {"tlc",
         "Télécommande",
         {{"rs", "RS-232"},
          {"centro", "Centronic"},
          {"usb", "USB"},
          {"s2", "-"},
          {"tlcE", "Télécommande enable"},
          {"tlcD", "Télécommande disable", true}}},
        {"menupref",
         "préférence",
         {{"menuecranLarge", "Ecran Large"},
          {"menmultifenetre", "Mode Multi fenetre"},
          {"s3", "-"},
          {"menuFormaExel", "Enregistrement format Excel"},
          {"menuFormaTxt", "Enregistrement format TXT", true}}},
        {"menuTrans", "Transmission", {{"FTP", "FTP"}, {"manuTransMail", "Mail"}}},
        {"pointIntero",
         "?",
         {{"aide", "Aide / Help"},
          {"menabout", "A propos / About"},
          {"s5", "-"},
          {"licence", "Licence de Calorvue"},
          {"aproposQt", "À propos de Qt"}}},
    };

    // Shown so the bar lays out its actions and actionGeometry gives real places.
    options.show();
    const QList<QAction*> enTete = barre->actions();
    QCOMPARE(enTete.size(), attendus.size());
    for (qsizetype i = 0; i < attendus.size(); ++i) {
        const Menu& m = attendus[i];
        QMenu* menu = enTete[i]->menu();
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QString::fromLatin1(m.nom));
        QCOMPARE(enTete[i]->text(), QString::fromUtf8(m.texte));
        QVERIFY(enTete[i]->isEnabled());
        // Every menu, help included, is on the bar itself, not behind its overflow button.
        const QRect place = barre->actionGeometry(enTete[i]);
        // A non-empty place ending inside the bar's width shows the title sits on the bar itself.
        QVERIFY2(!place.isEmpty() && place.right() < barre->width(), m.nom);

        const QList<QAction*> articles = menu->actions();
        QCOMPARE(articles.size(), m.articles.size());
        for (qsizetype j = 0; j < articles.size(); ++j) {
            const Article& a = m.articles[j];
            QAction* action = articles[j];
            QCOMPARE(action->objectName(), QString::fromLatin1(a.nom));
            const bool separateur = qstrcmp(a.texte, "-") == 0;
            QCOMPARE(action->isSeparator(), separateur);
            if (separateur)
                continue;
            QCOMPARE(action->text(), QString::fromUtf8(a.texte));
            QCOMPARE(action->isChecked(), a.coche);
            // Only the items of the "?" menu are usable, aide and menabout among them. Every item
            // in the other menus must be disabled.
            const bool actif = action == options.aide() || action == options.menabout() ||
                               menu->objectName() == QLatin1String("pointIntero");
            QVERIFY2(action->isEnabled() == actif, a.nom);
        }
    }
}

void TestOptions::selectionAuChargement_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<bool>("dehors");
    QTest::addColumn<bool>("dedans");
    // Matching is exact: another letter case or another section checks neither button.
    QTest::newRow("outdoor") << Dehors << true << false;
    QTest::newRow("indoor") << Dedans << false << true;
    QTest::newRow("empty") << QByteArray() << false << false;
    QTest::newRow("other letter case") << QByteArray("Outdoor_Temperature") << false << false;
    QTest::newRow("other section") << QByteArray("pressure_relative") << false << false;
}

void TestOptions::selectionAuChargement()
{
    QFETCH(QByteArray, section);
    QFETCH(bool, dehors);
    QFETCH(bool, dedans);
    Banc banc;
    banc.ecrireConfig(section);
    banc.demarrer();
    FormOption& options = banc.programme->formOption();
    QCOMPARE(options.Temp_OUT()->isChecked(), dehors);
    QCOMPARE(options.Temp_IN()->isChecked(), dedans);
    // OK is usable only when one of the two buttons is checked.
    QCOMPARE(options.CommandOK()->isEnabled(), dehors || dedans);
    QVERIFY(options.Frame1()->isEnabled());
    // The section read is kept as it stands, even when neither button names it.
    QCOMPARE(banc.programme->globals.SectionCapteur, QString::fromLatin1(section));
}

void TestOptions::ouvertureSelonLEnregistreur_data()
{
    QTest::addColumn<QString>("etat");
    QTest::addColumn<bool>("actif");
    // arrete has recording off, enregistre has recording on, and sans acquisition has On_Off
    // disabled. Only the first leaves the sensor choice usable.
    QTest::newRow("stopped") << "arrete" << true;
    QTest::newRow("recording") << "enregistre" << false;
    QTest::newRow("On_Off disabled") << "sans acquisition" << false;
}

void TestOptions::ouvertureSelonLEnregistreur()
{
    QFETCH(QString, etat);
    QFETCH(bool, actif);
    Banc banc;
    Enregistreur& fenetre = banc.pret("12.5");
    if (etat == QLatin1String("enregistre")) {
        fenetre.On_Off_Click();
        // The switch-on loads the dialog hidden; it is opened afresh below.
        banc.programme->formOption().unload();
    } else if (etat == QLatin1String("sans acquisition")) {
        // With the switch disabled, the choice is locked just as during a recording.
        fenetre.On_Off()->setEnabled(false);
    }

    fenetre.BoutonOption_Click();
    FormOption& options = banc.programme->formOption();
    QVERIFY(options.isVisible());
    QVERIFY(options.Temp_OUT()->isChecked());
    // The frame, Temp.IN and OK follow actif, while Annuler and the reset box stay usable in every
    // case.
    QCOMPARE(options.Frame1()->isEnabled(), actif);
    QCOMPARE(options.Temp_IN()->isEnabled(), actif);
    QCOMPARE(options.CommandOK()->isEnabled(), actif);
    QVERIFY(options.CommandAnnuler()->isEnabled());
    QVERIFY(options.CheckRaz()->isEnabled());
}

void TestOptions::arretRendLaMainSansRouvrir()
{
    Banc banc;
    Enregistreur& fenetre = banc.pret("12.5");
    fenetre.BoutonOption_Click();
    FormOption& options = banc.programme->formOption();
    QWidget* dialogue = options.window();
    // Read before recording starts, to prove nothing below rewrites the file.
    const QByteArray config = lire(cheminConfig(banc));

    // Starting the recording with the dialog open locks the choice at once.
    fenetre.On_Off_Click();
    QVERIFY(!options.Frame1()->isEnabled());
    QVERIFY(!options.CommandOK()->isEnabled());
    // None of these three clicks may change the section, the file or the dialog, or raise a
    // message; click() does nothing on a disabled button.
    options.Temp_IN()->click();
    options.CheckRaz()->click();
    options.CommandOK()->click();
    QVERIFY(options.Temp_OUT()->isChecked());
    QCOMPARE(banc.programme->globals.SectionCapteur, QString::fromLatin1(Dehors));
    QVERIFY(banc.messages.shown.isEmpty());
    QCOMPARE(lire(cheminConfig(banc)), config);
    QVERIFY(options.isVisible());

    // Stopping goes through dialogArret. Once its OK is clicked, the same dialog window gets its
    // choice back; no new window is made.
    fenetre.On_Off_Click();
    QVERIFY(banc.programme->dialogArret().isVisible());
    banc.programme->dialogArret().OKButton_Click();
    QVERIFY(options.isVisible());
    QCOMPARE(options.window(), dialogue);
    QVERIFY(options.Frame1()->isEnabled());
    QVERIFY(options.Temp_IN()->isEnabled());
    QVERIFY(options.CommandOK()->isEnabled());
}

void TestOptions::okAttendUnCapteur()
{
    Banc banc;
    FormOption& options = ouvrirSansCapteur(banc);
    QVERIFY(options.isVisible());
    QVERIFY(!options.Temp_OUT()->isChecked());
    QVERIFY(!options.Temp_IN()->isChecked());
    // With no sensor, OK stays off, and a click on it neither closes the dialog nor touches the
    // file.
    QVERIFY(!options.CommandOK()->isEnabled());
    const QByteArray config = lire(cheminConfig(banc));
    options.CommandOK()->click();
    QVERIFY(options.isVisible());
    QCOMPARE(lire(cheminConfig(banc)), config);

    // A choice goes into SectionCapteur at once, before OK, and makes OK usable.
    options.Temp_IN()->click();
    QVERIFY(options.CommandOK()->isEnabled());
    QCOMPARE(banc.programme->globals.SectionCapteur, QString::fromLatin1(Dedans));

    // A recording on a section neither choice names: the stop gives the frame
    // back, but OK still waits for a choice.
    Banc autre;
    // A second bench recording on a section neither button names. The steps are switch on, switch
    // off, then confirm the stop.
    Enregistreur& fenetre = autre.pret("7.0", "pressure_relative");
    fenetre.On_Off_Click();
    fenetre.On_Off_Click();
    autre.programme->dialogArret().OKButton_Click();
    FormOption& choix = autre.programme->formOption();
    QVERIFY(choix.Frame1()->isEnabled());
    // The frame is usable but neither button is checked, so OK waits for a click on one.
    QVERIFY(!choix.CommandOK()->isEnabled());
    choix.Temp_OUT()->click();
    QVERIFY(choix.CommandOK()->isEnabled());
}

void TestOptions::okEcritPuisApplique_data()
{
    QTest::addColumn<QString>("choix");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QString>("libelle");
    // libelle is the main window's sensor label once the choice is applied, trailing spaces
    // included.
    QTest::newRow("Temp.OUT") << "Temp.OUT" << Dehors << QStringLiteral("OUT T°C   ");
    QTest::newRow("Temp.IN") << "Temp.IN" << Dedans << QStringLiteral("IN T°C   ");
}

void TestOptions::okEcritPuisApplique()
{
    QFETCH(QString, choix);
    QFETCH(QByteArray, section);
    QFETCH(QString, libelle);
    Banc banc;
    FormOption& options = ouvrirSansCapteur(banc);
    Enregistreur& fenetre = banc.programme->enregistreur();
    QVERIFY(banc.systeme.launches.isEmpty());
    // The reading "--.-" is written under the section about to be chosen.
    banc.ecrireValeur("--.-", section);

    (choix == QLatin1String("Temp.OUT") ? options.Temp_OUT() : options.Temp_IN())->click();
    // Checking a button alone does not relabel the main window.
    QCOMPARE(fenetre.libelleCapteur(), QString());
    // OK writes the file and launches one program in the station folder. It also shows the
    // initHeavyW window, relabels the main window and unloads the dialog, all without a message.
    QTest::mouseClick(options.CommandOK(), Qt::LeftButton);

    QCOMPARE(lire(cheminConfig(banc)), configAttendue(banc, section));
    QCOMPARE(banc.systeme.launches.size(), 1);
    QCOMPARE(banc.systeme.launches[0].folder, banc.station);
    QCOMPARE(banc.systeme.launches[0].fileName, QStringLiteral("heavy weather.exe"));
    QVERIFY(banc.programme->initHeavyW().isVisible());
    QCOMPARE(fenetre.libelleCapteur(), libelle);
    QVERIFY(!options.isLoaded());
    QVERIFY(banc.messages.shown.isEmpty());
}

void TestOptions::okEcritureImpossibleDitPourquoiEtApplique()
{
    Banc banc;
    FormOption& options = ouvrirSansCapteur(banc);
    // Removing the program folder makes writing the configuration fail.
    QVERIFY(QDir(banc.dossierProgramme).removeRecursively());
    banc.ecrireValeur("--.-");

    options.Temp_OUT()->click();
    options.CommandOK()->click();

    // One warning with only OK, titled Calorvue and starting with a fixed sentence. The choice is
    // still applied: the launch, the initHeavyW window and the unloaded dialog match a successful
    // write.
    QCOMPARE(banc.messages.shown.size(), 1);
    const auto& message = banc.messages.shown[0];
    QCOMPARE(message.icon, MessageBoxes::Icon::Warning);
    QCOMPARE(message.buttons, MessageBoxes::Buttons::Ok);
    QCOMPARE(message.title, QStringLiteral("Calorvue"));
    QVERIFY2(message.text.startsWith(QStringLiteral("Impossible d'enregistrer la configuration")),
             qPrintable(message.text));
    QVERIFY(!QFile::exists(cheminConfig(banc)));
    QCOMPARE(banc.systeme.launches.size(), 1);
    QVERIFY(banc.programme->initHeavyW().isVisible());
    QVERIFY(!options.isLoaded());
}

void TestOptions::seulOKChangeLeCapteur_data()
{
    QTest::addColumn<QByteArray>("depart");
    QTest::addColumn<QStringList>("choix");
    QTest::addColumn<QString>("fin");
    QTest::addColumn<QByteArray>("attendue");
    // Click sequences on the two buttons; the last click decides the sensor.
    const QStringList dedans{QStringLiteral("Temp.IN")};
    const QStringList allerRetour{QStringLiteral("Temp.IN"), QStringLiteral("Temp.OUT")};
    const QStringList deuxFois{QStringLiteral("Temp.IN"), QStringLiteral("Temp.OUT"),
                               QStringLiteral("Temp.IN")};
    // Annuler or the close box keeps the starting sensor whatever was clicked, while OK keeps the
    // last click. So "there and back" ends on outdoor and "switched twice" ends on indoor.
    QTest::newRow("Annuler, the other sensor") << Dehors << dedans << "Annuler" << Dehors;
    QTest::newRow("Annuler, there and back") << Dehors << allerRetour << "Annuler" << Dehors;
    QTest::newRow("Annuler, switched twice") << Dehors << deuxFois << "Annuler" << Dehors;
    QTest::newRow("Annuler, from indoor")
        << Dedans << QStringList{QStringLiteral("Temp.OUT")} << "Annuler" << Dedans;
    QTest::newRow("close box, the other sensor") << Dehors << dedans << "close box" << Dehors;
    QTest::newRow("close box, switched twice") << Dehors << deuxFois << "close box" << Dehors;
    QTest::newRow("OK, the other sensor") << Dehors << dedans << "OK" << Dedans;
    QTest::newRow("OK, there and back") << Dehors << allerRetour << "OK" << Dehors;
    QTest::newRow("OK, switched twice") << Dehors << deuxFois << "OK" << Dedans;
}

// The sensor recorded is the one the title names: a choice counts only once
// OK has written and applied it.
void TestOptions::seulOKChangeLeCapteur()
{
    QFETCH(QByteArray, depart);
    QFETCH(QStringList, choix);
    QFETCH(QString, fin);
    QFETCH(QByteArray, attendue);
    // The main window's label expected for each sensor.
    const auto libelle = [](const QByteArray& section) {
        return section == Dehors ? QStringLiteral("OUT T°C   ") : QStringLiteral("IN T°C   ");
    };
    Banc banc;
    Enregistreur& fenetre = banc.pret("12.5", depart);
    const QByteArray config = lire(cheminConfig(banc));
    // termine must not fire in any case; only the dialog goes.
    QSignalSpy fin_(banc.programme.get(), &Programme::termine);
    fenetre.BoutonOption_Click();
    FormOption& options = banc.programme->formOption();

    for (const QString& c : std::as_const(choix))
        (c == QLatin1String("Temp.OUT") ? options.Temp_OUT() : options.Temp_IN())->click();
    if (fin == QLatin1String("close box"))
        options.window()->close();
    else if (fin == QLatin1String("Annuler"))
        options.CommandAnnuler()->click();
    else
        options.CommandOK()->click();

    // Every ending unloads the dialog and leaves both section and label on attendue.
    QVERIFY(!options.isLoaded());
    QCOMPARE(banc.programme->globals.SectionCapteur, QString::fromLatin1(attendue));
    QCOMPARE(fenetre.libelleCapteur(), libelle(attendue));
    const bool ok = fin == QLatin1String("OK");
    // Only OK rewrites the file. pret already launched once, and OK adds a second launch.
    QCOMPARE(lire(cheminConfig(banc)), ok ? configAttendue(banc, attendue) : config);
    QCOMPARE(banc.systeme.launches.size(), ok ? 2 : 1);
    // After Annuler or the close box the main window must still be visible; after OK it need not
    // be.
    QVERIFY(fenetre.isVisible() || ok);
    QCOMPARE(fin_.count(), 0);

    // Reopened, the buttons show attendue, so an abandoned choice does not come back.
    fenetre.BoutonOption_Click();
    QCOMPARE(options.Temp_OUT()->isChecked(), attendue == Dehors);
    QCOMPARE(options.Temp_IN()->isChecked(), attendue == Dedans);
}

// A choice still pending in the dialog when the recording starts is given up:
// the recording follows the sensor the title names.
void TestOptions::lEnregistrementAbandonneUnChoixEnAttente()
{
    Banc banc;
    Enregistreur& fenetre = banc.pret("12.5");
    fenetre.BoutonOption_Click();
    FormOption& options = banc.programme->formOption();
    options.Temp_IN()->click();
    // The click has already set the section.
    QCOMPARE(banc.programme->globals.SectionCapteur, QString::fromLatin1(Dedans));

    // The switch-on puts back the section the configuration names, checks Temp.OUT again and turns
    // OK off.
    fenetre.On_Off_Click();
    QCOMPARE(banc.programme->globals.SectionCapteur, QString::fromLatin1(Dehors));
    QVERIFY(options.Temp_OUT()->isChecked());
    QVERIFY(!options.Temp_IN()->isChecked());
    QVERIFY(!options.CommandOK()->isEnabled());
    banc.horloge.advanceSecs(10);
    // The next tick reads the outdoor reading and shows it with a comma, "12,5".
    fenetre.timerMesure_Timer();
    QVERIFY(!fenetre.lectureManquante());
    QCOMPARE(fenetre.TReel()->text(), QStringLiteral("12,5"));
}

void TestOptions::annulerFinitLeProgrammeSiPrincipaleCachee_data()
{
    // Both ways of leaving, tried with the main window hidden and with it shown.
    QTest::addColumn<bool>("principaleCachee");
    QTest::addColumn<bool>("caseDeFermeture");
    QTest::newRow("hidden, Annuler") << true << false;
    QTest::newRow("hidden, close box") << true << true;
    QTest::newRow("visible, Annuler") << false << false;
    QTest::newRow("visible, close box") << false << true;
}

void TestOptions::annulerFinitLeProgrammeSiPrincipaleCachee()
{
    QFETCH(bool, principaleCachee);
    QFETCH(bool, caseDeFermeture);
    Banc banc;
    FormOption& options =
        principaleCachee ? ouvrirPendantLInstallation(banc) : ouvrirSansCapteur(banc);
    Enregistreur& fenetre = banc.programme->enregistreur();
    QVERIFY(options.isVisible());
    QCOMPARE(fenetre.isVisible(), !principaleCachee);
    QSignalSpy fin(banc.programme.get(), &Programme::termine);

    // The close box and Annuler must end the same way.
    if (caseDeFermeture)
        options.requestClose();
    else
        options.CommandAnnuler_Click();

    QVERIFY(!options.isLoaded());
    // With the main window never shown, leaving the dialog ends the program: termine fires once
    // and no window stays loaded. With it shown, only the dialog goes. Either way the file keeps
    // its empty section.
    QCOMPARE(fin.count(), principaleCachee ? 1 : 0);
    QCOMPARE(banc.programme->aucuneFenetreChargee(), principaleCachee);
    QCOMPARE(fenetre.isVisible(), !principaleCachee);
    QCOMPARE(lire(cheminConfig(banc)), configAttendue(banc, ""));
}

void TestOptions::reinitialisation_data()
{
    // fichier is "present", "absent" (removed beforehand) or "indelebile", a non-empty folder
    // where the file should be.
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QList<MessageBoxes::Answer>>("reponses");
    QTest::addColumn<QStringList>("textes");
    QTest::addColumn<bool>("termine");

    const QString question = QStringLiteral("Réinitialiser configuraion ?");
    const QString fait = QStringLiteral("Raz OK. Vous pouvez redémarrer 'Calorvue'");
    const QList<MessageBoxes::Answer> oui = {MessageBoxes::Answer::Ok};
    // Cancel stops at the question: nothing is deleted and the program goes on.
    QTest::newRow("Cancel") << "present"
                            << QList<MessageBoxes::Answer>{MessageBoxes::Answer::Cancel}
                            << QStringList{question} << false;
    QTest::newRow("OK") << "present" << oui << QStringList{question, fait} << true;
    // A file that is already missing still counts as reset.
    QTest::newRow("OK, file already absent")
        << "absent" << oui << QStringList{question, fait} << true;
    // A folder at the path cannot be deleted as the file, so a warning follows and the program
    // goes on.
    QTest::newRow("OK, file cannot be deleted")
        << "indelebile" << oui
        << QStringList{question, QStringLiteral("Impossible d'effacer le fichier de configuration")}
        << false;
}

void TestOptions::reinitialisation()
{
    QFETCH(QString, fichier);
    QFETCH(QList<MessageBoxes::Answer>, reponses);
    QFETCH(QStringList, textes);
    QFETCH(bool, termine);
    Banc banc;
    Enregistreur& fenetre = banc.pret("12.5");
    const QString chemin = cheminConfig(banc);
    // In both non-present cases the file is removed first. For indelebile, a folder holding a
    // subfolder is then made at the file's path.
    if (fichier != QLatin1String("present"))
        QVERIFY(QFile::remove(chemin));
    if (fichier == QLatin1String("indelebile"))
        QVERIFY(QDir().mkpath(QDir(chemin).filePath(QStringLiteral("contenu"))));
    const QByteArray avant = lire(chemin);
    fenetre.BoutonOption_Click();
    FormOption& options = banc.programme->formOption();
    QSignalSpy fin(banc.programme.get(), &Programme::termine);

    options.CheckRaz()->click();
    // Queued before OK, so the question that OK raises gets these answers.
    banc.messages.answers = reponses;
    options.CommandOK()->click();

    QCOMPARE(banc.messages.shown.size(), textes.size());
    const auto& q = banc.messages.shown[0];
    QCOMPARE(q.text, textes[0]);
    QCOMPARE(q.icon, MessageBoxes::Icon::Question);
    QCOMPARE(q.buttons, MessageBoxes::Buttons::OkCancel);
    QCOMPARE(q.title, QStringLiteral("Calorvue"));
    if (textes.size() > 1) {
        const auto& r = banc.messages.shown[1];
        QVERIFY2(r.text.startsWith(textes[1]), qPrintable(r.text));
        // The closing message has no icon when the reset worked and a warning icon when it failed.
        QCOMPARE(r.icon, termine ? MessageBoxes::Icon::NoIcon : MessageBoxes::Icon::Warning);
        QCOMPARE(r.buttons, MessageBoxes::Buttons::Ok);
        QCOMPARE(r.title, QStringLiteral("Calorvue"));
    }

    QCOMPARE(fin.count(), termine ? 1 : 0);
    QCOMPARE(banc.programme->aucuneFenetreChargee(), termine);
    // After a reset the config path is gone and the program has ended, so there is nothing more to
    // check.
    if (termine) {
        QVERIFY(!QFileInfo::exists(chemin));
        return;
    }
    // Otherwise the path is as before, a folder only in the indelebile case. The dialog stays open
    // with the box still ticked, over a visible main window.
    QCOMPARE(QFileInfo(chemin).isDir(), fichier == QLatin1String("indelebile"));
    QCOMPARE(lire(chemin), avant);
    QVERIFY(options.isVisible());
    QVERIFY(options.CheckRaz()->isChecked());
    QVERIFY(fenetre.isVisible());
}

void TestOptions::reinitialisationQuelQueSoitLeCapteur_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::newRow("no sensor yet") << QByteArray();
    QTest::newRow("a section neither choice names") << QByteArray("pressure_relative");
    QTest::newRow("Temp.IN") << Dedans;
}

// The reset box alone makes OK usable; unticked, OK waits for a sensor again.
void TestOptions::reinitialisationQuelQueSoitLeCapteur()
{
    QFETCH(QByteArray, section);
    Banc banc;
    banc.ecrireConfig(section);
    // With no section, the reading is written under Dehors.
    banc.ecrireValeur("12.5", section.isEmpty() ? Dehors : section);
    Enregistreur& fenetre = banc.demarrer();
    banc.programme->initHeavyW().unload();
    fenetre.BoutonOption_Click();
    FormOption& options = banc.programme->formOption();
    // Among these cases only Dedans is a sensor choice, so OK starts usable only there.
    const bool capteur = section == Dedans;
    QCOMPARE(options.CommandOK()->isEnabled(), capteur);

    // Ticking the box makes OK usable whatever the sensor, and unticking gives back the earlier
    // state. The box is ticked again for the reset.
    options.CheckRaz()->click();
    QVERIFY(options.CommandOK()->isEnabled());
    options.CheckRaz()->click();
    QCOMPARE(options.CommandOK()->isEnabled(), capteur);
    options.CheckRaz()->click();

    QSignalSpy fin(banc.programme.get(), &Programme::termine);
    QTest::mouseClick(options.CommandOK(), Qt::LeftButton);
    // No answers are queued, yet the reset goes ahead with the question and then the closing
    // message. The file is gone and the program ends.
    QCOMPARE(banc.messages.shown.size(), 2);
    QCOMPARE(banc.messages.shown[1].text,
             QStringLiteral("Raz OK. Vous pouvez redémarrer 'Calorvue'"));
    QVERIFY(!QFileInfo::exists(cheminConfig(banc)));
    QCOMPARE(fin.count(), 1);
}

// The page beside the program (a portable copy) comes first, then the one in
// the installed data folders; with neither, the one beside the program is asked for.
void TestOptions::aideOuvreLaPage_data()
{
    QTest::addColumn<bool>("aCote");
    QTest::addColumn<bool>("installee");
    QTest::addColumn<bool>("ouvreLInstallee");
    QTest::newRow("copie portable") << true << false << false;
    QTest::newRow("copie installée") << false << true << true;
    QTest::newRow("les deux : celle d'à côté") << true << true << false;
    QTest::newRow("aucune") << false << false << false;
}

void TestOptions::aideOuvreLaPage()
{
    QFETCH(bool, aCote);
    QFETCH(bool, installee);
    QFETCH(bool, ouvreLInstallee);
    Banc banc;
    // Path of the page relative to the program folder or to a data folder.
    const QString relative =
        QStringLiteral("FichierAide") + QDir::separator() + QStringLiteral("AideWS2300_01.htm");
    const QString pageACote = banc.dossierProgramme + QDir::separator() + relative;
    const QString donnees = QDir(banc.dossierProgramme).filePath(QStringLiteral("../share"));
    const QString pageInstallee = donnees + QDir::separator() + relative;
    // The data folders: first one that holds no page, then share, so the search must pass over a
    // folder without the page.
    banc.systeme.dataFolderList = {QDir(banc.dossierProgramme).filePath(QStringLiteral("../vide")),
                                   donnees};
    // Creates an empty page, with its folders, only where the case wants one.
    for (const auto& [voulue, chemin] : {std::pair{aCote, pageACote}, {installee, pageInstallee}}) {
        if (!voulue)
            continue;
        QVERIFY(QDir().mkpath(QFileInfo(chemin).path()));
        QFile page(chemin);
        QVERIFY(page.open(QIODevice::WriteOnly));
    }
    FormOption& options = ouvrirSansCapteur(banc);
    options.aide()->trigger();
    // Exactly one URL. It is the installed page only when that page alone exists; otherwise it is
    // the page beside the program, even a missing one, and no message shows.
    QCOMPARE(banc.systeme.urlsOpened,
             QList<QUrl>{QUrl::fromLocalFile(ouvreLInstallee ? pageInstallee : pageACote)});
    QVERIFY(options.isVisible());
    QVERIFY(banc.messages.shown.isEmpty());
}

void TestOptions::aProposOuvreLaBoite()
{
    Banc banc;
    FormOption& options = ouvrirSansCapteur(banc);
    // The About box opens and the dialog stays.
    options.menabout()->trigger();
    QVERIFY(banc.programme->about().isVisible());
    QVERIFY(options.isVisible());
}

// The licence, its holder and Qt's own notices are one menu item away.
void TestOptions::licenceEtAProposDeQt()
{
    Banc banc;
    FormOption& options = ouvrirSansCapteur(banc);
    auto* licence = options.window()->findChild<QAction*>(QStringLiteral("licence"));
    QVERIFY(licence);
    licence->trigger();
    QCOMPARE(banc.messages.shown.size(), 1);
    QCOMPARE(banc.messages.shown[0].title, QStringLiteral("Licence de Calorvue"));
    // The licence box must contain each of these pieces.
    for (const char* attendu :
         {"© 2026 Les auteurs de Calorvue", "Licence publique générale GNU", "version 3 ou",
          "toute version ultérieure", "SANS AUCUNE GARANTIE", "https://www.gnu.org/licenses/",
          "GNU LGPL version 3", "« À propos de Qt »"})
        QVERIFY2(banc.messages.shown[0].text.contains(QString::fromUtf8(attendu)), attendu);
    QVERIFY(options.isVisible());

    // Qt's own box, modal: read, then closed, as soon as it shows.
    QString titre;
    QString texte;
    // trigger opens a modal box and runs its own event loop. This zero-delay timer fires inside
    // that loop, reads the box and closes it, so trigger can return.
    QTimer::singleShot(0, [&] {
        if (auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            titre = boite->windowTitle();
            texte = boite->informativeText() + boite->text();
            boite->close();
        }
    });
    auto* qt = options.window()->findChild<QAction*>(QStringLiteral("aproposQt"));
    QVERIFY(qt);
    qt->trigger();
    QCOMPARE(titre, QStringLiteral("À propos de Qt"));
    // The box names the Qt version the test was built against.
    QVERIFY(texte.contains(QLatin1String(QT_VERSION_STR)));
    QVERIFY(texte.contains(QLatin1String("GNU (L)GPL")));
    QVERIFY(options.isVisible());
}

// The page is valid UTF-8 HTML that declares its encoding and its language and
// needs nothing from outside.
void TestOptions::pageDAideAutonome()
{
    // Empty when the file cannot be found from the test's location.
    const QString chemin = QFINDTESTDATA("../../resources/FichierAide/AideWS2300_01.htm");
    QVERIFY(!chemin.isEmpty());
    const QByteArray octets = lire(chemin);
    // Any invalid byte sequence makes hasError true.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texte = utf8(octets);
    QVERIFY(!utf8.hasError());
    QVERIFY(texte.startsWith(QStringLiteral("<!DOCTYPE html>")));
    QVERIFY(texte.contains(QStringLiteral("<html lang=\"fr\">")));
    QVERIFY(texte.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    // No reference out of the page, checked without regard to case.
    for (const char* externe : {"src=", "http:", "https:", "url(", "@import", "<link"})
        QVERIFY2(!texte.contains(QLatin1String(externe), Qt::CaseInsensitive), externe);
    // Subjects the page must cover.
    for (const char* sujet :
         {"Heavy Weather", "Temp.OUT", "10mn/Div", "2h/Div", "0.5°C", "Raz config"})
        QVERIFY2(texte.contains(QString::fromUtf8(sujet)), sujet);
}

QTEST_MAIN(TestOptions)
#include "tst_options.moc"
