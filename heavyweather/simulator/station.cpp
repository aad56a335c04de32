// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "station.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>

#include <array>
#include <cmath>
#include <numbers>

namespace {

// Text written for every temperature while the sensor is still waiting; fahrenheit() passes it
// through unchanged because it does not parse as a number.
const QString Tirets = QStringLiteral("--.-");

// Seconds from 1900-01-01 to 1970-01-01, both at 00:00 UTC.
constexpr qint64 Secondes1900a1970 = 2208988800;

// Table behind reglagesConnus(): each entry pairs an INI key with its command-line option, a value
// name (nullptr for an on/off flag) and French help text. interpreterReglages() matches keys by
// these same strings, so a key renamed here must be renamed there too.
constexpr std::array<Reglage, 9> ListeReglages{{
    {"period_ms", "period", "ms", "Période de réécriture de currdat.lst, en ms (2000)."},
    {"dashes_secs", "dashes-secs", "s", "Durée pendant laquelle les valeurs sont \"--.-\" (3)."},
    {"cold", "cold", nullptr, "Température extérieure sous -10 °C."},
    {"script", "script", "valeurs",
     "Valeurs extérieures successives, séparées par des virgules, une par période."},
    {"stay_dashes", "stay-dashes", nullptr, "Garde \"--.-\" indéfiniment."},
    {"ignore_close", "ignore-close", "n", "Ignore les n premières demandes de fermeture."},
    {"ask_quit", "ask-quit", nullptr, "Demande \"Quitter ?\" avant de se fermer."},
    {"show_delay_ms", "show-delay", "ms",
     "Crée sa fenêtre au démarrage mais ne l'affiche que ms plus tard (0)."},
    {"show_again", "show-again", nullptr,
     "Réaffiche sa fenêtre une fois, juste après sa première réduction."},
}};

// Text with `decimales` decimals and "." as separator, never "-0.0".
QString texteDecimal(double valeur, int decimales)
{
    // Fixed notation, so the decimal separator is always "." whatever the locale.
    QString texte = QString::number(valeur, 'f', decimales);
    // Rounding a small negative value can give a negative zero: -0.04 with one decimal gives
    // "-0.0", which parses as 0.0, so the sign is dropped and "0.0" is returned.
    if (texte.startsWith(QLatin1Char('-')) && QLocale::c().toDouble(texte) == 0.0)
        texte.remove(0, 1);
    return texte;
}

// Parses with the C locale, so "12.5" is accepted and "12,5" is not; surrounding spaces are
// ignored, and infinities and NaN are refused so later arithmetic stays finite.
std::optional<double> nombre(const QString& texte)
{
    bool ok = false;
    const double valeur = QLocale::c().toDouble(texte.trimmed(), &ok);
    if (!ok || !std::isfinite(valeur))
        return std::nullopt;
    return valeur;
}

// Converts a Celsius text to a one-decimal Fahrenheit text, e.g. "21.0" gives "69.8"; a text that
// is not a number, such as "--.-" or a non-numeric script value, is returned as it is.
QString fahrenheit(const QString& celsius)
{
    const std::optional<double> c = nombre(celsius);
    return c ? texteDecimal(*c * 9.0 / 5.0 + 32.0, 1) : celsius;
}

// Sine of the given period in seconds, shifted by phase radians; every simulated quantity is a sum
// of such waves of elapsed time, so values drift smoothly and repeat.
double onde(double secondes, double periodeSecondes, double phase)
{
    return std::sin(2.0 * std::numbers::pi * secondes / periodeSecondes + phase);
}

// A slow 900 s wave plus a faster 170 s wave: the cold curve stays between -13.9 and -10.7 °C,
// always below -10 °C, and the mild one between 4.7 and 11.3 °C.
double temperatureExterieure(double s, bool froid)
{
    if (froid)
        return -12.3 + 1.2 * onde(s, 900, 0.0) + 0.4 * onde(s, 170, 1.0);
    return 8.0 + 2.5 * onde(s, 900, 0.0) + 0.8 * onde(s, 170, 1.0);
}

// Indoor curve: 21 °C, at most 0.8 °C either way.
double temperatureInterieure(double s)
{
    return 21.0 + 0.6 * onde(s, 1200, 2.0) + 0.2 * onde(s, 230, 0.5);
}

// Dew point (Magnus formula) in °C.
double pointDeRosee(double celsius, double humidite)
{
    constexpr double a = 17.27;
    constexpr double b = 237.7;
    // Humidity is in percent and must be above 0 for the logarithm; contenu() only passes values
    // from 40 to 70.
    const double gamma = std::log(humidite / 100.0) + a * celsius / (b + celsius);
    return b * gamma / (a - gamma);
}

// Wind chill in °C for a wind in km/h; the temperature itself where the
// formula does not apply (mild air or light wind).
double refroidissementEolien(double celsius, double kmh)
{
    // Example of the formula: at 0 °C and 5.4 km/h, v is about 1.31 and the result about -1.8 °C.
    if (celsius > 10.0 || kmh <= 4.8)
        return celsius;
    const double v = std::pow(kmh, 0.16);
    return 13.12 + 0.6215 * celsius - 11.37 * v + 0.3965 * celsius * v;
}

QString direction(int degres)
{
    static const std::array<const char*, 16> noms{"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                                  "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};
    // Rounds to the nearest of 16 sectors and wraps: 225° gives 10, "SW"; 350° gives 15.56,
    // rounded to 16 and wrapped to 0, "N". contenu() only passes directions from 195 to 255, so no
    // negative input reaches this.
    const int secteur = static_cast<int>(std::lround(degres / 22.5)) % 16;
    return QString::fromLatin1(noms[static_cast<std::size_t>(secteur)]);
}

// Integer text within [minimum, maximum] inclusive, spaces trimmed; anything else, including a
// value too large for int, gives nullopt.
std::optional<int> entier(const QString& texte, int minimum, int maximum)
{
    bool ok = false;
    const int valeur = texte.trimmed().toInt(&ok);
    if (!ok || valeur < minimum || valeur > maximum)
        return std::nullopt;
    return valeur;
}

// Case-insensitive flag text: "true"/"1" or "false"/"0"; "TRUE" is accepted, "yes" is refused.
std::optional<bool> booleen(const QString& texte)
{
    const QString t = texte.trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("0"))
        return false;
    return std::nullopt;
}

// French error text naming the key, the offending text and what was expected; every validation
// failure in interpreterReglages() goes through it.
QString refus(const QString& cle, const QString& texte, const QString& attendu)
{
    return QStringLiteral("réglage %1 invalide : \"%2\" (attendu : %3)").arg(cle, texte, attendu);
}

} // namespace

std::span<const Reglage> reglagesConnus()
{
    return ListeReglages;
}

std::optional<Reglages> lireReglages(const QString& fichierIni, QString* erreur)
{
    Reglages reglages;
    // A missing file is not an error: it yields an empty map, so every option keeps its default.
    if (!QFileInfo::exists(fichierIni))
        return reglages;
    QSettings fichier(fichierIni, QSettings::IniFormat);
    // Only keys of the table are read; any other key in the file is dropped here, so
    // interpreterReglages() never sees it and a later ecrireReglages() does not keep it.
    for (const Reglage& r : reglagesConnus()) {
        const QString cle = QString::fromLatin1(r.cle);
        // QSettings reads an unquoted value with commas, such as script=1,2,3, as a list;
        // toStringList() then join(',') gives back "1,2,3", and a single value becomes a
        // one-element list joined back unchanged.
        if (fichier.contains(cle))
            reglages.insert(cle, fichier.value(cle).toStringList().join(QLatin1Char(',')));
    }
    // Status is checked after all reads; a format error fails the whole read instead of returning
    // partial settings.
    if (fichier.status() != QSettings::NoError) {
        *erreur = QStringLiteral("%1 illisible").arg(QDir::toNativeSeparators(fichierIni));
        return std::nullopt;
    }
    return reglages;
}

bool ecrireReglages(const QString& fichierIni, const Reglages& reglages, QString* erreur)
{
    // The old file is removed first so that keys absent from reglages cannot survive from it; if
    // removal fails nothing is written.
    if (QFileInfo::exists(fichierIni) && !QFile::remove(fichierIni)) {
        *erreur = QStringLiteral("%1 ne peut pas être remplacé")
                      .arg(QDir::toNativeSeparators(fichierIni));
        return false;
    }
    QSettings fichier(fichierIni, QSettings::IniFormat);
    for (auto it = reglages.cbegin(); it != reglages.cend(); ++it)
        fichier.setValue(it.key(), it.value());
    // sync() forces the write now, so status() reports a write failure before returning.
    fichier.sync();
    if (fichier.status() != QSettings::NoError) {
        *erreur =
            QStringLiteral("%1 ne peut pas être écrit").arg(QDir::toNativeSeparators(fichierIni));
        return false;
    }
    return true;
}

std::optional<OptionsStation> interpreterReglages(const Reglages& reglages, QString* erreur)
{
    OptionsStation options;
    // QMap walks keys in sorted order, so the first faulty key in that order is the one reported,
    // and no partial options are returned.
    for (auto it = reglages.cbegin(); it != reglages.cend(); ++it) {
        const QString& cle = it.key();
        const QString& texte = it.value();
        if (cle == QLatin1String("period_ms")) {
            // Period from 10 ms to one hour.
            const std::optional<int> v = entier(texte, 10, 3600000);
            if (!v) {
                *erreur = refus(cle, texte, QStringLiteral("un entier de 10 à 3600000"));
                return std::nullopt;
            }
            options.periodeMs = *v;
        } else if (cle == QLatin1String("dashes_secs")) {
            const std::optional<double> v = nombre(texte);
            // Fractional durations such as 0.5 s are allowed; 0 means values from the first write
            // on.
            if (!v || *v < 0.0 || *v > 86400.0) {
                *erreur = refus(cle, texte, QStringLiteral("un nombre de 0 à 86400"));
                return std::nullopt;
            }
            options.secondesTirets = *v;
        } else if (cle == QLatin1String("ignore_close")) {
            const std::optional<int> v = entier(texte, 0, 1000000);
            if (!v) {
                *erreur = refus(cle, texte, QStringLiteral("un entier de 0 à 1000000"));
                return std::nullopt;
            }
            options.fermeturesIgnorees = *v;
        } else if (cle == QLatin1String("show_delay_ms")) {
            const std::optional<int> v = entier(texte, 0, 3600000);
            if (!v) {
                *erreur = refus(cle, texte, QStringLiteral("un entier de 0 à 3600000"));
                return std::nullopt;
            }
            options.affichageRetardeMs = *v;
        } else if (cle == QLatin1String("script")) {
            // Clearing first makes a blank script leave the list empty, so the computed outdoor
            // curve is used.
            options.script.clear();
            if (texte.trimmed().isEmpty())
                continue;
            // Each comma-separated piece becomes one trimmed outdoor text: "12.5, --.-,abc" gives
            // "12.5", "--.-" and "abc"; pieces need not be numbers.
            for (const QString& valeur : texte.split(QLatin1Char(','))) {
                // contenu() writes each value between double quotes on its own CR LF line, so a
                // quote or line break inside a value would break currdat.lst.
                if (valeur.contains(QLatin1Char('"')) || valeur.contains(QLatin1Char('\r')) ||
                    valeur.contains(QLatin1Char('\n'))) {
                    *erreur = refus(cle, texte, QStringLiteral("des valeurs sans guillemets"));
                    return std::nullopt;
                }
                options.script << valeur.trimmed();
            }
        } else {
            // Every other key must hold a flag; a valid flag under a key not listed below is
            // accepted and changes nothing.
            const std::optional<bool> v = booleen(texte);
            if (!v) {
                *erreur = refus(cle, texte, QStringLiteral("true ou false"));
                return std::nullopt;
            }
            if (cle == QLatin1String("cold"))
                options.froid = *v;
            else if (cle == QLatin1String("stay_dashes"))
                options.tiretsToujours = *v;
            else if (cle == QLatin1String("ask_quit"))
                options.demanderQuitter = *v;
            else if (cle == QLatin1String("show_again"))
                options.reafficher = *v;
        }
    }
    return options;
}

Journal::Journal(const QString& dossier)
    : m_fichier(QDir(dossier).filePath(QStringLiteral("simulateur.log")))
{
    // Append keeps earlier events across runs and Unbuffered sends each line straight to the file;
    // if opening fails, only a warning is printed and ecrire() then does nothing.
    if (!m_fichier.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        qWarning("simulateur.log : %s", qUtf8Printable(m_fichier.errorString()));
}

void Journal::ecrire(const QString& evenement)
{
    if (m_fichier.isOpen())
        m_fichier.write(evenement.toUtf8() + '\n');
}

Station::Station(const QString& dossier, const OptionsStation& options, QObject* parent)
    : QObject(parent), m_chemin(QDir(dossier).filePath(QStringLiteral("currdat.lst"))),
      m_options(options)
{
    // Each timeout rewrites the file; the timer only starts in demarrer().
    connect(&m_minuterie, &QTimer::timeout, this, &Station::ecrire);
}

void Station::demarrer()
{
    // Started before the first write, since ecrire() reads the time of each reading from this
    // clock.
    m_chrono.start();
    // A dash duration of 0 or less ends the waiting phase before the first write, which then
    // already carries values.
    m_tiretsFinis = m_options.secondesTirets <= 0.0;
    // First write at once, without waiting for a period.
    ecrire();
    m_minuterie.start(m_options.periodeMs);
    // A one-shot timer writes again as soon as the dash time ends instead of waiting for the next
    // period: with 2000 ms and 3 s of dashes, writes come at 0 s and 2 s with dashes, at 3 s with
    // values, then at 4 s, 6 s and so on.
    if (!m_tiretsFinis && !m_options.tiretsToujours) {
        // Rounded up so the shot never comes before secondesTirets have elapsed.
        const auto delai = static_cast<int>(std::ceil(m_options.secondesTirets * 1000.0));
        QTimer::singleShot(delai, Qt::PreciseTimer, this, [this] {
            // If a periodic write already ended the dashes, this shot writes nothing more.
            if (!m_tiretsFinis) {
                m_tiretsFinis = true;
                ecrire();
            }
        });
    }
}

Releve Station::prochainReleve(double secondes)
{
    // The waiting phase ends on the first reading taken at or after secondesTirets, whichever
    // timer triggers it.
    if (!m_tiretsFinis && secondes >= m_options.secondesTirets)
        m_tiretsFinis = true;
    Releve releve;
    // With stay_dashes the flag may become true but values stay dashes; this Releve keeps
    // enAttente true and the script counter does not move.
    if (m_options.tiretsToujours || !m_tiretsFinis) {
        releve.exterieur = Tirets;
        releve.interieur = Tirets;
        return releve;
    }
    releve.enAttente = false;
    releve.interieur = texteDecimal(temperatureInterieure(secondes), 1);
    if (m_options.script.isEmpty()) {
        releve.exterieur = texteDecimal(temperatureExterieure(secondes, m_options.froid), 1);
    } else {
        // The counter of readings with values indexes the script and stops at its last entry: with
        // script "5,6" the readings give 5, 6, 6, 6 and so on.
        const qsizetype rang = std::min(m_ecrituresApresTirets, m_options.script.size() - 1);
        releve.exterieur = m_options.script.at(rang);
    }
    ++m_ecrituresApresTirets;
    return releve;
}

QByteArray Station::contenu(const Releve& releve, double s) const
{
    QByteArray texte;
    // Every line ends in CR LF, the empty first line included.
    const auto ligne = [&texte](const QString& l) { texte += l.toUtf8() + "\r\n"; };
    const auto cle = [&ligne](const char* nom, const QString& valeur) {
        ligne(QStringLiteral("%1=\"%2\"").arg(QLatin1String(nom), valeur));
    };
    const bool attente = releve.enAttente;
    // Simulated from the same seconds: outdoor humidity 40 to 70 %, indoor 41 to 49 %, pressure
    // 1009.2 to 1017.2 hPa, wind 0.5 to 2.5 m/s.
    const int humiditeExterieure = static_cast<int>(std::lround(55.0 + 15.0 * onde(s, 1500, 0.3)));
    const int humiditeInterieure = static_cast<int>(std::lround(45.0 + 4.0 * onde(s, 2000, 1.1)));
    const double pression = 1013.2 + 4.0 * onde(s, 3600, 0.7);
    const double vent = 1.5 + 1.0 * onde(s, 300, 0.2);
    // The direction swings at most 30° around 225°, staying from 195 to 255, so the modulo never
    // changes it.
    const int degres = (225 + static_cast<int>(std::lround(30.0 * onde(s, 700, 0.0)))) % 360;
    // Derived values only for an outdoor temperature that the air can have.
    std::optional<double> exterieur = nombre(releve.exterieur);
    // Script texts can hold any number; those outside -90 to 60 °C, like non-numeric texts, get
    // dashes for dew point and wind chill.
    if (exterieur && (*exterieur < -90.0 || *exterieur > 60.0))
        exterieur.reset();
    const QString rosee = attente || !exterieur
                              ? Tirets
                              : texteDecimal(pointDeRosee(*exterieur, humiditeExterieure), 1);
    // The wind is in m/s and the formula wants km/h: 1.5 m/s gives 5.4 km/h, just above the 4.8
    // km/h below which wind chill equals the temperature.
    const QString ressenti = attente || !exterieur
                                 ? Tirets
                                 : texteDecimal(refroidissementEolien(*exterieur, vent * 3.6), 1);
    // While waiting, each measure is replaced by the dash pattern passed for its field, with the
    // same layout as the value it stands for.
    const auto siMesure = [attente](const QString& valeur, const char* absente) {
        return attente ? QString::fromLatin1(absente) : valeur;
    };
    const QDateTime maintenant = QDateTime::currentDateTimeUtc();

    ligne({});
    ligne(QStringLiteral("[header]"));
    cle("programm_name", QStringLiteral("Station simulator"));
    cle("programm_version", QStringLiteral("1.0"));
    cle("file_format_version", QStringLiteral("1.2"));
    ligne({});
    ligne(QStringLiteral("; ==== last update = seconds since 1900-01-01 00:00 ===="));
    ligne(QStringLiteral("[time]"));
    // Seconds since 1900-01-01 UTC: Unix seconds plus the 1900-to-1970 offset.
    cle("last_actualisation", QString::number(maintenant.toSecsSinceEpoch() + Secondes1900a1970));
    ligne({});
    ligne(QStringLiteral("; ==== current data ===="));
    ligne(QStringLiteral("; ==== temperatures: deg_C = Celsius, deg_F = Fahrenheit ===="));
    ligne(QStringLiteral("[indoor_temperature]"));
    cle("deg_C", releve.interieur);
    cle("deg_F", fahrenheit(releve.interieur));
    ligne({});
    ligne(QStringLiteral("[outdoor_temperature]"));
    cle("deg_C", releve.exterieur);
    cle("deg_F", fahrenheit(releve.exterieur));
    ligne({});
    ligne(QStringLiteral("[dewpoint]"));
    cle("deg_C", rosee);
    cle("deg_F", fahrenheit(rosee));
    ligne({});
    ligne(QStringLiteral("[windchill]"));
    cle("deg_C", ressenti);
    cle("deg_F", fahrenheit(ressenti));
    ligne({});
    ligne(QStringLiteral("; ==== humidity: percent = relative humidity ===="));
    ligne(QStringLiteral("[indoor_humidity]"));
    cle("percent", siMesure(QString::number(humiditeInterieure), "--"));
    ligne({});
    ligne(QStringLiteral("[outdoor_humidity]"));
    cle("percent", siMesure(QString::number(humiditeExterieure), "--"));
    ligne({});
    ligne(QStringLiteral("; ==== wind ===="));
    ligne(QStringLiteral("[wind_speed]"));
    cle("mps", siMesure(texteDecimal(vent, 1), "--.-"));
    cle("kmh", siMesure(texteDecimal(vent * 3.6, 1), "--.-"));
    ligne({});
    ligne(QStringLiteral("[wind_direction]"));
    cle("deg", siMesure(QString::number(degres), "---"));
    cle("name", siMesure(direction(degres), "---"));
    ligne({});
    ligne(QStringLiteral("; ==== rain: mm = millimetres, inch = inches ===="));
    ligne(QStringLiteral("[rain_1h]"));
    cle("mm", siMesure(QStringLiteral("0.0"), "--.-"));
    cle("inch", siMesure(QStringLiteral("0.00"), "-.--"));
    ligne({});
    ligne(QStringLiteral("[rain_24h]"));
    cle("mm", siMesure(QStringLiteral("1.2"), "--.-"));
    cle("inch", siMesure(QStringLiteral("0.05"), "-.--"));
    ligne({});
    ligne(QStringLiteral("[rain_total]"));
    cle("mm", siMesure(QStringLiteral("123.4"), "---.-"));
    cle("inch", siMesure(QStringLiteral("4.86"), "-.--"));
    ligne({});
    ligne(QStringLiteral("; ==== pressure: hpa = hectopascals, inHg = inches of mercury ===="));
    ligne(QStringLiteral("[pressure_relative]"));
    cle("hpa", siMesure(texteDecimal(pression, 1), "----.-"));
    // 0.02953 converts hPa to inches of mercury: 1013.2 hPa gives 29.92.
    cle("inHg", siMesure(texteDecimal(pression * 0.02953, 2), "--.--"));
    ligne({});
    ligne(QStringLiteral("[forecast]"));
    cle("tendency", siMesure(QStringLiteral("steady"), "---"));
    cle("weather", siMesure(QStringLiteral("cloudy"), "---"));
    ligne({});
    ligne(QStringLiteral("; ==== end of data ===="));
    return texte;
}

void Station::ecrire()
{
    // Seconds since demarrer(); this one value drives the reading and every simulated measure of
    // the same file.
    const double secondes = static_cast<double>(m_chrono.elapsed()) / 1000.0;
    const Releve releve = prochainReleve(secondes);
    const QByteArray texte = contenu(releve, secondes);

    QFile fichier(m_chemin);
    // Opened without truncation so the existing file is overwritten from its first byte, then
    // resize() cuts any leftover tail when the new text is shorter; a failed open skips the write
    // and the resize.
    const bool ecrit = fichier.open(QIODevice::ReadWrite | QIODevice::Unbuffered) &&
                       fichier.write(texte) == texte.size() && fichier.resize(texte.size());
    // Only the first failure of a run of failures is warned about; a successful write re-arms the
    // warning.
    if (!ecrit && !m_echecSignale)
        qWarning("currdat.lst : %s", qUtf8Printable(fichier.errorString()));
    m_echecSignale = !ecrit;
    // Emitted after every attempt, even a failed one, so the window still shows the reading.
    emit releveEcrit(releve);
}
