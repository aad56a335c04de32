#!/usr/bin/env bash
# SPDX-FileCopyrightText: Les auteurs de Calorvue
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs a command on an X server of its own:
#     with-xvfb.sh [--wm] [--screen WIDTHxHEIGHT] COMMAND...
#
# The server takes a free display number and admits only clients that hold a
# cookie of its own (XAUTHORITY, exported to the command): nothing started for
# another test's server can talk to it, nor the command to another one. It does
# not reset when its last client leaves. The command runs once the server
# answers that cookie. --wm also starts a window
# manager (openbox), with a configuration of its own, and runs the command once
# openbox manages windows: its start-up is over and its check window, named, is
# on the root window.
#
# A server or window manager that does not come up is stopped and both are
# started again, up to 3 times in all, saying so on standard error; when they
# never come up the command does not run and the status is 1. Otherwise the
# command's status is the script's. At the end the window manager and the
# server are stopped and waited for before the script's files are removed.
# The screen is 1024x768 unless --screen gives its size.
set -euo pipefail
wm=0
screen=1024x768
while [ $# -gt 0 ]; do
    case "$1" in
    --wm) wm=1; shift ;;
    --screen)
        if ! [[ "${2:-}" =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]]; then
            echo "with-xvfb.sh: --screen takes WIDTHxHEIGHT, such as 1280x1024" >&2
            exit 2
        fi
        screen=$2
        shift 2
        ;;
    *) break ;;
    esac
done
attempts=3
# Seconds each part has to come up: a loaded machine starts them slowly.
limit=60

tmp=$(mktemp -d)
x_pid=
wm_pid=

# Stops one of our processes and waits until it is gone.
stop() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
stop_all() {
    stop "$wm_pid"
    wm_pid=
    stop "$x_pid"
    x_pid=
}
trap 'stop_all; rm -rf "$tmp"' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

# A cookie for any display number: the number is known only once the server
# has chosen it, and the server reads its cookies when it starts.
export XAUTHORITY="$tmp/Xauthority"
: >"$XAUTHORITY"
cookie=$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')
printf 'ffff 0000 0000 0012 %s 0010 %s\n' \
    "$(printf MIT-MAGIC-COOKIE-1 | od -An -tx1 | tr -d ' \n')" "$cookie" |
    xauth -q -f "$XAUTHORITY" nmerge -

why=
# Polls CONDITION (a command) every tenth of a second for $limit seconds while
# the process PID lives.
wait_for() {
    local pid=$1
    shift
    for _ in $(seq 1 $((limit * 10))); do
        "$@" && return 0
        kill -0 "$pid" 2>/dev/null || { "$@"; return; }
        sleep 0.1
    done
    return 1
}

displayed() { [ "$(wc -l <"$tmp/display")" -ge 1 ]; }
answers() { timeout 20 xdpyinfo >/dev/null 2>&1; }

start_server() {
    : >"$tmp/display"
    # -noreset: a server resets when its last client leaves, and a client that
    # connects meanwhile is turned away.
    Xvfb -displayfd 3 -auth "$XAUTHORITY" -noreset -screen 0 "${screen}x24" -nolisten tcp \
        3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
    x_pid=$!
    if ! wait_for "$x_pid" displayed; then
        why="Xvfb did not start"
        return 1
    fi
    export DISPLAY=":$(head -n1 "$tmp/display")"
    if ! wait_for "$x_pid" answers; then
        why="Xvfb did not answer on $DISPLAY"
        return 1
    fi
}

wm_check() {
    local check
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
    [ -n "$check" ] && xprop -id "$check" _NET_WM_NAME 2>/dev/null | grep -q '= "'
}
managing() { [ -e "$tmp/wm-ready" ] && wm_check; }

start_wm() {
    mkdir -p "$tmp/wm-config" "$tmp/wm-cache"
    # The startup command runs once openbox has taken on the windows there are
    # and goes on to handle events.
    XDG_CONFIG_HOME="$tmp/wm-config" XDG_CACHE_HOME="$tmp/wm-cache" \
        openbox --sm-disable --startup "touch '$tmp/wm-ready'" >"$tmp/wm.log" 2>&1 &
    wm_pid=$!
    if ! wait_for "$wm_pid" managing || ! kill -0 "$wm_pid" 2>/dev/null; then
        why="the window manager (openbox) did not start"
        return 1
    fi
}

for attempt in $(seq 1 "$attempts"); do
    rm -f "$tmp/wm-ready"
    if start_server && { [ "$wm" = 0 ] || start_wm; }; then
        break
    fi
    stop_all
    if [ "$attempt" -lt "$attempts" ]; then
        echo "with-xvfb.sh: $why (attempt $attempt of $attempts), starting again:" >&2
    else
        echo "$why, $attempts times:" >&2
    fi
    cat "$tmp/xvfb.log" >&2
    [ ! -e "$tmp/wm.log" ] || cat "$tmp/wm.log" >&2
    rm -f "$tmp/wm.log"
    [ "$attempt" -lt "$attempts" ] || exit 1
done

set +e
"$@"
rc=$?
exit $rc
