// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/configfile.h"
#include "tests/support/utilisateurordinaire.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <functional>
#include <string>

namespace {

// Open to everyone but writable by its owner alone, so that an ordinary user
// (see CommeUtilisateurOrdinaire) reaches the files inside it.
constexpr QFileDevice::Permissions Ouvert =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
// Same as Ouvert but without WriteOwner, so nothing can be created, renamed or removed in the
// folder by its owner either.
constexpr QFileDevice::Permissions LectureSeule = QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                  QFileDevice::ReadOther | QFileDevice::ExeOther;

// Every byte of a literal, NUL bytes included.
template <std::size_t N> QByteArray octets(const char (&texte)[N])
{
    // N - 1 drops only the terminating NUL of the literal and keeps embedded ones: octets("a\0b")
    // gives 3 bytes, where the const char* constructor would stop at the first NUL and give 1.
    return QByteArray(texte, N - 1);
}

// Fixture for the configuration tests: each test gets a fresh temporary folder as the program
// folder. Its helpers read and write Calorvue.cfg there directly, without I_Ofichier, so the tests
// can compare the raw bytes on disk with what the reader and writer do.
class Config : public ::testing::Test
{
protected:
    QString fichier() const
    {
        // The fixture builds this name itself. The entryList checks below expect it to be the only
        // file the writer leaves behind.
        return QDir(dossier.path()).filePath(QStringLiteral("Calorvue.cfg"));
    }

    QByteArray contenu() const
    {
        QFile f(fichier());
        // EXPECT rather than ASSERT because an ASSERT cannot be used in a function that returns a
        // value. On failure readAll yields an empty array, so the caller's comparison fails too.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    void ecrisBrut(const QByteArray& octets) const
    {
        QFile f(fichier());
        // An ASSERT in a void helper returns from the helper only, not from the calling test,
        // which goes on running.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(octets), octets.size());
    }

    static Globals globalsAvec(const QString& chemin, const QString& section)
    {
        Globals g;
        g.CheminHeavyWeather = chemin;
        g.SectionCapteur = section;
        return g;
    }

    // Reads into variables that already hold something, to see what is replaced.
    bool lis(Globals& g, QString& erreur) const
    {
        // Both fields and the error are filled first. This lets a test see that a failed read
        // empties the fields rather than leaving stale values, and that a successful read empties
        // the error.
        g = globalsAvec(QStringLiteral("ancien chemin"), QStringLiteral("ancienne section"));
        erreur = QStringLiteral("ancienne erreur");
        // The folder is passed, not the file path: LitConfig finds Calorvue.cfg inside it by
        // itself.
        return I_Ofichier::LitConfig(g, dossier.path(), &erreur);
    }

    // QTemporaryDir removes the folder and everything in it when the fixture is destroyed.
    QTemporaryDir dossier;
};

// One write case: the two values given to EcritConfig and the exact bytes expected in the file.
struct CasEcriture
{
    QString chemin;
    QString section;
    QByteArray octets;
};

// "/données/été" as file names are stored: UTF-8 here, the ANSI code page
// (Western European) on Windows.
#ifdef Q_OS_WIN
constexpr char DonneesEte[] = "/donn\xE9"
                              "es/\xE9t\xE9";
#else
constexpr char DonneesEte[] = "/donn\xC3\xA9"
                              "es/\xC3\xA9t\xC3\xA9";
#endif

class Ecriture : public Config, public ::testing::WithParamInterface<CasEcriture>
{
};

// Checks the exact bytes written, then reads them back and expects the same two values (a round
// trip).
TEST_P(Ecriture, octetsExactsPuisRelecture)
{
    const CasEcriture& cas = GetParam();
    // Filled beforehand so that the success check on the next lines proves EcritConfig cleared it.
    QString erreur = QStringLiteral("ancienne erreur");
    ASSERT_TRUE(
        I_Ofichier::EcritConfig(globalsAvec(cas.chemin, cas.section), dossier.path(), &erreur));
    EXPECT_TRUE(erreur.isEmpty());
    EXPECT_EQ(contenu(), cas.octets);

    Globals relu;
    ASSERT_TRUE(lis(relu, erreur));
    EXPECT_TRUE(erreur.isEmpty());
    EXPECT_EQ(relu.CheminHeavyWeather, cas.chemin);
    EXPECT_EQ(relu.SectionCapteur, cas.section);
}

// Every case gives three CRLF-ended lines, with two fields on the first. Each value is quoted as
// it stands, so commas, backslashes and leading or trailing spaces in it survive the round trip.
INSTANTIATE_TEST_SUITE_P(
    Fichiers, Ecriture,
    ::testing::Values(
        CasEcriture{QStringLiteral("/opt/heavy weather"), QStringLiteral("outdoor_temperature"),
                    "\"NE PAS MODIFIER CE FICHIER\",\"/opt/heavy weather\"\r\n"
                    "\"Calorvue Vell\"\r\n\"outdoor_temperature\"\r\n"},
        CasEcriture{QString(), QString(),
                    "\"NE PAS MODIFIER CE FICHIER\",\"\"\r\n\"Calorvue Vell\"\r\n\"\"\r\n"},
        CasEcriture{QStringLiteral("C:\\Program Files\\Heavy Weather"),
                    QStringLiteral("indoor_temperature"),
                    "\"NE PAS MODIFIER CE FICHIER\",\"C:\\Program Files\\Heavy Weather\"\r\n"
                    "\"Calorvue Vell\"\r\n\"indoor_temperature\"\r\n"},
        CasEcriture{
            QStringLiteral("/données/été, hiver , printemps/"),
            QStringLiteral("outdoor_temperature"),
            QByteArray("\"NE PAS MODIFIER CE FICHIER\",\"") + DonneesEte +
                ", hiver , printemps/\"\r\n\"Calorvue Vell\"\r\n\"outdoor_temperature\"\r\n"},
        CasEcriture{QStringLiteral("  /a,b/ "), QStringLiteral(" x "),
                    "\"NE PAS MODIFIER CE FICHIER\",\"  /a,b/ \"\r\n\"Calorvue Vell\"\r\n"
                    "\" x \"\r\n"}));

// The second, shorter write must replace the first entirely. No tail of the longer path may
// remain, and no temporary or backup file may stay beside it.
TEST_F(Config, ecrireDeuxFoisLaisseUneSeuleCopie)
{
    ASSERT_TRUE(I_Ofichier::EcritConfig(
        globalsAvec(QStringLiteral("/un/chemin/bien/plus/long"), QString()), dossier.path()));
    ASSERT_TRUE(I_Ofichier::EcritConfig(
        globalsAvec(QStringLiteral("/hw"), QStringLiteral("indoor_temperature")), dossier.path()));
    EXPECT_EQ(contenu(), "\"NE PAS MODIFIER CE FICHIER\",\"/hw\"\r\n\"Calorvue Vell\"\r\n"
                         "\"indoor_temperature\"\r\n");
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Calorvue.cfg")});
}

// nom names the instance in test output, reussi is the expected return of LitConfig, and chemin
// and section are the values expected afterwards.
struct CasLecture
{
    const char* nom;
    QByteArray octets;
    bool reussi;
    QString chemin;
    QString section;
};

// Lets gtest print a failing case by its name instead of dumping its bytes.
void PrintTo(const CasLecture& cas, std::ostream* os)
{
    *os << cas.nom;
}

class LectureConfig : public Config, public ::testing::WithParamInterface<CasLecture>
{
};

TEST_P(LectureConfig, appliqueLesReglesDeLecture)
{
    const CasLecture& cas = GetParam();
    ecrisBrut(cas.octets);
    Globals g;
    QString erreur;
    EXPECT_EQ(lis(g, erreur), cas.reussi);
    EXPECT_EQ(g.CheminHeavyWeather, cas.chemin);
    EXPECT_EQ(g.SectionCapteur, cas.section);
    // A failed read here must give the "incomplete" message, not the "unreadable" one of the test
    // below.
    if (cas.reussi)
        EXPECT_TRUE(erreur.isEmpty());
    else
        EXPECT_TRUE(erreur.startsWith(QStringLiteral("Le fichier de configuration est incomplet")))
            << erreur.toStdString();
}

const QString HW = QStringLiteral("/opt/hw");
const QString OUT = QStringLiteral("outdoor_temperature");

// These cases treat commas and CR, LF or CRLF line ends alike as field separators, skip blank
// lines, and trim blanks around fields. A quoted field keeps its commas; text after the closing
// quote is ignored, and an unclosed quote runs to the end of the line. Fields 2 and 4 give the
// path and section. Zero, four or eight fields succeed, and with eight the second group wins. One,
// three, five or nine fields fail. The 60 KiB line has no separator, so it is a single field.
INSTANTIATE_TEST_SUITE_P(
    Regles, LectureConfig,
    ::testing::Values(
        CasLecture{"longueurNulle", "", true, QString(), QString()},
        CasLecture{"lignesBlanches", "\r\n  \r\n\t\n", true, QString(), QString()},
        CasLecture{"finsDeLigneLF", "\"x\",\"/opt/hw\"\n\"y\"\n\"outdoor_temperature\"\n", true, HW,
                   OUT},
        CasLecture{"finsDeLigneCR", "\"x\",\"/opt/hw\"\r\"y\"\r\"outdoor_temperature\"\r", true, HW,
                   OUT},
        CasLecture{"sansFinDeLigneFinale", "\"x\",\"/opt/hw\"\r\n\"y\"\r\n\"outdoor_temperature\"",
                   true, HW, OUT},
        CasLecture{"quatreChampsSurUneLigne", "a,\"/opt/hw\",c,outdoor_temperature\r\n", true, HW,
                   OUT},
        CasLecture{"champsSansGuillemets",
                   "NE PAS MODIFIER, /opt/hw \t\r\nCalorvue Vell\r\noutdoor_temperature  \r\n",
                   true, HW, OUT},
        CasLecture{"blancsAvantLesChamps", "  \"x\",\t \"/opt/hw\"\r\n \"y\"\r\n\t\"\"\r\n", true,
                   HW, QString()},
        CasLecture{"virguleEntreGuillemets", "\"x\",\"/a, b,c\"\r\n\"y\"\r\n\"s\"\r\n", true,
                   QStringLiteral("/a, b,c"), QStringLiteral("s")},
        CasLecture{"texteApresLeGuillemetIgnore",
                   "\"x\",\"/opt/hw\" reste\r\n\"y\"\"z\"\r\n"
                   "\"outdoor_temperature\"  ;\r\n",
                   true, HW, OUT},
        CasLecture{"guillemetNonFermeJusquaFinDeLigne",
                   "\"x\",\"/opt/hw\r\n\"y\"\r\n\"outdoor_temperature\r\n", true, HW, OUT},
        CasLecture{"huitChampsLeSecondGroupeGagne",
                   "\"x\",\"/premier\"\r\n\"y\"\r\n\"indoor_temperature\"\r\n"
                   "\"x\",\"/opt/hw\"\r\n\"y\"\r\n\"outdoor_temperature\"\r\n",
                   true, HW, OUT},
        CasLecture{"ligneVideEntreLesChamps", "\"x\",\"/opt/hw\"\r\n\r\n\"y\"\r\n\"\"\r\n", true,
                   HW, QString()},
        CasLecture{"troisChamps", "\"x\",\"/opt/hw\"\r\n\"y\"\r\n", false, QString(), QString()},
        CasLecture{"neufChamps",
                   "\"x\",\"/a\"\r\n\"y\"\r\n\"s\"\r\n\"x\",\"/b\"\r\n\"y\"\r\n\"t\"\r\n\"z\"\r\n",
                   false, QString(), QString()},
        CasLecture{"virguleFinaleAjouteUnChamp", "\"x\",\"/opt/hw\",\r\n\"y\"\r\n\"s\"\r\n", false,
                   QString(), QString()},
        CasLecture{"uneLigneEnorme", QByteArray(60 * 1024, 'a'), false, QString(), QString()}),
    [](const ::testing::TestParamInfo<CasLecture>& info) { return std::string(info.param.nom); });

// The three unreadable cases are a missing file, a folder with the file's name, and a file one
// byte over 64 KiB. The 60 KiB line above is still read, and fails only as incomplete.
TEST_F(Config, fichierIllisibleViderLesVariables)
{
    struct Cas
    {
        const char* nom;
        // std::function lets lambdas with and without a capture sit in one array.
        std::function<void()> prepare;
    };
    const Cas cas[] = {
        {"absent", [] {}},
        {"dossier", [this] { ASSERT_TRUE(QDir(dossier.path()).mkdir("Calorvue.cfg")); }},
        {"tropGrand", [this] { ecrisBrut(QByteArray(64 * 1024 + 1, ' ')); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        c.prepare();
        Globals g;
        QString erreur;
        EXPECT_FALSE(lis(g, erreur));
        EXPECT_TRUE(g.CheminHeavyWeather.isEmpty());
        EXPECT_TRUE(g.SectionCapteur.isEmpty());
        EXPECT_TRUE(erreur.startsWith(QStringLiteral("Le fichier de configuration est illisible")))
            << erreur.toStdString();
        EXPECT_TRUE(erreur.contains(QDir::toNativeSeparators(fichier())));
        // Cleanup so the next case starts with nothing: for each case one of these two calls does
        // nothing.
        QFile::remove(fichier());
        QDir(dossier.path()).rmdir(QStringLiteral("Calorvue.cfg"));
    }
}

#ifdef Q_OS_UNIX
// POSIX permissions; a read-only attribute on Windows stops neither reading a
// file nor writing into a folder.
TEST_F(Config, fichierSansDroitDeLecture)
{
    // Valid content, so only the missing read right can make the read fail.
    ecrisBrut("\"x\",\"/opt/hw\"\r\n\"y\"\r\n\"s\"\r\n");
    ASSERT_TRUE(QFile::setPermissions(dossier.path(), Ouvert));
    ASSERT_TRUE(QFile::setPermissions(fichier(), QFileDevice::Permissions()));
    Globals g;
    QString erreur;
    {
        // Only the read runs under the ordinary user. As root, the read would succeed despite the
        // empty permissions.
        CommeUtilisateurOrdinaire utilisateur;
        ASSERT_TRUE(utilisateur.ok());
        EXPECT_FALSE(lis(g, erreur));
    }
    EXPECT_TRUE(g.CheminHeavyWeather.isEmpty());
    EXPECT_TRUE(g.SectionCapteur.isEmpty());
    EXPECT_TRUE(erreur.startsWith(QStringLiteral("Le fichier de configuration est illisible")));
}
#endif

// Random bytes, NUL runs, quote runs and NULs inside fields must not crash the reader. A failure
// must still empty both fields and give an error.
TEST_F(Config, octetsQuelconquesNePlantentPas)
{
    QByteArray bruit;
    std::uint32_t graine = 987654321;
    for (int i = 0; i < 32 * 1024; ++i) {
        // A fixed seed gives the same noise on every run. Each byte is the top eight bits of the
        // 32-bit state.
        graine = graine * 1103515245u + 12345u;
        bruit.append(static_cast<char>(graine >> 24));
    }
    for (const QByteArray& octets : {bruit, QByteArray(1000, '\0'), QByteArray(1000, '"'),
                                     octets("\"x\",\"/a\0b\"\r\n\"y\"\r\n\"s\0\"\r\n")}) {
        ecrisBrut(octets);
        Globals g;
        QString erreur;
        if (!lis(g, erreur)) {
            EXPECT_TRUE(g.CheminHeavyWeather.isEmpty());
            EXPECT_TRUE(g.SectionCapteur.isEmpty());
            EXPECT_FALSE(erreur.isEmpty());
        }
    }
}

// The file as it stands before each failed write; every failure test expects it back unchanged.
const QByteArray precedent = "\"NE PAS MODIFIER CE FICHIER\",\"/precedent\"\r\n"
                             "\"Calorvue Vell\"\r\n\"outdoor_temperature\"\r\n";

// Expects the message, the native path of the config file and a blank line, followed by at least
// one more character of reason.
void verifieEchecDEcriture(const QString& dossierProgramme, const QString& erreur, bool ok)
{
    EXPECT_FALSE(ok);
    const QString attendu = QStringLiteral("Impossible d'enregistrer la configuration dans le "
                                           "fichier :\n") +
                            QDir::toNativeSeparators(I_Ofichier::cheminConfig(dossierProgramme)) +
                            QStringLiteral("\n\n");
    EXPECT_TRUE(erreur.startsWith(attendu)) << erreur.toStdString();
    EXPECT_GT(erreur.size(), attendu.size()) << "reason missing";
}

TEST_F(Config, ecritureImpossibleDansUnDossierAbsent)
{
    const Globals g = globalsAvec(HW, OUT);
    // Two unreachable program folders: one that does not exist, and one whose parent "fichier" is
    // a plain file created just below.
    for (const QString& sousChemin : {QStringLiteral("absent"), QStringLiteral("fichier/sous")}) {
        SCOPED_TRACE(sousChemin.toStdString());
        QFile simple(QDir(dossier.path()).filePath(QStringLiteral("fichier")));
        ASSERT_TRUE(simple.open(QIODevice::WriteOnly));
        simple.close();
        const QString dossierProgramme = QDir(dossier.path()).filePath(sousChemin);
        QString erreur;
        const bool ok = I_Ofichier::EcritConfig(g, dossierProgramme, &erreur);
        verifieEchecDEcriture(dossierProgramme, erreur, ok);
        // The failed write must not create the file.
        EXPECT_FALSE(QFileInfo::exists(I_Ofichier::cheminConfig(dossierProgramme)));
    }
}

// A folder name the file's encoding cannot hold (on Windows a letter outside
// the ANSI code page, on Linux a lone UTF-16 half) is never written with
// another character in its place: the write fails and the previous file stays.
TEST_F(Config, cheminHorsDeLEncodageJamaisEcrit)
{
    // Written first so the test can check it survives the refused write.
    ecrisBrut(precedent);
#ifdef Q_OS_WIN
    const QString chemin = QStringLiteral("C:/Météo Ωmega/Heavy Weather");
#else
    const QString chemin = QStringLiteral("/Heavy Weather/") + QChar(0xd800);
#endif
    QString erreur;
    const bool ok = I_Ofichier::EcritConfig(globalsAvec(chemin, OUT), dossier.path(), &erreur);
    verifieEchecDEcriture(dossier.path(), erreur, ok);
    // The message must name the offending path in native form.
    EXPECT_TRUE(erreur.contains(QDir::toNativeSeparators(chemin))) << erreur.toStdString();
    EXPECT_EQ(contenu(), precedent);
}

#ifdef Q_OS_UNIX
TEST_F(Config, ecritureImpossibleDansUnDossierEnLectureSeule)
{
    ecrisBrut(precedent);
    // With no write right on the folder, no temporary file can be created and no rename done in
    // it.
    ASSERT_TRUE(QFile::setPermissions(dossier.path(), LectureSeule));
    QString erreur;
    bool ok = true;
    {
        CommeUtilisateurOrdinaire utilisateur;
        ASSERT_TRUE(utilisateur.ok());
        ok = I_Ofichier::EcritConfig(globalsAvec(HW, OUT), dossier.path(), &erreur);
    }
    // Restored before the checks so that QTemporaryDir can delete the file when the fixture ends,
    // since removing an entry needs write right on its folder.
    QFile::setPermissions(dossier.path(), Ouvert);
    verifieEchecDEcriture(dossier.path(), erreur, ok);
    EXPECT_EQ(contenu(), precedent);
}
#endif

#ifdef Q_OS_UNIX
// A file-size limit makes every write fail as a full disk would, even for the
// superuser: the previous file must survive whole.
TEST_F(Config, disquePleinGardeLeFichierPrecedent)
{
    ecrisBrut(precedent);
    rlimit avant{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &avant), 0);
    rlimit limite = avant;
    // 16 bytes is less than the new content, so the write fails partway.
    limite.rlim_cur = 16;
    // By default SIGXFSZ ends the process when the limit is passed. Ignoring it makes the write
    // return an error instead.
    const auto ancienSignal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);

    QString erreur;
    const bool ok = I_Ofichier::EcritConfig(globalsAvec(QStringLiteral("/un/nouveau/chemin"), OUT),
                                            dossier.path(), &erreur);

    ::setrlimit(RLIMIT_FSIZE, &avant);
    std::signal(SIGXFSZ, ancienSignal);
    verifieEchecDEcriture(dossier.path(), erreur, ok);
    EXPECT_EQ(contenu(), precedent);
    // No partly written temporary file may remain beside the config file.
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Calorvue.cfg")});
}
#endif

} // namespace
