// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// Faults of the station's data file during a recording: each leaves a gap, never a made-up
// point, and the recording goes on once the file is whole again. A file that
// Heavy Weather no longer rewrites is one of them: its last value is not live.
#include "banc.h"

#include "app/controles.h"
#include "tests/support/utilisateurordinaire.h"

#include <QTest>
#include <QTimer>

#include <optional>

namespace {

// Each fault is set up by provoquer and undone by reparer, which checks the same value to know
// which leftovers to remove.
enum class Panne {
    Supprime,
    Vide,
    Dossier,
    Illisible,
    CoupeApresGuillemet,
    CoupeAvantLaCle,
    SectionSansCle,
    Perimee,
};

// The station folder of the bench joined with "currdat.lst": both helpers and the whole test use
// this one path.
QString fichierValeur(const Banc& banc)
{
    return QDir(banc.station).filePath(QStringLiteral("currdat.lst"));
}

// Breaks the data file in place between two samples; a failed QVERIFY here returns only from this
// helper, so the caller must check currentTestFailed afterwards.
void provoquer(Banc& banc, Panne panne)
{
    const QString chemin = fichierValeur(banc);
    // A valid start up to the outdoor temperature section, so the three cut cases below differ
    // only in where the value line stops.
    const QByteArray debut =
        "\r\n[header]\r\nprogramm_name=\"Heavy Weather\"\r\n[outdoor_temperature]\r\n";
    QFile f(chemin);
    switch (panne) {
    case Panne::Supprime:
        QVERIFY(QFile::remove(chemin));
        break;
    case Panne::Vide:
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(0));
        break;
    case Panne::Dossier:
        QVERIFY(QFile::remove(chemin));
        // Puts a folder with a subfolder at the file's path, so the folder is not empty and the
        // path can no longer be opened as a file.
        QVERIFY(QDir().mkpath(QDir(chemin).filePath(QStringLiteral("sous"))));
        break;
    case Panne::Illisible:
        // The folders stay open to an ordinary user: only the file is refused.
        for (const QString& dossier : {banc.racine.path(), banc.station})
            QVERIFY(QFile::setPermissions(
                dossier, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                             QFileDevice::ReadOther | QFileDevice::ExeOther));
        // An empty permission set removes every read and write bit from the file itself.
        QVERIFY(f.setPermissions(QFileDevice::Permissions()));
        break;
    case Panne::CoupeApresGuillemet:
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(0));
        f.write(debut + "deg_C=\"");
        break;
    case Panne::CoupeAvantLaCle:
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(0));
        f.write(debut + "deg");
        break;
    case Panne::SectionSansCle:
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(0));
        // The section is present but holds only deg_F, not the deg_C key written by the other
        // cases.
        f.write(debut + "deg_F=\"70.7\"\r\n");
        break;
    case Panne::Perimee:
        // Heavy Weather stops: its last value stays, and is past the limit at the next sample.
        banc.horloge.stationEcrit = false;
        // Stops the bench clock's station from rewriting the file and dates it exactly one limit
        // in the past, so after the next 10 s advance its age is over the limit.
        QVERIFY(HorlogeBanc::dater(chemin, banc.horloge.now().addSecs(-Fraicheur::LimiteSecondes)));
        break;
    }
}

// Undoes the leftovers of a fault and then writes a fresh value; writing alone would fail while a
// folder or a locked file sits at the path.
void reparer(Banc& banc, Panne panne, const QByteArray& valeur)
{
    const QString chemin = fichierValeur(banc);
    if (panne == Panne::Dossier)
        QVERIFY(QDir(chemin).removeRecursively());
    if (panne == Panne::Illisible)
        QVERIFY(QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // Perimee is undone here: the station writes again, so the file is fresh at the next sample.
    banc.horloge.stationEcrit = true;
    banc.ecrireValeur(valeur);
}

} // namespace

// Needed so addColumn and QFETCH can carry a Panne.
Q_DECLARE_METATYPE(Panne)

class TestPannes : public QObject
{
    Q_OBJECT

private slots:
    void pannePendantLEnregistrement_data();
    void pannePendantLEnregistrement();
};

void TestPannes::pannePendantLEnregistrement_data()
{
    QTest::addColumn<Panne>("panne");
    QTest::newRow("file deleted") << Panne::Supprime;
    QTest::newRow("file truncated to zero") << Panne::Vide;
    QTest::newRow("file replaced by a folder") << Panne::Dossier;
#ifndef Q_OS_WIN
    // Windows has no permission that stops its owner from reading a file.
    QTest::newRow("file unreadable") << Panne::Illisible;
#endif
    QTest::newRow("half written: value line cut after the quote") << Panne::CoupeApresGuillemet;
    QTest::newRow("half written: key cut") << Panne::CoupeAvantLaCle;
    QTest::newRow("half written: section without the key") << Panne::SectionSansCle;
    QTest::newRow("not rewritten for longer than the limit") << Panne::Perimee;
}

// Three good samples (columns 1-3), two during the fault (4-5), two once repaired (6-7).
void TestPannes::pannePendantLEnregistrement()
{
    QFETCH(Panne, panne);
    Banc banc;
    // A comma decimal separator, which is why the repaired reading shows as "22,5" below.
    banc.systeme.separator = u',';
    Enregistreur& f = banc.pret("21.0");
    f.On_Off_Click();
    for (const char* valeur : {"21.0", "21.5", "22.0"}) {
        banc.remplacerValeur(valeur);
        banc.horloge.advanceSecs(10);
        f.timerMesure_Timer();
        f.Led_Timer();
        QVERIFY(!f.lectureManquante());
    }

    // Faults start after tick 3, so ticks 4 and 5 fall inside them.
    provoquer(banc, panne);
    if (QTest::currentTestFailed())
        return;
    // Permissions stop an ordinary user only.
    std::optional<CommeUtilisateurOrdinaire> utilisateur;
    // The owner could otherwise still read the file; the guard lasts until reset below.
    if (panne == Panne::Illisible) {
        utilisateur.emplace();
        QVERIFY(utilisateur->ok());
    }
    for (int tic = 4; tic <= 5; ++tic) {
        banc.horloge.advanceSecs(10);
        f.timerMesure_Timer();
        // A failed reading still takes its column: the point count grows with each tick while the
        // point stays marked as missing.
        QCOMPARE(f.graphique().nbPoints(), std::int16_t(tic));
        QCOMPARE(f.TReel()->text(), QStringLiteral("--.-"));
        QVERIFY(f.lectureManquante());
        QVERIFY(f.graphique().pointManquant(tic));
        // Nothing is drawn in the gap column, both after the sample and after the lamp's redraw.
        QCOMPARE(lignesTracees(f.Ecran1().image(), tic), QList<int>());
        f.Led_Timer();
        QCOMPARE(lignesTracees(f.Ecran1().image(), tic), QList<int>());
    }

    // Leaves the ordinary user before repair, so the permissions are restored by the owner.
    utilisateur.reset();
    reparer(banc, panne, "22.5");
    if (QTest::currentTestFailed())
        return;
    banc.horloge.advanceSecs(10);
    f.timerMesure_Timer();
    QCOMPARE(f.TReel()->text(), QStringLiteral("22,5"));
    QVERIFY(!f.lectureManquante());
    QVERIFY(!f.graphique().pointManquant(6));
    banc.remplacerValeur("23.0");
    banc.horloge.advanceSecs(10);
    f.timerMesure_Timer();
    // A whole value shows without its decimal part.
    QCOMPARE(f.TReel()->text(), QStringLiteral("23"));
    f.Led_Timer();

    // Points, samples and the time counter all reach 7, gaps included, so the cycle never skipped
    // a tick.
    QCOMPARE(f.graphique().nbPoints(), std::int16_t(7));
    QCOMPARE(f.graphique().nbMesures(), std::int16_t(7));
    QCOMPARE(f.graphique().compteurTemps(), std::int16_t(7));
    const QImage image = f.Ecran1().image();
    for (int colonne : {1, 2, 3, 6, 7})
        QVERIFY2(!lignesTracees(image, colonne).isEmpty(), qPrintable(QString::number(colonne)));
    for (int colonne : {4, 5})
        QCOMPARE(lignesTracees(image, colonne), QList<int>());
    QVERIFY(f.timerMesure()->isActive());
    QCOMPARE(f.On_Off()->backColor(), 255);
    // No message was shown for any fault: each one only leaves a gap.
    QVERIFY(banc.messages.shown.isEmpty());
}

QTEST_MAIN(TestPannes)
#include "tst_pannes.moc"
