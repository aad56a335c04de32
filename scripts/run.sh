#!/usr/bin/env bash
# Builds Calorvue and starts it against the demo station (the project's own
# stand-in for Heavy Weather).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCALORVUE_BUILD_TESTS=OFF -DCALORVUE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target calorvue station-simulator

station="$build/demo-station"
if [ ! -x "$station/heavy weather.exe" ]; then
    "$build/station-simulator" --install "$station" --with-data
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Aucun écran graphique (DISPLAY) : lancez Calorvue depuis une session graphique." >&2
    exit 1
fi
if [ ! -e "$build/Calorvue.cfg" ]; then
    echo "Premier démarrage : dans la liste des dossiers, ouvrez « $station »."
fi
# The folder list of the installation dialog opens on the current folder.
cd "$build"
exec "$build/calorvue"
