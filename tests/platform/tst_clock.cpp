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

    QTest::newRow("UTC") << QByteArray("UTC");
    QTest::newRow("summer time in the north") << QByteArray("Europe/Paris");
    QTest::newRow("summer time in the south") << QByteArray("Australia/Sydney");
    QTest::newRow("half hour ahead") << QByteArray("Asia/Kolkata");
    QTest::newRow("quarter hour ahead") << QByteArray("Asia/Kathmandu");
    QTest::newRow("half hour behind") << QByteArray("America/St_Johns");
    QTest::newRow("date line, ahead") << QByteArray("Pacific/Kiritimati");
    QTest::newRow("date line, behind") << QByteArray("Pacific/Pago_Pago");
    QTest::newRow("POSIX rule") << QByteArray("XST-9XDT,M3.2.0,M11.1.0");
}

void TestClock::localWallTimeInEachZone()
{
    QFETCH(QByteArray, tz);
    const QByteArray former = qgetenv("TZ");
    qputenv("TZ", tz);
    tzset();

    const platform::SystemClock clock;
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = clock.now();
    const QDateTime after = QDateTime::currentDateTime();
    QVERIFY(before.toMSecsSinceEpoch() <= now.toMSecsSinceEpoch());
    QVERIFY(now.toMSecsSinceEpoch() <= after.toMSecsSinceEpoch());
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
