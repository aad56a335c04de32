// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/clock.h"

#include <QtTest>

#include <ctime>

class TestClock : public QObject
{
    Q_OBJECT

private slots:
    void localWallTimeInEachZone_data();
    void localWallTimeInEachZone();
};

void TestClock::localWallTimeInEachZone_data()
{
    QTest::addColumn<QByteArray>("tz");

#ifdef Q_OS_WIN
    // The C runtime of Windows reads TZ as a name, the hours behind UTC and a
    // summer name (its summer rule is the United States' one).
    QTest::newRow("UTC") << QByteArray("UTC0");
    QTest::newRow("summer time in the north") << QByteArray("CET-1CEST");
    QTest::newRow("half hour ahead") << QByteArray("IST-5:30");
    QTest::newRow("quarter hour ahead") << QByteArray("NPT-5:45");
    QTest::newRow("half hour behind") << QByteArray("NST3:30NDT");
    QTest::newRow("date line, ahead") << QByteArray("LINT-14");
    QTest::newRow("date line, behind") << QByteArray("SST11");
#else
    QTest::newRow("UTC") << QByteArray("UTC");
    QTest::newRow("summer time in the north") << QByteArray("Europe/Paris");
    QTest::newRow("summer time in the south") << QByteArray("Australia/Sydney");
    QTest::newRow("half hour ahead") << QByteArray("Asia/Kolkata");
    QTest::newRow("quarter hour ahead") << QByteArray("Asia/Kathmandu");
    QTest::newRow("half hour behind") << QByteArray("America/St_Johns");
    QTest::newRow("date line, ahead") << QByteArray("Pacific/Kiritimati");
    QTest::newRow("date line, behind") << QByteArray("Pacific/Pago_Pago");
    QTest::newRow("POSIX rule") << QByteArray("XST-9XDT,M3.2.0,M11.1.0");
#endif
}

void TestClock::localWallTimeInEachZone()
{
    QFETCH(QByteArray, tz);
    const QByteArray former = qgetenv("TZ");
    qputenv("TZ", tz);
    tzset();

    const platform::SystemClock clock;
    // The instants around, read without local time: on Windows Qt reads the
    // current local time from the system, whose zone is not TZ.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const QDateTime now = clock.now();
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    QVERIFY(before <= now.toMSecsSinceEpoch());
    QVERIFY(now.toMSecsSinceEpoch() <= after);
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(now.toMSecsSinceEpoch(), Qt::LocalTime);
    QCOMPARE(now.offsetFromUtc(), local.offsetFromUtc());
    QCOMPARE(now.date(), local.date());
    QCOMPARE(now.time(), local.time());
    QCOMPARE(clock.now().offsetFromUtc(), local.offsetFromUtc());

    if (former.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", former);
    tzset();
}

QTEST_APPLESS_MAIN(TestClock)
#include "tst_clock.moc"
