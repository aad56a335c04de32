// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/reglagesaffichage.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sizes offered to lireTaille. 250 is left out, so the "taille_non_offerte" case shows a
// well-formed value that is not offered falling back to the default.
const QList<int> Permises{100, 150, 200, 300};

// One file content and the size that reading it must give; nom only names the case in the test
// output.
struct Cas
{
    const char* nom;
    QByteArray contenu;
    int attendu;
};

// gtest calls this to print a parameter, so a failing case shows its name rather than its raw
// bytes.
void PrintTo(const Cas& c, std::ostream* os)
{
    *os << c.nom;
}

class LectureTaille : public testing::TestWithParam<Cas>
{
};

// The file is the user's: whatever it holds, reading gives a size offered or
// the default, never anything else.
TEST_P(LectureTaille, DonneUneTaillePermiseOuLeDefaut)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("Calorvue-affichage.ini"));
    QFile f(chemin);
    // The bytes are written as they stand, so CR LF endings, NUL bytes and bytes that are not text
    // reach the reader unchanged.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(GetParam().contenu);
    f.close();
    // The default passed, 100, is itself in Permises, and every attendu below is one of the four
    // sizes.
    EXPECT_EQ(I_Ofichier::lireTaille(chemin, Permises, 100), GetParam().attendu);
}

// A size is read only from an [Affichage] section and a line with an equals sign, whatever the
// case, spaces, trailing % or line endings, and the last such line wins; anything else gives 100.
// In "octets_nuls" the explicit length of 21 keeps the NUL byte, which a C string would stop at.
// "trop_grand" differs from a valid file only by 5000 trailing bytes.
INSTANTIATE_TEST_SUITE_P(
    Contenus, LectureTaille,
    testing::Values(Cas{"tel_qu_ecrit", "[Affichage]\r\nTaille=150\r\n", 150},
                    Cas{"fins_de_ligne_unix", "[Affichage]\nTaille=300\n", 300},
                    Cas{"espaces_et_pourcent", "  [Affichage]  \n  Taille =  200 %  \n", 200},
                    Cas{"casse_libre", "[affichage]\ntaille=200\n", 200},
                    Cas{"la_derniere_l_emporte", "[Affichage]\nTaille=150\nTaille=200\n", 200},
                    Cas{"taille_non_offerte", "[Affichage]\nTaille=250\n", 100},
                    Cas{"negative", "[Affichage]\nTaille=-150\n", 100},
                    Cas{"enorme", "[Affichage]\nTaille=99999999999999999999\n", 100},
                    Cas{"pas_un_nombre", "[Affichage]\nTaille=grand\n", 100},
                    Cas{"decimale", "[Affichage]\nTaille=150.5\n", 100}, Cas{"vide", "", 100},
                    Cas{"hors_section", "Taille=200\n", 100},
                    Cas{"autre_section", "[Fenetre]\nTaille=200\n", 100},
                    Cas{"sans_egal", "[Affichage]\nTaille 200\n", 100},
                    Cas{"octets_nuls",
                        QByteArray("[Affichage]\nTaille=2\0"
                                   "00\n",
                                   21),
                        100},
                    Cas{"binaire", QByteArray::fromHex("ffd8ffe000104a464946"), 100},
                    Cas{"trop_grand", "[Affichage]\nTaille=200\n" + QByteArray(5000, '#'), 100}));

TEST(LectureTaille, FichierAbsentDonneLeDefaut)
{
    QTemporaryDir dossier;
    EXPECT_EQ(I_Ofichier::lireTaille(dossier.filePath(QStringLiteral("absent.ini")), Permises, 100),
              100);
    // A path that exists but is a folder also gives the default.
    EXPECT_EQ(I_Ofichier::lireTaille(dossier.path(), Permises, 100), 100);
}

TEST(EcritureTaille, RelueTelleQuelleEtDossierCree)
{
    QTemporaryDir dossier;
    const QString chemin =
        QDir(dossier.path()).filePath(QStringLiteral("neuf/Calorvue-affichage.ini"));
    // The first two writes use sizes other than the default, so their checks cannot pass through
    // the fallback; each write replaces the one before.
    for (int pourcent : {200, 150, 100}) {
        // The folder "neuf" does not exist before the first write, so ecrireTaille has to create
        // it.
        ASSERT_TRUE(I_Ofichier::ecrireTaille(chemin, pourcent));
        EXPECT_EQ(I_Ofichier::lireTaille(chemin, Permises, 100), pourcent);
    }
}

// A write that cannot happen says so.
TEST(EcritureTaille, EchecSignale)
{
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("fichier"));
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A regular file stands where a folder is needed, so no folder can be made and ecrireTaille
    // must return false.
    EXPECT_FALSE(
        I_Ofichier::ecrireTaille(fichier + QStringLiteral("/Calorvue-affichage.ini"), 200));
}

TEST(CheminReglages, OuLaConfigurationSEcrit)
{
    // With one path the settings go beside it; with a second path, they go into that second
    // folder.
    const I_Ofichier::Emplacement portable(QStringLiteral("/p"));
    EXPECT_EQ(I_Ofichier::cheminReglagesAffichage(portable),
              QStringLiteral("/p/Calorvue-affichage.ini"));
    const I_Ofichier::Emplacement installe(QStringLiteral("/p"), QStringLiteral("/u/cfg"));
    EXPECT_EQ(I_Ofichier::cheminReglagesAffichage(installe),
              QStringLiteral("/u/cfg/Calorvue-affichage.ini"));
}

} // namespace
