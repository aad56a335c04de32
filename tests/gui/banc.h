#pragma once

#include "app/enregistreur.h"
#include "app/programme.h"
#include "platform/fake/fakeclock.h"
#include "platform/fake/fakemessageboxes.h"
#include "platform/fake/fakeplatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

// A program folder and a station folder of their own, the recording fakes of
// the operating system, and one run of the program on them.
struct Banc
{
    Banc()
        : station(QDir(racine.path()).filePath(QStringLiteral("station"))),
          dossierProgramme(QDir(racine.path()).filePath(QStringLiteral("programme"))),
          systeme(dossierProgramme)
    {
        QDir().mkpath(station);
        QDir().mkpath(dossierProgramme);
        programme = std::make_unique<Programme>(systeme, horloge, messages, dossierProgramme);
    }

    void ecrireConfig(const QByteArray& section)
    {
        ecrireFichier(QDir(dossierProgramme).filePath(QStringLiteral("Calorvue.cfg")),
                      "\"NE PAS MODIFIER CE FICHIER\",\"" + QFile::encodeName(station) +
                          "\"\r\n\"Calorvue Vell\"\r\n\"" + section + "\"\r\n");
    }

    void ecrireValeur(const QByteArray& valeur, const QByteArray& section = "outdoor_temperature")
    {
        ecrireFichier(QDir(station).filePath(QStringLiteral("currdat.lst")),
                      "\r\n[header]\r\nprogramm_name=\"Heavy Weather\"\r\n[" + section +
                          "]\r\ndeg_C=\"" + valeur + "\"\r\ndeg_F=\"70.7\"\r\n");
    }

    static void ecrireFichier(const QString& chemin, const QByteArray& contenu)
    {
        QFile f(chemin);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(contenu);
    }

    // Starts the program; the LED timer is stopped so that only the test drives it.
    Enregistreur& demarrer()
    {
        programme->demarrer();
        programme->enregistreur().Led()->stop();
        return programme->enregistreur();
    }

    static void detruitsDiffere()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QTemporaryDir racine;
    QString station;
    QString dossierProgramme;
    platform::FakePlatform systeme;
    platform::FakeClock horloge;
    platform::FakeMessageBoxes messages;
    std::unique_ptr<Programme> programme;
};
