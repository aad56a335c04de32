// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/enregistreur.h"
#include "app/programme.h"
#include "heavyweather/initheavyw.h"
#include "platform/fake/fakeclock.h"
#include "platform/fake/fakemessageboxes.h"
#include "platform/fake/fakeplatform.h"
#include "tests/support/pixelsgraphique.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

// The bench's clock, with a live Heavy Weather: every move of the clock
// dates the station's currdat.lst, when there is one, at the new time, as a
// Heavy Weather rewriting it would. A test of an old file sets
// `stationEcrit` to false and dates the file itself.
class HorlogeBanc : public platform::FakeClock
{
public:
    explicit HorlogeBanc(QString fichier) : m_fichier(std::move(fichier)) {}

    void set(const QDateTime& now)
    {
        FakeClock::set(now);
        dater();
    }
    void advanceSecs(qint64 secs) { advanceMSecs(secs * 1000); }
    void advanceMSecs(qint64 msecs)
    {
        FakeClock::advanceMSecs(msecs);
        dater();
    }

    // Dates the data file at the clock's time, if it exists and the station writes.
    void dater() const
    {
        if (stationEcrit && QFile::exists(m_fichier))
            dater(m_fichier, now());
    }
    static bool dater(const QString& fichier, const QDateTime& quand)
    {
        // Windows sets a file's times only through a handle opened for writing.
        QFile f(fichier);
        return (f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) ||
                f.open(QIODevice::ReadOnly)) &&
               f.setFileTime(quand, QFileDevice::FileModificationTime);
    }

    bool stationEcrit = true;

private:
    QString m_fichier;
};

// A program folder and a station folder of their own, the recording fakes of
// the operating system, and one run of the program on them.
struct Banc
{
    Banc()
        : station(QDir(racine.path()).filePath(QStringLiteral("station"))),
          dossierProgramme(QDir(racine.path()).filePath(QStringLiteral("programme"))),
          systeme(dossierProgramme), horloge(QDir(station).filePath(QStringLiteral("currdat.lst")))
    {
        QDir().mkpath(station);
        QDir().mkpath(dossierProgramme);
        programme = std::make_unique<Programme>(systeme, horloge, messages, dossierProgramme);
    }

    // A configuration naming the station folder, which holds "heavy weather.exe".
    void ecrireConfig(const QByteArray& section)
    {
        ecrireFichier(QDir(station).filePath(QStringLiteral("heavy weather.exe")), "MZ");
        ecrireFichier(QDir(dossierProgramme).filePath(QStringLiteral("Calorvue.cfg")),
                      "\"NE PAS MODIFIER CE FICHIER\",\"" + QFile::encodeName(station) +
                          "\"\r\n\"Calorvue Vell\"\r\n\"" + section + "\"\r\n");
    }

    static QByteArray contenuValeur(const QByteArray& valeur, const QByteArray& section)
    {
        return "\r\n[header]\r\nprogramm_name=\"Heavy Weather\"\r\n[" + section + "]\r\ndeg_C=\"" +
               valeur + "\"\r\ndeg_F=\"70.7\"\r\n";
    }

    // Writes currdat.lst as Heavy Weather would, now on the bench's clock.
    void ecrireValeur(const QByteArray& valeur, const QByteArray& section = "outdoor_temperature")
    {
        ecrireFichier(QDir(station).filePath(QStringLiteral("currdat.lst")),
                      contenuValeur(valeur, section));
        horloge.dater();
    }

    // As ecrireValeur, rewriting the file in place: much faster than emptying it
    // first on file systems that flush a file emptied and written again.
    void remplacerValeur(const QByteArray& valeur,
                         const QByteArray& section = "outdoor_temperature")
    {
        QFile f(QDir(station).filePath(QStringLiteral("currdat.lst")));
        f.open(QIODevice::ReadWrite);
        const QByteArray contenu = contenuValeur(valeur, section);
        f.write(contenu);
        f.resize(contenu.size());
        f.close();
        horloge.dater();
    }

    void supprimerValeur() { QFile::remove(QDir(station).filePath(QStringLiteral("currdat.lst"))); }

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

    // Starts the program on `valeur` and ends the start-up wait: the main window
    // is shown, stopped, at 1 °C, centred on that value.
    Enregistreur& pret(const QByteArray& valeur, const QByteArray& section = "outdoor_temperature")
    {
        ecrireConfig(section);
        ecrireValeur(valeur, section);
        Enregistreur& fenetre = demarrer();
        programme->initHeavyW().Timer1_Timer();
        return fenetre;
    }

    static void detruitsDiffere()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QTemporaryDir racine;
    QString station;
    QString dossierProgramme;
    platform::FakePlatform systeme;
    HorlogeBanc horloge;
    platform::FakeMessageBoxes messages;
    std::unique_ptr<Programme> programme;
};
