// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/platform.h"

#include <QObject>
#include <QProcessEnvironment>

#include <functional>

namespace platform {

// Finds a program by name on the search path; empty when there is none.
using ProgramFinder = std::function<QString(const QString& name)>;

QString findProgramOnPath(const QString& name);

// The absolute path of the regular file named `fileName` in `folder`, letter
// case ignored (the exact spelling first); empty when there is none.
QString findFileIgnoringCase(const QString& folder, const QString& fileName);

// Receives the French message of a start that failed after launchProgram returned.
using LateFailure = std::function<void(const QString& message)>;

// The Wine prefix that holds `path` (the folder above its drive_c, when that
// folder holds Wine's system.reg or dosdevices); empty for none.
QString winePrefixOf(const QString& path);

// The environment a Linux program is started in: `environment`, where an X
// display is named, with Qt's platform set to X, so that a Qt program (the
// station simulator) opens its window where other programs' windows are
// reached, and not on Wayland even on a Wayland desktop.
QProcessEnvironment nativeProgramEnvironment(QProcessEnvironment environment);

// Makes `folder` the process's current folder, then starts the file of that
// folder named `fileName` (as findFileIgnoringCase finds it) without waiting
// for it, with the folder as its working folder: a Windows program (its first
// bytes are "MZ") through Wine, minimised, with WINEPREFIX set to the Wine
// prefix holding it; any other file directly when it is executable, in
// nativeProgramEnvironment(). Failures known at once are returned in French.
// Wine's own refusal is known when "wine start" ends: it goes to `lateFailure`, from the event
// loop, naming the cause and the package to install, unless `owner` is gone by then. The watched
// process belongs to `owner` (to the application without one).
LaunchResult launchProgram(const QString& folder, const QString& fileName,
                           const ProgramFinder& findProgram = findProgramOnPath,
                           QObject* owner = nullptr, const LateFailure& lateFailure = {});

} // namespace platform
