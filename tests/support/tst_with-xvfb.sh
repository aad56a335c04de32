#!/usr/bin/env bash
# SPDX-FileCopyrightText: Les auteurs de Calorvue
# SPDX-License-Identifier: GPL-3.0-or-later

# with-xvfb.sh runs its command on a display of its own that admits only the
# command's cookie, starts again a window manager that does not come up, fails
# without running the command when it never does, holds with several started
# side by side, and leaves no server behind. Its screen has the size asked for.
set -u
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$here/with-xvfb.sh" --wm sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    fail "no window manager with --wm"
"$here/with-xvfb.sh" sh -c 'exit 7'
[ $? = 7 ] || fail "the command's exit code is not passed on"

# The screen's size: options, then the size xdpyinfo reports ("" for a refusal).
while IFS='|' read -r options size; do
    # shellcheck disable=SC2086 # the options are words
    got=$("$here/with-xvfb.sh" $options sh -c \
        'xdpyinfo | sed -n "s/^ *dimensions: *\([0-9x]*\) pixels.*/\1/p"' 2>"$tmp/err")
    rc=$?
    if [ -z "$size" ]; then
        if [ $rc != 2 ] || [ -n "$got" ] || ! grep -q -- "--screen" "$tmp/err"; then
            fail "--screen accepts '$options'"
        fi
    else
        [ "$got" = "$size" ] || fail "screen of '$options' is '$got', not '$size'"
    fi
done <<'EOF2'
|1024x768
--screen 1600x1200|1600x1200
--wm --screen 1280x1024|1280x1024
--screen 1280x1024 --wm|1280x1024
--screen 1280|
--screen 0x768|
--screen|
EOF2

# Only the command's cookie opens the display.
"$here/with-xvfb.sh" sh -c 'echo "$XAUTHORITY" >"$1"; xdpyinfo >/dev/null &&
    ! XAUTHORITY=/dev/null xdpyinfo >/dev/null 2>&1' sh "$tmp/auth" ||
    fail "the display does not admit its own cookie only"
auth=$(cat "$tmp/auth")
[ ! -e "$auth" ] || fail "the cookie is left behind"
! pgrep -f -- "-auth $auth" >/dev/null || fail "the X server outlives the script"

# A window manager that fails once is started again.
openbox=$(command -v openbox)
mkdir "$tmp/bin" "$tmp/flaky"
printf '#!/bin/sh\nif [ ! -e "%s/failed" ]; then touch "%s/failed"; exit 3; fi\nexec "%s" "$@"\n' \
    "$tmp/flaky" "$tmp/flaky" "$openbox" >"$tmp/flaky/openbox"
chmod +x "$tmp/flaky/openbox"
PATH="$tmp/flaky:$PATH" "$here/with-xvfb.sh" --wm touch "$tmp/ran-again" 2>"$tmp/err" ||
    fail "a window manager that failed once is not started again"
[ -e "$tmp/ran-again" ] || fail "the command did not run"
grep -q "starting again" "$tmp/err" || fail "the new start is not told"

# One that never comes up fails the run, and the command does not run.
printf '#!/bin/sh\nexit 3\n' >"$tmp/bin/openbox"
chmod +x "$tmp/bin/openbox"
PATH="$tmp/bin:$PATH" "$here/with-xvfb.sh" --wm touch "$tmp/ran" 2>"$tmp/err"
rc=$?
[ $rc -ne 0 ] || fail "a window manager that does not start is not reported"
[ ! -e "$tmp/ran" ] || fail "the command ran without its window manager"
grep -q "window manager" "$tmp/err" || fail "no message"

# Side by side, each minimises a window with its own window manager.
"$here/stress-with-xvfb.sh" --parallel 4 --rounds 2 --load 0 >"$tmp/stress" 2>&1 || {
    cat "$tmp/stress" >&2
    fail "runs side by side failed"
}
echo PASS
