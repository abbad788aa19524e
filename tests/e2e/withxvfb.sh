#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command with DISPLAY set to a virtual X server of its own, as
# xvfb-run does; skips (77) where Xvfb is missing.
#   withxvfb.sh COMMAND [ARGUMENTS...]
set -eu
command -v Xvfb >/dev/null || { echo "skipped: Xvfb is needed (scripts/deps.sh installs it)"; exit 77; }
WORK=$(mktemp -d)
XPID=
cleanup() {
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
: >"$WORK/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
XPID=$!
i=0
while [ ! -s "$WORK/display" ]; do
  i=$((i + 1)); [ $i -lt 100 ] || { echo "Xvfb did not start"; cat "$WORK/xvfb.log"; exit 1; }
  sleep 0.1
done
export DISPLAY=":$(cat "$WORK/display")" QT_QPA_PLATFORM=xcb
set +e
"$@"
RC=$?
exit $RC
