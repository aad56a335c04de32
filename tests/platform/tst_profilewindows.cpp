// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's own INI look-up against the one Windows provides, called on
// the same files: the look-up's table of cases, a file as Heavy Weather
// writes it, and short buffers.
#include "platform/profile.h"

#include "../core/profilecases.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

#include <string>

namespace {

using SystemLookUp = DWORD(WINAPI*)(LPCSTR, LPCSTR, LPCSTR, LPSTR, DWORD, LPCSTR);

// kernel32's GetPrivateProfileStringA, fetched by name: its declaration
// would clash with the program's own look-up of the same name.
SystemLookUp systemLookUp()
{
    // A null result from GetProcAddress becomes a null pointer, which initTestCase checks before
    // any test runs.
    const FARPROC found =
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetPrivateProfileStringA");
    // The cast goes through a plain function pointer type to turn FARPROC into the wanted
    // signature.
    return reinterpret_cast<SystemLookUp>(reinterpret_cast<void (*)()>(found));
}

// What a look-up gave: its returned count, and the buffer read up to its first NUL.
struct Answer
{
    quint32 count = 0;
    QByteArray text;
};

Answer ours(const QByteArray& file, const char* section, const char* key, quint32 size = 200)
{
    // The buffer is filled with X beforehand, so text shows exactly where the look-up put its
    // terminating NUL. If it wrote none, c_str still stops at the string's own end.
    std::string buffer(size, 'X');
    const std::uint32_t n =
        GetPrivateProfileStringA(section, key, "DEFAUT", buffer.data(), size, file.constData());
    return {n, QByteArray(buffer.c_str())};
}

Answer theirs(const QByteArray& file, const char* section, const char* key, quint32 size = 200)
{
    // Same default, buffer size and file as ours, so the two answers can differ only by
    // implementation.
    std::string buffer(size, 'X');
    const DWORD n = systemLookUp()(section, key, "DEFAUT", buffer.data(), size, file.constData());
    return {n, QByteArray(buffer.c_str())};
}

// Cases where Wine's look-up, not Windows', departs from ours, on input that
// neither Heavy Weather nor a hand edit produces.
const QHash<QByteArray, const char*>& wineQuirks()
{
    // Keys are data tags of sameAsTheSystem rows. A listed row that runs under Wine is expected to
    // fail, with the given explanation.
    static const QHash<QByteArray, const char*> quirks{
        {"nulDansUneCle", "Wine ends a key name at a NUL byte, so \"k\\0\" is taken for \"k\""},
        {"nulDansUnNomDeSection",
         "Wine ends a section name at a NUL byte, so \"[s\\0]\" is taken for \"[s]\""},
    };
    return quirks;
}

bool underWine()
{
    // wine_get_version is looked up in ntdll; finding it marks a run under Wine rather than under
    // Windows.
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

} // namespace

class TestProfileWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameAsTheSystem_data();
    void sameAsTheSystem();
    void heavyWeatherFile();
    void shortBuffers_data();
    void shortBuffers();

private:
    QByteArray write(const QByteArray& content);

    // One folder holds every file for the whole test case, and m_files numbers the files so each
    // write gets a new name.
    QTemporaryDir m_folder;
    int m_files = 0;
};

void TestProfileWindows::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QVERIFY(systemLookUp());
}

// Every file is new: Windows may keep a file's contents between two look-ups.
QByteArray TestProfileWindows::write(const QByteArray& content)
{
    // Native separators are used because the path goes to Windows look-ups. An empty return means
    // the write failed, which callers check.
    const QString path =
        QDir::toNativeSeparators(m_folder.filePath(QStringLiteral("cas%1.lst").arg(++m_files)));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    file.close();
    return path.toUtf8();
}

void TestProfileWindows::sameAsTheSystem_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    // One row per case of the shared casprofil table, tagged with its name, which is also the key
    // used in wineQuirks.
    for (const casprofil::CasIni& cas : casprofil::casIni())
        QTest::newRow(cas.nom) << cas.contenu << QByteArray(cas.section) << QByteArray(cas.cle);
}

void TestProfileWindows::sameAsTheSystem()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);

    const QByteArray file = write(content);
    QVERIFY(!file.isEmpty());
    const Answer mine = ours(file, section.constData(), key.constData());
    const Answer windows = theirs(file, section.constData(), key.constData());
    const auto quirk = wineQuirks().constFind(QTest::currentDataTag());
    // QEXPECT_FAIL with Continue applies only to the text comparison that follows, and the test
    // then goes on.
    if (quirk != wineQuirks().cend() && underWine())
        QEXPECT_FAIL("", *quirk, Continue);
    QCOMPARE(mine.text, windows.text);
    QCOMPARE(mine.count, windows.count);
}

// Every key of every section of a file as Heavy Weather writes it, and names
// it does not hold.
void TestProfileWindows::heavyWeatherFile()
{
    // PROFILE_TEST_DATA is a string literal, joined with the file name at compile time.
    QFile model(QStringLiteral(PROFILE_TEST_DATA "/currdat.lst"));
    QVERIFY(model.open(QIODevice::ReadOnly));
    const QByteArray content = model.readAll();
    const QByteArray file = write(content);

    // Two look-ups of names the file lacks, a missing key and a missing section, come before those
    // read from the file.
    QList<QPair<QByteArray, QByteArray>> lookUps{{"outdoor_temperature", "absent"},
                                                 {"absente", "deg_C"}};
    QByteArray section;
    // Each [name] line starts a section, and each later line with = after its first character adds
    // that section with the text before the first =. Trimming first also removes a trailing \r
    // left by CRLF endings.
    for (const QByteArray& line : content.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('[') && trimmed.endsWith(']'))
            section = trimmed.mid(1, trimmed.size() - 2);
        else if (const qsizetype equal = trimmed.indexOf('='); equal > 0)
            lookUps.append({section, trimmed.left(equal)});
    }
    // More than 20 look-ups shows the model file was read and parsed, not found empty.
    QVERIFY(lookUps.size() > 20);
    for (const auto& [s, k] : lookUps) {
        const Answer mine = ours(file, s.constData(), k.constData());
        const Answer windows = theirs(file, s.constData(), k.constData());
        // One test function covers every key, so the failure message names the section, the key
        // and both answers.
        QVERIFY2(mine.text == windows.text && mine.count == windows.count,
                 qPrintable(QStringLiteral("[%1] %2: ours \"%3\" (%4), system \"%5\" (%6)")
                                .arg(QString::fromLatin1(s), QString::fromLatin1(k),
                                     QString::fromLatin1(mine.text))
                                .arg(mine.count)
                                .arg(QString::fromLatin1(windows.text))
                                .arg(windows.count)));
    }
}

void TestProfileWindows::shortBuffers_data()
{
    // The value 21.45 is five characters, so size 5 truncates it, 6 just fits it with its NUL, and
    // 7 leaves room to spare. DEFAUT, six characters, crosses the same limits one size later.
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<quint32>("size");
    for (const char* key : {"valeur", "absente"}) {
        for (quint32 size : {1u, 2u, 5u, 6u, 7u}) {
            QTest::addRow("%s, %u", key, size) << QByteArray(key) << size;
        }
    }
}

void TestProfileWindows::shortBuffers()
{
    QFETCH(QByteArray, key);
    QFETCH(quint32, size);
    // CRLF line endings, as in Windows files.
    const QByteArray file = write("[s]\r\nvaleur=21.45\r\n");
    const Answer mine = ours(file, "s", key.constData(), size);
    const Answer windows = theirs(file, "s", key.constData(), size);
    QCOMPARE(mine.text, windows.text);
    QCOMPARE(mine.count, windows.count);
}

QTEST_GUILESS_MAIN(TestProfileWindows)
#include "tst_profilewindows.moc"
