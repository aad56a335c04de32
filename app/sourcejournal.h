// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/sourceenregistrements.h"

#include <memory>

class Programme;
namespace journal {
struct Reprise;
}

// The recordings of the chart menu, as the program's journal keeps them:
// the readings of the recording of this run, the journals' folder, and the
// recording interrupted in an earlier run, brought back and continued in
// its own journal.
class SourceJournal : public SourceEnregistrements
{
public:
    explicit SourceJournal(Programme& programme);
    ~SourceJournal() override;

    bool mesuresDisponibles() const override;
    QString nomPropose() const override;
    bool exporterMesures(const QString& chemin, QString* erreur) override;
    QString dossier() const override;
    bool repriseDisponible() const override;
    bool preparerReprise(RepriseEnregistrement* reprise, QString* erreur) override;
    void poursuivre() override;

private:
    journal::Reprise reprisePossible() const;

    Programme& m_programme;
    std::unique_ptr<journal::Reprise> m_reprise;
};
