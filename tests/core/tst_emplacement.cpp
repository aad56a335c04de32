// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/configfile.h"
#include "platform/fake/fakeplatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Checks where the configuration file named Nom is read from and written to: first through
// I_Ofichier::Emplacement in this process, then through runs of the separate tool OUTIL against
// real folders. A portable copy keeps the file beside the program. An installed copy with a user
// folder writes into that folder and reads the user's file first, falling back to the one beside
// the program. Every test works inside the temporary folder racine, under prog and user and, for
// the runs, maison. The Executions fixture sets permissions and ownership before any run.
const QString Nom = QStringLiteral("Calorvue.cfg");

// Creates the missing parent folders first, so a caller may write into a folder a case has just
// removed. ASSERT_TRUE only returns from this helper: the calling test goes on with the failure
// recorded.
void ecrire(const QString& chemin, const QByteArray& contenu)
{
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
}

// Builds a configuration with CR LF line ends. The folder is the second quoted field of the first
// line, and the third line names the section. LitConfig gives the folder back as
// CheminHeavyWeather, so config("/a-cote") reads back as "/a-cote".
QByteArray config(const char* dossier)
{
    return QByteArray("\"NE PAS MODIFIER CE FICHIER\",\"") + dossier +
           "\"\r\n\"Calorvue Vell\"\r\n\"outdoor_temperature\"\r\n";
}

class Emplacement : public ::testing::Test
{
protected:
    // All four paths hang off racine, so each test starts with fresh folders that QTemporaryDir
    // removes along with itself.
    QString programme() const { return QDir(racine.path()).filePath(QStringLiteral("prog")); }
    QString utilisateur() const { return QDir(racine.path()).filePath(QStringLiteral("user")); }
    QString aCote() const { return QDir(programme()).filePath(Nom); }
    QString chezLUtilisateur() const { return QDir(utilisateur()).filePath(Nom); }

    QTemporaryDir racine;
};

TEST_F(Emplacement, LePlatformeDitSiLaCopieEstInstallee)
{
    platform::FakePlatform systeme(programme());
    systeme.userConfigFolderPath = utilisateur();
    // A fake platform that is not marked installed gives a portable location, even when a user
    // folder is set.
    EXPECT_FALSE(I_Ofichier::Emplacement::duProgramme(systeme).installe());
    systeme.installed = true;
    // Once installed and given a user folder, the write goes to Nom inside that folder.
    // fromNativeSeparators lets the comparison hold on Windows too.
    const auto installee = I_Ofichier::Emplacement::duProgramme(systeme);
    EXPECT_TRUE(installee.installe());
    EXPECT_EQ(QDir::fromNativeSeparators(installee.fichierEcrit()), chezLUtilisateur());
    // Without a home folder the file stays beside the program.
    systeme.userConfigFolderPath.clear();
    EXPECT_FALSE(I_Ofichier::Emplacement::duProgramme(systeme).installe());
}

// Which file is read, and which one a write replaces, for each set of files present.
TEST_F(Emplacement, FichierLuEtFichierEcrit)
{
    struct Cas
    {
        const char* nom;
        bool installee;
        bool fichierACote;
        bool fichierUtilisateur;
        const char* dossierLu; // "" when nothing is read
        bool ecritChezLUtilisateur;
    };
    // Each row gives the copy's kind, which files exist beforehand, the folder the read should
    // return and whether the write lands in the user folder. For an installed copy the user's file
    // wins and the beside file is only a fallback. A portable copy ignores the user's file.
    const Cas cas[] = {
        {"portable, rien", false, false, false, "", false},
        {"portable, à côté", false, true, false, "/a-cote", false},
        {"portable, le fichier de l'utilisateur ne compte pas", false, false, true, "", false},
        {"installée, rien", true, false, false, "", true},
        {"installée, chez l'utilisateur", true, false, true, "/utilisateur", true},
        {"installée, à côté seulement", true, true, false, "/a-cote", true},
        {"installée, les deux : celui de l'utilisateur", true, true, true, "/utilisateur", true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Both folders are wiped between rows so no file carries over. Only the program folder is
        // recreated, so an installed write must create the user folder itself for the ASSERT below
        // to pass.
        QDir(programme()).removeRecursively();
        QDir(utilisateur()).removeRecursively();
        QDir().mkpath(programme());
        if (c.fichierACote)
            ecrire(aCote(), config("/a-cote"));
        if (c.fichierUtilisateur)
            ecrire(chezLUtilisateur(), config("/utilisateur"));
        const I_Ofichier::Emplacement emplacement =
            c.installee ? I_Ofichier::Emplacement(programme(), utilisateur())
                        : I_Ofichier::Emplacement(programme());

        // A fresh Globals keeps its empty CheminHeavyWeather when nothing is read, which is what
        // rows with an empty dossierLu expect.
        Globals lu;
        const bool present = c.dossierLu[0] != '\0';
        EXPECT_EQ(I_Ofichier::LitConfig(lu, emplacement), present);
        EXPECT_EQ(lu.CheminHeavyWeather, QString::fromUtf8(c.dossierLu));

        Globals nouveau;
        nouveau.CheminHeavyWeather = QStringLiteral("/nouveau");
        // An ASSERT failure here ends the whole loop, so later rows are not run.
        ASSERT_TRUE(I_Ofichier::EcritConfig(nouveau, emplacement));
        // The file's name is joined to its folder by the system's separator.
        EXPECT_EQ(QDir::fromNativeSeparators(I_Ofichier::cheminConfig(emplacement)),
                  c.ecritChezLUtilisateur ? chezLUtilisateur() : aCote());
        // Reading back through the same location must give the new value, so after a write the
        // read finds the file just written ahead of an older beside file.
        Globals relu;
        ASSERT_TRUE(I_Ofichier::LitConfig(relu, emplacement));
        EXPECT_EQ(relu.CheminHeavyWeather, QStringLiteral("/nouveau"));
        // Writing to the user folder must leave an existing beside file exactly as config wrote
        // it.
        if (c.fichierACote && c.ecritChezLUtilisateur) {
            QFile f(aCote());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), config("/a-cote"));
        }
    }
}

#ifndef _WIN32
// True only when the effective user id is 0.
bool superutilisateur()
{
    return ::geteuid() == 0;
}
#endif

// Runs of a copy as a separate process. On Linux, as the user nobody when the
// tests run as root, so that a folder without write permission really refuses
// writes, with a home folder of the test's own. On Windows the tool's %APPDATA%
// is Qt's test folder inside the user's, which the test empties.
class Executions : public Emplacement
{
protected:
    void SetUp() override
    {
        // Every later path hangs off racine, so a temporary folder that could not be created stops
        // the test here.
        ASSERT_TRUE(racine.isValid());
#ifdef _WIN32
        // On Windows the tool's user folder lives outside racine, so it is emptied before each
        // test and again in TearDown.
        ASSERT_TRUE(QDir(dossierUtilisateur()).removeRecursively());
#else
        // Group and others may read and traverse racine while only the owner may write, so a child
        // running as another user can reach the folders beneath it.
        ASSERT_TRUE(QFile::setPermissions(racine.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                             QFile::ExeOwner | QFile::ReadOther |
                                                             QFile::ExeOther | QFile::ReadGroup |
                                                             QFile::ExeGroup));
        ASSERT_TRUE(QDir().mkpath(maison()));
        if (superutilisateur()) {
            // As root, the home folder is handed to the ids the child will run under (the same
            // ones passed to setpriv in lancer), so the child can create .config there.
            ASSERT_EQ(::chown(QFile::encodeName(maison()).constData(), 65534, 65534), 0);
        }
#endif
    }
#ifdef _WIN32
    void TearDown() override { QDir(dossierUtilisateur()).removeRecursively(); }
#endif

    QString maison() const { return QDir(racine.path()).filePath(QStringLiteral("maison")); }
    // Follows the tool's own choice of folder. On Linux, lancer sets HOME to maison and removes
    // XDG_CONFIG_HOME, so the file lands in maison/.config/Calorvue. On Windows it follows
    // APPDATA.
    QString dossierUtilisateur() const
    {
#ifdef _WIN32
        return QDir(QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA")))
            .filePath(QStringLiteral("qttest/Calorvue"));
#else
        return QDir(maison()).filePath(QStringLiteral(".config/Calorvue"));
#endif
    }
    QString configUtilisateur() const { return QDir(dossierUtilisateur()).filePath(Nom); }

    // A program folder, read-only when asked, marked as installed when asked.
    QString dossier(const QString& nom, bool installee, bool lectureSeule)
    {
        const QString d = QDir(racine.path()).filePath(nom);
        EXPECT_TRUE(QDir().mkpath(d));
        // An empty Calorvue.installe file beside the program is what marks the copy as installed.
        if (installee)
            ecrire(QDir(d).filePath(QStringLiteral("Calorvue.installe")), {});
#ifdef _WIN32
        // Read-only folders are not set up on Windows, so no test may ask for one there.
        EXPECT_FALSE(lectureSeule);
#else
        if (lectureSeule) {
            // Read and execute for everyone and write for no one, so the child cannot create files
            // in it.
            EXPECT_TRUE(QFile::setPermissions(d, QFile::ReadOwner | QFile::ExeOwner |
                                                     QFile::ReadOther | QFile::ExeOther |
                                                     QFile::ReadGroup | QFile::ExeGroup));
        } else if (superutilisateur()) {
            // As root, a writable folder is handed to the child's ids; otherwise the unprivileged
            // child could not write beside the program.
            EXPECT_EQ(::chown(QFile::encodeName(d).constData(), 65534, 65534), 0);
        }
#endif
        return d;
    }

    struct Resultat
    {
        int code = -1;
        QString sortie;
    };

    // Starts the tool with the program folder and the action name, waits up to a minute, and
    // returns the exit code with the trimmed standard output.
    Resultat lancer(const QString& dossierProgramme, const QString& action) const
    {
        QProcess p;
        const QStringList arguments{dossierProgramme, action};
#ifdef _WIN32
        p.start(QStringLiteral(OUTIL), arguments);
#else
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), maison());
        // With XDG_CONFIG_HOME gone, the user folder follows HOME, which dossierUtilisateur
        // assumes.
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        p.setProcessEnvironment(env);
        // As root, setpriv runs the tool under the same ids that SetUp and dossier chown to, with
        // supplementary groups cleared.
        if (superutilisateur())
            p.start(QStringLiteral("setpriv"),
                    QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                QStringLiteral("--clear-groups"), QStringLiteral(OUTIL)} +
                        arguments);
        else
            p.start(QStringLiteral(OUTIL), arguments);
#endif
        // A run that does not finish within 60000 ms is reported as a failure; the exit code is
        // read whatever happened.
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).trimmed()};
    }
};

// Linux only: a folder closed to the user. Windows closes folders by access
// lists, which Wine does not keep (nor does the read-only attribute stop writes).
#ifndef _WIN32
TEST_F(Executions, UneCopieInstalleeDansUnDossierEnLectureSeuleGardeSaConfiguration)
{
    // An installed, read-only folder: the write must still succeed by going to the user folder.
    const QString installee = dossier(QStringLiteral("usr-bin"), true, true);
    const Resultat ecrit = lancer(installee, QStringLiteral("ecrire"));
    ASSERT_EQ(ecrit.code, 0) << qPrintable(ecrit.sortie);
    EXPECT_TRUE(QFileInfo(configUtilisateur()).isFile());
    EXPECT_FALSE(QFileInfo::exists(QDir(installee).filePath(Nom)));
    // The next start reads it back.
    const Resultat lu = lancer(installee, QStringLiteral("lire"));
    EXPECT_EQ(lu.code, 0);
    // The lire action prints the folder and the section joined by |. The folder ecrire stores
    // holds a comma and a space, and both must survive the round trip.
    EXPECT_EQ(lu.sortie, QStringLiteral("/station, une|indoor_temperature"));
}
#endif

TEST_F(Executions, UneCopiePortableEcritACoteDuProgramme)
{
    // A writable folder that is not installed: the file must appear beside the program and not in
    // the user folder.
    const QString portable = dossier(QStringLiteral("build"), false, false);
    ASSERT_EQ(lancer(portable, QStringLiteral("ecrire")).code, 0);
    EXPECT_TRUE(QFileInfo(QDir(portable).filePath(Nom)).isFile());
    EXPECT_FALSE(QFileInfo::exists(configUtilisateur()));
    EXPECT_EQ(lancer(portable, QStringLiteral("lire")).sortie,
              QStringLiteral("/station, une|indoor_temperature"));
}

#ifndef _WIN32
// The folder really is closed to the user: a portable copy there is refused, in French.
TEST_F(Executions, UneCopiePortableDansUnDossierEnLectureSeuleLeSignale)
{
    const QString portable = dossier(QStringLiteral("ro"), false, true);
    const Resultat ecrit = lancer(portable, QStringLiteral("ecrire"));
    // The tool exits with 1 and explains on standard output, and no file is left beside the
    // program.
    EXPECT_EQ(ecrit.code, 1);
    EXPECT_TRUE(
        ecrit.sortie.startsWith(QStringLiteral("Impossible d'enregistrer la configuration")))
        << qPrintable(ecrit.sortie);
    EXPECT_FALSE(QFileInfo::exists(QDir(portable).filePath(Nom)));
}
#endif

// The reset deletes the file in use: the user's, not one laid beside the program.
TEST_F(Executions, LaRemiseAZeroEffaceLeFichierEnUsage)
{
    // An installed, writable copy that already has a beside file, while the user folder starts
    // empty.
    const QString installee = dossier(QStringLiteral("usr-bin"), true, false);
    ecrire(QDir(installee).filePath(Nom), config("/a-cote"));
#ifndef _WIN32
    if (superutilisateur()) {
        // As root, dossier gave this folder to the child's ids. Taking away write permission keeps
        // the child from changing the beside file during the write and the reset.
        ASSERT_EQ(::chmod(QFile::encodeName(installee).constData(), 0555), 0);
    }
#endif
    ASSERT_EQ(lancer(installee, QStringLiteral("ecrire")).code, 0);
    EXPECT_TRUE(QFileInfo(configUtilisateur()).isFile());
    // The beside file keeps its original bytes after the write. A file that cannot be opened
    // compares as empty and fails.
    EXPECT_EQ(config("/a-cote"), [&] {
        QFile f(QDir(installee).filePath(Nom));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }());
    // effacer removes only the user's file. The next lire then falls back to the beside file, so
    // it prints /a-cote with its section.
    ASSERT_EQ(lancer(installee, QStringLiteral("effacer")).code, 0);
    EXPECT_FALSE(QFileInfo::exists(configUtilisateur()));
    EXPECT_TRUE(QFileInfo(QDir(installee).filePath(Nom)).isFile());
    EXPECT_EQ(lancer(installee, QStringLiteral("lire")).sortie,
              QStringLiteral("/a-cote|outdoor_temperature"));
}

} // namespace
