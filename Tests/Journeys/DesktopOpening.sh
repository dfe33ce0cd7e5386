#!/usr/bin/env bash
# The desktop program in a window on a virtual X display, clicked with real pointer events from the title's
# server button into the opening, then closed as a window is.
# Usage: DesktopOpening.sh PROGRAM. Exits 77 (skipped) when Xvfb or xdotool is not installed.
set -euo pipefail

program="$1"
readonly skipped=77
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed: skipped"
    exit $skipped
  fi
done

work="$(mktemp -d)"
xvfb=""
game=""
finish() {
  local status=$?
  [ -n "$game" ] && kill -KILL "$game" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  if [ $status -ne 0 ] && [ -f "$work/game.log" ]; then
    echo "--- the program's log"
    cat "$work/game.log"
  fi
  rm -rf "$work"
  exit $status
}
trap finish EXIT
fail() {
  echo "FAILED: $*"
  exit 1
}

# Waits for a condition, a tenth of a second at a time, for at most the given tenths.
wait_for() {
  local tries="$1"
  shift
  until "$@"; do
    tries=$((tries - 1))
    [ $tries -gt 0 ] || return 1
    sleep 0.1
  done
}

# The server picks a free display and writes its number.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
wait_for 200 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display")"

# Under the leak checker: the display's libraries keep some of what they allocate, and the GL driver is unloaded
# before the check, so that its leaks cannot be told from ours. The game's own are checked by the tests that run it
# in their process.
SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$program" --data-dir "$work/data" --language en 2>"$work/game.log" &
game=$!
window="$(timeout 20 xdotool search --sync --onlyvisible --pid "$game" | head -n 1)" || fail "no window appeared"
eval "$(xdotool getwindowgeometry --shell "$window")"
logged() { grep -qF "$1" "$work/game.log"; }
wait_for 200 logged "PlayBackgroundMusic(Sound/main_title.ogg)" || fail "the title did not start"

# The one server's button is at (640, 100) of the 1280 x 720 design, counted from the bottom left. Until the
# list has come and the sounds are loaded a click on it does nothing, so the player clicks again.
x=$((WIDTH * 640 / 1280))
y=$((HEIGHT - HEIGHT * 100 / 720))
xdotool mousemove --window "$window" "$x" "$y"
started=""
for attempt in $(seq 40); do
  xdotool click 1
  if wait_for 5 logged "PlayBackgroundMusic(Sound/main_opening.ogg)"; then
    started=$attempt
    break
  fi
done
[ -n "$started" ] || fail "no click on the server button started the opening"
echo "the opening started at click $started"

# Asked to end, as the desktop asks at logout, the program ends well.
kill -TERM "$game"
status=0
timeout 20 tail --pid="$game" -f /dev/null || fail "the program did not end"
wait "$game" || status=$?
game=""
[ $status -eq 0 ] || fail "the program ended with status $status"
echo "the program ended"
