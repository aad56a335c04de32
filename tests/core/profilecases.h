// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The INI look-up's cases: the file's bytes, the names looked up and the text
// expected (DEFAUT is the default passed). Shared by the look-up's own test
// and by the comparison with the system's look-up on Windows.

#include <QByteArray>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace casprofil {

// One look-up case: the INI bytes, the section and key asked for, and the text the look-up should
// return; nom names the case.
struct CasIni
{
    const char* nom;
    // Bytes rather than text, so line-end variants, the UTF-8 mark and NUL bytes are stored
    // exactly as written.
    QByteArray contenu;
    const char* section;
    const char* cle;
    std::string attendu;
};

// GoogleTest finds a PrintTo overload through argument lookup and uses it to print a parameter, so
// its output shows the case's name instead of the bytes.
inline void PrintTo(const CasIni& cas, std::ostream* os)
{
    *os << cas.nom;
}

// Expecting D means no line matched and the default came back, which differs from a match whose
// value is empty.
inline const char* const D = "DEFAUT";

// Every byte of a literal, NUL bytes included.
template <std::size_t N> QByteArray octets(const char (&texte)[N])
{
    // N counts the literal's terminating NUL, which N - 1 drops; building from a plain const char*
    // would stop at the first embedded NUL. For "k\0=5", N is 5 and all 4 bytes are kept.
    return QByteArray(texte, N - 1);
}

// Builds a fresh list on each call. In nulDansLaValeur the literal is split after \0 so the digits
// 3 and 4 are not read into an octal escape.
inline std::vector<CasIni> casIni()
{
    // Taken together, the cases show that names match without regard to case or surrounding
    // blanks, the first matching section and key win, a duplicate section is never searched, keys
    // before any header belong to the section with an empty name, one pair of matching quotes is
    // stripped, text after ; on a value line stays in the value, CR, LF and CRLF all end a line, a
    // leading UTF-8 mark is skipped, and a NUL cuts the line it sits in.
    return {
        CasIni{"simple", "[s]\ndeg_C=21.4\n", "s", "deg_C", "21.4"},
        CasIni{"casseDesNoms", "[OUTDOOR_Temperature]\nDEG_c=1\n", "outdoor_temperature", "deg_C",
               "1"},
        CasIni{"blancsAutourDesNoms", "[ s ]\n deg_C = 21.5 \n", "s", "deg_C", "21.5"},
        CasIni{"tabulations", "\t[\ts\t]\n\tdeg_C\t=\t21.5\t\n", "s", "deg_C", "21.5"},
        CasIni{"blancDansLeNom", "[s]\ndeg C=1\n", "s", "deg_C", D},
        CasIni{"texteApresLeCrochet", "[s] ; capteur\nk=1\n", "s", "k", "1"},
        CasIni{"crochetNonFermeNOuvrePasDeSection", "[s\nk=1\n", "s", "k", D},
        CasIni{"crochetNonFermeDansLaSectionPrecedente", "[a]\nk=0\n[s\nk=1\n", "a", "k", "0"},
        CasIni{"clesApresUnCrochetNonFerme", "[a]\n[s\nk=1\n", "a", "k", "1"},
        CasIni{"crochetNonFermeAvantToutesSections", "[s\nk=1\n", "", "k", "1"},
        CasIni{"crochetNonFermeNeFermePasLaSection", "[s]\n[t\nk=1\n", "s", "k", "1"},
        CasIni{"crochetNonFermeDansUneCle", "[s]\n  [x=5\n", "s", "[x", "5"},
        CasIni{"dernierCrochet", "[s] x]\nk=1\n", "s] x", "k", "1"},
        CasIni{"premiereCleGagne", "[s]\nk=1\nk=2\n", "s", "k", "1"},
        CasIni{"premiereSectionGagne", "[s]\nk=1\n[s]\nk=2\n", "s", "k", "1"},
        CasIni{"sectionEnDoubleNonFouillee", "[s]\na=1\n[s]\nk=2\n", "s", "k", D},
        CasIni{"cleDUneAutreSection", "[a]\nk=1\n[s]\nx=2\n[b]\nk=3\n", "s", "k", D},
        CasIni{"cleAvantToutesSections", "k=1\n[s]\n", "s", "k", D},
        CasIni{"sectionSansNom", "k=1\n[s]\n", "", "k", "1"},
        CasIni{"sectionSansNomEtBlancs", " K = 1 \n[s]\n", " ", "k", "1"},
        CasIni{"sectionSansNomApresLaMarqueUtf8", "\xEF\xBB\xBFk=1\n[s]\n", "", "k", "1"},
        CasIni{"sectionSansNomAvantUnCrochetVide", "k=0\n[]\nk=1\n", "", "k", "0"},
        CasIni{"sectionSansNomVide", "j=0\n[]\nk=1\n", "", "k", D},
        CasIni{"sectionAbsente", "[a]\nk=1\n", "s", "k", D},
        CasIni{"sectionVideJamaisTrouvee", "[]\nk=1\n[ ]\nk=2\n", "", "k", D},
        CasIni{"cleVide", "[s]\n=21.4\n", "s", "", "21.4"},
        CasIni{"cleVideEntreBlancs", "[s]\n = 21.4\n", "s", "", "21.4"},
        CasIni{"cleDeBlancs", "[s]\n=21.4\n", "s", " \t", "21.4"},
        CasIni{"cleVideApresDAutresLignes", "[s]\nk=3\nk\n\n  \n=21.4\n", "s", "", "21.4"},
        CasIni{"cleVideValeurVide", "[s]\n=\n", "s", "", ""},
        CasIni{"cleVideAbsente", "[s]\nk=1\n", "s", "", D},
        CasIni{"cleEtSectionVides", "=7\n[s]\n=8\n", "", "", "7"},
        CasIni{"guillemetsDoubles", "[s]\nk=\"21.5\"\n", "s", "k", "21.5"},
        CasIni{"guillemetsSimples", "[s]\nk='21.5'\n", "s", "k", "21.5"},
        CasIni{"blancsHorsGuillemets", "[s]\nk=  \"21.5\" \t\n", "s", "k", "21.5"},
        CasIni{"blancsDansGuillemets", "[s]\nk=\" 21.5 \"\n", "s", "k", " 21.5 "},
        CasIni{"uneSeulePaire", "[s]\nk=\"\"21.5\"\"\n", "s", "k", "\"21.5\""},
        CasIni{"guillemetsVides", "[s]\nk=\"\"\n", "s", "k", ""},
        CasIni{"guillemetSeulEnTete", "[s]\nk=\"21.5\n", "s", "k", "\"21.5"},
        CasIni{"guillemetSeulEnFin", "[s]\nk=21.5'\n", "s", "k", "21.5'"},
        CasIni{"guillemetsDifferents", "[s]\nk=\"21.5'\n", "s", "k", "\"21.5'"},
        CasIni{"unSeulGuillemet", "[s]\nk=\"\n", "s", "k", "\""},
        CasIni{"pasDeCommentaireEnLigne", "[s]\ndeg_C=21.5 ; x\n", "s", "deg_C", "21.5 ; x"},
        CasIni{"commentaireAvantLaCle", "[s]\n;deg_C=9\ndeg_C=1\n", "s", "deg_C", "1"},
        CasIni{"commentaireAPlusieursEgal", "[s]\n; a=b=c\ndeg_C=1\n", "s", "deg_C", "1"},
        CasIni{"plusieursEgalDansLaValeur", "[s]\nk=a=b\n", "s", "k", "a=b"},
        CasIni{"ligneSansEgal", "[s]\nk\nk=3\n", "s", "k", D},
        CasIni{"valeurVide", "[s]\nk=\n", "s", "k", ""},
        CasIni{"valeurDeBlancs", "[s]\nk= \t \n", "s", "k", ""},
        CasIni{"finsDeLigneCRLF", "[a]\r\nk=1\r\n[s]\r\nk=2\r\n", "s", "k", "2"},
        CasIni{"finsDeLigneCR", "[a]\rk=1\r[s]\rk=2\r", "s", "k", "2"},
        CasIni{"finsDeLigneMelangees", "[a]\nk=1\r[s]\r\nk=2", "s", "k", "2"},
        CasIni{"sansFinDeLigneFinale", "[s]\nk=2", "s", "k", "2"},
        CasIni{"marqueUtf8", "\xEF\xBB\xBF[s]\r\nk=2\r\n", "s", "k", "2"},
        CasIni{"nulDansLaValeur",
               octets("[s]\nk=12\0"
                      "34\n"),
               "s", "k", "12"},
        CasIni{"nulDansUneCle", octets("[s]\nk\0=5\nk=6\n"), "s", "k", "6"},
        CasIni{"nulDansUnNomDeSection", octets("[s\0]\nk=5\n[s]\nk=6\n"), "s", "k", "6"}};
}

} // namespace casprofil
