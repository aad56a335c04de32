#!/usr/bin/env bash
# SPDX-FileCopyrightText: Les auteurs de Calorvue
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs a command on an X server of its own: with-xvfb.sh [--wm] COMMAND...
# --wm also starts a window manager (openbox) on that server, and fails when it
# does not come up.
set -euo pipefail
wm=0
if [ "${1:-}" = "--wm" ]; then wm=1; shift; fi
tmp=$(mktemp -d)
cleanup() {
    [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
x_pid=$!
for _ in $(seq 1 100); do
    [ -s "$tmp/display" ] && break
    sleep 0.1
done
exec 3>&-
if ! [ -s "$tmp/display" ]; then
    echo "Xvfb did not start:" >&2; cat "$tmp/xvfb.log" >&2; exit 1
fi
export DISPLAY=":$(head -n1 "$tmp/display")"
if [ "$wm" = 1 ]; then
    openbox --sm-disable >"$tmp/wm.log" 2>&1 &
    wm_pid=$!
    wm_up=0
    for _ in $(seq 1 100); do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
            wm_up=1; break
        fi
        kill -0 "$wm_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ "$wm_up" != 1 ]; then
        echo "the window manager (openbox) did not start:" >&2; cat "$tmp/wm.log" >&2; exit 1
    fi
fi
set +e
"$@"
rc=$?
exit $rc
