// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/lecteur.h"

#include "platform/fake/fakeclock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

// Checks the sensor reader. nombreEnTete parses the number at the head of a text, and infini is
// what overflowing exponents must give. LireCapteur looks up deg_C in the section named by
// SectionCapteur, in currdat.lst under CheminHeavyWeather, and returns the number and a missing
// flag. It also publishes up to four characters of the text in Globals::LectureCapteur. Fraicheur
// decides from the file's modification time, against a clock, whether a reading is still live. The
// Lecteur fixture points Globals at a temporary folder and writes the file. Parameter tables list
// each input with the results expected.
constexpr double infini = std::numeric_limits<double>::infinity();

// One nombreEnTete case: the text, and the number expected or nullopt when the text has no leading
// number.
struct CasNombre
{
    const char* texte;
    std::optional<double> attendu;
};

// Shows the case's text in gtest messages instead of raw struct bytes.
void PrintTo(const CasNombre& cas, std::ostream* os)
{
    *os << '"' << cas.texte << '"';
}

class NombreEnTete : public ::testing::TestWithParam<CasNombre>
{
};

TEST_P(NombreEnTete, litLeNombreDeTete)
{
    const CasNombre& cas = GetParam();
    const std::optional<double> lu = nombreEnTete(cas.texte);
    ASSERT_EQ(lu.has_value(), cas.attendu.has_value());
    if (lu) {
        EXPECT_EQ(*lu, *cas.attendu);
        // Comparing signbit as well tells -0 from +0. The tables expect a positive 0.0 for "-0"
        // and for "-1e-400", so a negative zero must never come back.
        EXPECT_EQ(std::signbit(*lu), std::signbit(*cas.attendu));
    }
}

// Only a point separates decimals, so "12,3" stops at 12. Blanks, tabs and line ends are skipped
// even between digits and after the sign, so "1 2.5" gives 12.5 and " - 5" gives -5. Reading stops
// at the first other character: "1.2.3" gives 1.2.
INSTANTIATE_TEST_SUITE_P(Decimal, NombreEnTete,
                         ::testing::Values(CasNombre{"21.4", 21.4}, CasNombre{"7.0", 7.0},
                                           CasNombre{"-12.3", -12.3}, CasNombre{"+5", 5.0},
                                           CasNombre{"0.0", 0.0}, CasNombre{"-0", 0.0},
                                           CasNombre{"12,3", 12.0}, CasNombre{".5", 0.5},
                                           CasNombre{"-.5", -0.5}, CasNombre{"5.", 5.0},
                                           CasNombre{"3..5", 3.0}, CasNombre{"1.2.3", 1.2},
                                           CasNombre{"12abc", 12.0}, CasNombre{"007", 7.0},
                                           CasNombre{"1 2.5", 12.5}, CasNombre{" - 5", -5.0},
                                           CasNombre{"\t\r\n 3 \n", 3.0}, CasNombre{"1\t0", 10.0}));

// The exponent letter may be e, E, d or D, with blanks allowed after it. An exponent without
// digits is ignored, so "1e-x" gives 1. Past the double range the result is infinity with its
// sign, and below it zero, even for exponents too long for any integer type.
INSTANTIATE_TEST_SUITE_P(
    Exposant, NombreEnTete,
    ::testing::Values(CasNombre{"1e3", 1000.0}, CasNombre{"1E3", 1000.0}, CasNombre{"1d3", 1000.0},
                      CasNombre{"1D-2", 0.01}, CasNombre{"2.5e+2", 250.0},
                      CasNombre{"2.5e 2", 250.0}, CasNombre{"1e", 1.0}, CasNombre{"1e+", 1.0},
                      CasNombre{"1e-x", 1.0}, CasNombre{"1e5e3", 1e5}, CasNombre{"1e400", infini},
                      CasNombre{"-1e400", -infini}, CasNombre{"1e-400", 0.0},
                      CasNombre{"-1e-400", 0.0}, CasNombre{"1e99999999999999999999", infini},
                      CasNombre{"0.0001e-99999999999999999999", 0.0}, CasNombre{"0e99999", 0.0}));

// &H and &O, in either case, read hexadecimal and octal. Values that fit in 16 bits are signed
// 16-bit, so &H8000 is -32768 and &H0FFFF is -1. Larger ones are signed 32-bit, so &H10000 is
// 65536 and &H80000000 is -2147483648. &H1FFFFFFFF keeps only its first eight digits, giving
// 536870911. A prefix with no valid digit after it, or a sign before &, gives no number.
INSTANTIATE_TEST_SUITE_P(
    HexadecimalEtOctal, NombreEnTete,
    ::testing::Values(CasNombre{"&HFF", 255.0}, CasNombre{"&hff", 255.0},
                      CasNombre{"&H7FFF", 32767.0}, CasNombre{"&H8000", -32768.0},
                      CasNombre{"&HFFFF", -1.0}, CasNombre{"&H0FFFF", -1.0},
                      CasNombre{"&H10000", 65536.0}, CasNombre{"&H7FFFFFFF", 2147483647.0},
                      CasNombre{"&H80000000", -2147483648.0}, CasNombre{"&HFFFFFFFF", -1.0},
                      CasNombre{"&H1FFFFFFFF", 536870911.0}, CasNombre{"& h 1 f", 31.0},
                      CasNombre{"&HFG", 15.0}, CasNombre{"&O17", 15.0}, CasNombre{"&o777", 511.0},
                      CasNombre{"&O177777", -1.0}, CasNombre{"&O78", 7.0},
                      CasNombre{"&H", std::nullopt}, CasNombre{"&HG", std::nullopt},
                      CasNombre{"&O8", std::nullopt}, CasNombre{"&", std::nullopt},
                      CasNombre{"&X1", std::nullopt}, CasNombre{"-&H1", std::nullopt}));

// No digit before the first character that cannot start a number means no number. That covers a
// lone sign, a point, a leading comma or e, and two signs in a row.
INSTANTIATE_TEST_SUITE_P(
    SansNombre, NombreEnTete,
    ::testing::Values(CasNombre{"", std::nullopt}, CasNombre{"   ", std::nullopt},
                      CasNombre{"--.-", std::nullopt}, CasNombre{"---", std::nullopt},
                      CasNombre{"abc", std::nullopt}, CasNombre{"-", std::nullopt},
                      CasNombre{"+", std::nullopt}, CasNombre{".", std::nullopt},
                      CasNombre{"-.", std::nullopt}, CasNombre{",5", std::nullopt},
                      CasNombre{"e5", std::nullopt}, CasNombre{"+-5", std::nullopt}));

// The user's locale may use a comma; the point stays the decimal separator.
// On Linux the locales come with the test set-up (scripts/deps.sh --tests);
// Windows names its own locales by language and country.
TEST(NombreEnTeteLocale, independantDeLaLangue)
{
    // The name is copied because the pointer setlocale returns may be overwritten by the next
    // call.
    const std::string avant = std::setlocale(LC_NUMERIC, nullptr);
#ifdef _WIN32
    const auto langues = {"French_France.1252", "German_Germany.1252"};
#else
    const auto langues = {"fr_FR.UTF-8", "de_DE.UTF-8"};
#endif
    for (const char* langue : langues) {
        SCOPED_TRACE(langue);
        // A locale that cannot be set counts as a failure but does not stop the other ones.
        if (std::setlocale(LC_NUMERIC, langue) == nullptr) {
            ADD_FAILURE() << "locale missing: run scripts/deps.sh --tests";
            continue;
        }
        // Confirms the locale really uses a comma, so the point case below would fail under a
        // parser that followed the locale.
        EXPECT_EQ(*std::localeconv()->decimal_point, ',');
        const std::optional<double> pointe = nombreEnTete("21.4");
        const std::optional<double> virgule = nombreEnTete("21,4");
        // The original locale is restored before the expectations, so their messages and the next
        // iteration start from it.
        std::setlocale(LC_NUMERIC, avant.c_str());
        EXPECT_EQ(pointe, 21.4);
        EXPECT_EQ(virgule, 21.0);
    }
    std::setlocale(LC_NUMERIC, avant.c_str());
}

class Lecteur : public ::testing::Test
{
protected:
    // Each test reads from its own temporary folder, in the outdoor_temperature section unless it
    // changes SectionCapteur.
    void SetUp() override
    {
        globals.CheminHeavyWeather = dossier.path();
        globals.SectionCapteur = QStringLiteral("outdoor_temperature");
    }

    // Always writes currdat.lst, the file LireCapteur looks for in CheminHeavyWeather. A short
    // write fails the test.
    void ecris(const QByteArray& contenu)
    {
        QFile fichier(QDir(globals.CheminHeavyWeather).filePath(QStringLiteral("currdat.lst")));
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        ASSERT_EQ(fichier.write(contenu), contenu.size());
    }

    // Puts another section with its own deg_C before the target and a deg_F after the target's
    // deg_C, so only the right section and key can yield the given text.
    void ecrisValeur(const QByteArray& texte)
    {
        ecris("\r\n[indoor_temperature]\r\ndeg_C=\"20.0\"\r\n[outdoor_temperature]\r\ndeg_C=" +
              texte + "\r\ndeg_F=\"70.5\"\r\n");
    }

    // Copies the published characters, NUL bytes included, so texts shorter than four characters
    // compare whole.
    std::string lecture() const
    {
        return std::string(globals.LectureCapteur.data(), globals.LectureCapteur.size());
    }

    QTemporaryDir dossier;
    Globals globals;
};

// One LireCapteur case: the raw text after deg_C=, the number and missing flag expected, and the
// characters published.
struct CasLecture
{
    const char* nom;
    QByteArray texte;
    double valeur;
    bool manquante;
    std::string lecture; // the 4 characters, starting from 4 NUL characters
};

void PrintTo(const CasLecture& cas, std::ostream* os)
{
    *os << cas.nom;
}

class LectureDeValeur : public Lecteur, public ::testing::WithParamInterface<CasLecture>
{
};

TEST_P(LectureDeValeur, publieTexteEtNombre)
{
    const CasLecture& cas = GetParam();
    ecrisValeur(cas.texte);
    const Lecture lu = LireCapteur(globals);
    EXPECT_EQ(lu.valeur, cas.valeur);
    EXPECT_EQ(lu.manquante, cas.manquante);
    EXPECT_EQ(lecture(), cas.lecture);
}

// The published text is the value with its quotes and surrounding blanks removed, cut to four
// characters, and followed by a NUL when shorter. A value with no number, an empty one, "--.-" and
// one that overflows to infinity all count as missing with the value 0, while "0.0" is a real
// reading. "1e400" still publishes its first four characters.
INSTANTIATE_TEST_SUITE_P(
    Valeurs, LectureDeValeur,
    ::testing::Values(CasLecture{"quatreCaracteres", "21.4", 21.4, false, "21.4"},
                      CasLecture{"troisCaracteres", "7.0", 7.0, false, std::string("7.0\0", 4)},
                      CasLecture{"negatifLong", "-12.3", -12.3, false, "-12."},
                      CasLecture{"centaine", "\"100.5\"", 100.5, false, "100."},
                      CasLecture{"pasEncoreDeMesure", "--.-", 0.0, true, "--.-"},
                      CasLecture{"virgule", "12,3", 12.0, false, "12,3"},
                      CasLecture{"zeroEstUneMesure", "0.0", 0.0, false, std::string("0.0\0", 4)},
                      CasLecture{"blancsEtGuillemets", "  '8.5'  ", 8.5, false,
                                 std::string("8.5\0", 4)},
                      CasLecture{"valeurVide", "", 0.0, true, std::string(4, '\0')},
                      CasLecture{"texte", "abc", 0.0, true, std::string("abc\0", 4)},
                      CasLecture{"horsDePortee", "1e400", 0.0, true, "1e40"}),
    [](const ::testing::TestParamInfo<CasLecture>& info) { return std::string(info.param.nom); });

TEST_F(Lecteur, rienALireDonneZeroManquant)
{
    // The sentinel text shows that a missing file clears the published characters rather than
    // leaving the previous ones.
    globals.LectureCapteur = {'-', '-', '.', '-'};
    const Lecture sansFichier = LireCapteur(globals);
    EXPECT_TRUE(sansFichier.manquante);
    EXPECT_EQ(sansFichier.valeur, 0.0);
    EXPECT_EQ(globals.LectureCapteur[0], '\0');
    EXPECT_FALSE(globals.lectureEgale("--.-"));

    // A section written as an empty pair of brackets does not answer an empty SectionCapteur, so
    // nothing is found.
    ecris("[]\r\ndeg_C=5\r\n[outdoor_temperature]\r\ndeg_C=6\r\n");
    globals.SectionCapteur.clear();
    globals.LectureCapteur = {'-', '-', '.', '-'};
    const Lecture sansSection = LireCapteur(globals);
    EXPECT_TRUE(sansSection.manquante);
    EXPECT_EQ(sansSection.valeur, 0.0);
    EXPECT_EQ(globals.LectureCapteur[0], '\0');
}

TEST_F(Lecteur, texteCourtGardeLesCaracteresSuivants)
{
    ecrisValeur("21.4");
    LireCapteur(globals);
    // After "21.4", reading "7" writes only the digit and its NUL, so the last two characters of
    // the earlier reading stay and the result is "7\0.4".
    ecrisValeur("7");
    const Lecture lu = LireCapteur(globals);
    EXPECT_EQ(lu.valeur, 7.0);
    EXPECT_EQ(lecture(), std::string("7\0.4", 4));

    // Once all four characters of "--.-" are written again, lectureEgale matches them.
    ecrisValeur("--.-");
    LireCapteur(globals);
    EXPECT_TRUE(globals.lectureEgale("--.-"));
}

TEST_F(Lecteur, fichierRealisteEtChangementDeSection)
{
    // A folder name with blanks, a comma and accented letters checks that the path reaches the
    // file intact.
    const QString sousDossier = QStringLiteral("Heavy Weather, été");
    ASSERT_TRUE(QDir(dossier.path()).mkdir(sousDossier));
    globals.CheminHeavyWeather = QDir(dossier.path()).filePath(sousDossier);
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORE_TEST_DATA "/currdat.lst"),
                            QDir(globals.CheminHeavyWeather).filePath("currdat.lst")));

    struct Etape
    {
        const char* section;
        double valeur;
        const char* lecture;
    };
    // Switching the section between readings, and back again, must give each section's own value
    // from the same file.
    for (const Etape& etape :
         {Etape{"outdoor_temperature", -3.4, "-3.4"}, Etape{"indoor_temperature", 21.5, "21.5"},
          Etape{"outdoor_temperature", -3.4, "-3.4"}}) {
        SCOPED_TRACE(etape.section);
        globals.SectionCapteur = QString::fromLatin1(etape.section);
        const Lecture lu = LireCapteur(globals);
        EXPECT_FALSE(lu.manquante);
        EXPECT_EQ(lu.valeur, etape.valeur);
        EXPECT_EQ(lecture(), etape.lecture);
    }
}

// A file's age decides whether its reading is live: its modification time
// against the clock, read through the reader itself. Times are in seconds
// from the clock's time at the first reading; `puis` moves both clocks on
// before a second reading of the same file.
struct CasFraicheur
{
    const char* nom;
    std::optional<qint64> modification; // none: no file
    bool recente;
    qint64 puis;
    bool recenteEnsuite;
};

void PrintTo(const CasFraicheur& cas, std::ostream* os)
{
    *os << cas.nom;
}

class FraicheurDuFichier : public Lecteur, public ::testing::WithParamInterface<CasFraicheur>
{
};

TEST_P(FraicheurDuFichier, unFichierTropAncienNEstPlusRecent)
{
    const CasFraicheur& cas = GetParam();
    // The case table below is built for a limit of 300 seconds, and the static_assert stops the
    // build if that changes.
    constexpr qint64 limite = Fraicheur::LimiteSecondes;
    static_assert(limite == 300);
    // The clock and Fraicheur live for the whole case, so the second check sees what the first one
    // recorded.
    platform::FakeClock horloge;
    Fraicheur fraicheur(horloge);
    if (cas.modification) {
        ecrisValeur("12.5");
        QFile fichier(QDir(globals.CheminHeavyWeather).filePath(QStringLiteral("currdat.lst")));
        ASSERT_TRUE(fichier.open(QIODevice::ReadWrite));
        // The file time is set relative to the fake clock, not the real one, so every age is
        // exact.
        ASSERT_TRUE(fichier.setFileTime(horloge.now().addSecs(*cas.modification),
                                        QFileDevice::FileModificationTime));
    }

    const Lecture lu = LireCapteur(globals);
    EXPECT_EQ(lu.modification.isValid(), cas.modification.has_value());
    if (cas.modification) {
        // LireCapteur reports the file's modification time, which Fraicheur then judges.
        EXPECT_EQ(lu.modification, horloge.now().addSecs(*cas.modification));
    }
    EXPECT_EQ(fraicheur.recente(lu.modification), cas.recente);
    horloge.advanceSecs(cas.puis);
    EXPECT_EQ(fraicheur.recente(LireCapteur(globals).modification), cas.recenteEnsuite);
}

// An age of up to 300 s is recent: a file 299 s old stays recent one second later but not two. A
// time up to 300 s ahead ages by its own value: 300 ahead, then 601 later, is 301 s old. A time
// further ahead is recent when first seen and stops being recent 301 s after that, however far
// ahead: 86400 s ahead is still recent after 300 s but not after 301. With no file the time is
// invalid and never recent.
INSTANTIATE_TEST_SUITE_P(
    Ages, FraicheurDuFichier,
    ::testing::Values(CasFraicheur{"ecritALInstant", 0, true, 0, true},
                      CasFraicheur{"justeSousLaLimite", -299, true, 1, true},
                      CasFraicheur{"justeAuDelaDeLaLimite", -299, true, 2, false},
                      CasFraicheur{"ancien", -3600, false, 0, false},
                      CasFraicheur{"enAvanceDansLaLimite", 300, true, 599, true},
                      CasFraicheur{"enAvanceDansLaLimitePuisVieilli", 300, true, 601, false},
                      CasFraicheur{"enAvanceAuDelaDeLaLimite", 301, true, 300, true},
                      CasFraicheur{"enAvanceAuDelaDeLaLimitePuisVieilli", 301, true, 301, false},
                      CasFraicheur{"enAvanceDUnJour", 86400, true, 300, true},
                      CasFraicheur{"enAvanceDUnJourPuisVieilli", 86400, true, 301, false},
                      CasFraicheur{"sansFichier", std::nullopt, false, 0, false}),
    [](const ::testing::TestParamInfo<CasFraicheur>& info) { return std::string(info.param.nom); });

// The clock set back by an hour after Heavy Weather stopped: its last file
// time, an hour ahead, stops being recent after the limit all the same, while
// a file written again is judged afresh.
TEST_F(Lecteur, horlogeReculeeLeFichierVieillitQuandMeme)
{
    platform::FakeClock horloge;
    Fraicheur fraicheur(horloge);
    const QDateTime ecrit = horloge.now();
    // Setting the clock back an hour puts the earlier file time 3600 s ahead, far beyond the
    // limit.
    horloge.set(ecrit.addSecs(-3600));
    EXPECT_TRUE(fraicheur.recente(ecrit));
    // Counted from when Fraicheur first judged that time, 300 s still count as recent and 301 do
    // not.
    horloge.advanceSecs(Fraicheur::LimiteSecondes);
    EXPECT_TRUE(fraicheur.recente(ecrit));
    horloge.advanceSecs(1);
    EXPECT_FALSE(fraicheur.recente(ecrit));
    EXPECT_TRUE(fraicheur.recente(horloge.now()));
    // ecrit plus one second is still 3599 s ahead, yet it is recent because Fraicheur has not seen
    // that time before.
    EXPECT_TRUE(fraicheur.recente(ecrit.addSecs(1)));
}

} // namespace
