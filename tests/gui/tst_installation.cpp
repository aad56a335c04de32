// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The installation dialog and the missing-data-file dialog it opens.
#include "banc.h"

#include "app/controles.h"
#include "app/twips.h"
#include "config/formoption.h"
#include "heavyweather/dialogweb.h"
#include "heavyweather/listedossiers.h"
#include "heavyweather/selectdir.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using platform::MessageBoxes;

namespace {

// The drive of the test's folders as the system lists it, and a second drive:
// on Linux "/" and a Wine prefix's drive C:, on Windows the system's drive (its
// own C:) and another letter.
#ifdef Q_OS_WIN
const QString Racine = QDir::rootPath();
// QDir::rootPath() on Windows gives the system drive's root with a slash, so "C:/" becomes "c:":
// the first two characters in lower case, the form the drive list uses for names.
const QString NomRacine = Racine.left(2).toLower();
const QString NomSecond = QStringLiteral("d:");
#else
// Outside Windows the single root "/" names itself, and the second drive takes the lower-case "c:"
// under which Wine shows its drive_c.
const QString Racine = QStringLiteral("/");
const QString NomRacine = Racine;
const QString NomSecond = QStringLiteral("c:");
#endif

// A first start: no configuration beside the program, a Wine folder of the
// test's own (with or without its drive_c, offered as the second drive when it
// has one) and the system's root as the current folder.
struct Installation : Banc
{
    // With driveC false the list holds only the root drive, which the lecteurs test expects to
    // find first; passing true also builds the second drive.
    explicit Installation(bool driveC = false)
    {
        systeme.driveList = {{NomRacine, Racine, {}, true}};
        if (driveC) {
            // The drive_c folder must exist before the program starts, so the second drive's root
            // is a real folder; lecteurPasPretEstIgnore removes it again to make that drive
            // unreachable.
            QDir(wine.path()).mkpath(QStringLiteral("drive_c"));
            systeme.driveList.append({NomSecond,
                                      QDir(wine.path()).filePath(QStringLiteral("drive_c")),
                                      QStringLiteral("~/.wine"), true});
        }
        // The current folder starts at the system root; the tests that open a folder then check
        // that systeme.current follows it.
        systeme.current = QDir::rootPath();
    }

    // A new folder holding the files `fichiers` and the subfolders `dossiers`.
    QString dossier(const QString& nom, const QStringList& fichiers,
                    const QStringList& dossiers = {})
    {
        // The name may hold slashes, as "Program Files/hw" does, because mkpath creates every
        // missing level under the test's root.
        const QString chemin = QDir(racine.path()).filePath(nom);
        QDir().mkpath(chemin);
        // Each file gets the one-byte content "x": only its presence and its kind (file or folder)
        // matter to the dialog's check.
        for (const QString& f : fichiers)
            ecrireFichier(QDir(chemin).filePath(f), "x");
        // A name given here becomes a folder, which lets a row of dossierChoisi give currdat.lst
        // or the program's name as a folder instead of a file.
        for (const QString& d : dossiers)
            QDir(chemin).mkpath(d);
        // The returned path is the full one under racine, the same string the tests compare with
        // Text1, systeme.current and CheminHeavyWeather.
        return chemin;
    }
    // Holds both files that dossierChoisi shows are needed to enable OK, so a folder from here is
    // accepted, unless a test makes the system refuse it.
    QString dossierHeavyWeather(const QString& nom = QStringLiteral("hw"))
    {
        return dossier(nom, {QStringLiteral("heavy weather.exe"), QStringLiteral("currdat.lst")});
    }

    SelectDir& installation() { return programme->selectDir(); }
    DialogWeb& dialogueWeb() { return programme->dialogWeb(); }
    // QVERIFY returns from this helper only, so a false setPath is recorded as a failure while the
    // calling test goes on after ouvrir returns.
    void ouvrir(const QString& chemin) { QVERIFY(installation().Dir1()->setPath(chemin)); }

    QString cheminConfig() const
    {
        // The configuration lives beside the program, in Banc's dossierProgramme, and not in the
        // Heavy Weather folder.
        return QDir(dossierProgramme).filePath(QStringLiteral("Calorvue.cfg"));
    }
    QByteArray config() const
    {
        QFile f(cheminConfig());
        // A file that cannot be opened reads as an empty array, which is what dossierChoisi
        // compares against when no configuration should have been written.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray configAttendue(const QString& chemin)
    {
        // Three quoted lines ended by CRLF, the path encoded by QFile::encodeName; for "/t/hw" the
        // bytes are "NE PAS MODIFIER CE FICHIER","/t/hw", then "Calorvue Vell", then "", each
        // quoted and on its own line.
        return "\"NE PAS MODIFIER CE FICHIER\",\"" + QFile::encodeName(chemin) +
               "\"\r\n\"Calorvue Vell\"\r\n\"\"\r\n";
    }

    // Lives as long as the fixture, so the second drive's root stays on disk for the whole test
    // and is deleted with the fixture.
    QTemporaryDir wine;
};

// Pixels of `image` inside `zone` that are mostly red.
int pixelsRouges(const QImage& image, const QRect& zone)
{
    int n = 0;
    // QRect's bottom() and right() are inclusive, so QRect(0, 0, 260, 20) scans x 0 to 259 and y 0
    // to 19, 5200 pixels.
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The comparison yields 0 or 1, so the sum counts the pixels whose red is at least 128
            // while green and blue both stay under 64.
            n += c.red() >= 128 && c.green() < 64 && c.blue() < 64;
        }
    return n;
}

// Stops at the first control whose geometry differs and names its class in the failure, so the
// faulty control can be found without a debugger.
void verifierPositions(const QList<QPair<QWidget*, QRect>>& attendus)
{
    for (const auto& [controle, geometrie] : attendus)
        QVERIFY2(controle->geometry() == geometrie,
                 qPrintable(controle->metaObject()->className()));
}

} // namespace

// Each private slot is a test that QTest runs in turn; a slot ending in _data fills the rows for
// the test of the same name, which reads them with QFETCH.
class TestInstallation : public QObject
{
    Q_OBJECT

private slots:
    void controlesDeLInstallation();
    void dossierChoisi_data();
    void dossierChoisi();
    void donneesDansLaCopieDuSysteme();
    void quitterLeBonDossierGardeLaConfiguration();
    void okPasseLaMainAIni();
    void dossierRefuse_data();
    void dossierRefuse();
    void configurationImpossibleAEcrireEstSignalee();
    void nomHorsDeLaPageDeCode_data();
    void nomHorsDeLaPageDeCode();
    void dialogueWebUneFoisTantQuIlEstOuvert();
    void autreCapteurLaisseLaFenetreSansAcquisition();
    void annulerTermineLeProgramme_data();
    void annulerTermineLeProgramme();
    void annulerLaisseLeDialogueWebOuvert();
    void lecteurs_data();
    void lecteurs();
    void lecteurPasPretEstIgnore();
#ifndef _WIN32
    // Linux only: its list names Wine prefixes and mounted volumes.
    void lecteursDuSysteme_data();
    void lecteursDuSysteme();
#endif
    void changerDeLecteurRetrouveSonDossier();
#ifndef Q_OS_WIN
    void prefixeWineOuvertPuisDossierDeDepart();
#endif
    void listeDesDossiers();
    void controlesDuDialogueWeb();
    void lienOuvreLAdresseDeTelechargement();
    void lienEnGrasAuSurvol();
};

void TestInstallation::controlesDeLInstallation()
{
    Installation banc;
    banc.demarrer();
    SelectDir& d = banc.installation();
    QWidget* w = d.window();
    QVERIFY(d.isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Calorvue           ..::  INSTALLATION  ::.."));
    // Sizes and rectangles are written in twips and converted by the twips helpers, so the
    // expected values can be read directly against the form's layout.
    QCOMPARE(w->size(), twips::taille(4215, 3405));
    QVERIFY(!w->windowIcon().isNull());
    verifierPositions({{d.Image1(), twips::rect(120, 0, 480, 480)},
                       {d.Label1(), twips::rect(600, 120, 1455, 390)},
                       {d.Drive1(), twips::rect(2160, 240, 1935, 315)},
                       {d.Dir1(), twips::rect(120, 600, 3975, 1440)},
                       {d.Text1(), twips::rect(120, 2160, 3975, 615)},
                       {d.CommandOK(), twips::rect(480, 2880, 975, 375)},
                       {d.CommandAnnuler(), twips::rect(1560, 2880, 975, 375)},
                       {d.AutreCapteur(), twips::rect(3000, 2880, 615, 375)}});
    QCOMPARE(d.Label1()->text(), QStringLiteral("Indiquer le dossier de Heavy Weather :"));
    QVERIFY(d.Label1()->alignment() & Qt::AlignHCenter);
    QVERIFY(!d.Image1()->pixmap().isNull());
    QCOMPARE(d.CommandOK()->text(), QStringLiteral("OK"));
    QCOMPARE(d.CommandAnnuler()->text(), QStringLiteral("Annuler"));
    QCOMPARE(d.AutreCapteur()->text(), QStringLiteral("Autre Capteur"));
    QCOMPARE(d.AutreCapteur()->font().pointSizeF(), 6.75);
    // OK stays disabled until a chosen folder passes the check that dossierChoisi exercises.
    QVERIFY(!d.CommandOK()->isEnabled());
    // "c" stands for "/" without a Wine drive, and "/" is already the current folder's drive.
    QCOMPARE(d.Text1()->toPlainText(), QStringLiteral("..\\..\\heavy weather.exe\n"));
    // While the installation dialog is up, the main recording window is not shown.
    QVERIFY(!banc.programme->enregistreur().isVisible());

    // The expected Tab order; the image and the label are left out because the walk below skips
    // widgets that take no Tab focus.
    const QList<QWidget*> ordre{d.Drive1(),    d.Dir1(),           d.Text1(),
                                d.CommandOK(), d.CommandAnnuler(), d.AutreCapteur()};
    QWidget* suivant = ordre.first();
    for (QWidget* attendu : ordre) {
        QCOMPARE(suivant, attendu);
        // The do-while always takes at least one step, so the walk leaves the current widget
        // before it looks for the next one that accepts Tab focus; from Drive1 it passes over any
        // non-tabbable widget until it reaches Dir1.
        do
            suivant = suivant->nextInFocusChain();
        while (!(suivant->focusPolicy() & Qt::TabFocus));
    }
}

void TestInstallation::dossierChoisi_data()
{
    QTest::addColumn<QStringList>("fichiers");
    QTest::addColumn<QStringList>("dossiers");
    // The ok column is whether OK gets enabled, which is also whether the configuration is
    // written; the dialogueWeb column is whether the missing-data dialog opens, with its beep.
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("dialogueWeb");
    const QString programme = QStringLiteral("heavy weather.exe");
    const QString donnees = QStringLiteral("currdat.lst");
    QTest::newRow("both files") << QStringList{programme, donnees} << QStringList() << true
                                << false;
    QTest::newRow("any letter case")
        << QStringList{QStringLiteral("Heavy Weather.EXE"), QStringLiteral("CURRDAT.LST")}
        << QStringList() << true << false;
    // Only a folder that has the program but lacks a usable currdat.lst opens the missing-data
    // dialog; a folder without the program stays silent.
    QTest::newRow("program only") << QStringList{programme} << QStringList() << false << true;
    QTest::newRow("data file only") << QStringList{donnees} << QStringList() << false << false;
    QTest::newRow("neither") << QStringList{QStringLiteral("autre.txt")} << QStringList() << false
                             << false;
    // A folder named currdat.lst does not count as the data file, so this row behaves like the
    // program-only row.
    QTest::newRow("data file is a folder")
        << QStringList{programme} << QStringList{donnees} << false << true;
    QTest::newRow("program is a folder")
        << QStringList{donnees} << QStringList{programme} << false << false;
}

void TestInstallation::dossierChoisi()
{
    QFETCH(QStringList, fichiers);
    QFETCH(QStringList, dossiers);
    QFETCH(bool, ok);
    QFETCH(bool, dialogueWeb);
    Installation banc;
    banc.demarrer();
    const QString chemin = banc.dossier(QStringLiteral("choisi"), fichiers, dossiers);
    // Every row opens its folder, accepted or not; the checks below show which effects always
    // happen and which depend on the files present.
    banc.ouvrir(chemin);

    SelectDir& d = banc.installation();
    // Text1 shows the path with native separators, which are backslashes on Windows.
    QCOMPARE(d.Text1()->toPlainText(), QDir::toNativeSeparators(chemin));
    QCOMPARE(banc.systeme.current, chemin);
    // The chosen path is recorded even for a refused folder; only OK, the configuration and the
    // dialog depend on the files.
    QCOMPARE(banc.programme->globals.CheminHeavyWeather, chemin);
    QCOMPARE(d.CommandOK()->isEnabled(), ok);
    // The fixture starts without a configuration, so a refused folder must leave none at all.
    QCOMPARE(banc.config(), ok ? Installation::configAttendue(chemin) : QByteArray());
    QCOMPARE(banc.dialogueWeb().isVisible(), dialogueWeb);
    // The beep comes with the missing-data dialog, one for each time it opens here.
    QCOMPARE(banc.systeme.beeps, dialogueWeb ? 1 : 0);
    QVERIFY(banc.messages.shown.isEmpty());
}

// Heavy Weather's writes kept elsewhere by the system (the VirtualStore of
// Windows): the folder is accepted without the missing-data dialog, and the
// value is read from the copy.
void TestInstallation::donneesDansLaCopieDuSysteme()
{
    Installation banc;
    banc.demarrer();
    // Only the program is placed in the folder; the data file exists nowhere except in the
    // system's copy set up below.
    const QString chemin =
        banc.dossier(QStringLiteral("Program Files/hw"), {QStringLiteral("heavy weather.exe")});
    const QString copie = QDir(banc.racine.path()).filePath(QStringLiteral("VirtualStore/hw.lst"));
    QVERIFY(QDir().mkpath(QFileInfo(copie).path()));
    // The copy is written in the sectioned key=value form that LireCapteur reads: section
    // outdoor_temperature, key deg_C, value "-4.5".
    Banc::ecrireFichier(copie, "[outdoor_temperature]\r\ndeg_C=\"-4.5\"\r\n");
    // The fake system maps the path where currdat.lst is expected to the copy's path, so that
    // mapping is what makes the folder pass the check.
    banc.systeme.dataFileCopies.insert(platform::joinPath(chemin, QStringLiteral("currdat.lst")),
                                       copie);
    banc.ouvrir(chemin);

    QVERIFY(banc.installation().CommandOK()->isEnabled());
    QCOMPARE(banc.config(), Installation::configAttendue(chemin));
    QVERIFY(!banc.dialogueWeb().isVisible());
    QCOMPARE(banc.systeme.beeps, 0);

    // Choosing the section written into the copy makes LireCapteur return -4.5, which proves the
    // value comes from the copy.
    banc.programme->globals.SectionCapteur = QStringLiteral("outdoor_temperature");
    QCOMPARE(banc.programme->LireCapteur().valeur, -4.5);

    // A copy named but absent counts for nothing.
    QVERIFY(QFile::remove(copie));
    // Opening another folder first makes the return to chemin a new choice, which the dialog
    // checks again.
    banc.ouvrir(banc.dossier(QStringLiteral("autre"), {}));
    banc.ouvrir(chemin);
    QVERIFY(!banc.installation().CommandOK()->isEnabled());
    QVERIFY(banc.dialogueWeb().isVisible());
}

void TestInstallation::quitterLeBonDossierGardeLaConfiguration()
{
    Installation banc;
    banc.demarrer();
    const QString bon = banc.dossierHeavyWeather();
    const QString autre = banc.dossier(QStringLiteral("autre"), {QStringLiteral("currdat.lst")});
    banc.ouvrir(bon);
    QVERIFY(banc.installation().CommandOK()->isEnabled());
    banc.ouvrir(autre);
    QVERIFY(!banc.installation().CommandOK()->isEnabled());
    // Leaving the good folder disables OK but keeps the configuration written for it.
    QCOMPARE(banc.config(), Installation::configAttendue(bon));
    // The global follows the latest folder opened, even though that folder was refused.
    QCOMPARE(banc.programme->globals.CheminHeavyWeather, autre);
}

void TestInstallation::okPasseLaMainAIni()
{
    Installation banc;
    Enregistreur& principale = banc.demarrer();
    const QString bon = banc.dossierHeavyWeather();
    banc.ouvrir(bon);
    // The configuration is deleted before the click, so finding it afterwards proves that OK
    // writes it again.
    QFile::remove(banc.cheminConfig());
    QTest::mouseClick(banc.installation().CommandOK(), Qt::LeftButton);

    QVERIFY(!banc.installation().isLoaded());
    QCOMPARE(banc.config(), Installation::configAttendue(bon));
    // No sensor chosen yet: ini asks for it, the main window stays hidden.
    QVERIFY(principale.keyPreview());
    QVERIFY(banc.programme->formOption().isVisible());
    QVERIFY(!principale.isVisible());
    // Nothing is launched at this point.
    QVERIFY(banc.systeme.launches.isEmpty());
}

void TestInstallation::dossierRefuse_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("entrable");
    QTest::addColumn<int>("messages");
#ifndef Q_OS_WIN // Windows refuses the quote in a file's name.
    // The configuration wraps the path in quotes, so a path holding a quote is refused with one
    // message.
    QTest::newRow("quote in its path") << QStringLiteral("h\"w") << true << 1;
#endif
    // A folder that cannot be entered is refused with no message, and the global path stays empty.
    QTest::newRow("cannot be entered") << QStringLiteral("hw") << false << 0;
}

void TestInstallation::dossierRefuse()
{
    QFETCH(QString, nom);
    QFETCH(bool, entrable);
    QFETCH(int, messages);
    Installation banc;
    banc.demarrer();
    const QString chemin = banc.dossierHeavyWeather(nom);
    // Set before the folder is opened, so the attempt to make it the current folder fails.
    banc.systeme.setCurrentFolderSucceeds = entrable;
    banc.ouvrir(chemin);
    QVERIFY(!banc.installation().CommandOK()->isEnabled());
    QVERIFY(!QFile::exists(banc.cheminConfig()));
    QCOMPARE(banc.messages.shown.size(), messages);
    // The path is recorded only when the folder could be entered.
    QCOMPARE(banc.programme->globals.CheminHeavyWeather, entrable ? chemin : QString());
}

void TestInstallation::nomHorsDeLaPageDeCode_data()
{
    QTest::addColumn<bool>("nomCourt");
    QTest::newRow("stored by its short name") << true;
    QTest::newRow("no short name: refused") << false;
}

// A folder whose name the configuration's encoding cannot hold (the Ω of code
// page 1252 on Windows) is stored by the short name the system gives it, or
// refused with the reason; never stored with its letters replaced.
void TestInstallation::nomHorsDeLaPageDeCode()
{
    QFETCH(bool, nomCourt);
    Installation banc;
    banc.demarrer();
    const QString chemin = banc.dossierHeavyWeather(QStringLiteral("Météo Ωmega"));
    // The short name the fake system offers in place of the long one.
    const QString court = QDir(banc.racine.path()).filePath(QStringLiteral("MTO~1"));
    // The row without a short name maps the path to an empty string, and the folder is then
    // refused.
    banc.systeme.storablePaths.insert(chemin, nomCourt ? court : QString());
    banc.ouvrir(chemin);

    QCOMPARE(banc.installation().CommandOK()->isEnabled(), nomCourt);
    // A refused folder still leaves its long path in the global; an accepted one is stored by its
    // short path.
    QCOMPARE(banc.programme->globals.CheminHeavyWeather, nomCourt ? court : chemin);
    if (nomCourt) {
        QCOMPARE(banc.config(), Installation::configAttendue(court));
        QVERIFY(banc.messages.shown.isEmpty());
        return;
    }
    QVERIFY(!QFile::exists(banc.cheminConfig()));
    QCOMPARE(banc.messages.shown.size(), 1);
    const QString texte = banc.messages.shown[0].text;
    // The refusal names the short name as the way out; on Windows the test also expects the
    // offending letter quoted between guillemets.
    QVERIFY2(texte.contains(QStringLiteral("nom court")), qPrintable(texte));
#ifdef Q_OS_WIN
    QVERIFY2(texte.contains(QStringLiteral("(« Ω »)")), qPrintable(texte));
#endif
}

void TestInstallation::configurationImpossibleAEcrireEstSignalee()
{
    Installation banc;
    // A folder named like the configuration file, made before the start, so writing the
    // configuration fails.
    QDir(banc.dossierProgramme).mkdir(QStringLiteral("Calorvue.cfg"));
    banc.demarrer();
    banc.ouvrir(banc.dossierHeavyWeather());
    // One warning names the file, yet the folder is still accepted and OK stays enabled.
    QCOMPARE(banc.messages.shown.size(), 1);
    QCOMPARE(banc.messages.shown[0].icon, MessageBoxes::Icon::Warning);
    QVERIFY(banc.messages.shown[0].text.contains(QStringLiteral("Calorvue.cfg")));
    QVERIFY(banc.installation().CommandOK()->isEnabled());

    // OK tries the write again, which adds a second warning, and the program still moves on to the
    // options form.
    banc.installation().CommandOK_Click();
    QCOMPARE(banc.messages.shown.size(), 2);
    QVERIFY(banc.programme->formOption().isVisible());
}

void TestInstallation::dialogueWebUneFoisTantQuIlEstOuvert()
{
    Installation banc;
    banc.demarrer();
    const QString sansDonnees =
        banc.dossier(QStringLiteral("sans"), {QStringLiteral("heavy weather.exe")});
    const QString autre = banc.dossier(QStringLiteral("autre"), {});
    DialogWeb& web = banc.dialogueWeb();

    // Opening the program-only folder, leaving it and opening it again shows the dialog once:
    // while it is open, no second beep.
    banc.ouvrir(sansDonnees);
    banc.ouvrir(autre);
    banc.ouvrir(sansDonnees);
    QVERIFY(web.isVisible());
    QCOMPARE(banc.systeme.beeps, 1);

    // The dialog's OK unloads it and leaves the installation dialog up.
    QTest::mouseClick(web.Command1(), Qt::LeftButton);
    QVERIFY(!web.isLoaded());
    QVERIFY(banc.installation().isVisible());
    banc.ouvrir(autre);
    QVERIFY(!web.isLoaded());
    // After the dialog was closed, the same folder opens it again with a second beep.
    banc.ouvrir(sansDonnees);
    QVERIFY(web.isVisible());
    QCOMPARE(banc.systeme.beeps, 2);
}

void TestInstallation::autreCapteurLaisseLaFenetreSansAcquisition()
{
    Installation banc;
    Enregistreur& principale = banc.demarrer();
    QSignalSpy fin(banc.programme.get(), &Programme::termine);
    // Choosing another sensor closes the dialog without writing a configuration, launching
    // anything, loading the options form or ending the program.
    QTest::mouseClick(banc.installation().AutreCapteur(), Qt::LeftButton);

    QVERIFY(!banc.installation().isLoaded());
    QVERIFY(principale.isVisible());
    // The main window is shown, but On_Off is disabled, so no recording can start.
    QVERIFY(!principale.On_Off()->isEnabled());
    QVERIFY(!QFile::exists(banc.cheminConfig()));
    QVERIFY(banc.systeme.launches.isEmpty());
    QVERIFY(!banc.programme->formOption().isLoaded());
    QCOMPARE(fin.count(), 0);

    const PictureSurface& bande = principale.PictureTemps(0);
    // The first time strip uses a 9-point font.
    QCOMPARE(bande.font().pointSizeF(), 9.0);
    const QImage image = bande.image();
    // The strip's top-left 260 by 20 pixels hold more than 50 red pixels, and none appear from x
    // 300 onward.
    QVERIFY(pixelsRouges(image, QRect(0, 0, 260, 20)) > 50);
    QCOMPARE(pixelsRouges(image, QRect(300, 0, 1000, image.height())), 0);
}

void TestInstallation::annulerTermineLeProgramme_data()
{
    QTest::addColumn<bool>("barreDeTitre");
    QTest::addColumn<bool>("bonDossier");
    QTest::newRow("no folder chosen") << false << false;
    QTest::newRow("after a suitable folder") << false << true;
    // Closing from the title bar goes through requestClose rather than the Annuler button.
    QTest::newRow("title bar") << true << false;
}

void TestInstallation::annulerTermineLeProgramme()
{
    QFETCH(bool, barreDeTitre);
    QFETCH(bool, bonDossier);
    Installation banc;
    banc.demarrer();
    // A window titled "Heavy Weather" is registered with the fake system, so the test can check
    // that cancelling asks it to close.
    const platform::WindowHandle heavyWeather =
        banc.systeme.addWindow(QStringLiteral("Heavy Weather"));
    if (bonDossier)
        banc.ouvrir(banc.dossierHeavyWeather());
    // The spy is made after the setup, so only the emission caused by cancelling is counted.
    QSignalSpy fin(banc.programme.get(), &Programme::termine);
    if (barreDeTitre)
        banc.installation().requestClose();
    else
        QTest::mouseClick(banc.installation().CommandAnnuler(), Qt::LeftButton);

    QCOMPARE(fin.count(), 1);
    QVERIFY(banc.programme->aucuneFenetreChargee());
    QVERIFY(banc.systeme.closeRequests.contains(heavyWeather));
    // Cancelling does not remove a configuration written for a good folder, and it writes none
    // otherwise.
    QCOMPARE(QFile::exists(banc.cheminConfig()), bonDossier);
}

void TestInstallation::annulerLaisseLeDialogueWebOuvert()
{
    Installation banc;
    banc.demarrer();
    banc.ouvrir(banc.dossier(QStringLiteral("sans"), {QStringLiteral("heavy weather.exe")}));
    QSignalSpy fin(banc.programme.get(), &Programme::termine);
    // With the missing-data dialog open, cancelling unloads the installation dialog but holds back
    // the end of the program until that dialog's OK.
    banc.installation().CommandAnnuler_Click();
    QVERIFY(!banc.programme->enregistreur().isLoaded());
    QVERIFY(!banc.installation().isLoaded());
    QVERIFY(banc.dialogueWeb().isVisible());
    QCOMPARE(fin.count(), 0);
    banc.dialogueWeb().Command1_Click();
    QCOMPARE(fin.count(), 1);
}

void TestInstallation::lecteurs_data()
{
    QTest::addColumn<bool>("driveC");
#ifndef Q_OS_WIN // Linux only: the dialog opens on a Wine prefix's drive C:.
    QTest::newRow("with a Wine drive") << true;
#endif
    QTest::newRow("without") << false;
}

void TestInstallation::lecteurs()
{
    QFETCH(bool, driveC);
    Installation banc(driveC);
    banc.demarrer();
    ListeLecteurs* lecteurs = banc.installation().Drive1();
    const QString c = QDir(banc.wine.path()).filePath(QStringLiteral("drive_c"));

    // The root drive is always listed first.
    QCOMPARE(lecteurs->lecteurs().first().name, NomRacine);
    QCOMPARE(lecteurs->lecteurs().first().root, Racine);
    const auto wine = std::find_if(lecteurs->lecteurs().cbegin(), lecteurs->lecteurs().cend(),
                                   [](const platform::Drive& l) { return l.name == NomSecond; });
    QCOMPARE(wine != lecteurs->lecteurs().cend(), driveC);
    // The dialog opens on the Wine drive when one exists, otherwise on the root drive.
    QCOMPARE(lecteurs->drive(), driveC ? NomSecond : NomRacine);
    if (!driveC)
        return;
    QCOMPARE(wine->root, c);
    // A path inside drive_c maps to the index of the drive whose root contains it.
    QCOMPARE(lecteurs->lecteurDe(QDir(c).filePath(QStringLiteral("Program Files"))),
             int(wine - lecteurs->lecteurs().cbegin()));
    // Opening on the Wine drive puts the list, the text field and the global path at drive_c's
    // root.
    QCOMPARE(banc.installation().Dir1()->path(), c);
    QCOMPARE(banc.installation().Text1()->toPlainText(), QDir::toNativeSeparators(c));
    QCOMPARE(banc.programme->globals.CheminHeavyWeather, c);
}

void TestInstallation::lecteurPasPretEstIgnore()
{
    Installation banc(true);
    banc.demarrer();
    SelectDir& d = banc.installation();
    const QString ici = banc.dossier(QStringLiteral("ici"), {});
    banc.ouvrir(ici);
    // Switching to the root drive keeps the folder, because ici lies on that drive.
    QVERIFY(d.Drive1()->setDrive(NomRacine));
    QCOMPARE(d.Dir1()->path(), ici);

    // Removing drive_c leaves the second drive listed but with no root on disk.
    QVERIFY(QDir(banc.wine.path()).rmdir(QStringLiteral("drive_c")));
    // The upper-case name is accepted and stored in its listed lower-case form; switching to a
    // drive whose root is gone keeps the folder and shows no message.
    QVERIFY(d.Drive1()->setDrive(NomSecond.toUpper()));
    QCOMPARE(d.Drive1()->drive(), NomSecond);
    QCOMPARE(d.Dir1()->path(), ici);
    QCOMPARE(d.Text1()->toPlainText(), QDir::toNativeSeparators(ici));
    QVERIFY(banc.messages.shown.isEmpty());
}

#ifndef _WIN32
void TestInstallation::lecteursDuSysteme_data()
{
    QTest::addColumn<int>("choix");
    QTest::addColumn<QString>("dossier");
    QTest::newRow("first Wine prefix") << 1 << "wine/drive_c";
    QTest::newRow("second Wine prefix") << 2 << "wine32/drive_c";
    // Entry 3 is the mounted volume whose flag is false; choosing it leaves the folder as it was
    // and is never read.
    QTest::newRow("drive without medium, left unread") << 3 << "ici";
}

void TestInstallation::lecteursDuSysteme()
{
    QFETCH(int, choix);
    QFETCH(QString, dossier);
    Installation banc;
    const QDir racine(banc.racine.path());
    // Makes the roots of the two Wine prefixes and of the mounted volume before the drives are
    // listed.
    for (const char* d : {"wine/drive_c", "wine32/drive_c", "sd"})
        racine.mkpath(QString::fromLatin1(d));
    banc.systeme.driveList += {
        {QStringLiteral("c:"), racine.filePath(QStringLiteral("wine/drive_c")),
         QStringLiteral("~/.wine"), true},
        {QStringLiteral("c:"), racine.filePath(QStringLiteral("wine32/drive_c")),
         QStringLiteral("~/.wine32"), true},
        {QStringLiteral("/media/SD"), racine.filePath(QStringLiteral("sd")), QStringLiteral("SD"),
         false},
    };
    banc.demarrer();
    SelectDir& d = banc.installation();
    ListeLecteurs* lecteurs = d.Drive1();
    QStringList textes;
    for (int i = 0; i < lecteurs->count(); ++i)
        textes.append(lecteurs->itemText(i));
    // Each item shows the drive's name, followed by its label in brackets when the label is not
    // empty, so the root shows plain "/".
    QCOMPARE(textes, (QStringList{"/", "c: [~/.wine]", "c: [~/.wine32]", "/media/SD [SD]"}));
    // The first Wine prefix is the drive chosen at start.
    QCOMPARE(lecteurs->currentIndex(), 1);
    const QString ici = banc.dossier(QStringLiteral("ici"), {});
    banc.ouvrir(ici);
    QVERIFY(lecteurs->setDrive(QStringLiteral("/")));
    QCOMPARE(d.Dir1()->path(), ici);
    // The number of folders set so far, taken before the choice, tells whether choosing a drive
    // entered a folder.
    const qsizetype dossiersChanges = banc.systeme.foldersSet.size();

    lecteurs->setCurrentIndex(choix);
    QCOMPARE(d.Dir1()->path(), racine.filePath(dossier));
    // The count stays unchanged only for the unread volume, whose row expects ici.
    QCOMPARE(banc.systeme.foldersSet.size() == dossiersChanges, dossier == QLatin1String("ici"));
    QVERIFY(banc.messages.shown.isEmpty());
}

#endif

void TestInstallation::changerDeLecteurRetrouveSonDossier()
{
    Installation banc(true);
    banc.demarrer();
    SelectDir& d = banc.installation();
    const QString programmes = QDir(banc.wine.path()).filePath(QStringLiteral("drive_c/HW"));
    QDir().mkpath(programmes);
    // The program's name in mixed case is still found, as the "any letter case" row of
    // dossierChoisi also shows.
    Banc::ecrireFichier(QDir(programmes).filePath(QStringLiteral("Heavy Weather.exe")), "x");
    Banc::ecrireFichier(QDir(programmes).filePath(QStringLiteral("currdat.lst")), "x");
    // The second drive (on Linux the dialog already opens on it).
    QVERIFY(d.Drive1()->setDrive(NomSecond));
    banc.ouvrir(programmes);

    // Each drive keeps its own folder: the root drive gives back its root, where no Heavy Weather
    // files lie, so OK turns off.
    QVERIFY(d.Drive1()->setDrive(NomRacine));
    QCOMPARE(d.Dir1()->path(), Racine);
    QVERIFY(!d.CommandOK()->isEnabled());
    // A drive name given without its colon is accepted, and returning to that drive restores
    // programmes and re-enables OK.
    QVERIFY(d.Drive1()->setDrive(NomSecond.left(1)));
    QCOMPARE(d.Dir1()->path(), programmes);
    QVERIFY(d.CommandOK()->isEnabled());
}

#ifndef Q_OS_WIN
// With a Wine prefix, the dialog opens on its drive C:; drive "/" then leads
// back to the folder it was started in (scripts/run.sh starts it in build/).
void TestInstallation::prefixeWineOuvertPuisDossierDeDepart()
{
    Installation banc(true);
    // A starting folder holding a file and a subfolder, so it differs from an empty one.
    const QString depart = banc.dossier(QStringLiteral("build"), {QStringLiteral("Calorvue")},
                                        {QStringLiteral("demo-station")});
    // The starting folder must be set before demarrer, because the root drive remembers the folder
    // the program started in.
    banc.systeme.current = depart;
    banc.demarrer();
    SelectDir& d = banc.installation();
    // Index 1 is the Wine drive, placed right after the root.
    QCOMPARE(d.Drive1()->currentIndex(), 1);
    QCOMPARE(d.Dir1()->path(), QDir(banc.wine.path()).filePath(QStringLiteral("drive_c")));

    QVERIFY(d.Drive1()->setDrive(QStringLiteral("/")));
    QCOMPARE(d.Dir1()->path(), depart);
}
#endif

void TestInstallation::listeDesDossiers()
{
    Installation banc;
    banc.demarrer();
    const QString a =
        banc.dossier(QStringLiteral("a"), {QStringLiteral("f.txt")},
                     {QStringLiteral("b"), QStringLiteral("C"), QStringLiteral(".cache")});
    banc.ouvrir(a);
    ListeDossiers* liste = banc.installation().Dir1();
    // The depth is the number of slashes: for "/t/x/a" it is 3, and the list holds "/", t, x, a,
    // b, C, six rows, that is depth plus 3.
    const int profondeur = int(a.count(QLatin1Char('/')));
    // The file and the hidden folder .cache are not listed, only the folders b and C.
    QCOMPARE(liste->count(), profondeur + 3);
    QCOMPARE(liste->item(0)->text(), QDir::toNativeSeparators(Racine));
    QCOMPARE(liste->currentRow(), profondeur);
    struct Attendu
    {
        int ligne;
        QString nom;
        int niveau;
    };
    // b comes before C, so the sort ignores letter case; a sits at level depth, and its subfolders
    // one level deeper.
    for (const Attendu& e : {Attendu{profondeur, QStringLiteral("a"), profondeur},
                             Attendu{profondeur + 1, QStringLiteral("b"), profondeur + 1},
                             Attendu{profondeur + 2, QStringLiteral("C"), profondeur + 1}}) {
        QCOMPARE(liste->item(e.ligne)->text(), e.nom);
        QCOMPARE(liste->item(e.ligne)->data(ListeDossiers::RoleNiveau).toInt(), e.niveau);
    }

    // Selecting a row does not change the path; Return then enters the selected folder.
    liste->setCurrentRow(profondeur + 1);
    QCOMPARE(liste->path(), a);
    QTest::keyClick(liste, Qt::Key_Return);
    const QString b = QDir(a).filePath(QStringLiteral("b"));
    QCOMPARE(liste->path(), b);
    QCOMPARE(banc.installation().Text1()->toPlainText(), QDir::toNativeSeparators(b));

    QListWidgetItem* parent = liste->item(profondeur);
    const QPoint position = liste->visualItemRect(parent).center();
    // A single click on the parent row leaves the path unchanged; a double click enters it and
    // also sets the system's current folder.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, position);
    QCOMPARE(liste->path(), b);
    QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, position);
    QTest::mouseRelease(liste->viewport(), Qt::LeftButton, {}, position);
    QCOMPARE(liste->path(), a);
    QCOMPARE(banc.systeme.current, a);

    // setPath refuses a missing path and a file, and the path stays where it was.
    QVERIFY(!liste->setPath(QDir(a).filePath(QStringLiteral("absent"))));
    QVERIFY(!liste->setPath(QDir(a).filePath(QStringLiteral("f.txt"))));
    QCOMPARE(liste->path(), a);
}

void TestInstallation::controlesDuDialogueWeb()
{
    Installation banc;
    DialogWeb& d = banc.dialogueWeb();
    // The dialog is shown directly, without demarrer, and showing it beeps once.
    d.show();
    QWidget* w = d.window();
    QCOMPARE(w->windowTitle(), QStringLiteral("Calorvue"));
    QCOMPARE(w->size(), twips::taille(5835, 4080));
    QVERIFY(!w->windowIcon().isNull());
    QCOMPARE(banc.systeme.beeps, 1);
    verifierPositions({{d.Image1(), twips::rect(480, 120, 525, 570)},
                       {d.Label1(), twips::rect(1200, 240, 4215, 375)},
                       {d.Label2(), twips::rect(1200, 840, 3135, 615)},
                       {d.Label3(), twips::rect(1200, 1560, 3135, 735)},
                       {d.Label4(), twips::rect(720, 2520, 4095, 255)},
                       {d.Label5(), twips::rect(120, 2880, 5655, 255)},
                       {d.Command1(), twips::rect(2280, 3360, 1095, 495)}});
    QCOMPARE(d.Label1()->text(), QStringLiteral("NE trouve pas le fichier currdat.lst"));
    QVERIFY(d.Label1()->font().bold());
    QCOMPARE(d.Label1()->font().pointSizeF(), 12.0);
    QCOMPARE(d.Label2()->text(),
             QStringLiteral("Problème possible : Mauvaise version de Heawy Weather.(Calorvue "
                            "fonctionne qu'à partir de la version  2.0 Br de Heawy Weather)"));
    QCOMPARE(d.Label3()->text(),
             QStringLiteral("Solution : Désinstallez la version (2.10) du programme Heavy "
                            "Weather,et installer la Version 2.0 Beta Release HeavyWeather."));
    QCOMPARE(d.Label4()->text(),
             QStringLiteral("Téléchargez  Heavy Weather Version 2.0 Beta Release :"));
    for (QLabel* centre : {d.Label1(), d.Label2(), d.Label3()})
        QVERIFY(centre->alignment() & Qt::AlignHCenter);
    QCOMPARE(d.Command1()->text(), QStringLiteral("OK"));
    QVERIFY(!d.Image1()->pixmap().isNull());

    // Without a download address (build setting), plain text and no link.
    QLabel* lien = d.Label5();
    // The download address comes from the build through CALORVUE_URL_TELECHARGEMENT; everything
    // checked about the link depends on whether it is empty.
    const bool avecAdresse = !QStringLiteral(CALORVUE_URL_TELECHARGEMENT).isEmpty();
    // With an address the link is drawn in green (0, 128, 0); without one it uses the
    // application's usual text color.
    QCOMPARE(lien->palette().color(QPalette::WindowText),
             avecAdresse ? QColor(0, 128, 0) : QApplication::palette().color(QPalette::WindowText));
    QCOMPARE(lien->font().underline(), avecAdresse);
    QVERIFY(!lien->font().bold());
    QCOMPARE(lien->font().pointSizeF(), 8.25);
    // WA_SetCursor is set only when a cursor is set on the widget, which happens only when there
    // is an address.
    QCOMPARE(lien->testAttribute(Qt::WA_SetCursor), avecAdresse);
    if (avecAdresse)
        QCOMPARE(lien->cursor().shape(), Qt::PointingHandCursor);
}

void TestInstallation::lienOuvreLAdresseDeTelechargement()
{
    Installation banc;
    DialogWeb& d = banc.dialogueWeb();
    d.show();
    const QString adresse = QStringLiteral(CALORVUE_URL_TELECHARGEMENT);
    if (adresse.isEmpty()) {
        QCOMPARE(d.Label5()->text(),
                 QStringLiteral("Adresse non fournie avec cette copie de Calorvue."));
        // Without an address, neither a click nor a direct call opens anything or shows a message.
        QTest::mouseClick(d.Label5(), Qt::LeftButton);
        d.Label5_Click();
        QVERIFY(banc.systeme.urlsOpened.isEmpty());
        QVERIFY(banc.messages.shown.isEmpty());
        QVERIFY(d.isVisible());
        return;
    }
    QCOMPARE(d.Label5()->text(), adresse);
    QVERIFY(QUrl(adresse, QUrl::StrictMode).isValid());
    // The address must not point at an example domain.
    QVERIFY(!adresse.contains(QLatin1String("example.")));

    QTest::mouseClick(d.Label5(), Qt::LeftButton);
    QTest::mouseClick(d.Label5(), Qt::LeftButton);
    // Each click opens the address once, so two clicks record two openings, and the dialog stays
    // open.
    QCOMPARE(banc.systeme.urlsOpened, (QList<QUrl>{QUrl(adresse), QUrl(adresse)}));
    QVERIFY(d.isVisible());
    QVERIFY(banc.messages.shown.isEmpty());

    // When opening fails, one warning quoting the address appears and the dialog stays open.
    banc.systeme.openUrlSucceeds = false;
    QTest::mouseClick(d.Label5(), Qt::LeftButton);
    QCOMPARE(banc.messages.shown.size(), 1);
    QCOMPARE(banc.messages.shown[0].icon, MessageBoxes::Icon::Warning);
    QVERIFY(banc.messages.shown[0].text.contains(adresse));
    QVERIFY(d.isVisible());
}

void TestInstallation::lienEnGrasAuSurvol()
{
    Installation banc;
    DialogWeb& d = banc.dialogueWeb();
    d.show();
    auto gras = [&d] { return d.Label5()->font().bold(); };
    if (QStringLiteral(CALORVUE_URL_TELECHARGEMENT).isEmpty()) {
        QTest::mouseMove(d.Label5(), d.Label5()->rect().center());
        QVERIFY(!gras());
        return;
    }

    QTest::mouseMove(d.Label5(), d.Label5()->rect().center());
    QVERIFY(gras());
    // Moving onto another label keeps the bold; only reaching a point outside the labels, at the
    // window's corner (4, 4), clears it.
    QTest::mouseMove(d.Label2(), d.Label2()->rect().center());
    QVERIFY(gras());
    QTest::mouseMove(d.window(), QPoint(4, 4));
    QVERIFY(!gras());

    QTest::mouseMove(d.Label5(), d.Label5()->rect().center());
    QVERIFY(gras());
    // Closing and showing the dialog again clears the bold; each show beeps, which makes two beeps
    // here.
    d.Command1_Click();
    d.show();
    QVERIFY(!gras());
    QCOMPARE(banc.systeme.beeps, 2);
}

// QTEST_MAIN creates the application object and runs the slots; the moc include is needed because
// the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestInstallation)
#include "tst_installation.moc"
