#!/usr/bin/env bash
# SPDX-FileCopyrightText: Les auteurs de Calorvue
# SPDX-License-Identifier: GPL-3.0-or-later

# Measures the Windows build under Wine beside the Linux build, both in Release,
# each against its own build of the station simulator, on a private X server
# with a window manager: CPU while recording and peak memory (VmHWM) of the
# program's process; for Wine, the Wine server's CPU too. Prints one table;
# exits 0 even when the figures are poor.
# shellcheck disable=SC2317 # the EXIT trap calls the clean-up function
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
linux_build="$root/build-measure"
windows_build="$root/build-windows"

if [ "${1:-}" != "--on-display" ]; then
    "$root/scripts/deps.sh" --tests
    if ! command -v wmctrl >/dev/null; then
        sudo=""
        if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
        $sudo apt-get update
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends wmctrl
    fi
    "$root/scripts/windows.sh"
    cmake -S "$root" -B "$linux_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCALORVUE_BUILD_TESTS=OFF -DCALORVUE_BUILD_BENCHMARKS=OFF >/dev/null
    cmake --build "$linux_build" --target calorvue station-simulator
    exec "$root/tests/support/with-xvfb.sh" --wm "$0" --on-display
fi

record_secs=${CALORVUE_MEASURE_SECS:-30}
record_windows=${CALORVUE_MEASURE_PERIODS:-3}
work=$(mktemp -d)
export WINEPREFIX="$windows_build/wineprefix"
cleanup() {
    for p in /proc/[0-9]*; do
        if tr '\0' ' ' <"$p/cmdline" 2>/dev/null | grep -q "$work"; then
            kill "${p#/proc/}" 2>/dev/null || true
        fi
    done
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

title_main='^Calorvue {10}([^ ]|$)'

window_of() {
    { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; } | head -n1
}
wait_window() {
    local id
    for _ in $(seq 1 $(($2 * 10))); do
        id=$(window_of "$1")
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        sleep 0.1
    done
    return 1
}
# Time on a processor of every thread of process $1, in nanoseconds: exact,
# where the clock-tick counts of /proc/<pid>/stat miss most of a program that
# wakes for a fraction of a millisecond.
cpu_ns() {
    local total=0 run _
    for t in /proc/"$1"/task/*/schedstat; do
        read -r run _ <"$t" 2>/dev/null || continue
        total=$((total + run))
    done
    echo "$total"
}
peak_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }
# The process whose command line matches the regular expression $1.
pid_of() {
    local p
    for p in /proc/[0-9]*; do
        if tr '\0' ' ' <"$p/cmdline" 2>/dev/null | grep -qiE "$1"; then
            echo "${p#/proc/}"
            return 0
        fi
    done
    return 1
}
# The Wine server of this run's prefix: its working folder is named after the
# prefix's device and inode (under /tmp/.wine-<uid> or a folder of its own).
wine_server() {
    local dossier p
    dossier="server-$(printf '%x-%x' "$(stat -c %d "$WINEPREFIX")" "$(stat -c %i "$WINEPREFIX")")"
    for p in /proc/[0-9]*; do
        case "$(cat "$p/comm" 2>/dev/null)" in
        wineserver*)
            if [ "$(basename "$(readlink "$p/cwd")")" = "$dossier" ]; then
                echo "${p#/proc/}"
                return 0
            fi
            ;;
        esac
    done
    return 0
}
median() {
    printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END {
        if (NR % 2) print v[(NR + 1) / 2]; else print int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}
percent() {
    awk -v t="$1" -v s="$record_secs" 'BEGIN { printf "%.2f", t / 1e9 / s * 100 }'
}

# Where the "On / OFF" button lies in the X window $1: the main window's
# client area is 271 x 144 pixels, framed by Wine's own border and title bar
# when Wine draws them.
on_off() {
    local w h bord
    eval "$(xdotool getwindowgeometry --shell "$1")"
    w=$WIDTH h=$HEIGHT
    bord=$(((w - 271) / 2))
    echo "$((bord + 14)) $((h - 144 - bord + 16))"
}

# Records for record_windows periods with the program whose process is $1 and
# main window $2; sets cpu (median % of one core), cpu_all, peak (MiB), server.
record() {
    local pid=$1 window=$2 runs=() server_runs=() c0 s0 server_pid
    server_pid=""
    [ "$pid" = "${windows_pid:-}" ] && server_pid=$(wine_server)
    read -r x y <<<"$(on_off "$window")"
    xdotool mousemove --window "$window" "$x" "$y" click 1
    for _ in $(seq 1 "$record_windows"); do
        c0=$(cpu_ns "$pid")
        s0=0
        [ -n "$server_pid" ] && s0=$(cpu_ns "$server_pid")
        sleep "$record_secs"
        runs+=($(($(cpu_ns "$pid") - c0)))
        [ -n "$server_pid" ] && server_runs+=($(($(cpu_ns "$server_pid") - s0)))
    done
    cpu=$(percent "$(median "${runs[@]}")")
    cpu_all=$(for t in "${runs[@]}"; do percent "$t"; printf ' '; done)
    peak=$(awk -v k="$(peak_kb "$pid")" 'BEGIN { printf "%.1f", k / 1024 }')
    server="–"
    [ ${#server_runs[@]} -gt 0 ] && server="$(percent "$(median "${server_runs[@]}")") %"
    return 0
}

config() {
    printf '"NE PAS MODIFIER CE FICHIER","%s"\r\n"Calorvue Vell"\r\n"outdoor_temperature"\r\n' "$1"
}

echo "Linux : $record_windows périodes de $record_secs s d'enregistrement..."
"$linux_build/station-simulator" --install "$work/linux-station" --dashes-secs 0 --script 21.3 >/dev/null
mkdir -p "$work/linux"
cp "$linux_build/calorvue" "$work/linux/calorvue"
config "$work/linux-station" >"$work/linux/Calorvue.cfg"
(cd "$work/linux" && QT_QPA_PLATFORM=xcb exec ./calorvue) >/dev/null 2>&1 &
linux_pid=$!
id=$(wait_window "$title_main" 30)
record "$linux_pid" "$id"
linux_cpu=$cpu linux_all=$cpu_all linux_peak=$peak
wmctrl -i -c "$id"
wait "$linux_pid" 2>/dev/null || true

echo "Windows sous Wine : $record_windows périodes de $record_secs s d'enregistrement..."
"$windows_build/wine-run.sh" cmd /c exit 0
cp -r "$windows_build/Calorvue" "$work/windows"
cp -r "$windows_build/Calorvue" "$work/windows-station"
rm "$work/windows-station/calorvue.exe"
"$windows_build/wine-run.sh" "$windows_build/station-simulator.exe" \
    --install "Z:$work/windows-station" --dashes-secs 0 --script 21.3 >/dev/null
config "Z:${work//\//\\}\\windows-station" >"$work/windows/Calorvue.cfg"
(cd "$work/windows" && exec "$windows_build/wine-run.sh" "$work/windows/calorvue.exe") \
    >/dev/null 2>&1 &
id=$(wait_window "$title_main" 60)
windows_pid=$(pid_of 'windows[/\\]calorvue\.exe')
record "$windows_pid" "$id"
windows_cpu=$cpu windows_all=$cpu_all windows_peak=$peak windows_server=$server
wmctrl -i -c "$id"
wineserver -w

fr() { echo "${1//./,}"; }
echo
echo "| Mesure | Linux | Windows (Wine) |"
echo "| --- | --- | --- |"
echo "| Processeur pendant l'enregistrement (médiane de $record_windows × $record_secs s) | $(fr "$linux_cpu") % | $(fr "$windows_cpu") % (serveur Wine : $(fr "$windows_server")) |"
echo "| Mémoire de pointe du processus (VmHWM) | $(fr "$linux_peak") Mo | $(fr "$windows_peak") Mo |"
echo
echo "Processeur : en % d'un cœur, période par période : Linux $(fr "$linux_all")% ; Windows $(fr "$windows_all")%."
echo "Sous Wine, le processus compte aussi la traduction des appels Windows ; le serveur Wine"
echo "sert aussi la station simulée."
exit 0
