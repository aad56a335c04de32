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
    "$build/station-simulator" --install "$station"
fi
config="$build/Calorvue.cfg"
if [ ! -e "$config" ]; then
    printf '"NE PAS MODIFIER CE FICHIER","%s"\r\n"Calorvue Vell"\r\n"outdoor_temperature"\r\n' \
        "$station" >"$config"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Aucun écran graphique (DISPLAY) : lancez Calorvue depuis une session graphique." >&2
    exit 1
fi
exec "$build/calorvue"
