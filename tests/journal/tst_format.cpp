// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// How a journal's lines and header are written, by locale, and read back.
#include "journal/format.h"
#include "journal/lecture.h"

#include <gtest/gtest.h>

namespace {

using journal::Echantillon;
using journal::Format;

// Fixed timestamp shared by the tests below, so the expected dates, times and file names can be
// written out literally.
const QDateTime Quand(QDate(2026, 12, 13), QTime(10, 26, 52));

// One locale under test, with the field separator and decimal character expected for it, each
// given as a one-character string.
struct CasLocale
{
    const char* locale;
    const char* champs;
    const char* decimale;
};

class FormatParLocale : public testing::TestWithParam<CasLocale>
{
};

TEST_P(FormatParLocale, separateursEtDecimales)
{
    const CasLocale& cas = GetParam();
    const Format f = Format::pourLocale(QLocale(QString::fromLatin1(cas.locale)));
    // Only the first character of each string is compared; the whole strings are reused below to
    // build the expected lines.
    EXPECT_EQ(f.champs, QLatin1Char(cas.champs[0]));
    EXPECT_EQ(f.decimale, QLatin1Char(cas.decimale[0]));
    const QByteArray s(cas.champs);
    const QByteArray d(cas.decimale);
    // Each value with the text expected in its field. Values are rounded to one decimal: -3.25
    // gives "-3" d "3" and 99.96 gives "100" d "0". A value that rounds to zero drops its minus
    // sign (-0.04 gives "0" d "0"). Both a missing value and NaN give an empty field.
    const struct
    {
        std::optional<double> valeur;
        QByteArray texte;
    } valeurs[] = {
        {21.4, "21" + d + "4"}, {-3.25, "-3" + d + "3"},  {-0.04, "0" + d + "0"},
        {0.0, "0" + d + "0"},   {-12.0, "-12" + d + "0"}, {std::nullopt, ""},
        {std::nan(""), ""},     {99.96, "100" + d + "0"},
    };
    for (const auto& v : valeurs) {
        SCOPED_TRACE(v.texte.toStdString());
        // A line is the date, the time and the value joined by the locale's field separator,
        // ending in CRLF.
        EXPECT_EQ(journal::ligne({Quand, v.valeur}, f),
                  "2026-12-13" + s + "10:26:52" + s + v.texte + "\r\n");
    }
    const QByteArray entete = journal::entete(QStringLiteral("outdoor_temperature"), f);
    // The header is the BOM, then the column names joined by the field separator, the sensor
    // column named in UTF-8, and a closing CRLF.
    EXPECT_EQ(entete, "\xEF\xBB\xBF"
                      "Date" +
                          s + "Heure" + s + QStringLiteral("Température extérieure (°C)").toUtf8() +
                          "\r\n");
}

// fr_FR and de_DE expect ';' between fields and ',' as decimal; en_US and C expect ',' and '.'.
INSTANTIATE_TEST_SUITE_P(Locales, FormatParLocale,
                         testing::Values(CasLocale{"fr_FR", ";", ","}, CasLocale{"de_DE", ";", ","},
                                         CasLocale{"en_US", ",", "."}, CasLocale{"C", ",", "."}));

// entete names the column after the sensor section, and sectionDeColonne maps that name back,
// including a name taken from nomColonne.
TEST(Format, colonneDuCapteur)
{
    const Format f;
    EXPECT_TRUE(journal::entete(QStringLiteral("indoor_temperature"), f)
                    .contains(QStringLiteral("Température intérieure (°C)").toUtf8()));
    EXPECT_EQ(journal::sectionDeColonne(QStringLiteral("Température intérieure (°C)")),
              QStringLiteral("indoor_temperature"));
    EXPECT_EQ(journal::sectionDeColonne(journal::nomColonne(QStringLiteral("outdoor_temperature"))),
              QStringLiteral("outdoor_temperature"));
}

// Date and time fields are zero-padded, and an optional second argument adds "_N" before the
// extension.
TEST(Format, nomDuFichier)
{
    EXPECT_EQ(journal::nomFichier(Quand), QStringLiteral("2026-12-13_10-26-52.csv"));
    EXPECT_EQ(journal::nomFichier(Quand, 2), QStringLiteral("2026-12-13_10-26-52_2.csv"));
    EXPECT_EQ(journal::nomFichier(QDateTime(QDate(2027, 1, 2), QTime(3, 4, 5))),
              QStringLiteral("2027-01-02_03-04-05.csv"));
}

// What the writer writes, the reader gives back, in each format.
TEST(Format, relectureFidele)
{
    // Checked for both decimal characters. The reader must find the same format the writer used,
    // and since every line is complete, octetsComplets covers the whole content.
    for (const QChar decimale : {QLatin1Char(','), QLatin1Char('.')}) {
        const Format f = Format::pourDecimale(decimale);
        // Includes a missing value and a sample on the next day, so empty fields and date changes
        // also go through the round trip.
        const QList<Echantillon> ecrits{{Quand, 21.4},
                                        {Quand.addSecs(10), std::nullopt},
                                        {Quand.addSecs(20), -7.5},
                                        {Quand.addDays(1), 0.0}};
        QByteArray contenu = journal::entete(QStringLiteral("indoor_temperature"), f);
        for (const Echantillon& e : ecrits)
            contenu += journal::ligne(e, f);
        const journal::JournalLu lu = journal::lireJournal(contenu);
        ASSERT_TRUE(lu.lisible) << lu.raison.toStdString();
        EXPECT_EQ(lu.echantillons, ecrits);
        EXPECT_EQ(lu.section, QStringLiteral("indoor_temperature"));
        EXPECT_EQ(lu.format, f);
        EXPECT_EQ(lu.octetsComplets, contenu.size());
    }
}

struct CasJournal
{
    const char* nom;
    QByteArray contenu;
    bool lisible;
    // Compared only when the journal is readable.
    int mesures;        // samples read when readable
    // Only a substring is checked, so the rest of the wording can change.
    const char* raison; // part of the reason when not
};

class JournalModifie : public testing::TestWithParam<CasJournal>
{
};

// Journals edited by hand, by a spreadsheet, or torn by a kill: read or
// refused with a reason, never a crash.
TEST_P(JournalModifie, luOuRefuse)
{
    const CasJournal& cas = GetParam();
    const journal::JournalLu lu = journal::lireJournal(cas.contenu);
    EXPECT_EQ(lu.lisible, cas.lisible) << lu.raison.toStdString();
    if (cas.lisible) {
        EXPECT_EQ(lu.echantillons.size(), cas.mesures);
        EXPECT_LE(lu.octetsComplets, cas.contenu.size());
        // octetsComplets stops just after the last complete line, so a torn tail such as "...;2"
        // with no newline is left out of both the count and the samples.
        EXPECT_EQ(cas.contenu.at(lu.octetsComplets - 1), '\n');
    } else {
        EXPECT_TRUE(lu.raison.contains(QString::fromUtf8(cas.raison))) << lu.raison.toStdString();
    }
}

// Header in the French format: BOM, ';' between fields, and a closing CRLF.
const QByteArray EnteteFr = "\xEF\xBB\xBF"
                            "Date;Heure;Temp\xC3\xA9rature ext\xC3\xA9rieure (\xC2\xB0"
                            "C)\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cas, JournalModifie,
    testing::Values(
        CasJournal{"entier", EnteteFr + "2026-12-13;10:27:02;21,4\r\n2026-12-13;10:27:12;\r\n",
                   true, 2, ""},
        CasJournal{"derniere ligne dechiree",
                   EnteteFr + "2026-12-13;10:27:02;21,4\r\n2026-12-13;10:27:1", true, 1, ""},
        CasJournal{"valeur dechiree",
                   EnteteFr + "2026-12-13;10:27:02;21,4\r\n2026-12-13;10:27:12;2", true, 1, ""},
        CasJournal{"en-tete seul", EnteteFr, true, 0, ""},
        CasJournal{"sans BOM, LF", "Date;Heure;X\n2026-12-13;10:27:02;21,4\n", true, 1, ""},
        CasJournal{"tableur: virgules et guillemets",
                   "\"Date\",\"Heure\",\"Temperature\"\r\n\"2026-12-13\",\"10:27:02\",\"21.4\"\r\n",
                   true, 1, ""},
        CasJournal{"tabulations", "Date\tHeure\tT\n2026-12-13\t10:27:02\t-1.5\n", true, 1, ""},
        CasJournal{"point entre points-virgules", EnteteFr + "2026-12-13;10:27:02;21.4\r\n", true,
                   1, ""},
        CasJournal{"lignes vides", EnteteFr + "\r\n2026-12-13;10:27:02;21,4\r\n\r\n", true, 1, ""},
        CasJournal{"vide", "", false, 0, "vide"},
        CasJournal{"BOM seul", "\xEF\xBB\xBF", false, 0, "vide"},
        CasJournal{"en-tete dechire",
                   "\xEF\xBB\xBF"
                   "Date;He",
                   false, 0, "vide"},
        CasJournal{"pas un journal", "bonjour\r\n", false, 0, "en-tête"},
        CasJournal{"date d'un tableur", EnteteFr + "13/12/2026;10:27:02;21,4\r\n", false, 0,
                   "ligne 2"},
        CasJournal{"heure fausse", EnteteFr + "2026-12-13;25:27:02;21,4\r\n", false, 0, "ligne 2"},
        CasJournal{"valeur illisible", EnteteFr + "2026-12-13;10:27:02;abc\r\n", false, 0,
                   "ligne 2"},
        CasJournal{"valeur hors de portee", EnteteFr + "2026-12-13;10:27:02;1e300\r\n", false, 0,
                   "ligne 2"},
        CasJournal{"champ en trop", EnteteFr + "2026-12-13;10:27:02;21,4;x\r\n", false, 0,
                   "ligne 2"},
        CasJournal{"ligne de bric-a-brac au milieu",
                   EnteteFr +
                       "2026-12-13;10:27:02;21,4\r\n\x01\x02\xff\r\n2026-12-13;10:27:12;1\r\n",
                   false, 0, "ligne 3"},
        CasJournal{"NUL", QByteArray("Date;Heure;T\n\0\0\0\n", 17), false, 0, "ligne 2"}),
    [](const testing::TestParamInfo<CasJournal>& info) {
        // Test names take each non-alphanumeric character of nom as '_', because googletest
        // accepts only letters, digits and underscores in parameter names.
        std::string nom;
        for (const char c : std::string(info.param.nom))
            nom += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return nom;
    });

} // namespace
