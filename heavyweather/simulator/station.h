// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>
#include <span>

// How the station simulator behaves, once its settings are checked.
struct OptionsStation
{
    int periodeMs = 2000;
    double secondesTirets = 3.0;
    bool froid = false;
    QStringList script; // outdoor value texts, one per rewrite once the dashes are over
    bool tiretsToujours = false;
    int fermeturesIgnorees = 0;
    bool demanderQuitter = false;
    int affichageRetardeMs = 0; // the window exists at once but is shown this much later
    bool reafficher = false;    // the window shows itself again once, after its first minimising
};

// One setting, known by its key in "simulateur.ini" and its command-line option.
struct Reglage
{
    const char* cle;
    const char* option;
    const char* nomValeur; // nullptr for an on/off flag
    const char* aide;
};

std::span<const Reglage> reglagesConnus();

// Setting texts by key of "simulateur.ini"; flags hold "true" or "false".
using Reglages = QMap<QString, QString>;

// The known settings of an INI file; a missing file gives none. Returns
// nullopt with a French message when the file cannot be read.
std::optional<Reglages> lireReglages(const QString& fichierIni, QString* erreur);
// Replaces the file with exactly these settings.
bool ecrireReglages(const QString& fichierIni, const Reglages& reglages, QString* erreur);
// Checked options, or nullopt with a French message naming the faulty setting.
std::optional<OptionsStation> interpreterReglages(const Reglages& reglages, QString* erreur);

// The event log "simulateur.log" of a folder: one line per event, appended and
// flushed at once.
class Journal
{
public:
    explicit Journal(const QString& dossier);
    void ecrire(const QString& evenement);

private:
    QFile m_fichier;
};

// The temperature texts of one rewrite of currdat.lst.
struct Releve
{
    QString exterieur;
    QString interieur;
    bool enAttente = true; // the sensor has not delivered yet: values are "--.-"
};

// Keeps "currdat.lst" of a folder up to date. demarrer() writes it at once, then
// it is rewritten every period, always in place: the same file is overwritten
// from its start and cut to the new length, never deleted or renamed.
class Station : public QObject
{
    Q_OBJECT

public:
    Station(const QString& dossier, const OptionsStation& options, QObject* parent = nullptr);

    void demarrer();
    QString cheminFichier() const { return m_chemin; }

signals:
    void releveEcrit(const Releve& releve);

private:
    void ecrire();
    QByteArray contenu(const Releve& releve, double secondes) const;
    Releve prochainReleve(double secondes);

    QString m_chemin;
    OptionsStation m_options;
    QTimer m_minuterie;
    QElapsedTimer m_chrono;
    bool m_tiretsFinis = false;
    qsizetype m_ecrituresApresTirets = 0;
    bool m_echecSignale = false;
};
