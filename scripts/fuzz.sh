#!/usr/bin/env bash
# SPDX-FileCopyrightText: Les auteurs de Calorvue
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the libFuzzer targets with clang (tree build-fuzz), replays each seed
# corpus, then fuzzes each target: fuzz.sh [SECONDS_PER_TARGET] (default 600).
# Inputs found along the way are kept in build-fuzz/corpus; a crash, leak,
# timeout or memory overrun stops the run, its input in build-fuzz/artifacts.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
secondes=${1:-600}
cibles=(fuzz_profile fuzz_nombre fuzz_config fuzz_journal fuzz_affichage)

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCALORVUE_WERROR=ON -DCALORVUE_FUZZ=ON \
    -DCALORVUE_BUILD_TESTS=OFF -DCALORVUE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target "${cibles[@]}"

export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

for cible in "${cibles[@]}"; do
    programme="$build/fuzz/$cible"
    graines="$root/fuzz/corpus/$cible"
    mkdir -p "$build/corpus/$cible" "$build/artifacts/$cible"
    journal="$build/$cible.log"

    echo "== $cible : corpus de départ"
    if ! "$programme" "$graines"/* >"$journal" 2>&1; then
        cat "$journal"; echo "ÉCHEC : $cible sur son corpus de départ" >&2; exit 1
    fi

    echo "== $cible : ${secondes} s"
    if ! "$programme" -max_total_time="$secondes" -timeout=5 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$cible/" \
        "$build/corpus/$cible" "$graines" >"$journal" 2>&1; then
        tail -n 80 "$journal"; echo "ÉCHEC : $cible (journal : $journal)" >&2; exit 1
    fi
    grep -E '^stat::number_of_executed_units|^Done' "$journal" || true
done
