#!/usr/bin/env bash
# SPDX-FileCopyrightText: Les auteurs de Calorvue
# SPDX-License-Identifier: GPL-3.0-or-later

# with-xvfb.sh runs its command on a display of its own, and with --wm fails,
# without running the command, when the window manager does not come up.
set -u
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$here/with-xvfb.sh" --wm sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    fail "no window manager with --wm"
"$here/with-xvfb.sh" sh -c 'exit 7'
[ $? = 7 ] || fail "the command's exit code is not passed on"

mkdir "$tmp/bin"
printf '#!/bin/sh\nexit 3\n' >"$tmp/bin/openbox"
chmod +x "$tmp/bin/openbox"
PATH="$tmp/bin:$PATH" "$here/with-xvfb.sh" --wm touch "$tmp/ran" 2>"$tmp/err"
rc=$?
[ $rc -ne 0 ] || fail "a window manager that does not start is not reported"
[ ! -e "$tmp/ran" ] || fail "the command ran without its window manager"
grep -q "window manager" "$tmp/err" || fail "no message"
echo PASS
