// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/profile.h"

#include "profilecases.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using casprofil::CasIni;
using casprofil::casIni;

// Checks GetPrivateProfileStringA, an INI look-up that copies a value, or the given default, into
// a caller's buffer and returns the number of characters copied. The Profil fixture writes
// currdat.lst into a temporary folder, and lis reads one key through a 200-byte buffer pre-filled
// with X; Resultat carries the count and the text. The count must match the terminated text.
// Tables cover the shared rules from profilecases.h, truncation to the buffer size and how
// defaults are cleaned. Single tests cover missing inputs, odd paths, in-place rewrites, the size
// limit and random bytes.
struct Resultat
{
    std::uint32_t compte;
    std::string texte;
};

class Profil : public ::testing::Test
{
protected:
    QByteArray chemin(const QString& nom = QStringLiteral("currdat.lst")) const
    {
#ifdef Q_OS_WIN
        // The look-up takes UTF-8 names there.
        return QDir(dossier.path()).filePath(nom).toUtf8();
#else
        // Returns the path in the byte form the look-up takes, for a file that need not exist.
        return QFile::encodeName(QDir(dossier.path()).filePath(nom));
#endif
    }

    // Every call overwrites the same currdat.lst, so a test holds only one file at a time. The
    // returned path is ready for the look-up.
    QByteArray ecris(const QByteArray& contenu) const
    {
        QFile fichier(QString::fromUtf8(chemin()));
        EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
        EXPECT_EQ(fichier.write(contenu), contenu.size());
        return chemin();
    }

    // With the buffer pre-filled with X, the count can match the text length only if a terminator
    // was written right after the characters counted. The default "DEFAUT" tells a default answer
    // apart from a stored value.
    static Resultat lis(const QByteArray& fichier, const char* section, const char* cle,
                        const char* parDefaut = "DEFAUT")
    {
        char tampon[200];
        std::fill(std::begin(tampon), std::end(tampon), 'X');
        const std::uint32_t n = GetPrivateProfileStringA(section, cle, parDefaut, tampon,
                                                         sizeof tampon, fichier.constData());
        EXPECT_EQ(n, std::char_traits<char>::length(tampon)) << "count differs from the text";
        return {n, tampon};
    }

    QTemporaryDir dossier;
};

class ReglesIni : public Profil, public ::testing::WithParamInterface<CasIni>
{
};

TEST_P(ReglesIni, donneLaValeurAttendue)
{
    const CasIni& cas = GetParam();
    // The expected count is the length of the expected text, terminator excluded.
    const Resultat r = lis(ecris(cas.contenu), cas.section, cas.cle);
    EXPECT_EQ(r.texte, cas.attendu);
    EXPECT_EQ(r.compte, cas.attendu.size());
}

INSTANTIATE_TEST_SUITE_P(Recherche, ReglesIni, ::testing::ValuesIn(casIni()),
                         [](const ::testing::TestParamInfo<CasIni>& info) {
                             return std::string(info.param.nom);
                         });

struct CasTaille
{
    std::uint32_t taille;
    std::uint32_t compte;
    std::string texte;
};

class Troncature : public Profil, public ::testing::WithParamInterface<CasTaille>
{
};

// The buffer is larger than announced: nothing past `taille` may be touched.
TEST_P(Troncature, copieAuPlusTailleMoinsUnEtTermine)
{
    const CasTaille& cas = GetParam();
    const QByteArray fichier = ecris("[s]\nvaleur=21.45\n");
    for (const char* cle : {"valeur", "absente"}) {
        SCOPED_TRACE(cle);
        std::vector<char> tampon(16, 'X');
        // The present key and the missing one, whose default is the same text, must truncate
        // alike.
        const std::uint32_t n = GetPrivateProfileStringA("s", cle, "21.45", tampon.data(),
                                                         cas.taille, fichier.constData());
        EXPECT_EQ(n, cas.compte);
        // With a size of zero nothing is written, not even a terminator, so the text is left
        // unchecked.
        if (cas.taille > 0) {
            EXPECT_EQ(std::string(tampon.data()), cas.texte);
        }
        for (std::size_t i = cas.taille; i < tampon.size(); ++i)
            EXPECT_EQ(tampon[i], 'X') << "byte " << i << " written";
    }
}

// At most taille - 1 characters are copied and then terminated, and the count is what was copied.
// A size of 5 gives "21.4" and 4, and a size of 1 gives only the terminator and 0.
INSTANTIATE_TEST_SUITE_P(Tailles, Troncature,
                         ::testing::Values(CasTaille{0, 0, ""}, CasTaille{1, 0, ""},
                                           CasTaille{2, 1, "2"}, CasTaille{5, 4, "21.4"},
                                           CasTaille{6, 5, "21.45"}, CasTaille{7, 5, "21.45"},
                                           CasTaille{16, 5, "21.45"}));

struct CasDefaut
{
    const char* nom;
    const char* defaut;
    std::string attendu;
};

void PrintTo(const CasDefaut& cas, std::ostream* os)
{
    *os << cas.nom;
}

class DefautIni : public Profil, public ::testing::WithParamInterface<CasDefaut>
{
};

// The default is given back as a stored value would be: whether the key, the
// section or the file is missing, or no section is named.
TEST_P(DefautIni, perdSesBlancsFinauxEtSesGuillemets)
{
    const CasDefaut& cas = GetParam();
    const QByteArray fichier = ecris("[s]\nk=1\n");
    // The four ways to miss: an unknown key, an unknown section, a file that does not exist, and a
    // null section.
    for (const auto& [section, cle, nom] :
         {std::tuple{"s", "x", fichier}, std::tuple{"t", "k", fichier},
          std::tuple{"s", "k", chemin(QStringLiteral("absent.lst"))},
          std::tuple<const char*, const char*, QByteArray>{nullptr, "k", fichier}}) {
        SCOPED_TRACE(section != nullptr ? section : "(null)");
        const Resultat r = lis(nom, section, cle, cas.defaut);
        EXPECT_EQ(r.texte, cas.attendu);
        EXPECT_EQ(r.compte, cas.attendu.size());
    }
}

// Trailing spaces are dropped, but only back to the first tab from the end; leading blanks stay.
// Then one pair of matching quotes, both double or both single, is removed when it encloses the
// whole remaining text. So "\"\"x\"\"" keeps its inner pair, and " \"abc\" " keeps its quotes
// because a blank comes first.
INSTANTIATE_TEST_SUITE_P(
    Defaut, DefautIni,
    ::testing::Values(CasDefaut{"blancsFinaux", "  abc  ", "  abc"},
                      CasDefaut{"tabulationFinaleGardee", "\t abc \t", "\t abc \t"},
                      CasDefaut{"espacesApresUneTabulation", "abc \t ", "abc \t"},
                      CasDefaut{"guillemetsDoubles", "\"abc\"", "abc"},
                      CasDefaut{"guillemetsSimples", "'abc'", "abc"},
                      CasDefaut{"guillemetsPuisBlancs", "\"a\" ", "a"},
                      CasDefaut{"blancsDansGuillemets", "\" a \"", " a "},
                      CasDefaut{"blancEnTeteGardeLesGuillemets", " \"abc\" ", " \"abc\""},
                      CasDefaut{"uneSeulePaire", "\"\"x\"\"", "\"x\""},
                      CasDefaut{"guillemetSeulEnTete", "\"abc", "\"abc"},
                      CasDefaut{"guillemetsDifferents", "\"abc'", "\"abc'"},
                      CasDefaut{"unSeulGuillemet", "\"", "\""},
                      CasDefaut{"guillemetsVides", "\"\"", ""},
                      CasDefaut{"seulementDesBlancs", "   ", ""}, CasDefaut{"vide", "", ""}),
    [](const ::testing::TestParamInfo<CasDefaut>& info) { return std::string(info.param.nom); });

TEST_F(Profil, valeurParDefautQuandRienNeRepond)
{
    const QByteArray fichier = ecris("[s]\nk=1\n");
    // Each of these falls back to the default: a missing file, a folder where the file should be,
    // a null section and a null key.
    EXPECT_EQ(lis(chemin(QStringLiteral("absent.lst")), "s", "k").texte, "DEFAUT");
    EXPECT_EQ(lis(QFile::encodeName(dossier.path()), "s", "k").texte, "DEFAUT");
    EXPECT_EQ(lis(fichier, nullptr, "k").texte, "DEFAUT");
    EXPECT_EQ(lis(fichier, "s", nullptr).texte, "DEFAUT");

    // A null default behaves as an empty one: no characters and a count of 0.
    const Resultat sansDefaut = lis(fichier, "s", "absente", nullptr);
    EXPECT_EQ(sansDefaut.compte, 0u);
    EXPECT_EQ(sansDefaut.texte, "");

    const Resultat vide = lis(fichier, "s", "absente", "");
    EXPECT_EQ(vide.compte, 0u);
    EXPECT_EQ(vide.texte, "");

    // A null buffer receives nothing and the count is 0.
    EXPECT_EQ(GetPrivateProfileStringA("s", "k", "DEFAUT", nullptr, 10, fichier.constData()), 0u);
}

TEST_F(Profil, cheminAvecBlancsEtAccents)
{
    ASSERT_TRUE(QDir(dossier.path()).mkpath(QStringLiteral("Heavy Weather, été")));
    const QString nom = QStringLiteral("Heavy Weather, été/currdat.lst");
    QFile fichier(QDir(dossier.path()).filePath(nom));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write("[s]\nk=4\n");
    fichier.close();
    // The look-up must open a path with spaces, a comma and accented letters, passed in the form
    // chemin gives.
    EXPECT_EQ(lis(chemin(nom), "s", "k").texte, "4");
}

TEST_F(Profil, fichierRealisteDeHeavyWeather)
{
    QFile modele(QStringLiteral(CORE_TEST_DATA "/currdat.lst"));
    ASSERT_TRUE(modele.open(QIODevice::ReadOnly));
    const QByteArray contenu = modele.readAll();
    // The fixture begins with a CR LF pair, which a line-end conversion on checkout would lose.
    ASSERT_TRUE(contenu.startsWith("\r\n[header]\r\n")) << "fixture lost its CR LF line ends";
    const QByteArray fichier = ecris(contenu);

    EXPECT_EQ(lis(fichier, "outdoor_temperature", "deg_C").texte, "-3.4");
    EXPECT_EQ(lis(fichier, "indoor_temperature", "deg_C").texte, "21.5");
    EXPECT_EQ(lis(fichier, "indoor_temperature", "deg_F").texte, "70.7");
    EXPECT_EQ(lis(fichier, "time", "last_actualisation").texte, "1057138745");
    // Only the first = splits key from value. A key may start with a semicolon, and the value
    // keeps its own semicolons and = signs.
    EXPECT_EQ(lis(fichier, "header", "; fichier").texte,
              "currdat.lst ; format=INI ; ne pas modifier=oui");
    // No deg_C under pressure_relative, so the default comes back.
    EXPECT_EQ(lis(fichier, "pressure_relative", "deg_C").texte, "DEFAUT");
    EXPECT_EQ(lis(fichier, "station", "status").texte, "ok");
}

// Heavy Weather rewrites the file in place, often keeping its length; the
// look-up must see each new value even when size and time stamp are unchanged.
TEST_F(Profil, jamaisDeValeurPerimee)
{
    const QByteArray entete = "\r\n[outdoor_temperature]\r\ndeg_C=\"";
    const QByteArray fichier = ecris(entete + "21.4\"\r\ndeg_F=\"70.5\"\r\n");
    ASSERT_EQ(lis(fichier, "outdoor_temperature", "deg_C").texte, "21.4");

    const QFileInfo avant(QString::fromUtf8(fichier));
    // Each new value is four bytes, written over the old one at the same offset, and the file time
    // is then put back, so neither the size nor the time stamp shows the change.
    for (const char* valeur : {"-3.2", "--.-", "21.5", "21.4", "07.9"}) {
        SCOPED_TRACE(valeur);
        QFile reecrit(QString::fromUtf8(fichier));
        ASSERT_TRUE(reecrit.open(QIODevice::ReadWrite));
        ASSERT_TRUE(reecrit.seek(entete.size()));
        ASSERT_EQ(reecrit.write(valeur, 4), 4);
        ASSERT_TRUE(reecrit.flush());
        ASSERT_TRUE(reecrit.setFileTime(avant.lastModified(), QFileDevice::FileModificationTime));
        reecrit.close();

        const QFileInfo apres(QString::fromUtf8(fichier));
        ASSERT_EQ(apres.size(), avant.size());
        ASSERT_EQ(apres.lastModified(), avant.lastModified());
        EXPECT_EQ(lis(fichier, "outdoor_temperature", "deg_C").texte, valeur);
    }
}

TEST_F(Profil, fichierEnorme)
{
    const qsizetype quatreMio = 4 * 1024 * 1024;
    // The padding and its line end take 4 MiB - 19 bytes. "[s]\nk=1\n" then ends 11 bytes short of
    // 4 MiB, while the 106 bytes of section t run past it.
    QByteArray remplissage = QByteArray(quatreMio - 20, 'x') + '\n';

    // Within the limit: still found.
    EXPECT_EQ(lis(ecris("[s]\nk=1\n" + remplissage), "s", "k").texte, "1");
    // Beyond the limit: treated as absent, and a line cut by the limit is dropped.
    const QByteArray fichier = ecris(remplissage + "[s]\nk=1\n[t]\nk=" + QByteArray(100, '7'));
    EXPECT_EQ(lis(fichier, "s", "k").texte, "1");
    EXPECT_EQ(lis(fichier, "t", "k").texte, "DEFAUT");
    // One huge line without a line end.
    EXPECT_EQ(lis(ecris("[s]\nk=" + QByteArray(2 * quatreMio, '5')), "s", "k").texte, "DEFAUT");
}

TEST_F(Profil, octetsQuelconques)
{
    QByteArray bruit;
    // A fixed seed and a linear congruential step give the same 64 KiB of bytes on every run,
    // keeping the top byte of each state.
    std::uint32_t graine = 12345;
    for (int i = 0; i < 64 * 1024; ++i) {
        graine = graine * 1103515245u + 12345u;
        bruit.append(static_cast<char>(graine >> 24));
    }
    // A normal name, an empty one and a byte outside ASCII: whatever the noise, the answer must
    // fit the buffer and be terminated.
    for (const char* section : {"s", "", "\xFF"}) {
        char tampon[200];
        const std::uint32_t n = GetPrivateProfileStringA(section, "k", "", tampon, sizeof tampon,
                                                         ecris(bruit).constData());
        EXPECT_LT(n, sizeof tampon);
        EXPECT_EQ(n, std::char_traits<char>::length(tampon));
    }
    // A valid section placed after the noise is still found, so junk bytes do not stop the scan.
    EXPECT_EQ(lis(ecris(bruit + "\n[zz_valide]\nk=\"8\"\n"), "zz_valide", "k").texte, "8");
}

} // namespace
