#!/usr/bin/env bash
# Smoke test of the real executable on a virtual X server: it starts, shows the main menu within a second
# (checked on a screenshot for the menu's colours), takes pointer input (a click on the play button leads to
# the level selection), keeps running its frames without spinning a whole core, and quits cleanly when the
# window is asked to close.
#
# Environment: CORVILANE_BIN (the game), CORVILANE_XCLOSE (the helper that asks a window to close).
# Exits 77 (skipped) when xvfb-run, xdotool or ImageMagick's import is missing.
set -uo pipefail

for tool in xvfb-run xdotool import convert compare; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done
: "${CORVILANE_BIN:?CORVILANE_BIN must name the game executable}"
: "${CORVILANE_XCLOSE:?CORVILANE_XCLOSE must name the close helper}"

if [ "${1:-}" != "--inside" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" --inside
fi

work=$(mktemp -d)
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -f "$work/game.log" ] && sed 's/^/  game: /' "$work/game.log" | tail -n 20
  exit 1
}
now() { date +%s.%N; }
elapsed() { echo "$(now) - $1" | bc -l; }

# The game's settings store goes into the temporary folder, not the user's.
export XDG_DATA_HOME=$work/data
mkdir -p "$XDG_DATA_HOME"

start=$(now)
"$CORVILANE_BIN" >"$work/game.log" 2>&1 &
game_pid=$!

# The window, and the mapping from design pixels (640 x 445, letterboxed) to screen pixels.
wid=
for _ in $(seq 1 100); do
  wid=$(xdotool search --pid "$game_pid" 2>/dev/null | head -n 1)
  [ -n "$wid" ] && break
  kill -0 "$game_pid" 2>/dev/null || fail "the game exited during start-up"
  sleep 0.02
done
[ -n "$wid" ] || fail "no window within 2 s"
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X, Y, WIDTH, HEIGHT
scale=$(echo "s=$WIDTH/640; t=$HEIGHT/445; if (s < t) s else t" | bc -l)
offset_x=$(echo "($WIDTH - 640 * $scale) / 2" | bc -l)
offset_y=$(echo "($HEIGHT - 445 * $scale) / 2" | bc -l)
screen_x() { printf '%.0f' "$(echo "$X + $offset_x + $1 * $scale" | bc -l)"; }
screen_y() { printf '%.0f' "$(echo "$Y + $offset_y + $1 * $scale" | bc -l)"; }

# "r g b r g b ..." of a screenshot at design points given as x y pairs, in one pass over the file.
pixels() {
  local file=$1 format="" px py
  shift
  while [ $# -ge 2 ]; do
    px=$(screen_x "$1")
    py=$(screen_y "$2")
    format="$format%[fx:int(255*p{$px,$py}.r)] %[fx:int(255*p{$px,$py}.g)] %[fx:int(255*p{$px,$py}.b)] "
    shift 2
  done
  convert "$file" -format "$format\n" info:
}
# The menu's colours: blue sky over the title, blue sea at the left, green grass at the bottom.
menu_colours() {
  local sr sg sb wr wg wb gr gg gb
  read -r sr sg sb wr wg wb gr gg gb < <(pixels "$1" 120 130 40 270 290 405) || return 1
  [ -n "${SMOKE_DEBUG:-}" ] && echo "  sky $sr $sg $sb, sea $wr $wg $wb, grass $gr $gg $gb"
  [ "$sb" -gt 180 ] && [ "$sb" -gt $((sr + 40)) ] || return 1
  [ "$wb" -gt 150 ] && [ "$wb" -gt $((wr + 60)) ] || return 1
  [ "$gg" -gt 130 ] && [ "$gg" -gt $((gr + 30)) ] && [ "$gg" -gt $((gb + 30)) ] || return 1
}

# 1. The menu shows within a second of the launch.
shown=
while [ "$(echo "$(elapsed "$start") < 3" | bc -l)" = 1 ]; do
  import -window root "$work/menu.png" 2>/dev/null
  if menu_colours "$work/menu.png"; then
    shown=$(elapsed "$start")
    break
  fi
  sleep 0.05
done
[ -n "$shown" ] || fail "no main menu on screen within 3 s"
printf 'menu on screen after %.3f s (screenshot taken by then)\n' "$shown"
[ "$(echo "$shown <= 1.0" | bc -l)" = 1 ] || fail "the menu took longer than a second"

# 2. Frames keep coming with time to spare: the menu animates (its star turns a degree a frame) while the
# game leaves part of a core idle, so its fixed 30 Hz loop waits for each tick instead of falling behind.
# The host reports no frame rate, so the frames themselves are not counted here.
ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
import -window root "$work/a.png" 2>/dev/null
sleep 2
import -window root "$work/b.png" 2>/dev/null
t1=$(ticks)
cpu=$(echo "($t1 - $t0) / $hz / 2" | bc -l)
printf 'cpu while idle on the menu: %.0f%% of a core\n' "$(echo "$cpu * 100" | bc -l)"
[ "$(echo "$cpu < 0.95" | bc -l)" = 1 ] || fail "no slack left in the frame loop: the game uses a whole core on the menu"
changed=$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 | cut -d' ' -f1)
[ "${changed%.*}" -gt 100 ] || fail "the menu does not animate (only $changed pixels changed in 2 s)"
kill -0 "$game_pid" 2>/dev/null || fail "the game exited on the menu"

# 3. Pointer input: a click on the play button opens the level selection.
xdotool mousemove "$(screen_x 318)" "$(screen_y 313)"
sleep 0.1
xdotool click 1
sleep 0.5
import -window root "$work/levels.png" 2>/dev/null
menu_colours "$work/levels.png" && fail "the click on the play button left the menu on screen"
changed=$(compare -metric AE "$work/menu.png" "$work/levels.png" null: 2>&1 | cut -d' ' -f1)
area=$(echo "640 * 445 * $scale * $scale" | bc -l)
[ "$(echo "${changed%.*} > $area / 4" | bc -l)" = 1 ] || fail "the screen hardly changed after the click ($changed pixels)"

# 4. Closing the window ends the game cleanly.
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
echo "PASS"
