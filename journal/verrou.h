// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace journal {

// Held by the program that records into a journal folder, so that another
// one running at the same time does not take its recording for an
// interrupted one. A lock left by a program that has ended is not held.
class Verrou
{
public:
    explicit Verrou(const QString& dossier);
    ~Verrou();
    Verrou(const Verrou&) = delete;
    Verrou& operator=(const Verrou&) = delete;

    bool pris() const;
    // Whether a running program holds the lock of `dossier`.
    static bool tenu(const QString& dossier);

private:
    std::unique_ptr<QLockFile> m_fichier;
};

} // namespace journal
