// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The Windows folder of the program against the Windows build of the station
// simulator: start-up, the wait for the first value, a recorded point, and the
// shutdown that closes the station; then "calorvue.exe --demo" with the
// simulator the folder ships. Windows are found and driven through Win32
// calls, as a user's clicks would reach them.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <string>

#include <windows.h>

namespace {

// Visible top-level windows whose title matches `motif`.
QList<HWND> fenetresVisibles(const QRegularExpression& motif)
{
    struct Recherche
    {
        const QRegularExpression* motif;
        QList<HWND> trouvees;
    } recherche{&motif, {}};
    EnumWindows(
        [](HWND fenetre, LPARAM donnees) -> BOOL {
            auto* r = reinterpret_cast<Recherche*>(donnees);
            wchar_t titre[256] = {};
            const int n = GetWindowTextW(fenetre, titre, 256);
            if (IsWindowVisible(fenetre) &&
                r->motif->match(QString::fromWCharArray(titre, n)).hasMatch())
                r->trouvees << fenetre;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&recherche));
    return recherche.trouvees;
}

const QRegularExpression TitreAttente(QStringLiteral("^Calorvue $"));
const QRegularExpression TitrePrincipal(QStringLiteral("^Calorvue {10}([^ ]|$)"));
// The program's own message boxes.
const QRegularExpression TitreMessage(QStringLiteral("^Calorvue$"));
const QRegularExpression TitreStation(QStringLiteral("^heavy weather$"),
                                      QRegularExpression::CaseInsensitiveOption);

// The client area of `fenetre` as the screen shows it.
QImage capture(HWND fenetre)
{
    RECT zone{};
    if (!GetClientRect(fenetre, &zone) || zone.right <= 0 || zone.bottom <= 0)
        return {};
    HDC source = GetDC(fenetre);
    HDC memoire = CreateCompatibleDC(source);
    HBITMAP image = CreateCompatibleBitmap(source, zone.right, zone.bottom);
    HGDIOBJ avant = SelectObject(memoire, image);
    BitBlt(memoire, 0, 0, zone.right, zone.bottom, source, 0, 0, SRCCOPY);
    SelectObject(memoire, avant);
    QImage resultat = QImage::fromHBITMAP(image);
    DeleteObject(image);
    DeleteDC(memoire);
    ReleaseDC(fenetre, source);
    return resultat;
}

int pixelsDeCouleur(const QImage& image, const QRect& zone, const QColor& couleur)
{
    int n = 0;
    const QRect dedans = zone & image.rect();
    for (int y = dedans.top(); y <= dedans.bottom(); ++y)
        for (int x = dedans.left(); x <= dedans.right(); ++x)
            n += (image.pixel(x, y) & 0xffffff) == (couleur.rgb() & 0xffffff);
    return n;
}

// A left click at (x, y) of the client area, posted as the mouse would send it.
void clic(HWND fenetre, int x, int y)
{
    const LPARAM position = MAKELPARAM(x, y);
    PostMessageW(fenetre, WM_MOUSEMOVE, 0, position);
    PostMessageW(fenetre, WM_LBUTTONDOWN, MK_LBUTTON, position);
    PostMessageW(fenetre, WM_LBUTTONUP, 0, position);
}

QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool copierDossier(const QString& source, const QString& cible)
{
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString fichier = it.next();
        const QString copie = QDir(cible).filePath(QDir(source).relativeFilePath(fichier));
        if (!QDir().mkpath(QFileInfo(copie).path()) || !QFile::copy(fichier, copie))
            return false;
    }
    return true;
}

QStringList fichiers(const QString& dossier)
{
    QStringList liste;
    QDirIterator it(dossier, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        liste << QDir(dossier).relativeFilePath(it.next());
    liste.sort();
    return liste;
}

// Only the system's folders on the search path and no Qt variables: every DLL
// and plugin comes from the folders.
QProcessEnvironment environnementNu()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString systeme = env.value(QStringLiteral("SystemRoot"), QStringLiteral("C:\\windows"));
    env.insert(QStringLiteral("PATH"), systeme + QStringLiteral("\\system32;") + systeme);
    env.remove(QStringLiteral("QT_PLUGIN_PATH"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}

// The demo's folder in the user's roaming profile `profil`. The tests run in
// the build's own Wine prefix: its user's demo is the test's.
QString dossierDemo(const QString& profil = qEnvironmentVariable("APPDATA"))
{
    return QDir(QDir::fromNativeSeparators(profil)).filePath(QStringLiteral("Calorvue/demo"));
}

const wchar_t* const DossiersDuProfil =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// The user's roaming profile folder as the registry names it (Windows reads
// it there for every program); empty when it cannot be read.
std::wstring profilEnregistre()
{
    wchar_t valeur[1024] = {};
    DWORD taille = sizeof valeur;
    if (RegGetValueW(HKEY_CURRENT_USER, DossiersDuProfil, L"AppData",
                     RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, valeur,
                     &taille) != ERROR_SUCCESS)
        return {};
    return valeur;
}

bool enregistrerProfil(const std::wstring& dossier)
{
    HKEY cle = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, DossiersDuProfil, 0, KEY_SET_VALUE, &cle) != ERROR_SUCCESS)
        return false;
    const LSTATUS statut = RegSetValueExW(
        cle, L"AppData", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(dossier.c_str()),
        static_cast<DWORD>((dossier.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(cle);
    return statut == ERROR_SUCCESS;
}

// The short (8.3) form of an existing path; the path itself when it has none.
QString nomCourt(const QString& chemin)
{
    const std::wstring natif = QDir::toNativeSeparators(chemin).toStdWString();
    wchar_t court[1024] = {};
    const DWORD n = GetShortPathNameW(natif.c_str(), court, 1024);
    return n > 0 && n < 1024 ? QDir::fromNativeSeparators(QString::fromWCharArray(court, n))
                             : chemin;
}

} // namespace

class TestBoutEnBoutWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void demarrageEnregistrementFermeture();
    void demonstration_data();
    void demonstration();
    void cleanup();

private:
    // Closing the main window closes the station, whose log says "quit", then
    // the program ends with 0.
    void fermerPrincipale(HWND principale, const QString& journal);

    QProcess m_calorvue;
    // The program's copy; it goes once the program has ended.
    std::unique_ptr<QTemporaryDir> m_copie;
    // The profile folder the registry named before a test changed it.
    std::optional<std::wstring> m_profilAvant;
    QString m_dossierDemo;
};

void TestBoutEnBoutWindows::initTestCase()
{
    QVERIFY2(QFile::exists(QStringLiteral(CALORVUE_DOSSIER "/calorvue.exe")),
             "the Windows folder is laid out by the dossier-windows target");
    QVERIFY(fenetresVisibles(TitreStation).isEmpty());
    // A run stopped in the middle of a test that moved the profile leaves it back.
    if (QString::fromStdWString(profilEnregistre()).contains(QStringLiteral("Météo Ωmega")))
        QVERIFY(enregistrerProfil(L"%USERPROFILE%\\AppData\\Roaming"));
}

void TestBoutEnBoutWindows::fermerPrincipale(HWND principale, const QString& journal)
{
    PostMessageW(principale, WM_CLOSE, 0, 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_calorvue.state() == QProcess::NotRunning, 30000);
    QCOMPARE(m_calorvue.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_calorvue.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(QString::fromUtf8(lire(journal)).contains(QStringLiteral("quit")),
                             5000);
    QTRY_VERIFY_WITH_TIMEOUT(fenetresVisibles(TitreStation).isEmpty(), 5000);
}

void TestBoutEnBoutWindows::cleanup()
{
    if (m_calorvue.state() != QProcess::NotRunning) {
        m_calorvue.kill();
        m_calorvue.waitForFinished();
    }
    for (HWND station : fenetresVisibles(TitreStation))
        PostMessageW(station, WM_CLOSE, 0, 0);
    QTRY_VERIFY_WITH_TIMEOUT(fenetresVisibles(TitreStation).isEmpty(), 10000);
    if (m_profilAvant) {
        QVERIFY(enregistrerProfil(*m_profilAvant));
        m_profilAvant.reset();
    }
    if (!m_dossierDemo.isEmpty())
        QDir(m_dossierDemo).removeRecursively();
    m_dossierDemo.clear();
    m_copie.reset();
    QDir(dossierDemo()).removeRecursively();
}

void TestBoutEnBoutWindows::demarrageEnregistrementFermeture()
{
    QTemporaryDir racine;
    QVERIFY(racine.isValid());
    const QString station = QDir(racine.path()).filePath(QStringLiteral("Heavy Weather"));
    const QString programme = QDir(racine.path()).filePath(QStringLiteral("Calorvue"));

    // The folder as a user copies it; the station's folder gets the same Qt and
    // runtime DLLs, as an installed program has its own.
    QVERIFY(copierDossier(QStringLiteral(CALORVUE_DOSSIER), programme));
    QVERIFY(copierDossier(QStringLiteral(CALORVUE_DOSSIER), station));
    QVERIFY(QFile::remove(QDir(station).filePath(QStringLiteral("calorvue.exe"))));
    QCOMPARE(
        QProcess::execute(QStringLiteral(SIMULATEUR_EXE),
                          {QStringLiteral("--install"), station, QStringLiteral("--dashes-secs"),
                           QStringLiteral("10"), QStringLiteral("--period"), QStringLiteral("200"),
                           QStringLiteral("--script"), QStringLiteral("21.3")}),
        0);
    QVERIFY(QFile::exists(QDir(station).filePath(QStringLiteral("heavy weather.exe"))));

    QFile config(QDir(programme).filePath(QStringLiteral("Calorvue.cfg")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("\"NE PAS MODIFIER CE FICHIER\",\"" +
                 QFile::encodeName(QDir::toNativeSeparators(station)) +
                 "\"\r\n\"Calorvue Vell\"\r\n\"outdoor_temperature\"\r\n");
    config.close();

    m_calorvue.setProcessEnvironment(environnementNu());
    m_calorvue.setProcessChannelMode(QProcess::ForwardedChannels);
    m_calorvue.start(QDir(programme).filePath(QStringLiteral("calorvue.exe")), {});
    QVERIFY2(m_calorvue.waitForStarted(), qPrintable(m_calorvue.errorString()));

    // Heavy Weather is started from its folder and still says "--.-": the wait
    // window is shown, the main window is not.
    const QString journal = QDir(station).filePath(QStringLiteral("simulateur.log"));
    QTRY_VERIFY_WITH_TIMEOUT(
        QString::fromUtf8(lire(journal))
            .contains(QStringLiteral("start cwd=") + station, Qt::CaseInsensitive),
        60000);
    QTRY_VERIFY_WITH_TIMEOUT(!fenetresVisibles(TitreAttente).isEmpty(), 60000);
    QVERIFY(fenetresVisibles(TitrePrincipal).isEmpty());
    QVERIFY(lire(QDir(station).filePath(QStringLiteral("currdat.lst"))).contains("\"--.-\""));

    // A value arrives: the main window takes the wait window's place; the station
    // runs minimised.
    QTRY_VERIFY_WITH_TIMEOUT(!fenetresVisibles(TitrePrincipal).isEmpty(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(fenetresVisibles(TitreAttente).isEmpty(), 5000);
    const QList<HWND> stations = fenetresVisibles(TitreStation);
    QCOMPARE(stations.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(IsIconic(stations.first()), 10000);

    // A click on the red On/Off button records: the first point comes one
    // period (10 s) later, in green on the chart, and the value is shown.
    const HWND principale = fenetresVisibles(TitrePrincipal).first();
    const QRect valeur(24, 8, 33, 17);
    const QRect graphique(77, 8, 188, 105);
    const QColor vert(0, 128, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!capture(principale).isNull(), 5000);
    const QImage avant = capture(principale);
    QCOMPARE(pixelsDeCouleur(avant, graphique, vert), 0);
    clic(principale, 14, 16);
    QTRY_VERIFY_WITH_TIMEOUT(pixelsDeCouleur(capture(principale), graphique, vert) > 0, 25000);
    QVERIFY(capture(principale).copy(valeur) != avant.copy(valeur));

    fermerPrincipale(principale, journal);
}

void TestBoutEnBoutWindows::demonstration_data()
{
    QTest::addColumn<bool>("installee");
    QTest::addColumn<bool>("profilHorsPage");
    QTest::newRow("copie portable") << false << false;
    QTest::newRow("copie installée") << true << false;
    // A user whose profile folder is named outside the ANSI code page (1252
    // here, without Ω): the demo configuration keeps its short name.
    QTest::newRow("profil hors de la page de code") << false << true;
}

// The demo station is set up in the user's profile from the simulator the
// folder ships, and runs there on its own: the program's folder is not on
// its search path, and nothing is written beside the program.
void TestBoutEnBoutWindows::demonstration()
{
    QFETCH(bool, installee);
    QFETCH(bool, profilHorsPage);
    QVERIFY(!qEnvironmentVariableIsEmpty("APPDATA"));
    QVERIFY(QDir(dossierDemo()).removeRecursively());
    m_copie = std::make_unique<QTemporaryDir>();
    QVERIFY(m_copie->isValid());
    m_dossierDemo = dossierDemo();
    if (profilHorsPage) {
        QCOMPARE(GetACP(), 1252u);
        const QString profil =
            QDir(m_copie->path()).filePath(QStringLiteral("Météo Ωmega/AppData"));
        QVERIFY(QDir().mkpath(profil));
        m_profilAvant = profilEnregistre();
        QVERIFY(!m_profilAvant->empty());
        QVERIFY(enregistrerProfil(QDir::toNativeSeparators(profil).toStdWString()));
        m_dossierDemo = dossierDemo(profil);
    }
    const QString programme = QDir(m_copie->path()).filePath(QStringLiteral("Calorvue"));
    QVERIFY(copierDossier(QStringLiteral(CALORVUE_DOSSIER), programme));
    if (installee) {
        QFile marque(QDir(programme).filePath(QStringLiteral("Calorvue.installe")));
        QVERIFY(marque.open(QIODevice::WriteOnly));
    }
    const QStringList livres = fichiers(programme);

    m_calorvue.setProcessEnvironment(environnementNu());
    m_calorvue.setProcessChannelMode(QProcess::ForwardedChannels);
    m_calorvue.start(QDir(programme).filePath(QStringLiteral("calorvue.exe")),
                     {QStringLiteral("--demo")});
    QVERIFY2(m_calorvue.waitForStarted(), qPrintable(m_calorvue.errorString()));

    // The station runs from its folder in the profile, then its first value
    // brings the main window up, the value shown.
    const QString station = QDir(m_dossierDemo).filePath(QStringLiteral("station"));
    const QString journal = QDir(station).filePath(QStringLiteral("simulateur.log"));
    // Started from its folder, by its short name when its own does not fit.
    const auto demarree = [&journal, &station] {
        const QString lu = QString::fromUtf8(lire(journal));
        return lu.contains(QStringLiteral("start cwd=") + station, Qt::CaseInsensitive) ||
               lu.contains(QStringLiteral("start cwd=") + nomCourt(station), Qt::CaseInsensitive);
    };
    QTRY_VERIFY_WITH_TIMEOUT(demarree() || m_calorvue.state() == QProcess::NotRunning ||
                                 !fenetresVisibles(TitreMessage).isEmpty(),
                             60000);
    QVERIFY2(demarree(), "no demo station started");
    QVERIFY(QFile::exists(QDir(station).filePath(QStringLiteral("heavy weather.exe"))));
    QVERIFY(QFile::exists(QDir(station).filePath(QStringLiteral("platforms/qwindows.dll"))));
    QTRY_VERIFY_WITH_TIMEOUT(!fenetresVisibles(TitrePrincipal).isEmpty(), 60000);
    const HWND principale = fenetresVisibles(TitrePrincipal).first();
    const QRect valeur(24, 8, 33, 17);
    // Drawn figures: the value's area is not of one colour.
    const auto valeurAffichee = [principale, &valeur] {
        const QImage chiffres = capture(principale).copy(valeur);
        return !chiffres.isNull() &&
               pixelsDeCouleur(chiffres, chiffres.rect(), chiffres.pixelColor(0, 0)) <
                   chiffres.width() * chiffres.height();
    };
    QTRY_VERIFY_WITH_TIMEOUT(valeurAffichee(), 10000);
    QCOMPARE(fenetresVisibles(TitreStation).size(), 1);

    fermerPrincipale(principale, journal);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(fichiers(programme), livres);
}

QTEST_GUILESS_MAIN(TestBoutEnBoutWindows)
#include "tst_endtoend_windows.moc"
