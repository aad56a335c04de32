// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// Station simulator: stands in for Heavy Weather. Keeps currdat.lst of its own
// folder up to date and shows a window titled "Heavy Weather". Its settings come
// from "simulateur.ini" beside it, overridden by the command line;
// "--install <folder>" lays out a station folder and exits; on Windows the
// folder also gets the DLLs and Qt plugins beside the simulator, so that the
// copy runs from there.
#include "platform/console.h"
#include "station.h"
#include "stationwindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

const QString NomProgrammeStation = QStringLiteral("heavy weather.exe");
const QString NomReglages = QStringLiteral("simulateur.ini");

void preparer(QCommandLineParser& analyseur)
{
    analyseur.setApplicationDescription(
        QStringLiteral("Simulateur de station météo : tient à jour currdat.lst dans son dossier "
                       "comme Heavy Weather. Les réglages viennent de simulateur.ini, à côté du "
                       "programme ; la ligne de commande les remplace."));
    analyseur.addHelpOption();
    analyseur.addOption(QCommandLineOption(
        QStringLiteral("install"),
        QStringLiteral("Copie le programme dans <dossier> sous le nom \"heavy weather.exe\" "
                       "(sous Windows, avec les DLL et les plugins Qt de son dossier), y écrit "
                       "les réglages donnés dans simulateur.ini, puis s'arrête."),
        QStringLiteral("dossier")));
    analyseur.addOption(QCommandLineOption(
        QStringLiteral("with-data"),
        QStringLiteral("Avec --install : écrit aussi un currdat.lst encore sans relevé, comme "
                       "celui d'une station qui a déjà fonctionné.")));
    for (const Reglage& r : reglagesConnus()) {
        const QString nom = QString::fromLatin1(r.option);
        const QString aide = QString::fromUtf8(r.aide) +
                             QStringLiteral(" Réglage : %1.").arg(QString::fromLatin1(r.cle));
        if (r.nomValeur)
            analyseur.addOption(QCommandLineOption(nom, aide, QString::fromLatin1(r.nomValeur)));
        else
            analyseur.addOption(QCommandLineOption(nom, aide));
    }
}

Reglages reglagesDonnes(const QCommandLineParser& analyseur)
{
    Reglages reglages;
    for (const Reglage& r : reglagesConnus()) {
        const QString nom = QString::fromLatin1(r.option);
        if (analyseur.isSet(nom))
            reglages.insert(QString::fromLatin1(r.cle),
                            r.nomValeur ? analyseur.value(nom) : QStringLiteral("true"));
    }
    return reglages;
}

// Messages go out in UTF-8 to a pipe or a file, in UTF-16 to a Windows console:
// whoever reads them decodes them as written.
int echec(const QString& message)
{
    platform::writeText(stderr,
                        qUtf8Printable(QStringLiteral("station-simulator : %1\n").arg(message)));
    return 2;
}

// Parses the application's own arguments (on Windows, its wide command line);
// answers --help and reports mistakes itself. Nothing when the program goes on.
std::optional<int> analyser(QCommandLineParser& analyseur)
{
    if (!analyseur.parse(QCoreApplication::arguments()))
        return echec(analyseur.errorText());
    if (analyseur.isSet(QStringLiteral("help")) || analyseur.isSet(QStringLiteral("help-all"))) {
        platform::writeText(stdout, qUtf8Printable(analyseur.helpText()));
        return 0;
    }
    if (!analyseur.positionalArguments().isEmpty())
        return echec(QStringLiteral("argument inattendu : %1")
                         .arg(analyseur.positionalArguments().constFirst()));
    return std::nullopt;
}

#ifdef Q_OS_WIN
// Windows looks for a program's DLLs beside it, Qt for its plugins in the
// program's folder: the station folder gets those of the simulator's folder.
// A file already there with the same size and time is kept (a running station
// holds its DLLs); others become hard links where the volume allows, copies
// elsewhere. Returns the French message of a failure, else an empty text.
QString placerBibliotheques(const QString& dossier)
{
    const QDir source(QCoreApplication::applicationDirPath());
    const QDir cible(dossier);
    QStringList fichiers = source.entryList({QStringLiteral("*.dll")}, QDir::Files);
    for (const QString& plugins : {QStringLiteral("platforms"), QStringLiteral("styles")}) {
        for (const QString& plugin :
             QDir(source.filePath(plugins)).entryList({QStringLiteral("*.dll")}, QDir::Files))
            fichiers << plugins + QLatin1Char('/') + plugin;
    }
    for (const QString& fichier : fichiers) {
        const QFileInfo depuis(source.filePath(fichier));
        const QFileInfo vers(cible.filePath(fichier));
        if (vers.exists() && vers.size() == depuis.size() &&
            vers.lastModified() == depuis.lastModified())
            continue;
        const QString de = QDir::toNativeSeparators(depuis.filePath());
        const QString a = QDir::toNativeSeparators(vers.filePath());
        const bool place =
            QDir().mkpath(vers.path()) && (!vers.exists() || QFile::remove(vers.filePath())) &&
            (CreateHardLinkW(reinterpret_cast<const wchar_t*>(a.utf16()),
                             reinterpret_cast<const wchar_t*>(de.utf16()), nullptr) ||
             QFile::copy(depuis.filePath(), vers.filePath()));
        if (!place)
            return QStringLiteral("%1 ne peut pas être placé dans %2")
                .arg(de, QDir::toNativeSeparators(vers.path()));
    }
    return {};
}
#endif

int installer(const QString& dossier, const Reglages& reglages, bool avecDonnees)
{
    QString erreur;
    if (!interpreterReglages(reglages, &erreur))
        return echec(erreur);
    if (!QDir().mkpath(dossier))
        return echec(QStringLiteral("le dossier %1 ne peut pas être créé")
                         .arg(QDir::toNativeSeparators(dossier)));
    const QString source = QCoreApplication::applicationFilePath();
    const QString cible = QDir(dossier).filePath(NomProgrammeStation);
    const QFileInfo infoCible(cible);
    if (infoCible.canonicalFilePath() != QFileInfo(source).canonicalFilePath()) {
        if ((infoCible.exists() || infoCible.isSymLink()) && !QFile::remove(cible))
            return echec(QStringLiteral("%1 ne peut pas être remplacé")
                             .arg(QDir::toNativeSeparators(cible)));
        if (!QFile::copy(source, cible))
            return echec(
                QStringLiteral("%1 ne peut pas être copié dans %2")
                    .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(dossier)));
    }
    const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                      QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup |
                      QFile::ReadOther | QFile::ExeOther;
    if (!QFile::setPermissions(cible, mode))
        return echec(QStringLiteral("%1 ne peut pas être rendu exécutable")
                         .arg(QDir::toNativeSeparators(cible)));
#ifdef Q_OS_WIN
    if (const QString manque = placerBibliotheques(dossier); !manque.isEmpty())
        return echec(manque);
#endif
    if (!ecrireReglages(QDir(dossier).filePath(NomReglages), reglages, &erreur))
        return echec(erreur);
    if (avecDonnees && !QFileInfo::exists(QDir(dossier).filePath(QStringLiteral("currdat.lst")))) {
        const std::optional<OptionsStation> options = interpreterReglages(reglages, &erreur);
        Station station(dossier, *options);
        station.demarrer();
    }
    return 0;
}

int simuler(const Reglages& reglagesDeLaLigne)
{
    const QString dossier = QCoreApplication::applicationDirPath();
    QString erreur;
    std::optional<Reglages> reglages = lireReglages(QDir(dossier).filePath(NomReglages), &erreur);
    if (!reglages)
        return echec(erreur);
    reglages->insert(reglagesDeLaLigne);
    const std::optional<OptionsStation> options = interpreterReglages(*reglages, &erreur);
    if (!options)
        return echec(erreur);

    Journal journal(dossier);
    Station station(dossier, *options);
    StationWindow fenetre(*options, journal);
    QObject::connect(&station, &Station::releveEcrit, &fenetre, &StationWindow::afficher);
    station.demarrer();
    journal.ecrire(QStringLiteral("start cwd=") + QDir::currentPath());
    if (options->affichageRetardeMs > 0) {
        fenetre.winId();
        QTimer::singleShot(options->affichageRetardeMs, &fenetre, [&fenetre, &journal] {
            journal.ecrire(QStringLiteral("shown"));
            fenetre.show();
        });
    } else {
        fenetre.show();
    }
    return QApplication::exec();
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    const QStringList options = arguments.mid(1);
    QCommandLineParser analyseur;
    preparer(analyseur);
    // Installing and help need no display: they run without the GUI, and so do
    // their mistakes. Any other use, including arguments meant for Qt itself,
    // opens the window.
    const bool sansFenetre =
        analyseur.parse(arguments)
            ? analyseur.isSet(QStringLiteral("install")) ||
                  analyseur.isSet(QStringLiteral("help")) ||
                  analyseur.isSet(QStringLiteral("help-all"))
            : std::any_of(options.cbegin(), options.cend(), [](const QString& a) {
                  return a == QLatin1String("--install") ||
                         a.startsWith(QLatin1String("--install=")) ||
                         a == QLatin1String("--help") || a == QLatin1String("--help-all") ||
                         a == QLatin1String("-h");
              });
    if (sansFenetre) {
        QCoreApplication application(argc, argv);
        if (const std::optional<int> fin = analyser(analyseur))
            return *fin;
        return installer(analyseur.value(QStringLiteral("install")), reglagesDonnes(analyseur),
                         analyseur.isSet(QStringLiteral("with-data")));
    }

    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("station-simulator"));
    if (const std::optional<int> fin = analyser(analyseur))
        return *fin;
    return simuler(reglagesDonnes(analyseur));
}
