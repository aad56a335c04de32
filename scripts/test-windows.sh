#!/usr/bin/env bash
# Builds the Windows folder, its setup and the Windows tests (scripts/installeur-windows.sh --tests),
# then runs those tests under Wine on a private X server with a window manager:
# the suites that do not depend on the platform backend, the Win32 backend's
# own, the folder's imports, and the program end to end against the Windows
# build of the station simulator; then the setup, installed and uninstalled in
# a prefix of its own. Wine's prefix is the build folder's own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-windows"

if [ "${1:-}" != "--on-display" ]; then
    "$root/scripts/installeur-windows.sh" --tests
    exec "$root/tests/support/with-xvfb.sh" --wm "$0" --on-display
fi

export WINEPREFIX="$build/wineprefix"
# The prefix is made once; one Wine server serves every test of the run and
# ends with it, before its X server does. Wine's own services are started
# before the tests, which then do not race to start them.
"$build/wine-run.sh" cmd /c exit 0
wineserver -w
wineserver -p
"$build/wine-run.sh" cmd /c exit 0
statut=0
# One test at a time: Wine programs started together at the beginning of a run
# were seen to stall.
(cd "$build" && ctest --output-on-failure -j1 --timeout 300) || statut=1
"$root/tests/installeur/verifier-windows.sh" "$build" || statut=1
wineserver -k || true
exit "$statut"
