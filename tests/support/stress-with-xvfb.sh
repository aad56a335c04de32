#!/usr/bin/env bash
# SPDX-FileCopyrightText: Les auteurs de Calorvue
# SPDX-License-Identifier: GPL-3.0-or-later

# Starts many with-xvfb.sh --wm side by side, round after round, beside busy
# loops that load every processor, and counts the runs that fail. In each run a
# small client checks that it talks to its own server and its own window
# manager: it marks the root window, shows a window, waits until openbox
# manages it, minimises it, and finds its mark again at the end.
#
#   stress-with-xvfb.sh [--parallel N] [--rounds R] [--load L] [--with SCRIPT]
#
# Defaults: 8 side by side, 20 rounds, one busy loop per processor, the
# with-xvfb.sh beside this script. Prints one line per round and a summary;
# the status is 0 when no run failed.
set -u
here=$(cd "$(dirname "$0")" && pwd)

# Runs COMMAND until it succeeds, for at most SECONDS.
within() {
    local seconds=$1
    shift
    for _ in $(seq 1 $((seconds * 10))); do
        "$@" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

client() {
    local mark=$1 check window viewer
    fail() {
        echo "$mark: $*" >&2
        [ -n "${viewer:-}" ] && kill "$viewer" 2>/dev/null
        exit 1
    }
    xprop -root -f _CALORVUE_STRESS 8s -set _CALORVUE_STRESS "$mark" || fail "root not marked"
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK | sed -n 's/.*window id # //p')
    [ -n "$check" ] || fail "no window manager on the root"
    xprop -id "$check" _NET_WM_NAME | grep -q '"Openbox"' || fail "the check window is not openbox's"

    xmessage -title "$mark" "$mark" 2>/dev/null &
    viewer=$!
    window=$(timeout 60 xdotool search --sync --limit 1 --name "^$mark\$") || fail "window not seen"
    within 60 sh -c "xprop -id $window WM_STATE | grep -q 'window state: Normal'" ||
        fail "window not managed"
    timeout 60 xdotool windowminimize --sync "$window" || fail "minimise not done"
    within 60 sh -c "xprop -id $window _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN" ||
        fail "window not hidden"
    xprop -id "$window" WM_STATE | grep -q 'window state: Iconic' || fail "window not iconic"
    xprop -root _CALORVUE_STRESS | grep -q "\"$mark\"" || fail "another server's root"
    kill "$viewer"
    wait "$viewer" 2>/dev/null
    exit 0
}

if [ "${1:-}" = "--client" ]; then
    client "$2"
fi

parallel=8
rounds=20
load=$(nproc)
with="$here/with-xvfb.sh"
while [ $# -gt 0 ]; do
    case "$1" in
    --parallel) parallel=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --load) load=$2; shift 2 ;;
    --with) with=$2; shift 2 ;;
    *) echo "usage: $0 [--parallel N] [--rounds R] [--load L] [--with SCRIPT]" >&2; exit 2 ;;
    esac
done

tmp=$(mktemp -d)
busy=()
cleanup() {
    for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
for _ in $(seq 1 "$load"); do
    sh -c 'while :; do :; done' &
    busy+=($!)
done

failures=0
restarts=0
start=$(date +%s)
for round in $(seq 1 "$rounds"); do
    runs=()
    for run in $(seq 1 "$parallel"); do
        "$with" --wm "$0" --client "stress-$round-$run-$$" >"$tmp/$round-$run.log" 2>&1 &
        runs+=($!)
    done
    failed=0
    for run in $(seq 1 "$parallel"); do
        log="$tmp/$round-$run.log"
        if ! wait "${runs[$((run - 1))]}"; then
            failed=$((failed + 1))
            echo "--- round $round, run $run failed:"
        elif grep -q . "$log"; then
            echo "--- round $round, run $run said:"
        fi
        sed 's/^/    /' "$log"
        restarts=$((restarts + $(grep -c 'starting again' "$log")))
    done
    failures=$((failures + failed))
    echo "round $round: $failed of $parallel failed"
done
echo "$rounds rounds of $parallel side by side, $load busy loops beside:" \
    "$failures of $((rounds * parallel)) runs failed, $restarts restarts, $(($(date +%s) - start)) s"
[ "$failures" = 0 ]
