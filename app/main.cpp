// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/demo.h"
#include "app/programme.h"
#include "app/widgetmessageboxes.h"
#include "config/emplacement.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/platform.h"
#include "platform/terminationwatcher.h"
#include "resources/icones.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {

#ifdef Q_OS_WIN
// These folders appear only in the help text. They are glued into it by literal concatenation, so
// each must stay a string literal, picked at compile time for the platform.
#define CALORVUE_DOSSIER_UTILISATEUR "%APPDATA%\\Calorvue"
#define CALORVUE_DOSSIER_DONNEES "%APPDATA%\\Calorvue\\Enregistrements"
#else
#define CALORVUE_DOSSIER_UTILISATEUR "~/.config/Calorvue"
#define CALORVUE_DOSSIER_DONNEES "~/.local/share/Calorvue/Enregistrements"
#endif

// The text goes out in two writes on standard output. The folder names printed are the macros
// above, not the folders actually resolved at run time.
void afficherAide()
{
    platform::writeText(
        stdout,
        "Utilisation : calorvue [OPTION]\n"
        "Suit en direct la température d'une station météo WS-2300 d'après le fichier\n"
        "currdat.lst que tient à jour le programme de la station, Heavy Weather.\n"
        "\n"
        "  --demo       démarre avec la station de démonstration, installée dans le\n"
        "               dossier de données de l'utilisateur, et une configuration\n"
        "               qui lui est propre : celle de l'utilisateur reste intacte\n"
        "  --help       affiche cette aide et s'arrête\n"
        "  --reprendre  reprend au démarrage, sans le demander, l'enregistrement\n"
        "               interrompu (programme tué, coupure de courant, fin de\n"
        "               session) s'il y en a un ; sinon démarre comme d'habitude\n"
        "  --version    affiche la version et s'arrête\n"
        "\n"
        "Sans option, Calorvue demande au premier démarrage le dossier de Heavy Weather\n"
        "et enregistre la configuration dans Calorvue.cfg : à côté du programme pour une\n"
        "copie portable, dans " CALORVUE_DOSSIER_UTILISATEUR " pour une copie installée.\n");
    platform::writeText(
        stdout, "Chaque enregistrement est écrit, mesure après mesure, dans un fichier CSV du\n"
                "dossier Enregistrements, à côté du programme pour une copie portable ; pour une\n"
                "copie installée : " CALORVUE_DOSSIER_DONNEES ".\n");
}

void afficherVersion()
{
    // CALORVUE_VERSION must be a string literal supplied by the build, since it is concatenated at
    // compile time.
    platform::writeText(stdout, "calorvue " CALORVUE_VERSION "\n");
}

// The returned 2 becomes the exit status: main returns it before any window or platform object is
// created.
int optionInconnue(const QString& option)
{
    const QString texte =
        QStringLiteral("calorvue : option non reconnue « %1 »\n"
                       "Saisissez « calorvue --help » pour plus d'informations.\n")
            .arg(option);
    platform::writeText(stderr, qUtf8Printable(texte));
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    // Help and version need no screen: they are answered before Qt starts.
    for (int i = 1; i < argc; ++i) {
        // This pass runs before the one that rejects unknown options. For example, "calorvue --foo
        // --help" prints the help and exits with 0 instead of reporting --foo.
        if (std::strcmp(argv[i], "--help") == 0) {
            afficherAide();
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            afficherVersion();
            return 0;
        }
    }
    // The windows are small and repaint a few hundred pixels at a time: sending
    // them over the X connection costs less than a shared-memory image, with
    // which drawing again over a part already sent waits for the server's
    // reply. A value set by the user stays.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    // These are set before the QApplication is built, so they hold from its construction on.
    QApplication::setApplicationName(QStringLiteral("Calorvue"));
    QApplication::setApplicationVersion(QStringLiteral(CALORVUE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("calorvue"));
    QApplication app(argc, argv);
    bool avecDemo = false;
    bool reprendre = false;
    const QStringList arguments = QApplication::arguments();
    // QApplication::arguments() no longer holds the options Qt consumed itself. --help and
    // --version never get this far. Any argument other than --demo or --reprendre ends the run
    // with status 2.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--demo"))
            avecDemo = true;
        else if (arguments[i] == QLatin1String("--reprendre"))
            reprendre = true;
        else
            return optionInconnue(arguments[i]);
    }
    // The run ends through Programme::termine instead. Windows are hidden while others are on
    // screen (the main window during the installation), and that must not quit.
    app.setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(iconeProgramme());
    const std::unique_ptr<platform::Platform> systeme = platform::createPlatform();
    platform::SystemClock horloge;
    WidgetMessageBoxes messages;

    // The demo gets its own configuration location, so the user's stays untouched. A failure is
    // told both on standard error and in a message box, and the exit status is 1.
    I_Ofichier::Emplacement configuration = I_Ofichier::Emplacement::duProgramme(*systeme);
    if (avecDemo) {
        QString erreur;
        const std::optional<I_Ofichier::Emplacement> demo = demo::preparer(*systeme, &erreur);
        if (!demo) {
            platform::writeText(stderr,
                                qUtf8Printable(QStringLiteral("calorvue : %1\n").arg(erreur)));
            messages.show(platform::MessageBoxes::Icon::Warning,
                          platform::MessageBoxes::Buttons::Ok, QStringLiteral("Calorvue"), erreur);
            return 1;
        }
        configuration = *demo;
    }
    // programme keeps references to systeme, horloge and messages. They are declared before it, so
    // they are destroyed after it.
    Programme programme(*systeme, horloge, messages, configuration);
    // Passed before demarrer() so that the resume waits for the main window's first showing.
    programme.demanderReprise(reprendre);
    // A queued call is delivered by the event loop, so a termine emitted before app.exec() still
    // reaches quit() once exec runs.
    QObject::connect(&programme, &Programme::termine, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    // A system termination request ends the run the way closing the main window does. The watcher
    // is declared after programme, so it is destroyed first.
    const platform::TerminationWatcher finDemandee([&programme] { programme.terminer(); });
    programme.demarrer();
    // When start-up left no window loaded, the program ends here with status 0 instead of entering
    // the event loop.
    if (programme.aucuneFenetreChargee())
        return 0;
    return app.exec();
}
