// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// One step of a run of an installed or portable copy living in the folder
// given: "outil_emplacement <folder> ecrire|lire|effacer". The copy is
// installed when the folder holds the setup's mark. Prints the configuration
// read, or the French message of a failure, and exits 1 on failure. On Windows
// the user's own settings stay out of reach: its %APPDATA% is Qt's test folder
// inside the user's.
#include "config/configfile.h"
#include "platform/qtplatform.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

#include <cstdio>

namespace {

class Systeme : public platform::QtPlatform
{
public:
    using QtPlatform::QtPlatform;
    QList<platform::Drive> drives() const override { return {}; }
    platform::LaunchResult launchFromFolder(const QString&, const QString&) override { return {}; }
    void minimiseStartedProgram(const QString&, const QString&) override {}
    void sendKeys(const QString&) override {}
    QList<platform::WindowHandle> findWindows(const QString&) override { return {}; }
    void requestClose(platform::WindowHandle) override {}
    void requestIconify(platform::WindowHandle) override {}
    void beep() override {}
};

int echec(const QString& message)
{
    std::fprintf(stdout, "%s\n", qUtf8Printable(message));
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("Calorvue"));
    QCoreApplication app(argc, argv);
#ifdef Q_OS_WIN
    QStandardPaths::setTestModeEnabled(true);
#endif
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3)
        return 2;
    const Systeme systeme(arguments[1]);
    const auto emplacement = I_Ofichier::Emplacement::duProgramme(systeme);
    const QString& action = arguments[2];
    QString erreur;
    if (action == QLatin1String("ecrire")) {
        Globals globals;
        globals.CheminHeavyWeather = QStringLiteral("/station, une");
        globals.SectionCapteur = QStringLiteral("indoor_temperature");
        return I_Ofichier::EcritConfig(globals, emplacement, &erreur) ? 0 : echec(erreur);
    }
    if (action == QLatin1String("lire")) {
        Globals globals;
        if (!I_Ofichier::LitConfig(globals, emplacement, &erreur))
            return echec(erreur);
        std::printf("%s|%s\n", qUtf8Printable(globals.CheminHeavyWeather),
                    qUtf8Printable(globals.SectionCapteur));
        return 0;
    }
    if (action == QLatin1String("effacer")) {
        QFile fichier(I_Ofichier::cheminConfig(emplacement));
        return fichier.remove() ? 0 : echec(fichier.errorString());
    }
    return 2;
}
