// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/platform.h"

#include <QComboBox>
#include <QList>
#include <QListWidget>
#include <QString>

// A drive list, in the order the system gives. Choosing another drive, by the
// user or through setDrive(), emits changed(); choosing the selected one again
// emits nothing.
class ListeLecteurs : public QComboBox
{
    Q_OBJECT
public:
    explicit ListeLecteurs(QList<platform::Drive> lecteurs, QWidget* parent = nullptr);

    const QList<platform::Drive>& lecteurs() const { return m_lecteurs; }
    QString drive() const;
    QString racine() const;
    // False for a drive without medium: its folders must not be read.
    bool pret() const;
    // Selects the first drive named `nom` (a lone letter stands for
    // "<letter>:", letter case ignored). False, selection kept, when there is none.
    bool setDrive(const QString& nom);
    // The drive whose root is the deepest folder holding `chemin`; -1 for none.
    int lecteurDe(const QString& chemin) const;

signals:
    void changed();

private:
    QList<platform::Drive> m_lecteurs;
};

// A folder list: the folders from the root down to the path, then the
// path's subfolders (hidden ones left out), each indented by its depth.
// Opening an entry, by a double-click or Enter, makes it the path; moving the
// selection does not. Every change of path emits changed().
class ListeDossiers : public QListWidget
{
    Q_OBJECT
public:
    // Data of each entry: its folder, and its depth (0 for the root).
    static constexpr int RoleChemin = Qt::UserRole;
    static constexpr int RoleNiveau = Qt::UserRole + 1;

    explicit ListeDossiers(QWidget* parent = nullptr);

    QString path() const { return m_chemin; }
    // Makes the existing folder `chemin` the path, emitting changed() when it
    // differs from the previous one. False, path kept, for anything else.
    bool setPath(const QString& chemin);
    // Reads the subfolders again.
    void refresh();

signals:
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ouvrir(QListWidgetItem* element);

    QString m_chemin;
};
