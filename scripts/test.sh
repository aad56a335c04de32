#!/usr/bin/env bash
# SPDX-FileCopyrightText: Les auteurs de Calorvue
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks that every file says its licence (reuse lint), builds Calorvue with
# warnings as errors and runs every test, the ones that need an X server (Xvfb)
# included; the Debian package is built, installed and
# removed again (a calorvue package already installed is removed first, and the
# check says so); then Calorvue is built for Windows and its tests run under Wine
# (scripts/test-windows.sh); then the Linux tests run again built with
# AddressSanitizer and UndefinedBehaviorSanitizer, and the file parsers are
# fuzzed for a short while. Any sanitizer report fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-tests"
asan="$root/build-asan"

"$root/scripts/deps.sh" --tests
# Every file says under which licence it is (REUSE: headers, .reuse/dep5, LICENSES/).
reuse --root "$root" lint >/dev/null || { reuse --root "$root" lint; exit 1; }
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCALORVUE_WERROR=ON >/dev/null
cmake --build "$build"
(cd "$build" && ctest --output-on-failure -j2 --timeout 600)

# A release build refuses settings left empty or to example values (in a build
# folder of its own, whose cache holds none of them); then the Debian package
# is built as usual, validated, installed and removed again.
refus="$build/publication-refusee"
rm -rf "$refus"
if CALORVUE_BUILD_PAQUET="$refus" "$root/scripts/paquet.sh" --publication >"$refus.log" 2>&1 ||
    ! grep -q "Publication refusée" "$refus.log"; then
    cat "$refus.log"
    echo "ÉCHEC : scripts/paquet.sh --publication n'a pas refusé les réglages vides" >&2
    exit 1
fi
grep -A9 "Publication refusée" "$refus.log"
deb=$("$root/scripts/paquet.sh" | tail -n 1)
"$root/tests/paquet/verifier.sh" "$deb"

"$root/scripts/test-windows.sh"

# Sanitized tree. The programs the end-to-end tests start are built here too
# and inherit the options below. Reports go to files, so that one written by
# a program whose exit status no test looks at still fails the run.
cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCALORVUE_WERROR=ON \
    -DCALORVUE_SANITIZE=ON -DCALORVUE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$asan"
rapports="$asan/sanitizer-reports"
rm -rf "$rapports"
mkdir -p "$rapports"
statut=0
(
    cd "$asan"
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:log_path=$rapports/asan"
    export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$rapports/ubsan"
    ctest --output-on-failure -j2 --timeout 600
) || statut=1
if [ -n "$(ls -A "$rapports")" ]; then
    for rapport in "$rapports"/*; do
        echo "== $rapport"
        cat "$rapport"
    done
    echo "ÉCHEC : rapports des sanitizers ci-dessus" >&2
    statut=1
fi
[ "$statut" -eq 0 ] || exit 1

"$root/scripts/fuzz.sh" 20
