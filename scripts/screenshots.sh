#!/usr/bin/env bash
# Takes the README's screenshots from the running program under Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-tests"
"$root/scripts/deps.sh" --tests
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" --target tst_endtoend
out=$(mktemp -d)
CALORVUE_E2E_WM=1 CALORVUE_SCREENSHOTS="$out" \
    "$root/tests/support/with-xvfb.sh" --wm "$build/tests/e2e/tst_endtoend" \
    demarrageAttenteFermeture:"closes at once"
convert "$out/demarrage.png" -trim +repage "$root/docs/calorvue.png"
rm -rf "$out"
echo "docs/calorvue.png"
