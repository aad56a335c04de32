#!/usr/bin/env bash
# SPDX-FileCopyrightText: Les auteurs de Calorvue
# SPDX-License-Identifier: GPL-3.0-or-later

# Measures Calorvue beside a minimal Qt Widgets program, both built in Release and
# run on a private X server with a window manager: start-up time, peak memory,
# CPU while recording, CPU while waiting for a station that ignores close requests.
# Prints one table; exits 0 even when a goal is missed.
# Usage: scripts/measure.sh [--taille 100|150|200|300]
# --taille: Calorvue's windows at that size (Calorvue-affichage.ini beside its
# configuration), on a screen large enough to offer it.
# shellcheck disable=SC2317 # the EXIT trap calls the clean-up functions
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-measure"

taille=100
on_display=0
while [ $# -gt 0 ]; do
    case "$1" in
    --taille)
        case "${2:-}" in
        100 | 150 | 200 | 300) taille=$2 ;;
        *)
            echo "--taille : 100, 150, 200 ou 300" >&2
            exit 2
            ;;
        esac
        shift 2
        ;;
    --on-display)
        on_display=1
        shift
        ;;
    *)
        echo "Usage : scripts/measure.sh [--taille 100|150|200|300]" >&2
        exit 2
        ;;
    esac
done
# The largest window at 300 % with its frame needs about 1190x1140.
screen=1024x768
[ "$taille" = 100 ] || screen=1600x1200

if [ "$on_display" = 0 ]; then
    "$root/scripts/deps.sh" --tests
    missing=()
    command -v wmctrl >/dev/null || missing+=(wmctrl)
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installation des paquets manquants : ${missing[*]}"
        sudo=""
        if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
        $sudo apt-get update
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends \
            "${missing[@]}"
    fi
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCALORVUE_BUILD_TESTS=OFF -DCALORVUE_BUILD_BENCHMARKS=ON >/dev/null
    cmake --build "$build" --target calorvue station-simulator minimal-widgets
    exec "$root/tests/support/with-xvfb.sh" --wm --screen "$screen" "$0" --on-display \
        --taille "$taille"
fi

runs=7
record_secs=60
record_windows=5
wait_secs=20
wait_windows=3
minimal="$build/benchmarks/minimal/minimal-widgets"
export QT_QPA_PLATFORM=xcb
tick=$(getconf CLK_TCK)
work=$(mktemp -d)
pids=()
# Ends process $1 if it still runs one of this run's programs.
end_ours() {
    local exe
    exe=$(readlink "/proc/$1/exe" 2>/dev/null) || return 0
    case "$exe" in
    "$work"/* | "$minimal") kill "$1" 2>/dev/null || true ;;
    esac
}
cleanup() {
    for p in "${pids[@]}"; do end_ours "$p"; done
    stop_stations
    rm -rf "$work"
}
trap cleanup EXIT

# Window titles: the wait window and the closing notice are "Calorvue "; the main
# window's title is the name followed by ten spaces.
title_wait='^Calorvue $'
title_main='^Calorvue {10}([^ ]|$)'
title_minimal='^Qt minimal$'
title_timer='^Qt minimal minuterie$'

now_ms() {
    local t=${EPOCHREALTIME/[.,]/}
    echo $((t / 1000))
}

window_of() {
    { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; } | head -n1
}

# Waits up to $2 seconds for a visible window titled $1; prints its id.
# Stops the measure, saying which window did not come, when it does not.
wait_window() {
    local deadline=$(($(now_ms) + $2 * 1000)) id
    while [ "$(now_ms)" -lt "$deadline" ]; do
        id=$(window_of "$1")
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.05
    done
    echo "Aucune fenêtre « $1 » après $2 s : mesure abandonnée." >&2
    exit 1
}

# Waits up to $2 seconds for process $1 to end.
wait_exit() {
    local deadline=$(($(now_ms) + $2 * 1000))
    while kill -0 "$1" 2>/dev/null && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.05; done
    ! kill -0 "$1" 2>/dev/null
}

cpu_ticks() {
    local stat
    stat=$(<"/proc/$1/stat")
    stat=${stat##*) }
    read -r -a f <<<"$stat"
    # After the command name: field 14 (utime) and 15 (stime) are at 11 and 12.
    echo $((f[11] + f[12]))
}

peak_kb() {
    awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"
}

median() {
    printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END {
        if (NR == 0) print ""; else if (NR % 2) print v[(NR + 1) / 2];
        else print int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

# Ends the station simulators started from this run's folders, by process id.
stop_stations() {
    local p exe
    for p in /proc/[0-9]*; do
        exe=$(readlink "$p/exe" 2>/dev/null) || continue
        case "$exe" in
        "$work"/*"/heavy weather.exe") kill "${p#/proc/}" 2>/dev/null || true ;;
        esac
    done
}

# Lays out a station folder $1 (extra simulator settings follow) whose currdat.lst
# already holds a number, and a copy of Calorvue in $1-programme configured for it.
prepare() {
    local station=$1
    shift
    "$build/station-simulator" --install "$station" --with-data --dashes-secs 0 \
        --script 21.3 "$@" >/dev/null
    cp "$root/tests/core/data/currdat.lst" "$station/currdat.lst"
    mkdir -p "$station-programme"
    cp "$build/calorvue" "$station-programme/calorvue"
    printf '"NE PAS MODIFIER CE FICHIER","%s"\r\n"Calorvue Vell"\r\n"outdoor_temperature"\r\n' \
        "$station" >"$station-programme/Calorvue.cfg"
    printf '[Affichage]\r\nTaille=%s\r\n' "$taille" >"$station-programme/Calorvue-affichage.ini"
}

# Layout pixels $1 in pixels of the screen at the size measured.
px() { echo $(($1 * taille / 100)); }

start_calorvue() {
    (cd "$1-programme" && exec ./calorvue) >/dev/null 2>&1 &
    pid=$!
    pids+=("$pid")
}

start_minimal() {
    "$minimal" "$@" >/dev/null 2>&1 &
    pid=$!
    pids+=("$pid")
}

close_and_wait() {
    wmctrl -i -c "$1"
    wait_exit "$2" 20 || kill "$2" 2>/dev/null || true
    wait "$2" 2>/dev/null || true
}

echo "Démarrages ($runs de chaque)..."
prepare "$work/station"
start_minimal_ms=()
start_first_ms=()
start_main_ms=()
peak_minimal=0
peak_start=0
for _ in $(seq 1 "$runs"); do
    t0=$(now_ms)
    start_minimal
    id=""
    while [ -z "$id" ] && kill -0 "$pid" 2>/dev/null; do
        id=$(window_of "$title_minimal")
        [ -n "$id" ] || sleep 0.01
    done
    start_minimal_ms+=($(($(now_ms) - t0)))
    kb=$(peak_kb "$pid")
    [ "$kb" -gt "$peak_minimal" ] && peak_minimal=$kb
    close_and_wait "$id" "$pid"

    t0=$(now_ms)
    start_calorvue "$work/station"
    first=""
    id=""
    while [ -z "$id" ] && kill -0 "$pid" 2>/dev/null; do
        if [ -z "$first" ] && [ -n "$(window_of "$title_wait")" ]; then
            first=$(($(now_ms) - t0))
        fi
        id=$(window_of "$title_main")
        [ -n "$id" ] || sleep 0.01
    done
    if [ -z "$id" ]; then
        echo "Calorvue s'est arrêté sans afficher sa fenêtre principale." >&2
        exit 1
    fi
    main=$(($(now_ms) - t0))
    start_main_ms+=("$main")
    start_first_ms+=("${first:-$main}")
    kb=$(peak_kb "$pid")
    [ "$kb" -gt "$peak_start" ] && peak_start=$kb
    close_and_wait "$id" "$pid"
    stop_stations
done

echo "Enregistrement : $record_windows périodes de $record_secs s, à côté du programme minimal," \
    "au repos et réveillé chaque seconde..."
start_calorvue "$work/station"
calorvue=$pid
id=$(wait_window "$title_main" 60)
start_minimal
minimal_pid=$pid
wait_window "$title_minimal" 20 >/dev/null
start_minimal --minuterie
timer_pid=$pid
wait_window "$title_timer" 20 >/dev/null
xdotool mousemove --window "$id" "$(px 14)" "$(px 16)" click 1
rec_ticks=()
idle_ticks=()
timer_ticks=()
for _ in $(seq 1 "$record_windows"); do
    c0=$(cpu_ticks "$calorvue")
    m0=$(cpu_ticks "$minimal_pid")
    t0=$(cpu_ticks "$timer_pid")
    sleep "$record_secs"
    rec_ticks+=($(($(cpu_ticks "$calorvue") - c0)))
    idle_ticks+=($(($(cpu_ticks "$minimal_pid") - m0)))
    timer_ticks+=($(($(cpu_ticks "$timer_pid") - t0)))
done
peak_calorvue=$(peak_kb "$calorvue")
peak_idle=$(peak_kb "$minimal_pid")
[ "$peak_idle" -gt "$peak_minimal" ] && peak_minimal=$peak_idle
[ "$peak_start" -gt "$peak_calorvue" ] && peak_calorvue=$peak_start
# A recording draws green segments on the chart.
chart="$(px 188)x$(px 105)+$(px 77)+$(px 8)"
green=$(import -window "$id" -crop "$chart" -depth 8 txt:- 2>/dev/null | grep -ci '#008000' || true)
recording=1
[ "$green" -gt 0 ] || recording=0
close_and_wait "$(window_of "$title_minimal")" "$minimal_pid"
close_and_wait "$id" "$calorvue"
stop_stations

echo "Attente de la fermeture d'une station qui l'ignore : $wait_windows périodes de $wait_secs s..."
prepare "$work/sourde" --ignore-close 1000
start_calorvue "$work/sourde"
calorvue=$pid
id=$(wait_window "$title_main" 60)
wmctrl -i -c "$id"
wait_window "$title_wait" 60 >/dev/null
wait_ticks=()
wait_timer_ticks=()
for _ in $(seq 1 "$wait_windows"); do
    w0=$(cpu_ticks "$calorvue")
    t0=$(cpu_ticks "$timer_pid")
    sleep "$wait_secs"
    wait_ticks+=($(($(cpu_ticks "$calorvue") - w0)))
    wait_timer_ticks+=($(($(cpu_ticks "$timer_pid") - t0)))
done
still_waiting=0
kill -0 "$calorvue" 2>/dev/null && [ -n "$(window_of "$title_wait")" ] && still_waiting=1
stop_stations
wait_exit "$calorvue" 20 || kill "$calorvue" 2>/dev/null || true
close_and_wait "$(window_of "$title_timer")" "$timer_pid"

# Percent of one core over $3 seconds, from $1 to $2 clock ticks, two decimals.
percent() {
    awk -v a="$1" -v b="$2" -v s="$3" -v t="$tick" 'BEGIN { printf "%.2f", (b - a) / t / s * 100 }'
}
verdict() {
    awk -v v="$1" -v max="$2" 'BEGIN { print (v <= max) ? "OK" : "dépassé" }'
}

m_minimal=$(median "${start_minimal_ms[@]}")
m_first=$(median "${start_first_ms[@]}")
m_main=$(median "${start_main_ms[@]}")
# Percent of one core for each period of $1 seconds.
periods() {
    local secs=$1
    shift
    for t in "$@"; do percent 0 "$t" "$secs"; echo; done
}
mapfile -t rec_pct < <(periods "$record_secs" "${rec_ticks[@]}")
mapfile -t idle_pct < <(periods "$record_secs" "${idle_ticks[@]}")
mapfile -t timer_pct < <(periods "$record_secs" "${timer_ticks[@]}")
mapfile -t wait_pct < <(periods "$wait_secs" "${wait_ticks[@]}")
mapfile -t wait_timer_pct < <(periods "$wait_secs" "${wait_timer_ticks[@]}")
cpu_rec=$(percent 0 "$(median "${rec_ticks[@]}")" "$record_secs")
cpu_idle=$(percent 0 "$(median "${idle_ticks[@]}")" "$record_secs")
cpu_timer=$(percent 0 "$(median "${timer_ticks[@]}")" "$record_secs")
cpu_wait=$(percent 0 "$(median "${wait_ticks[@]}")" "$wait_secs")
limit_start=$((m_minimal * 3 / 2))
mem_cv=$(awk -v k="$peak_calorvue" 'BEGIN { printf "%.1f", k / 1024 }')
mem_min=$(awk -v k="$peak_minimal" 'BEGIN { printf "%.1f", k / 1024 }')
mem_limit=$(awk -v k="$peak_minimal" 'BEGIN { printf "%.1f", k / 1024 + 8 }')

# French decimal comma for display.
fr() { echo "${1//./,}"; }
line() { echo "| $1 | $2 | $3 | $4 | $5 |"; }
echo
line "Mesure" "Calorvue" "Qt minimal" "Objectif" "Verdict"
line "---" "---" "---" "---" "---"
line "Démarrage jusqu'à la première fenêtre (médiane de $runs)" "$m_first ms" "$m_minimal ms" \
    "≤ $limit_start ms" "$(verdict "$m_first" "$limit_start")"
line "Démarrage jusqu'à la fenêtre principale (médiane de $runs)" "$m_main ms" "$m_minimal ms" \
    "≤ $limit_start ms" "$(verdict "$m_main" "$limit_start")"
line "Mémoire de pointe (VmHWM)" "$(fr "$mem_cv") Mo" "$(fr "$mem_min") Mo" \
    "≤ $(fr "$mem_limit") Mo" "$(verdict "$mem_cv" "$mem_limit")"
line "Processeur pendant l'enregistrement (médiane de $record_windows × $record_secs s ; programme minimal au repos)" \
    "$(fr "$cpu_rec") %" "$(fr "$cpu_idle") %" "≤ 0,3 %" "$(verdict "$cpu_rec" 0.3)"
line "Processeur pendant l'attente de la fermeture de Heavy Weather (médiane de $wait_windows × $wait_secs s)" \
    "$(fr "$cpu_wait") %" "–" "≤ 1 %" "$(verdict "$cpu_wait" 1)"
echo
echo "Fenêtres de Calorvue à $taille % (écran de $screen)."
echo "Processeur : en % d'un cœur. La station a déjà une valeur au démarrage : Calorvue"
echo "la lit dès le début de son attente et affiche aussitôt sa fenêtre principale."
echo "Enregistrement, période par période : $(fr "${rec_pct[*]}") % (programme minimal au repos :" \
    "$(fr "${idle_pct[*]}") %)."
echo "Pendant ces périodes, le programme minimal réveillé chaque seconde sans rien faire a pris" \
    "$(fr "${timer_pct[*]}") % (médiane $(fr "$cpu_timer") %) : le plancher de la machine pour un" \
    "programme qui se réveille chaque seconde."
echo "Attente de la fermeture, période par période : $(fr "${wait_pct[*]}") % (programme minimal" \
    "réveillé chaque seconde : $(fr "${wait_timer_pct[*]}") %)."
[ "$recording" = 1 ] ||
    echo "Attention : aucun tracé vert après $record_secs s, l'enregistrement n'a peut-être pas démarré."
[ "$still_waiting" = 1 ] ||
    echo "Attention : la fenêtre de fermeture n'attendait plus à la fin de la mesure d'attente."
exit 0
