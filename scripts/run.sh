#!/usr/bin/env bash
# SPDX-FileCopyrightText: Les auteurs de Calorvue
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds Calorvue and starts it against the demo station (the project's own
# stand-in for Heavy Weather).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat >&2 <<'FIN'
Aucun écran graphique : Calorvue est un programme à fenêtres.
Lancez scripts/run.sh depuis une session graphique (bureau, ou « ssh -X »),
ou sur un écran virtuel : xvfb-run -a scripts/run.sh (paquet xvfb).
FIN
    exit 1
fi

"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCALORVUE_BUILD_TESTS=OFF -DCALORVUE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target calorvue station-simulator

station="$build/demo-station"
if [ ! -x "$station/heavy weather.exe" ]; then
    "$build/station-simulator" --install "$station" --with-data
fi
if [ ! -e "$build/Calorvue.cfg" ]; then
    echo "Premier démarrage : dans la liste des dossiers, ouvrez « $station »" \
        "(si elle s'ouvre sur le lecteur C: d'un préfixe Wine, choisissez d'abord « / »" \
        "dans la liste des lecteurs)."
fi
# The folder list of the installation dialog opens on the current folder.
cd "$build"
exec "$build/calorvue"
