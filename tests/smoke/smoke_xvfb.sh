#!/usr/bin/env bash
# Smoke test of the real executable on a virtual X server: it starts, shows the main menu within a second
# (checked on the screen for the menu's colours), takes pointer input (a click on the play button leads to
# the level selection), keeps 30 frames a second (the game's own tick report), and quits cleanly when the
# window is asked to close.
#
# Environment: CORVILANE_BIN (the game), CORVILANE_XCLOSE (the helper that asks a window to close),
# CORVILANE_XPIXELS (the helper that reads screen pixels). Exits 77 (skipped) when xvfb-run, xdotool or
# ImageMagick is missing.
set -uo pipefail

for tool in xvfb-run xdotool import convert compare; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done
: "${CORVILANE_BIN:?CORVILANE_BIN must name the game executable}"
: "${CORVILANE_XCLOSE:?CORVILANE_XCLOSE must name the close helper}"
: "${CORVILANE_XPIXELS:?CORVILANE_XPIXELS must name the pixel helper}"

if [ "${1:-}" != "--inside" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" --inside
fi

work=$(mktemp -d)
game_pid=
stop_game() {
  if [ -n "$game_pid" ]; then
    kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
  fi
  game_pid=
}
cleanup() {
  stop_game
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -f "$work/game.log" ] && sed 's/^/  game: /' "$work/game.log" | tail -n 20
  exit 1
}
# Seconds since $1 (an $EPOCHREALTIME reading); no process is started, so polling loops stay fine-grained.
elapsed() { echo "$EPOCHREALTIME - $1" | bc -l; }
before() { [ "$(echo "$1 < $2" | bc -l)" = 1 ]; }

# The game's settings store goes into the temporary folder, not the user's.
export XDG_DATA_HOME=$work/data
mkdir -p "$XDG_DATA_HOME"
# The game writes its tick count and run time here when it quits.
export CORVILANE_TICK_REPORT=$work/ticks.txt

# Window geometry (screen pixels) and the mapping from design pixels (640 x 445, letterboxed) to the screen.
win_x= win_y= win_w= win_h= scale= offset_x= offset_y=
# Reads the window's geometry; fails until the window is mapped and reports all four values.
read_geometry() {
  local key value out
  out=$(xdotool getwindowgeometry --shell "$1" 2>/dev/null) || return 1
  win_x= win_y= win_w= win_h=
  while IFS='=' read -r key value; do
    case $key in
      X) win_x=$value ;;
      Y) win_y=$value ;;
      WIDTH) win_w=$value ;;
      HEIGHT) win_h=$value ;;
    esac
  done <<<"$out"
  [ -n "$win_x" ] && [ -n "$win_y" ] && [ "${win_w:-0}" -gt 1 ] && [ "${win_h:-0}" -gt 1 ]
}
screen_x() { printf '%.0f' "$(echo "$win_x + $offset_x + $1 * $scale" | bc -l)"; }
screen_y() { printf '%.0f' "$(echo "$win_y + $offset_y + $1 * $scale" | bc -l)"; }

# The menu's colours at three design points: blue sky over the title, blue sea at the left, green grass at
# the bottom. Arguments: the nine channel values "r g b" of the three points, in that order.
menu_design_points=(120 130 40 270 290 405)
is_menu() {
  local sr=$1 sg=$2 sb=$3 wr=$4 wg=$5 wb=$6 gr=$7 gg=$8 gb=$9
  [ -n "${SMOKE_DEBUG:-}" ] && echo "  sky $sr $sg $sb, sea $wr $wg $wb, grass $gr $gg $gb"
  [ "$sb" -gt 180 ] && [ "$sb" -gt $((sr + 40)) ] || return 1
  [ "$wb" -gt 150 ] && [ "$wb" -gt $((wr + 60)) ] || return 1
  [ "$gg" -gt 130 ] && [ "$gg" -gt $((gr + 30)) ] && [ "$gg" -gt $((gb + 30)) ] || return 1
}
# The screen points of the menu's design points (set once the geometry is known).
menu_screen_points=()
# The menu's colours on the screen now.
menu_on_screen() {
  local values
  values=$("$CORVILANE_XPIXELS" "${menu_screen_points[@]}") || return 1
  # shellcheck disable=SC2086
  is_menu $values
}
# The menu's colours in a screenshot file.
menu_in_file() {
  local format="" i px py
  for ((i = 0; i < ${#menu_screen_points[@]}; i += 2)); do
    px=${menu_screen_points[i]}
    py=${menu_screen_points[i + 1]}
    format="$format%[fx:int(255*p{$px,$py}.r)] %[fx:int(255*p{$px,$py}.g)] %[fx:int(255*p{$px,$py}.b)] "
  done
  # shellcheck disable=SC2046
  is_menu $(convert "$1" -format "$format\n" info:)
}

# One start of the game, timed: sets game_pid, wid, the geometry and `shown` (seconds from the launch to the
# first look at the screen that showed the menu's colours; empty when it did not show within 5 s).
launch() {
  local start now i
  shown=
  wid=
  start=$EPOCHREALTIME
  "$CORVILANE_BIN" >"$work/game.log" 2>&1 &
  game_pid=$!
  # The window: found, mapped and with its geometry known.
  while before "$(elapsed "$start")" 5; do
    kill -0 "$game_pid" 2>/dev/null || fail "the game exited during start-up"
    if [ -z "$wid" ]; then
      wid=$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | head -n 1)
    fi
    if [ -n "$wid" ] && read_geometry "$wid"; then break; fi
    sleep 0.005
  done
  [ -n "$wid" ] || fail "no window within 5 s"
  [ -n "$win_w" ] || fail "the window's geometry could not be read within 5 s"
  scale=$(echo "s=$win_w/640; t=$win_h/445; if (s < t) s else t" | bc -l)
  offset_x=$(echo "($win_w - 640 * $scale) / 2" | bc -l)
  offset_y=$(echo "($win_h - 445 * $scale) / 2" | bc -l)
  menu_screen_points=()
  for ((i = 0; i < ${#menu_design_points[@]}; i += 2)); do
    menu_screen_points+=("$(screen_x "${menu_design_points[i]}")" "$(screen_y "${menu_design_points[i + 1]}")")
  done
  # The menu: the screen is read every few milliseconds at the three points.
  while before "$(elapsed "$start")" 5; do
    if menu_on_screen; then
      now=$EPOCHREALTIME
      shown=$(echo "$now - $start" | bc -l)
      return 0
    fi
    kill -0 "$game_pid" 2>/dev/null || fail "the game exited before showing the menu"
    sleep 0.005
  done
}

# 1. The menu shows within a second of the launch. On a loaded machine a start can be late although the game
# is not: the timing is measured on up to three fresh starts, and the test passes when any of them shows the
# menu within the second. A game that is slow every time still fails.
for attempt in 1 2 3; do
  launch
  if [ -n "$shown" ]; then
    printf 'attempt %d: menu on screen after %.3f s\n' "$attempt" "$shown"
    ! before 1.0 "$shown" && break
  else
    echo "attempt $attempt: no main menu on screen within 5 s"
  fi
  stop_game
done
[ -n "$game_pid" ] || fail "the menu took longer than a second in each of 3 starts"
run_start=$EPOCHREALTIME
import -window root "$work/menu.png" 2>/dev/null
menu_in_file "$work/menu.png" || fail "the screenshot of the window does not show the menu's colours"

# 2. Frames keep coming: the menu animates (its star turns a degree a frame). The frames themselves are counted
# by the game's tick report, checked after it quits (step 5). The CPU share is printed for information only:
# Xvfb has no GPU, so the window's drawing runs on a software rasterizer whose cost says little about the game.
ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
import -window root "$work/a.png" 2>/dev/null
sleep 2
import -window root "$work/b.png" 2>/dev/null
t1=$(ticks)
cpu=$(echo "($t1 - $t0) / $hz / 2" | bc -l)
printf 'cpu while idle on the menu: %.0f%% of a core\n' "$(echo "$cpu * 100" | bc -l)"
changed=$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 | cut -d' ' -f1)
[ "${changed%.*}" -gt 100 ] || fail "the menu does not animate (only $changed pixels changed in 2 s)"
kill -0 "$game_pid" 2>/dev/null || fail "the game exited on the menu"

# 3. Pointer input: a click on the play button opens the level selection.
xdotool mousemove "$(screen_x 318)" "$(screen_y 313)"
sleep 0.1
xdotool click 1
sleep 0.5
import -window root "$work/levels.png" 2>/dev/null
menu_in_file "$work/levels.png" && fail "the click on the play button left the menu on screen"
changed=$(compare -metric AE "$work/menu.png" "$work/levels.png" null: 2>&1 | cut -d' ' -f1)
area=$(echo "640 * 445 * $scale * $scale" | bc -l)
[ "$(echo "${changed%.*} > $area / 4" | bc -l)" = 1 ] || fail "the screen hardly changed after the click ($changed pixels)"

# 4. Closing the window ends the game cleanly, after a run long enough to measure its frame rate.
while before "$(elapsed "$run_start")" 3.5; do sleep 0.05; done
"$CORVILANE_XCLOSE" "$wid" || fail "could not ask the window to close"
for _ in $(seq 1 60); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$game_pid" 2>/dev/null && fail "the game is still running 3 s after its window was closed"
wait "$game_pid"
status=$?
game_pid=
[ "$status" -eq 0 ] || fail "the game exited with status $status after its window was closed"

# 5. The frame rate of the whole run: 28 to 32 ticks a second over at least 3 s.
[ -s "$CORVILANE_TICK_REPORT" ] || fail "the game wrote no tick report"
run_ticks=$(awk '$1 == "ticks" {print $2}' "$CORVILANE_TICK_REPORT")
run_seconds=$(awk '$1 == "seconds" {print $2}' "$CORVILANE_TICK_REPORT")
[ -n "$run_ticks" ] && [ -n "$run_seconds" ] || fail "unreadable tick report: $(cat "$CORVILANE_TICK_REPORT")"
rate=$(echo "$run_ticks / $run_seconds" | bc -l)
printf '%d ticks in %.2f s: %.2f a second\n' "$run_ticks" "$run_seconds" "$rate"
before "$run_seconds" 3 && fail "the run lasted only $run_seconds s, too short to measure the frame rate"
before "$rate" 28 && fail "the game ran below 30 frames a second ($rate)"
before 32 "$rate" && fail "the game ran above 30 frames a second ($rate)"
echo "PASS"
