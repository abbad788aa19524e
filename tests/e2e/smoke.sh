#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the built program with the example kettle on a virtual X server,
# answers the start-up notice, opens the help window, ends the program with
# Ctrl+Q as a user would and checks that it ended cleanly and wrote its
# settings.
#   smoke.sh VANTOR KETTLE.vpj
set -eu
VANTOR=$1
PROJECT=$2
WORK=$(mktemp -d)
XPID=
APID=
cleanup() {
  [ -n "$APID" ] && kill "$APID" 2>/dev/null || true
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

command -v Xvfb >/dev/null && command -v xdotool >/dev/null || {
  echo "skipped: Xvfb and xdotool are needed (scripts/deps.sh installs them)"
  exit 77
}
# The server picks a free display itself and tells its number.
: >"$WORK/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
XPID=$!
i=0
while [ ! -s "$WORK/display" ]; do
  i=$((i + 1)); [ $i -lt 100 ] || { echo "Xvfb did not start"; cat "$WORK/xvfb.log"; exit 1; }
  sleep 0.1
done
N=$(cat "$WORK/display")
export DISPLAY=":$N" QT_QPA_PLATFORM=xcb HOME="$WORK" XDG_CONFIG_HOME="$WORK/config"
unset XDG_RUNTIME_DIR || true
# In the sanitizer build a leak at the end makes the program end with an
# error, which is reported below with its log.

# Waits for a window whose title matches; prints its id.
find_window() {
  i=0
  while :; do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    i=$((i + 1)); [ $i -lt 150 ] || return 1
    sleep 0.2
  done
}

cp "$PROJECT" "$WORK/kettle.vpj"
"$VANTOR" "$WORK/kettle.vpj" >"$WORK/vantor.log" 2>&1 &
APID=$!

# Confirms the boxes shown (the start-up notice, what opening the project
# reports) with the given key.
answer_boxes() {
  k=0
  while [ $k -lt 10 ]; do
    sleep 0.5
    box=$(xdotool search --onlyvisible --name '^Vantor 1\.4$' 2>/dev/null | head -n 1 || true)
    [ -n "$box" ] || return 0
    # Without a window manager the keyboard follows the pointer.
    xdotool mousemove --window "$box" 20 20 2>/dev/null || true
    xdotool windowfocus "$box" 2>/dev/null || true
    xdotool key --clearmodifiers "$1"
    k=$((k + 1))
  done
}
# The start-up notice first.
NOTICE=$(find_window '^Vantor 1\.4$') || { echo "no start-up notice"; cat "$WORK/vantor.log"; exit 1; }
sleep 1
answer_boxes Return
MAIN=$(find_window "kettle\\.vpj") || { echo "no main window"; for w in $(xdotool search --name ".*"); do echo "$w $(xdotool getwindowname $w)"; done; cat "$WORK/vantor.log"; exit 1; }
answer_boxes Return
# The help window (F1) stays open: closing the main window still ends the
# program. The pointer goes where the help window does not cover the main one.
xdotool mousemove --window "$MAIN" 780 300 2>/dev/null || true
xdotool windowfocus "$MAIN" 2>/dev/null || true
xdotool key --clearmodifiers F1
find_window '^(Help|Hilfe|Aide)' >/dev/null || { echo "F1 opened no help window"; cat "$WORK/vantor.log"; exit 1; }
xdotool mousemove --window "$MAIN" 780 300 2>/dev/null || true
xdotool windowfocus "$MAIN" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+q
# The question about unsaved changes is answered No.
answer_boxes alt+n

i=0
while kill -0 "$APID" 2>/dev/null; do
  i=$((i + 1)); [ $i -lt 100 ] || { echo "the program did not end on Ctrl+Q"; for w in $(xdotool search --onlyvisible --name ".*"); do echo "$w $(xdotool getwindowname $w)"; done; exit 1; }
  sleep 0.1
done
set +e
wait "$APID"
RC=$?
set -e
APID=
[ "$RC" -eq 0 ] || { echo "the program ended with $RC"; cat "$WORK/vantor.log"; exit 1; }
SETTINGS=$(find "$WORK/config" -name '*.conf' 2>/dev/null | head -n 1)
[ -n "$SETTINGS" ] || { echo "no settings written"; exit 1; }
grep -q kettle.vpj "$SETTINGS" || { echo "the settings do not name the project"; cat "$SETTINGS"; exit 1; }
echo "ended cleanly; settings in $SETTINGS"
