// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/lecteur.h"

#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/profile.h"

#include <QFile>
#include <QFileInfo>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Reads a text one character at a time, skipping blanks, tabs, CR and LF
// wherever they stand. '\0' stands for the end of the text.
class Curseur
{
public:
    // The cursor only keeps a position; every skip of blanks happens in regarde(), so a number may
    // be split by blanks and still be read whole, as "1 2.5" reads as 12.5.
    explicit Curseur(std::string_view texte) : texte_(texte) {}

    char regarde()
    {
        while (pos_ < texte_.size() && estSaute(texte_[pos_]))
            ++pos_;
        return pos_ < texte_.size() ? texte_[pos_] : '\0';
    }
    // Moves one character past the position regarde() stopped at, so it must follow a regarde()
    // call or it could step onto a blank instead of the character just seen.
    void avance() { ++pos_; }

private:
    static bool estSaute(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    std::string_view texte_;
    std::size_t pos_ = 0;
};

bool estChiffre(char c)
{
    return c >= '0' && c <= '9';
}

char minuscule(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

int valeurChiffre(char c, int base)
{
    int v = -1;
    if (estChiffre(c))
        v = c - '0';
    else if (minuscule(c) >= 'a' && minuscule(c) <= 'f')
        v = minuscule(c) - 'a' + 10;
    // Gives -1 for a character that is not a digit or is a digit too large for the base: '8' under
    // &O gives -1 and ends the number there.
    return v < base ? v : -1;
}

// &H or &O number: digits are read while the value fits in 32 bits; a value
// up to FFFF is a signed 16-bit number, a larger one a signed 32-bit number.
std::optional<double> nombreEntierPrefixe(Curseur& curseur)
{
    const char prefixe = minuscule(curseur.regarde());
    const int base = prefixe == 'h' ? 16 : prefixe == 'o' ? 8 : 0;
    if (base == 0)
        return std::nullopt;
    curseur.avance();

    std::uint64_t valeur = 0;
    bool chiffreLu = false;
    // Digits stop being read just before the value would pass 32 bits, and the extra digits are
    // left unread: with nine F digits, the ninth one stops the loop at FFFFFFFF.
    for (int chiffre; (chiffre = valeurChiffre(curseur.regarde(), base)) >= 0;) {
        const std::uint64_t suivante =
            valeur * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(chiffre);
        if (suivante > 0xFFFFFFFFu)
            break;
        valeur = suivante;
        chiffreLu = true;
        curseur.avance();
    }
    if (!chiffreLu)
        return std::nullopt;
    // Up to FFFF the value is taken as 16-bit two's complement, beyond that as 32-bit: &HFFFF
    // gives -1, &H10000 gives 65536, &HFFFFFFFF gives -1.
    if (valeur <= 0xFFFFu)
        return static_cast<double>(static_cast<std::int16_t>(valeur));
    return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(valeur)));
}

// Decimal order of magnitude of a number whose conversion fell out of range:
// positive means too large, otherwise too small.
bool depassementParLeHaut(std::string_view mantisse, std::string_view exposant)
{
    // The order counts the integer digits from the first non-zero one, or minus the zeros after
    // the point that come before it: "123" gives 3, "0.001" gives -2; the exponent is then added.
    long long ordre = 0;
    bool avantPoint = true;
    bool significatif = false;
    for (const char c : mantisse) {
        if (c == '.') {
            avantPoint = false;
        } else if (estChiffre(c)) {
            significatif = significatif || c != '0';
            if (avantPoint && significatif)
                ++ordre;
            else if (!avantPoint && !significatif)
                --ordre;
        }
    }
    long long exp = 0;
    const bool negatif = !exposant.empty() && exposant.front() == '-';
    // Exponent digits stop counting at a billion so the total cannot overflow; the sign character
    // is skipped here because it is not a digit.
    for (const char c : exposant)
        if (estChiffre(c) && exp < 1'000'000'000)
            exp = exp * 10 + (c - '0');
    return ordre + (negatif ? -exp : exp) > 0;
}

} // namespace

std::optional<double> nombreEnTete(std::string_view texte)
{
    Curseur curseur(texte);
    // After '&', anything other than H or O gives an empty result, not a number read from what
    // follows.
    if (curseur.regarde() == '&') {
        curseur.avance();
        return nombreEntierPrefixe(curseur);
    }

    std::string mantisse;
    // Only '-' goes into the mantissa, because from_chars does not accept a leading '+'.
    if (curseur.regarde() == '+' || curseur.regarde() == '-') {
        if (curseur.regarde() == '-')
            mantisse += '-';
        curseur.avance();
    }
    bool chiffreLu = false;
    for (; estChiffre(curseur.regarde()); curseur.avance()) {
        mantisse += curseur.regarde();
        chiffreLu = true;
    }
    if (curseur.regarde() == '.') {
        mantisse += '.';
        curseur.avance();
        for (; estChiffre(curseur.regarde()); curseur.avance()) {
            mantisse += curseur.regarde();
            chiffreLu = true;
        }
    }
    // A sign or a point with no digit at all is not a number, while ".5" and "5." are.
    if (!chiffreLu)
        return std::nullopt;

    std::string exposant;
    const char lettre = minuscule(curseur.regarde());
    // An E or D with no digit after it adds no exponent, so "12E" reads as 12.
    if (lettre == 'e' || lettre == 'd') {
        curseur.avance();
        std::string lu;
        if (curseur.regarde() == '+' || curseur.regarde() == '-') {
            lu += curseur.regarde();
            curseur.avance();
        }
        bool chiffreExposant = false;
        for (; estChiffre(curseur.regarde()); curseur.avance()) {
            lu += curseur.regarde();
            chiffreExposant = true;
        }
        if (chiffreExposant)
            exposant = lu;
    }

    std::string nombre = mantisse;
    if (!exposant.empty())
        nombre += 'e' + exposant;
    double valeur = 0;
    const auto [fin, erreur] =
        std::from_chars(nombre.data(), nombre.data() + nombre.size(), valeur);
    (void)fin;
    if (erreur == std::errc::result_out_of_range) {
        // The mantissa is not empty here, because at least one digit was read.
        const bool negatif = mantisse.front() == '-';
        valeur = depassementParLeHaut(mantisse, exposant) ? HUGE_VAL : 0.0;
        if (negatif)
            valeur = -valeur;
    } else if (erreur != std::errc()) {
        return std::nullopt;
    }
    // Turns a negative zero such as the one from "-0" into plain 0.
    if (valeur == 0)
        valeur = 0;
    return valeur;
}

namespace {

QString cheminDonnees(const Globals& globals)
{
    return platform::joinPath(globals.CheminHeavyWeather, QStringLiteral("currdat.lst"));
}

// The file name as the INI look-up takes it.
QByteArray nomPourProfil(const QString& chemin)
{
#ifdef Q_OS_WIN
    // GetPrivateProfileStringA gets the path in UTF-8 on Windows and in the file-name encoding
    // elsewhere.
    return chemin.toUtf8();
#else
    return QFile::encodeName(chemin);
#endif
}

Lecture lisFichier(Globals& globals, const QString& fichier)
{
    Lecture lecture;
    // With no file, the modification time is invalid, which Fraicheur::recente() treats as not
    // recent.
    lecture.modification = QFileInfo(fichier).lastModified();
    const QByteArray chemin = nomPourProfil(fichier);
    const QByteArray section = globals.SectionCapteur.toLocal8Bit();

    constexpr std::uint32_t taille = 200;
    // When the key is absent, the empty default leaves a NUL at the start of the buffer, and that
    // NUL is copied into LectureCapteur.
    char tampon[taille] = {};
    const std::uint32_t n = GetPrivateProfileStringA(section.constData(), "deg_C", "", tampon,
                                                     taille, chemin.constData());

    // Copying ends at the first NUL, so with a shorter text the later positions keep the
    // characters of the previous reading.
    for (std::size_t i = 0; i < globals.LectureCapteur.size(); ++i) {
        globals.LectureCapteur[i] = tampon[i];
        if (tampon[i] == '\0')
            break;
    }

    // Only the n characters written are parsed. isfinite drops the HUGE_VAL of a number too large,
    // which stays missing, while a number too small counts as a reading of 0.
    const std::optional<double> valeur = nombreEnTete(std::string_view(tampon, n));
    if (valeur && std::isfinite(*valeur)) {
        lecture.valeur = *valeur;
        lecture.manquante = false;
    }
    return lecture;
}

} // namespace

Lecture LireCapteur(Globals& globals)
{
    return lisFichier(globals, cheminDonnees(globals));
}

Lecture LireCapteur(Globals& globals, const platform::Platform& systeme)
{
    return lisFichier(globals, systeme.dataFileToRead(cheminDonnees(globals)));
}

bool Fraicheur::recente(const QDateTime& modification)
{
    if (!modification.isValid())
        return false;
    constexpr qint64 limiteMs = LimiteSecondes * 1000;
    // A time already seen too far ahead is judged by the steady clock from when it was first seen,
    // so setting the clock back cannot keep a stale file recent.
    if (modification == m_enAvance)
        return m_horloge.steadyMSecs() - m_enAvanceVu <= limiteMs;
    const qint64 age = modification.msecsTo(m_horloge.now());
    // A negative age is a file time ahead of the clock. With the 300000 ms limit, an age of 400000
    // is stale, -200000 is recent, and -400000 is recorded below.
    if (age >= -limiteMs)
        return age <= limiteMs;
    // A new time too far ahead replaces the one recorded before and starts its count again.
    m_enAvance = modification;
    m_enAvanceVu = m_horloge.steadyMSecs();
    return true;
}
