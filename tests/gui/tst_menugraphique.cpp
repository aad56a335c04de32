// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The chart's context menu: how it opens, its entries and when they are
// enabled, the picture saved and copied at each device pixel ratio, and what
// the entries ask of the recordings.
#include "banc.h"
#include "ecrans.h"

#include "about/about.h"
#include "app/controles.h"
#include "app/menugraphique.h"
#include "app/sourceenregistrements.h"
#include "chart/surfacewidget.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

namespace {

// Stands for the recordings kept on disk; records what it is asked.
struct FausseSource : SourceEnregistrements
{
    // Each override answers from a public field the test sets, so a case can offer measures or an
    // interrupted recording without any file on disk. nomPropose gives the same name every time,
    // and the save tests expect that name in the proposed paths.
    bool mesuresDisponibles() const override { return mesures; }
    QString nomPropose() const override { return QStringLiteral("2026-12-13_10-26-52.csv"); }
    // Every call is logged in exports, failing ones too. A non-empty erreurExport is copied into
    // *erreur and makes the call return false, so the failed case sees both the path asked for and
    // the message shown.
    bool exporterMesures(const QString& chemin, QString* erreur) override
    {
        exports.append(chemin);
        if (!erreurExport.isEmpty())
            *erreur = erreurExport;
        return erreurExport.isEmpty();
    }
    QString dossier() const override { return dossierEnregistrements; }
    bool repriseDisponible() const override { return reprise; }
    // The count goes up before the error test, so a refused resume still counts as one
    // preparation. On success the whole aReprendre is copied into *r and the call returns true.
    bool preparerReprise(RepriseEnregistrement* r, QString* erreur) override
    {
        ++preparations;
        if (!erreurReprise.isEmpty()) {
            *erreur = erreurReprise;
            return false;
        }
        *r = aReprendre;
        return true;
    }

    // Fields default to nothing available: no measures, no resume, no errors. Each test turns on
    // only what its case needs.
    bool mesures = false;
    bool reprise = false;
    QString erreurExport;
    QString erreurReprise;
    QString dossierEnregistrements;
    // The recording handed out on a successful preparation. Tests fill its modeTemps, debut and
    // echantillons before asking for the resume.
    RepriseEnregistrement aReprendre;
    QStringList exports;
    // Calls to preparerReprise, failed ones included. Tests read it to prove the resume was asked
    // for exactly once, or never.
    int preparations = 0;
};

// A save dialog answered by the test.
struct FausseDemande
{
    // What one call to the save dialog was asked: title, proposed path, file filter and default
    // suffix.
    struct Question
    {
        QString titre, propose, filtre, suffixe;
    };

    // The returned function captures this, so the FausseDemande must outlive every call the menu
    // makes through it. Each call logs the question and answers reponse. The cancelled case leaves
    // reponse empty and expects no export.
    MenuGraphique::DemandeFichier fonction()
    {
        return [this](QWidget*, const QString& titre, const QString& propose, const QString& filtre,
                      const QString& suffixe) {
            questions.append({titre, propose, filtre, suffixe});
            return reponse;
        };
    }

    QString reponse;
    QList<Question> questions;
};

// The menu's entries in their order, separators left out. entrees compares the menu against this
// list. reprise reaches the resume entry as actions().at(4), which matches the fifth entry here
// only while no separator comes before it.
const QStringList Entrees = {
    QStringLiteral("Enregistrer les mesures…"),
    QStringLiteral("Enregistrer l'image…"),
    QStringLiteral("Copier l'image"),
    QStringLiteral("Ouvrir le dossier des enregistrements"),
    QStringLiteral("Reprendre l'enregistrement interrompu"),
    QStringLiteral("Taille"),
};

// A program on its station, its main window shown and active, a recording of
// a few points made.
struct Poste
{
    // f is bound to what banc.pret returns, which needs banc built first; banc is declared before
    // f, so it is. source and demande are constructed by the time the body runs, so their
    // addresses can be handed to the menu there.
    Poste() : f(banc.pret("21.3"))
    {
        f.menuGraphique().setSource(&source);
        f.menuGraphique().setDemandeFichier(demande.fonction());
    }

    // Places the window on a screen at the given device pixel ratio, then activates it and waits
    // for activation. A false result at either step lets the caller fail with QVERIFY before any
    // click reaches a window that cannot take it.
    bool pret(int ratio = 1)
    {
        if (!placerSurEcran(f, ratio))
            return false;
        QWidget* w = f.window();
        w->activateWindow();
        return QTest::qWaitForWindowActive(w);
    }

    // Switches recording on, then feeds n readings. Each reading is 10 s apart on the bench clock
    // and is taken by one acquisition tick. The method ends with one Led_Timer tick.
    void enregistrer(int n)
    {
        f.On_Off_Click();
        for (int k = 1; k <= n; ++k) {
            // The reading cycles with period 7 around 21.3: k = 1 gives "21.4", k = 6 gives "21.9"
            // and k = 7 gives "21.3" again, so the curve is not flat.
            banc.remplacerValeur(QByteArray::number(21.3 + (k % 7) / 10.0, 'f', 1));
            banc.horloge.advanceSecs(10);
            f.timerMesure_Timer();
        }
        f.Led_Timer();
    }

    // The popup Qt reports as active, cast to a menu. It is null when no popup is open or when the
    // popup is not a QMenu.
    QMenu* menuOuvert() const { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

    // Does nothing when no menu is open, so a test can call it whatever its gesture did. Closing
    // leaves the next right click free to open the menu afresh.
    void fermerMenu()
    {
        if (QMenu* m = menuOuvert())
            m->close();
    }

    // A click of `bouton` at the centre of `cible`, through the window.
    void cliquer(QWidget* cible, Qt::MouseButton bouton)
    {
        QWidget* w = f.window();
        // The click goes to the window handle at the target's centre, mapped into window
        // coordinates, so Qt picks the widget under that point itself. On the chart that widget is
        // the grid covering it, which the opening and left-click tests rely on.
        QTest::mouseClick(w->windowHandle(), bouton, {}, cible->mapTo(w, cible->rect().center()));
    }

    // The chart's display, under its grid.
    QWidget* graphique() const { return f.ReticuleWidget()->parentWidget(); }

    // Declaration order matters: banc must exist before f is bound to what it returns.
    Banc banc;
    Enregistreur& f;
    FausseSource source;
    FausseDemande demande;
};

// Looks through every descendant of the window, skipping its direct children, for one whose
// geometry and width equal the strip's pixel geometry. The last match wins, and null comes back
// when none matches; the opening test checks for null before clicking.
QWidget* bandeWidget(Enregistreur& f)
{
    // The strip's picture, shown inside the strip's window.
    const QList<QWidget*> widgets = f.window()->findChildren<QWidget*>();
    QWidget* trouve = nullptr;
    const QRect attendu = f.PictureTemps(0).pixelGeometry();
    for (QWidget* w : widgets) {
        if (w->parentWidget() != f.window() && w->geometry() == attendu &&
            w->width() == f.PictureTemps(0).pixelWidth())
            trouve = w;
    }
    return trouve;
}

// Crops a region given in logical pixels from an image drawn at ratio, then evens out format and
// ratio. With ratio 2, QRect(3, 104, 185, 25) copies 370 x 50 pixels from (6, 208). RGB32 and
// ratio 1 on both sides let QCOMPARE compare the pixels alone.
QImage partie(const QImage& image, const QRect& pixels, int ratio)
{
    QImage p = image.copy(QRect((pixels.topLeft() * ratio), pixels.size() * ratio))
                   .convertToFormat(QImage::Format_RGB32);
    p.setDevicePixelRatio(1);
    return p;
}

} // namespace

class TestMenuGraphique : public QObject
{
    Q_OBJECT

private slots:
    void entrees_data();
    void entrees();
    void ouverture_data();
    void ouverture();
    void clicGaucheSurLaGrille();
    void imageEnregistree_data();
    void imageEnregistree();
    void imageNonEcrite();
    void pressePapiers_data();
    void pressePapiers();
    void mesures_data();
    void mesures();
    void dossier_data();
    void dossier();
    void reprise();
    void repriseRefusee();
    void repriseALAffichage();
    void enregistrementContinuePendantLeMenu();
};

// actives lists the states of the first five entries; entrees appends true for Taille, which every
// case leaves enabled. Across the rows, measures follow the source and mesures, and both image
// entries are always on. The folder entry needs a source, and resume needs an interrupted
// recording with nothing recording now.
void TestMenuGraphique::entrees_data()
{
    QTest::addColumn<bool>("avecSource");
    QTest::addColumn<bool>("mesures");
    QTest::addColumn<bool>("reprise");
    QTest::addColumn<bool>("enregistre");
    QTest::addColumn<QList<bool>>("actives");

    QTest::newRow("no recordings")
        << false << false << false << false << QList<bool>{false, true, true, false, false};
    QTest::newRow("nothing recorded yet")
        << true << false << false << false << QList<bool>{false, true, true, true, false};
    QTest::newRow("a recording made")
        << true << true << false << false << QList<bool>{true, true, true, true, false};
    QTest::newRow("an interrupted recording")
        << true << false << true << false << QList<bool>{false, true, true, true, true};
    // The source still offers a resume here, but recording has started, so the resume entry turns
    // off while measures stay on.
    QTest::newRow("interrupted, and recording now")
        << true << true << true << true << QList<bool>{true, true, true, true, false};
}

void TestMenuGraphique::entrees()
{
    QFETCH(bool, avecSource);
    QFETCH(bool, mesures);
    QFETCH(bool, reprise);
    QFETCH(bool, enregistre);
    QFETCH(QList<bool>, actives);

    Poste p;
    QVERIFY(p.pret());
    // Cleared after pret, so the window starts with a source and the menu must then cope with
    // none. Only the image entries stay usable.
    if (!avecSource)
        p.f.menuGraphique().setSource(nullptr);
    p.source.mesures = mesures;
    p.source.reprise = reprise;
    if (enregistre)
        p.enregistrer(2);
    p.cliquer(p.graphique(), Qt::RightButton);
    QMenu* menu = p.menuOuvert();
    QVERIFY(menu);
    // The popup is the very menu that menuGraphique owns, not one built for this click, so later
    // checks can still read menu after a reopening.
    QCOMPARE(menu, p.f.menuGraphique().menu());
    QStringList textes;
    QList<bool> etats;
    // Separators are skipped so the text and state lists line up one for one with Entrees.
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        textes.append(a->text());
        etats.append(a->isEnabled());
    }
    QCOMPARE(textes, Entrees);
    // The windows' size can always be chosen.
    QCOMPARE(etats, actives + QList<bool>{true});
    // The state of the moment, at each opening.
    p.fermerMenu();
    // Flipped while the menu is closed. The first entry's state must follow the new value at the
    // next opening, but only with a source. In the case "a recording made", mesures flips to false
    // and the entry turns off; without a source it stays off either way.
    p.source.mesures = !mesures;
    p.cliquer(p.graphique(), Qt::RightButton);
    QVERIFY(p.menuOuvert());
    QCOMPARE(menu->actions().at(0)->isEnabled(), avecSource && !mesures);
    p.fermerMenu();
}

void TestMenuGraphique::ouverture_data()
{
    // Each gesture is one way in. Only the two refusing ones, a right click on the reading and F10
    // without Shift, expect no menu.
    QTest::addColumn<QString>("geste");
    QTest::addColumn<bool>("ouvre");

    QTest::newRow("right click on the chart") << "graphique" << true;
    QTest::newRow("right click on the chart's frame") << "ecran" << true;
    QTest::newRow("right click on the time strip") << "bande" << true;
    QTest::newRow("menu key") << "menu" << true;
    QTest::newRow("Shift+F10") << "maj-f10" << true;
    QTest::newRow("right click on the reading") << "valeur" << false;
    QTest::newRow("F10 alone") << "f10" << false;
}

void TestMenuGraphique::ouverture()
{
    QFETCH(QString, geste);
    QFETCH(bool, ouvre);

    Poste p;
    QVERIFY(p.pret());
    p.enregistrer(3);
    QWidget* w = p.f.window();
    if (geste == QLatin1String("graphique")) {
        // Proves the chart's centre is covered by the grid, so this case opens the menu through
        // the grid rather than through the display under it.
        QCOMPARE(p.graphique()->childAt(p.graphique()->rect().center()), p.f.ReticuleWidget());
        p.cliquer(p.graphique(), Qt::RightButton);
    } else if (geste == QLatin1String("ecran")) {
        // The chart's own display, where the grid does not cover it: the grid
        // moved down, out of sight.
        QWidget* ecran = p.graphique();
        // The grid is moved 200 below the chart's scaleTop, out of sight. childAt returning null
        // proves the click then lands on the display itself.
        p.f.Reticule().setPosition(0, p.f.Ecran1().scaleTop() + 200);
        QCOMPARE(ecran->childAt(ecran->rect().center()), nullptr);
        p.cliquer(ecran, Qt::RightButton);
    } else if (geste == QLatin1String("bande")) {
        QWidget* bande = bandeWidget(p.f);
        QVERIFY(bande);
        // The click lands 20 pixels in from the strip's left edge, halfway down, and goes through
        // the window like the other cases.
        QTest::mouseClick(w->windowHandle(), Qt::RightButton, {},
                          bande->mapTo(w, QPoint(20, bande->height() / 2)));
    } else if (geste == QLatin1String("menu")) {
        QTest::keyClick(w, Qt::Key_Menu);
    } else if (geste == QLatin1String("maj-f10")) {
        QTest::keyClick(w, Qt::Key_F10, Qt::ShiftModifier);
    } else if (geste == QLatin1String("f10")) {
        QTest::keyClick(w, Qt::Key_F10);
    } else {
        // The remaining case, "valeur": a right click on the reading TReel, which must open
        // nothing.
        p.cliquer(p.f.TReel(), Qt::RightButton);
    }
    QCOMPARE(p.menuOuvert() != nullptr, ouvre);
    if (ouvre)
        QCOMPARE(p.menuOuvert(), p.f.menuGraphique().menu());
    // No gesture here may show the About box; a left click on the grid does show it.
    QVERIFY(!p.banc.programme->about().isVisible());
    p.fermerMenu();
}

// A left click on the grid shows the About box and opens no menu. Only the right button and the
// keys open the menu.
void TestMenuGraphique::clicGaucheSurLaGrille()
{
    Poste p;
    QVERIFY(p.pret());
    p.cliquer(p.graphique(), Qt::LeftButton);
    QVERIFY(p.banc.programme->about().isVisible());
    QCOMPARE(p.menuOuvert(), nullptr);
}

void TestMenuGraphique::imageEnregistree_data()
{
    QTest::addColumn<int>("ratio");
    QTest::addColumn<bool>("mesures");
    QTest::addColumn<QString>("nom");

    // Without measures, the proposed name does not come from the source. With measures, it is the
    // source's nomPropose with .png in place of .csv.
    QTest::newRow("ratio 1, no recording yet") << 1 << false << "Calorvue_2026-01-15_14-05-30.png";
    QTest::newRow("ratio 1, a recording") << 1 << true << "2026-12-13_10-26-52.png";
    QTest::newRow("ratio 2, a recording") << 2 << true << "2026-12-13_10-26-52.png";
}

void TestMenuGraphique::imageEnregistree()
{
    QFETCH(int, ratio);
    QFETCH(bool, mesures);
    QFETCH(QString, nom);

    Poste p;
    QVERIFY(p.pret(ratio));
    p.source.mesures = mesures;
    // After 80 readings the strip sits flush with the chart, giving dx 0 below.
    if (mesures)
        p.enregistrer(80);
    QTemporaryDir dossier;
    p.demande.reponse = dossier.filePath(QStringLiteral("courbe.png"));
    // Taken before saving, so the file is compared with what the window shows at the moment of the
    // request.
    const QImage montree = p.f.imageGraphique();
    // Called directly, not through the menu. It must ask the save dialog once, then write to the
    // path given in the answer.
    p.f.menuGraphique().enregistrerImage();

    QCOMPARE(p.demande.questions.size(), 1);
    const FausseDemande::Question& q = p.demande.questions.first();
    QCOMPARE(q.titre, QStringLiteral("Enregistrer l'image"));
    QCOMPARE(
        q.propose,
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(nom));
    QCOMPARE(q.filtre, QStringLiteral("Images PNG (*.png)"));
    QCOMPARE(q.suffixe, QStringLiteral("png"));
    // A successful save shows no message box.
    QCOMPARE(p.banc.messages.shown.size(), 0);

    QImage lue(p.demande.reponse);
    QVERIFY(!lue.isNull());
    // The chart (188 x 105) and the strip (25 high) over its last row, in device pixels.
    QCOMPARE(lue.size(), QSize(188, 129) * ratio);
    // 96 dots per inch divided by 0.0254 m per inch, then scaled by the ratio. Ratio 1 gives
    // qRound(3779.53) = 3780 dots per metre; ratio 2 gives 7559.
    QCOMPARE(lue.dotsPerMeterX(), qRound(96 / 0.0254 * ratio));
    lue = lue.convertToFormat(QImage::Format_RGB32);
    QVERIFY(lue == montree.convertToFormat(QImage::Format_RGB32).copy());
    // What the window shows: the chart and its grid, then the strip, which
    // before the first recording starts a little to the right.
    const QRect graphique = p.f.Ecran1().pixelGeometry();
    const QRect temps = p.f.EcranTemps().pixelGeometry();
    // Offsets of the strip from the chart in logical pixels. They locate the strip's part inside
    // the saved picture.
    const int dx = temps.left() - graphique.left();
    const int dy = temps.top() - graphique.top();
    QCOMPARE(dx, mesures ? 0 : 3);
    QCOMPARE(dy, 104);
    // The top dy rows come from the chart alone. The rest comes from the strip, starting dx in,
    // with its width cut to what fits under the 188-wide chart.
    QCOMPARE(partie(lue, QRect(0, 0, 188, dy), ratio),
             partie(p.f.Ecran1().rendered(), QRect(0, 0, 188, dy), ratio));
    QCOMPARE(partie(lue, QRect(dx, dy, 188 - dx, 25), ratio),
             partie(p.f.EcranTemps().rendered(), QRect(0, 0, 188 - dx, 25), ratio));
    // A window grabbed from the screen shows the same pixels.
    QImage ecran = p.f.window()
                       ->grab(QRect(graphique.topLeft(), lue.size() / ratio))
                       .toImage()
                       .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(ecran.devicePixelRatio(), qreal(ratio));
    ecran.setDevicePixelRatio(1);
    QCOMPARE(ecran, lue);
}

void TestMenuGraphique::imageNonEcrite()
{
    Poste p;
    QVERIFY(p.pret());
    QTemporaryDir dossier;
    // The folder "absent" is never created, so writing must fail.
    p.demande.reponse = dossier.filePath(QStringLiteral("absent/courbe.png"));
    p.f.menuGraphique().enregistrerImage();
    // No partial file may be left behind.
    QVERIFY(!QFile::exists(p.demande.reponse));
    QCOMPARE(p.banc.messages.shown.size(), 1);
    const platform::FakeMessageBoxes::Shown& m = p.banc.messages.shown.first();
    QCOMPARE(m.icon, platform::MessageBoxes::Icon::Warning);
    // The message starts with a fixed sentence, then the path with the platform's separators, then
    // a blank line. The next check requires something after that: the cause.
    const QString debut = QStringLiteral("Impossible d'enregistrer l'image dans le fichier :\n") +
                          QDir::toNativeSeparators(p.demande.reponse) + QStringLiteral("\n\n");
    QVERIFY2(m.text.startsWith(debut), qPrintable(m.text));
    QVERIFY2(m.text.size() > debut.size(), "the cause is given");
}

void TestMenuGraphique::pressePapiers_data()
{
    QTest::addColumn<int>("ratio");
    QTest::newRow("ratio 1") << 1;
    QTest::newRow("ratio 2") << 2;
}

void TestMenuGraphique::pressePapiers()
{
    QFETCH(int, ratio);
    Poste p;
    QVERIFY(p.pret(ratio));
    p.enregistrer(20);
    // Cleared first, so an image left over from before cannot pass for the copy.
    QGuiApplication::clipboard()->clear();
    p.f.menuGraphique().copierImage();
    const QImage copiee = QGuiApplication::clipboard()->image();
    // Same size as the saved picture: 188 x 129 logical pixels times the ratio.
    QCOMPARE(copiee.size(), QSize(188, 129) * ratio);
    QVERIFY(copiee.convertToFormat(QImage::Format_RGB32) ==
            p.f.imageGraphique().convertToFormat(QImage::Format_RGB32));
}

void TestMenuGraphique::mesures_data()
{
    // questions is how many times the save dialog must be asked. exports lists the paths the
    // source must have been asked to write.
    QTest::addColumn<bool>("disponibles");
    QTest::addColumn<QString>("reponse");
    QTest::addColumn<QString>("erreur");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QStringList>("exports");

    const QString chemin = QStringLiteral("/ailleurs/mesures.csv");
    const QString erreur = QStringLiteral("Impossible d'écrire « mesures.csv » : disque plein.");
    QTest::newRow("saved") << true << chemin << QString() << 1 << QStringList{chemin};
    // An empty answer from the dialog: it is asked once, nothing is exported and no message shows.
    QTest::newRow("cancelled") << true << QString() << QString() << 1 << QStringList{};
    // The export is still tried at the chosen path, and its error text is shown as it stands.
    QTest::newRow("failed") << true << chemin << erreur << 1 << QStringList{chemin};
    // With no measures the action asks nothing and exports nothing, even though the dialog would
    // answer with a path.
    QTest::newRow("nothing recorded") << false << chemin << QString() << 0 << QStringList{};
}

void TestMenuGraphique::mesures()
{
    QFETCH(bool, disponibles);
    QFETCH(QString, reponse);
    QFETCH(QString, erreur);
    QFETCH(int, questions);
    QFETCH(QStringList, exports);

    Poste p;
    QVERIFY(p.pret());
    p.source.mesures = disponibles;
    p.source.erreurExport = erreur;
    p.demande.reponse = reponse;
    p.f.menuGraphique().enregistrerMesures();
    QCOMPARE(p.demande.questions.size(), questions);
    if (questions) {
        const FausseDemande::Question& q = p.demande.questions.first();
        QCOMPARE(q.titre, QStringLiteral("Enregistrer les mesures"));
        // The Documents folder joined with the source's nomPropose.
        QCOMPARE(q.propose,
                 QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                     .filePath(QStringLiteral("2026-12-13_10-26-52.csv")));
        QCOMPARE(q.suffixe, QStringLiteral("csv"));
    }
    QCOMPARE(p.source.exports, exports);
    // Exactly one message, and only when the export fails.
    QCOMPARE(p.banc.messages.shown.size(), erreur.isEmpty() ? 0 : 1);
    if (!erreur.isEmpty())
        QCOMPARE(p.banc.messages.shown.first().text, erreur);
}

void TestMenuGraphique::dossier_data()
{
    // sousDossier is made under a fresh temporary root. ouvertureReussie is what the bench's file
    // manager answers. ouvert says whether the folder must exist and be opened.
    QTest::addColumn<QString>("sousDossier");
    QTest::addColumn<bool>("ouvertureReussie");
    QTest::addColumn<bool>("ouvert");
    QTest::addColumn<QString>("message");

    // Two levels that do not exist yet, so the folder must be created along with its parent.
    QTest::newRow("created, then opened") << "Calorvue/Enregistrements" << true << true << "";
    QTest::newRow("the file manager fails")
        << "Enregistrements" << false << true
        << "Impossible d'ouvrir le dossier des enregistrements :\n";
    // Under "fichier", which dossier() writes as a plain file, the folder cannot be made.
    QTest::newRow("cannot be created") << "fichier/Enregistrements" << true << false
                                       << "Impossible de créer le dossier des enregistrements :\n";
}

void TestMenuGraphique::dossier()
{
    QFETCH(QString, sousDossier);
    QFETCH(bool, ouvertureReussie);
    QFETCH(bool, ouvert);
    QFETCH(QString, message);

    Poste p;
    QVERIFY(p.pret());
    QTemporaryDir racine;
    // A file where a folder should be: no one can create the folder under it.
    Banc::ecrireFichier(racine.filePath(QStringLiteral("fichier")), "x");
    p.source.dossierEnregistrements = racine.filePath(sousDossier);
    // Even when the opening fails, the folder exists and its URL is still recorded as asked for; a
    // message then reports the failure.
    p.banc.systeme.openUrlSucceeds = ouvertureReussie;
    p.f.menuGraphique().ouvrirDossier();
    QCOMPARE(QFileInfo(p.source.dossierEnregistrements).isDir(), ouvert);
    QCOMPARE(p.banc.systeme.urlsOpened,
             ouvert ? QList<QUrl>{QUrl::fromLocalFile(p.source.dossierEnregistrements)}
                    : QList<QUrl>{});
    // The message starts with the fixed sentence and the folder's native path; the cause follows.
    QCOMPARE(p.banc.messages.shown.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        const QString texte = p.banc.messages.shown.first().text;
        QVERIFY2(
            texte.startsWith(message + QDir::toNativeSeparators(p.source.dossierEnregistrements)),
            qPrintable(texte));
    }
}

void TestMenuGraphique::reprise()
{
    Poste p;
    QVERIFY(p.pret());
    p.source.reprise = true;
    RepriseEnregistrement& r = p.source.aReprendre;
    // The resume asks for modeTemps 1 and a start 100 s back, with three samples at +30, +60 and
    // +90 s worth 21, 22 and 23.
    r.modeTemps = 1;
    r.debut = p.banc.horloge.now().addSecs(-100);
    for (int i = 1; i <= 3; ++i)
        r.echantillons.append({r.debut.addSecs(30 * i), 20.0 + i});
    p.cliquer(p.graphique(), Qt::RightButton);
    QMenu* menu = p.menuOuvert();
    QVERIFY(menu);
    // Index 4 in the action list is the resume entry; trigger runs it as a click would.
    menu->actions().at(4)->trigger();
    QCOMPARE(p.source.preparations, 1);
    QVERIFY(p.f.enregistre());
    QCOMPARE(p.f.modeTemps(), std::uint8_t(1));
    // All three samples become chart points, and once resumed the acquisition timer runs at 20000
    // ms.
    QCOMPARE(p.f.graphique().nbPoints(), std::int16_t(3));
    QCOMPARE(p.f.timerMesure()->interval(), 20000);
    QCOMPARE(p.banc.messages.shown.size(), 0);
    // Once recording, it is not offered again.
    p.fermerMenu();
    p.cliquer(p.graphique(), Qt::RightButton);
    QVERIFY(p.menuOuvert());
    QVERIFY(!menu->actions().at(4)->isEnabled());
    p.fermerMenu();
    QVERIFY(!p.f.menuGraphique().reprendre());
    QCOMPARE(p.source.preparations, 1);
}

void TestMenuGraphique::repriseRefusee()
{
    Poste p;
    QVERIFY(p.pret());
    p.source.reprise = true;
    // A refusal from the source. reprendre asks once, starts nothing and shows one message: a
    // fixed sentence, a blank line, then the source's text as it stands.
    p.source.erreurReprise = QStringLiteral("La ligne 12 du journal est illisible.");
    QVERIFY(!p.f.menuGraphique().reprendre());
    QCOMPARE(p.source.preparations, 1);
    QVERIFY(!p.f.enregistre());
    QCOMPARE(p.banc.messages.shown.size(), 1);
    QCOMPARE(p.banc.messages.shown.first().text,
             QStringLiteral("L'enregistrement interrompu ne peut pas être repris.\n\n"
                            "La ligne 12 du journal est illisible."));
}

// Asked for at start-up, the recording comes back once the main window shows,
// after the wait for Heavy Weather.
void TestMenuGraphique::repriseALAffichage()
{
    // A bench of its own rather than Poste, since the window must still be hidden when the resume
    // is asked for.
    Banc banc;
    FausseSource source;
    source.reprise = true;
    source.aReprendre.debut = banc.horloge.now().addSecs(-25);
    // Two samples 10 s apart; the second has no value.
    source.aReprendre.echantillons.append({source.aReprendre.debut.addSecs(10), 20.5});
    source.aReprendre.echantillons.append({source.aReprendre.debut.addSecs(20), std::nullopt});
    Enregistreur& f = banc.programme->enregistreur();
    f.menuGraphique().setSource(&source);
    // Asked for before start-up, so nothing may happen until the window shows.
    f.menuGraphique().reprendreALAffichage();
    banc.ecrireConfig("outdoor_temperature");
    // With "--.-" as the reading, start-up keeps waiting and the window stays hidden.
    banc.ecrireValeur("--.-");
    banc.demarrer();
    QVERIFY(!f.isVisible());
    QCoreApplication::processEvents();
    // One pass of the event loop with the window hidden must not prepare the resume.
    QCOMPARE(source.preparations, 0);
    banc.ecrireValeur("21.3");
    // With a real reading, one tick lets start-up go on and shows the window.
    banc.programme->initHeavyW().Timer1_Timer();
    QVERIFY(f.isVisible());
    // The resume comes after the window shows, through the event loop, so QTRY_VERIFY spins the
    // loop until recording starts.
    QTRY_VERIFY(f.enregistre());
    QCOMPARE(source.preparations, 1);
    QCOMPARE(f.graphique().nbPoints(), std::int16_t(2));
    // The sample without a value becomes point 2 and is marked missing rather than dropped.
    QVERIFY(f.graphique().pointManquant(2));
}

// The menu holds no loop of its own: the acquisition timer keeps ticking.
void TestMenuGraphique::enregistrementContinuePendantLeMenu()
{
    Poste p;
    QVERIFY(p.pret());
    p.enregistrer(1);
    p.cliquer(p.graphique(), Qt::RightButton);
    QMenu* menu = p.menuOuvert();
    QVERIFY(menu);
    // The acquisition timer is restarted at 1 ms while the menu is open. QTRY_VERIFY then spins
    // the event loop until at least three points are on the chart.
    p.f.timerMesure()->start(1);
    QTRY_VERIFY(p.f.graphique().nbPoints() >= 3);
    // The ticks leave the same menu open.
    QCOMPARE(p.menuOuvert(), menu);
    p.fermerMenu();
}

QTEST_MAIN(TestMenuGraphique)
#include "tst_menugraphique.moc"
