#!/usr/bin/env bash
# SPDX-FileCopyrightText: Les auteurs de Calorvue
# SPDX-License-Identifier: GPL-3.0-or-later

# Takes the screenshots of the docs from the running program under Xvfb: every
# window along a first start (docs/fenetres/), and the main window after it has
# recorded from the demo station for SECONDS (default 600) (docs/calorvue.png),
# then with the chart's menu open (docs/menu-graphique.png), and at 200 % on a
# larger screen (docs/taille-200.png).
# Usage: scripts/screenshots.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-tests"
"$root/scripts/deps.sh" --tests
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" --target tst_endtoend tst_premierdemarrage
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export QTEST_FUNCTION_TIMEOUT=7200000 CALORVUE_E2E_WM=1 CALORVUE_SCREENSHOTS="$out"
"$root/tests/support/with-xvfb.sh" --wm "$build/tests/e2e/tst_premierdemarrage"
"$root/tests/support/with-xvfb.sh" --wm "$build/tests/e2e/tst_endtoend" \
    demarrageAttenteFermeture:"ignores two close requests"
CALORVUE_SCREENSHOT_SECONDS="${1:-600}" \
    "$root/tests/support/with-xvfb.sh" --wm "$build/tests/e2e/tst_endtoend" \
    demarrageAttenteFermeture:"closes at once"
CALORVUE_SCREENSHOT_SECONDS="${1:-600}" \
    "$root/tests/support/with-xvfb.sh" --wm --screen 1280x1024 "$build/tests/e2e/tst_endtoend" \
    taillePendantEnregistrement:"Ctrl+Plus"
mkdir -p "$root/docs/fenetres"
cp "$out/enregistrement.png" "$root/docs/calorvue.png"
cp "$out/taille-200.png" "$root/docs/taille-200.png"
cp "$out/menu-graphique.png" "$root/docs/menu-graphique.png"
for f in installation fichier-absent installation-choisie options attente principale \
    a-propos arret fermeture; do
    cp "$out/$f.png" "$root/docs/fenetres/$f.png"
done
echo "docs/calorvue.png docs/menu-graphique.png docs/taille-200.png docs/fenetres/"
