#!/usr/bin/env bash
# Takes the README's screenshot from the running program under Xvfb: the
# program records from the demo station for SECONDS (default 600) first.
# Usage: scripts/screenshots.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-tests"
"$root/scripts/deps.sh" --tests
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" --target tst_endtoend
out=$(mktemp -d)
QTEST_FUNCTION_TIMEOUT=7200000 CALORVUE_E2E_WM=1 CALORVUE_SCREENSHOTS="$out" CALORVUE_SCREENSHOT_SECONDS="${1:-600}" \
    "$root/tests/support/with-xvfb.sh" --wm "$build/tests/e2e/tst_endtoend" \
    demarrageAttenteFermeture:"closes at once"
cp "$out/enregistrement.png" "$root/docs/calorvue.png"
rm -rf "$out"
echo "docs/calorvue.png"
