// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/profile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <exception>
#include <filesystem>
#endif

namespace {

// Only this much of a file is looked at; what lies beyond is treated as absent.
constexpr std::size_t tailleMaximale = 4 * 1024 * 1024;

struct FermeFichier
{
    void operator()(std::FILE* fichier) const { std::fclose(fichier); }
};

std::FILE* ouvre(const char* nom)
{
#ifdef _WIN32
    try {
        const std::filesystem::path chemin(std::u8string(reinterpret_cast<const char8_t*>(nom)));
        return _wfopen(chemin.c_str(), L"rb");
    } catch (const std::exception&) {
        return nullptr;
    }
#else
    return std::fopen(nom, "rb");
#endif
}

// The file's bytes up to the size limit, with a line cut by the limit left
// out. Empty when the file cannot be opened or read.
std::string lisFichier(const char* nom)
{
    std::unique_ptr<std::FILE, FermeFichier> fichier(ouvre(nom));
    if (!fichier)
        return {};
    std::setvbuf(fichier.get(), nullptr, _IONBF, 0);

    constexpr std::size_t bloc = 4096;
    std::string contenu;
    std::size_t taille = 0;
    bool tronque = false;
    for (;;) {
        const std::size_t voulu = std::min(bloc, tailleMaximale + 1 - taille);
        contenu.resize(taille + voulu);
        const std::size_t lus = std::fread(contenu.data() + taille, 1, voulu, fichier.get());
        taille += lus;
        if (taille > tailleMaximale) {
            tronque = true;
            break;
        }
        if (lus < voulu)
            break;
    }
    if (std::ferror(fichier.get()))
        return {};
    contenu.resize(taille);
    if (tronque) {
        const std::size_t fin = contenu.find_last_of("\r\n", tailleMaximale - 1);
        contenu.resize(fin == std::string::npos ? 0 : fin + 1);
    }
    return contenu;
}

bool estBlanc(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view sansBlancs(std::string_view texte)
{
    while (!texte.empty() && estBlanc(texte.front()))
        texte.remove_prefix(1);
    while (!texte.empty() && estBlanc(texte.back()))
        texte.remove_suffix(1);
    return texte;
}

char minuscule(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names compare without regard to ASCII letter case and surrounding blanks;
// `cherche` comes without them.
bool memeNom(std::string_view lu, std::string_view cherche)
{
    lu = sansBlancs(lu);
    if (lu.size() != cherche.size())
        return false;
    for (std::size_t i = 0; i < lu.size(); ++i)
        if (minuscule(lu[i]) != minuscule(cherche[i]))
            return false;
    return true;
}

// The next line of `texte` from `pos`, without its end (LF, CR LF or CR).
std::string_view ligneSuivante(std::string_view texte, std::size_t& pos)
{
    const std::size_t debut = pos;
    std::size_t fin = debut;
    while (fin < texte.size() && texte[fin] != '\n' && texte[fin] != '\r')
        ++fin;
    pos = fin;
    if (pos < texte.size() && texte[pos] == '\r')
        ++pos;
    if (pos < texte.size() && texte[pos] == '\n')
        ++pos;
    return texte.substr(debut, fin - debut);
}

// Without one pair of matching enclosing quotes (" or ').
std::string_view sansGuillemets(std::string_view texte)
{
    if (texte.size() >= 2 && (texte.front() == '"' || texte.front() == '\'') &&
        texte.back() == texte.front()) {
        texte = texte.substr(1, texte.size() - 2);
    }
    return texte;
}

// The value of a key line: cut at a NUL byte, without surrounding blanks and
// without one pair of matching enclosing quotes.
std::string_view valeurNette(std::string_view brute)
{
    const std::size_t nul = brute.find('\0');
    if (nul != std::string_view::npos)
        brute = brute.substr(0, nul);
    return sansGuillemets(sansBlancs(brute));
}

// The default value: without its trailing spaces (leading blanks and tabs
// stay), then without one pair of matching enclosing quotes.
std::string_view defautNet(std::string_view defaut)
{
    while (!defaut.empty() && defaut.back() == ' ')
        defaut.remove_suffix(1);
    return sansGuillemets(defaut);
}

// Only the first section named `section` is searched, and its first line
// whose key is `key` gives the value. The lines before the first section
// belong to a section whose name is empty. A line whose first non-blank
// character is '[' and that holds a ']' opens a section named by the text
// between '[' and the last ']'; a '[' without ']' opens nothing and the line
// is read as any other. Other lines are key lines, the key being the text
// before the first '=' (it may be empty), or the whole line when it holds no
// '=' (a key without value, which gives the default). Nothing else is
// special: ';' lines are comments only because their key never matches.
std::optional<std::string_view> chercheValeur(std::string_view texte, const char* section,
                                              const char* key)
{
    if (texte.size() >= 3 && std::memcmp(texte.data(), "\xEF\xBB\xBF", 3) == 0)
        texte.remove_prefix(3);

    const std::string_view sectionCherchee = sansBlancs(section);
    const std::string_view cleCherchee = sansBlancs(key);
    bool dansSection = sectionCherchee.empty();
    std::size_t pos = 0;
    while (pos < texte.size()) {
        const std::string_view ligne = ligneSuivante(texte, pos);
        std::string_view debut = ligne;
        while (!debut.empty() && estBlanc(debut.front()))
            debut.remove_prefix(1);

        if (!debut.empty() && debut.front() == '[') {
            const std::size_t fin = debut.rfind(']');
            if (fin != std::string_view::npos) {
                if (dansSection)
                    return std::nullopt;
                dansSection = memeNom(debut.substr(1, fin - 1), sectionCherchee);
                continue;
            }
        }
        if (!dansSection)
            continue;
        const std::size_t egal = ligne.find('=');
        if (egal == std::string_view::npos) {
            if (!sansBlancs(ligne).empty() && memeNom(ligne, cleCherchee))
                return std::nullopt;
            continue;
        }
        if (memeNom(ligne.substr(0, egal), cleCherchee))
            return valeurNette(ligne.substr(egal + 1));
    }
    return std::nullopt;
}

std::uint32_t copie(std::string_view texte, char* buffer, std::uint32_t size)
{
    if (buffer == nullptr || size == 0)
        return 0;
    const std::size_t n = texte.size() < size - 1 ? texte.size() : size - 1;
    if (n > 0)
        std::memcpy(buffer, texte.data(), n);
    buffer[n] = '\0';
    return static_cast<std::uint32_t>(n);
}

} // namespace

std::uint32_t GetPrivateProfileStringA(const char* section, const char* key,
                                       const char* defaultValue, char* buffer, std::uint32_t size,
                                       const char* fileName)
{
    const std::string_view parDefaut = defautNet(defaultValue != nullptr ? defaultValue : "");
    if (section == nullptr || key == nullptr || fileName == nullptr)
        return copie(parDefaut, buffer, size);

    const std::string contenu = lisFichier(fileName);
    const std::optional<std::string_view> valeur = chercheValeur(contenu, section, key);
    return copie(valeur ? *valeur : parDefaut, buffer, size);
}
