// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// One object per window for the whole run; controls only while it is loaded.
#include "banc.h"

#include "about/about.h"
#include "app/dialogarret.h"
#include "config/formoption.h"
#include "heavyweather/dialogweb.h"
#include "heavyweather/initheavyw.h"
#include "heavyweather/selectdir.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// Each slot starts from a fresh Banc and reaches its forms through the Programme. It checks load
// on first use of a control, show without waiting, unload, and the end of the run.
class TestFenetres : public QObject
{
    Q_OBJECT

private slots:
    void referenceChargeSansAfficher();
    void afficherNAttendPas();
    void dechargerDetruitLesControlesEtGardeLesVariables();
    void dechargerUneFenetreNonChargeeNeFaitRien();
    void leProgrammeSeTermineAvecSaDerniereFenetre();
    void clavierDesDialogues_data();
    void clavierDesDialogues();
};

// Asking for a control loads the form without showing it, and its timer starts inactive with a 700
// ms interval.
void TestFenetres::referenceChargeSansAfficher()
{
    Banc banc;
    InitHeavyW& attente = banc.programme->initHeavyW();
    QSignalSpy chargements(&attente, &Form::loaded);
    QVERIFY(!attente.isLoaded());

    QTimer* timer = attente.Timer1();
    QVERIFY(attente.isLoaded());
    QVERIFY(!attente.isVisible());
    QVERIFY(!timer->isActive());
    QCOMPARE(timer->interval(), 700);
    // A second control access does not load again, so loaded is emitted once.
    attente.Label1();
    QCOMPARE(chargements.count(), 1);
}

void TestFenetres::afficherNAttendPas()
{
    Banc banc;
    InitHeavyW& attente = banc.programme->initHeavyW();
    // show returns at once with the window on screen, and the title keeps its trailing space.
    attente.show();
    QVERIFY(attente.isVisible());
    QCOMPARE(attente.window()->windowTitle(), QStringLiteral("Calorvue "));
}

void TestFenetres::dechargerDetruitLesControlesEtGardeLesVariables()
{
    Banc banc;
    InitHeavyW& attente = banc.programme->initHeavyW();
    QPointer<QLabel> label = attente.Label1();
    QPointer<QTimer> timer = attente.Timer1();
    // The timer runs and a line is drawn on the picture, so the reload below can show that both
    // were reset.
    timer->start();
    attente.Picture1().line(0, 0, 10, 10);
    // A plain member, set so it can be told apart from the controls on unload.
    attente.xBloc = 24;

    attente.unload();
    QVERIFY(!attente.isLoaded());
    // Unload stops the timer at once.
    QVERIFY(!timer->isActive());
    // The controls are gone only after detruitsDiffere, so the QPointers are checked after it.
    Banc::detruitsDiffere();
    QVERIFY(label.isNull());
    QVERIFY(timer.isNull());
    QCOMPARE(attente.xBloc, 24);

    // A control access after unload loads the form afresh: a new label, an inactive timer, and a
    // blank picture. The old line from (0,0) to (10,10) ran through (5,5), yet that pixel now
    // shows the back colour.
    QVERIFY(attente.Label1() != nullptr);
    QVERIFY(!attente.Timer1()->isActive());
    const QImage vierge = attente.Picture1().image();
    QCOMPARE(vierge.pixelColor(5, 5), attente.Picture1().backColor());
}

void TestFenetres::dechargerUneFenetreNonChargeeNeFaitRien()
{
    Banc banc;
    InitHeavyW& attente = banc.programme->initHeavyW();
    QSignalSpy dechargements(&attente, &Form::unloaded);
    // Unloading a form that is not loaded emits nothing; after load, only the first of two unloads
    // emits unloaded.
    attente.unload();
    QCOMPARE(dechargements.count(), 0);
    attente.load();
    attente.unload();
    attente.unload();
    QCOMPARE(dechargements.count(), 1);
}

void TestFenetres::leProgrammeSeTermineAvecSaDerniereFenetre()
{
    Banc banc;
    // termine fires only when the last loaded form goes.
    QSignalSpy fin(banc.programme.get(), &Programme::termine);
    banc.programme->enregistreur().load();
    banc.programme->about().show();
    // About is still loaded, so neither unload ends the run.
    banc.programme->enregistreur().unload();
    banc.programme->selectDir().unload();
    QCOMPARE(fin.count(), 0);
    banc.programme->about().unload();
    QCOMPARE(fin.count(), 1);
}

// Each row names the dialog, the button given focus, the key, and the button expected to be
// clicked; an empty name means no button is clicked.
void TestFenetres::clavierDesDialogues_data()
{
    QTest::addColumn<QString>("fenetre");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("touche");
    QTest::addColumn<QString>("presse");
    const int entree = Qt::Key_Return, pave = Qt::Key_Enter, espace = Qt::Key_Space,
              echap = Qt::Key_Escape;
    QTest::newRow("stop, OK, Return") << "arret"
                                      << "OK" << entree << "OK";
    QTest::newRow("stop, Annuler, Return") << "arret"
                                           << "Annuler" << entree << "Annuler";
    QTest::newRow("stop, Annuler, Enter") << "arret"
                                          << "Annuler" << pave << "Annuler";
    QTest::newRow("stop, Annuler, Space") << "arret"
                                          << "Annuler" << espace << "Annuler";
    // Escape in the stop dialog clicks neither button, and the test below still finds DemandeArret
    // left at 0.
    QTest::newRow("stop, OK, Escape") << "arret"
                                      << "OK" << echap << "";
    QTest::newRow("options, OK, Return") << "options"
                                         << "OK" << entree << "OK";
    QTest::newRow("options, Annuler, Return") << "options"
                                              << "Annuler" << entree << "Annuler";
    QTest::newRow("installation, Annuler, Return") << "installation"
                                                   << "Annuler" << entree << "Annuler";
    QTest::newRow("installation, Autre Capteur, Return")
        << "installation"
        << "Autre Capteur" << entree << "Autre Capteur";
    QTest::newRow("missing data, OK, Return") << "web"
                                              << "OK" << entree << "OK";
    QTest::newRow("About, OK, Return") << "about"
                                       << "OK" << entree << "OK";
}

// Return presses the button that has the focus, as Space does; Escape in the
// stop dialog is Annuler.
void TestFenetres::clavierDesDialogues()
{
    QFETCH(QString, fenetre);
    QFETCH(QString, focus);
    QFETCH(int, touche);
    QFETCH(QString, presse);
    Banc banc;
    // For this test, WINEPREFIX points at an empty temporary folder and the current folder is the
    // root; the variable is unset at the test's end.
    QTemporaryDir wine;
    qputenv("WINEPREFIX", QFile::encodeName(wine.path()));
    banc.systeme.current = QDir::rootPath();
    Programme& p = *banc.programme;
    Form* dialogue = nullptr;
    QMap<QString, QPushButton*> boutons;
    if (fenetre == QLatin1String("arret")) {
        Enregistreur& f = banc.pret("18.2");
        // Start, then On/Off again, which brings up the stop dialog.
        f.On_Off_Click();
        f.On_Off_Click();
        dialogue = &p.dialogArret();
        boutons = {{QStringLiteral("OK"), p.dialogArret().OKButton()},
                   {QStringLiteral("Annuler"), p.dialogArret().CancelButton()}};
    } else if (fenetre == QLatin1String("options")) {
        banc.pret("18.2");
        p.formOption().show();
        dialogue = &p.formOption();
        boutons = {{QStringLiteral("OK"), p.formOption().CommandOK()},
                   {QStringLiteral("Annuler"), p.formOption().CommandAnnuler()}};
    } else if (fenetre == QLatin1String("installation")) {
        // demarrer alone leaves the installation dialog on screen.
        banc.demarrer();
        dialogue = &p.selectDir();
        boutons = {{QStringLiteral("OK"), p.selectDir().CommandOK()},
                   {QStringLiteral("Annuler"), p.selectDir().CommandAnnuler()},
                   {QStringLiteral("Autre Capteur"), p.selectDir().AutreCapteur()}};
    } else if (fenetre == QLatin1String("web")) {
        banc.demarrer();
        p.dialogWeb().show();
        dialogue = &p.dialogWeb();
        boutons = {{QStringLiteral("OK"), p.dialogWeb().Command1()}};
    } else {
        banc.pret("18.2");
        p.about().show();
        dialogue = &p.about();
        boutons = {{QStringLiteral("OK"), p.about().Command1()}};
    }
    QWidget* w = dialogue->window();
    QVERIFY(w->isVisible());
    // Key events reach the focused button only once the window is active, hence the waits for
    // activation and focus.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QPushButton* cible = boutons.value(focus);
    QVERIFY(cible->isEnabled());
    cible->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), cible);
    QMap<QString, int> clics;
    // Clicks are counted per button name, so the comparison below also fails if another button was
    // pressed or the same one twice.
    for (auto it = boutons.cbegin(); it != boutons.cend(); ++it)
        connect(it.value(), &QPushButton::clicked, this,
                [&clics, nom = it.key()] { ++clics[nom]; });

    QTest::keyClick(cible, Qt::Key(touche));

    QMap<QString, int> attendus;
    if (!presse.isEmpty())
        attendus[presse] = 1;
    QCOMPARE(clics, attendus);
    // Whatever the key, the stop dialog unloads and the main window is enabled again; only OK sets
    // DemandeArret to 1.
    if (fenetre == QLatin1String("arret")) {
        QCOMPARE(p.globals.DemandeArret, std::uint8_t(presse == QLatin1String("OK") ? 1 : 0));
        QVERIFY(!dialogue->isLoaded());
        QVERIFY(p.enregistreur().isEnabled());
    }
    qunsetenv("WINEPREFIX");
}

QTEST_MAIN(TestFenetres)
#include "tst_fenetres.moc"
