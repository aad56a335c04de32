#pragma once

#include "platform/platform.h"

#include <functional>

namespace platform {

// Finds a program by name on the search path; empty when there is none.
using ProgramFinder = std::function<QString(const QString& name)>;

QString findProgramOnPath(const QString& name);

// The absolute path of the regular file named `fileName` in `folder`, letter
// case ignored (the exact spelling first); empty when there is none.
QString findFileIgnoringCase(const QString& folder, const QString& fileName);

// Makes `folder` the process's current folder, then starts the file of that
// folder named `fileName` (as findFileIgnoringCase finds it) without waiting
// for it, with the folder as its working folder: a Windows program (its first
// bytes are "MZ") through Wine, minimised; any other file directly when it is
// executable. Failures are described in French.
LaunchResult launchProgram(const QString& folder, const QString& fileName,
                           const ProgramFinder& findProgram = findProgramOnPath);

} // namespace platform
