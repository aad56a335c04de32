// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program against the real station simulator, on a private X server.
#include "outilsx11.h"
#include "platform/platform.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

class TestBoutEnBout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void demarrageAttenteFermeture_data();
    void demarrageAttenteFermeture();

private:
    std::unique_ptr<platform::Platform> m_systeme;
    bool m_gestionnaireFenetres = false;
};

void TestBoutEnBout::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "run through tests/support/with-xvfb.sh");
    m_systeme = platform::createPlatform();
    m_gestionnaireFenetres = qEnvironmentVariableIntValue("CALORVUE_E2E_WM") == 1;
}

void TestBoutEnBout::demarrageAttenteFermeture_data()
{
    QTest::addColumn<int>("demandesIgnorees");
    QTest::addColumn<bool>("fenetreLente");
    QTest::addColumn<bool>("arretOuvert");
    QTest::newRow("closes at once") << 0 << false << false;
    QTest::newRow("ignores two close requests") << 2 << false << false;
    QTest::newRow("window shown late, then shown again") << 1 << true << false;
    QTest::newRow("stop dialog open, ignores two close requests") << 2 << false << true;
}

void TestBoutEnBout::demarrageAttenteFermeture()
{
    QFETCH(int, demandesIgnorees);
    QFETCH(bool, fenetreLente);
    QFETCH(bool, arretOuvert);
    QTemporaryDir racine;
    QVERIFY(racine.isValid());
    const QString station = QDir(racine.path()).filePath(QStringLiteral("Heavy Weather"));
    const QString programme = QDir(racine.path()).filePath(QStringLiteral("programme"));
    QVERIFY(QDir().mkpath(programme));

    // A steady 21.3 °C lies between two grid lines, so the first segments show;
    // for the screenshot, a temperature that changes every 5 s.
    const bool captures = !qEnvironmentVariableIsEmpty("CALORVUE_SCREENSHOTS");
    QStringList valeurs;
    for (int i = 0; i < (captures ? 400 : 1); ++i)
        valeurs << QString::number(21.3 + 2.4 * std::sin(i / 15.0), 'f', 1);
    QStringList installation{
        QStringLiteral("--install"),     station,
        QStringLiteral("--dashes-secs"), QStringLiteral("4"),
        QStringLiteral("--period"),      captures ? QStringLiteral("5000") : QStringLiteral("200"),
        QStringLiteral("--script"),      valeurs.join(QLatin1Char(','))};
    if (demandesIgnorees > 0)
        installation << QStringLiteral("--ignore-close") << QString::number(demandesIgnorees);
    if (fenetreLente)
        installation << QStringLiteral("--show-delay") << QStringLiteral("1500")
                     << QStringLiteral("--show-again");
    QCOMPARE(QProcess::execute(QStringLiteral(SIMULATEUR_EXE), installation), 0);

    const QString copie = QDir(programme).filePath(QStringLiteral("calorvue"));
    QVERIFY(QFile::copy(QStringLiteral(CALORVUE_EXE), copie));
    QFile config(QDir(programme).filePath(QStringLiteral("Calorvue.cfg")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("\"NE PAS MODIFIER CE FICHIER\",\"" + QFile::encodeName(station) +
                 "\"\r\n\"Calorvue Vell\"\r\n\"outdoor_temperature\"\r\n");
    config.close();

    CalorvueLance lance(copie, *m_systeme);
    QProcess& calorvue = lance.process;
    QVERIFY(calorvue.waitForStarted());

    const QString journal = QDir(station).filePath(QStringLiteral("simulateur.log"));
    QTRY_VERIFY_WITH_TIMEOUT(
        QString::fromUtf8(lire(journal)).contains(QStringLiteral("start cwd=") + station), 10000);

    // Heavy Weather still says "--.-": the wait window is shown, the main window is not.
    QTRY_VERIFY_WITH_TIMEOUT(!fenetresVisibles(TitreAttente).isEmpty(), 10000);
    QVERIFY(fenetresVisibles(TitrePrincipal).isEmpty());
    QVERIFY(lire(QDir(station).filePath(QStringLiteral("currdat.lst"))).contains("\"--.-\""));
    // The station is minimised, again when it shows itself again, within the
    // program's watch of 30 s.
    if (m_gestionnaireFenetres)
        QTRY_COMPARE_WITH_TIMEOUT(
            QString::fromUtf8(lire(journal)).count(QStringLiteral("minimized")),
            fenetreLente ? 2 : 1, 30000);

    // A value arrives: the main window takes the wait window's place.
    QTRY_VERIFY_WITH_TIMEOUT(!fenetresVisibles(TitrePrincipal).isEmpty(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(fenetresVisibles(TitreAttente).isEmpty(), 5000);
    QCOMPARE(m_systeme->findWindows(QStringLiteral("heavy weather")).size(), 1);

    const QStringList principale = fenetresVisibles(TitrePrincipal);
    QCOMPARE(principale.size(), 1);
    if (demandesIgnorees == 0) {
        // A click on On_Off records: the first sample comes one period (10 s) later.
        const QRect valeur(24, 8, 33, 17);
        const QRect graphique(77, 8, 188, 105);
        const QColor vert(0, 128, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!capture(principale.first()).isNull(), 5000);
        const QImage avant = capture(principale.first());
        QCOMPARE(pixelsDeCouleur(avant, graphique, vert), 0);
        clic(principale.first(), 14, 16);
        QTRY_VERIFY_WITH_TIMEOUT(pixelsDeCouleur(capture(principale.first()), graphique, vert) > 0,
                                 25000);
        QVERIFY(capture(principale.first()).copy(valeur) != avant.copy(valeur));

        const QString dossierCaptures = qEnvironmentVariable("CALORVUE_SCREENSHOTS");
        const int duree = qEnvironmentVariableIntValue("CALORVUE_SCREENSHOT_SECONDS");
        if (captures) {
            QTest::qWait(duree * 1000);
            QProcess::execute(
                QStringLiteral("import"),
                {QStringLiteral("-window"), principale.first(),
                 QDir(dossierCaptures).filePath(QStringLiteral("enregistrement.png"))});
        }
    }

    // Recording, then On/Off again: the stop dialog is open when the main window closes.
    const QString titreArret = QStringLiteral("^Calorvue$");
    if (arretOuvert) {
        QTRY_VERIFY_WITH_TIMEOUT(!capture(principale.first()).isNull(), 5000);
        clic(principale.first(), 14, 16);
        const QRect bouton(12, 14, 5, 5);
        QTRY_VERIFY_WITH_TIMEOUT(
            pixelsDeCouleur(capture(principale.first()), bouton, QColor(255, 0, 0)) > 0, 5000);
        clic(principale.first(), 14, 16);
        QTRY_VERIFY_WITH_TIMEOUT(!fenetresVisibles(titreArret).isEmpty(), 5000);
    }

    // Closing the main window closes the station, then the program ends.
    m_systeme->requestClose(principale.first().toUInt());
    if (demandesIgnorees > 0) {
        QTRY_VERIFY_WITH_TIMEOUT(!fenetresVisibles(TitreAttente).isEmpty(), 5000);
        // Every other window went before the closing notice appeared.
        QVERIFY(fenetresVisibles(titreArret).isEmpty());
        if (captures)
            QProcess::execute(QStringLiteral("import"),
                              {QStringLiteral("-window"), fenetresVisibles(TitreAttente).first(),
                               QDir(qEnvironmentVariable("CALORVUE_SCREENSHOTS"))
                                   .filePath(QStringLiteral("fermeture.png"))});
        QTRY_VERIFY_WITH_TIMEOUT(
            QString::fromUtf8(lire(journal))
                .contains(QStringLiteral("close-ignored %1").arg(demandesIgnorees)),
            10000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(calorvue.state() == QProcess::NotRunning, 20000);
    QCOMPARE(calorvue.exitStatus(), QProcess::NormalExit);
    QCOMPARE(calorvue.exitCode(), 0);
    QVERIFY(QString::fromUtf8(lire(journal)).contains(QStringLiteral("quit")));
    QVERIFY(m_systeme->findWindows(QStringLiteral("heavy weather")).isEmpty());
}

QTEST_GUILESS_MAIN(TestBoutEnBout)
#include "tst_endtoend.moc"
