#!/usr/bin/env bash
# The desktop install: `cmake --install` into a fresh temporary prefix (with a blank in its path) puts the game,
# its assets, a valid desktop entry that starts the installed game by its full path, and the icon (SVG and PNGs
# at each size); the installed game then runs headless from there on its own assets, says so and exits non-zero
# where there is no display, and says where it looked and exits non-zero when its pictures are missing.
#
# Environment: CORVILANE_BUILD_DIR (the build tree to install). Exits 77 (skipped) when desktop-file-validate is
# missing.
set -uo pipefail

if ! command -v desktop-file-validate >/dev/null 2>&1; then
  echo "SKIP: desktop-file-validate is not installed"
  exit 77
fi
: "${CORVILANE_BUILD_DIR:?CORVILANE_BUILD_DIR must name the build tree}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
prefix="$work/pre fix"
game="$prefix/bin/corvilane"

cmake --install "$CORVILANE_BUILD_DIR" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }

# 1. The entry and the icon.
entry="$prefix/share/applications/corvilane.desktop"
[ -f "$entry" ] || fail "no desktop entry in share/applications"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
grep -qxF "Exec=\"$game\"" "$entry" || fail "the entry does not start $game: $(grep '^Exec=' "$entry")"
grep -qxF "Icon=corvilane" "$entry" || fail "the entry names no icon corvilane"
[ -x "$game" ] || fail "no game in bin/"
icons="$prefix/share/icons/hicolor"
grep -q "<svg" "$icons/scalable/apps/corvilane.svg" 2>/dev/null || fail "no SVG icon in $icons/scalable/apps"
# Width and height of a PNG, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print (($1 * 256 + $2) * 256 + $3) * 256 + $4 "x" (($5 * 256 + $6) * 256 + $7) * 256 + $8}'; }
for size in 16 24 32 48 64 128 256 512; do
  png="$icons/${size}x${size}/apps/corvilane.png"
  [ -f "$png" ] || fail "no icon $png"
  [ "$(png_size "$png")" = "${size}x${size}" ] || fail "$png is $(png_size "$png")"
done

# 2. The installed game runs headless from the prefix until it is asked to stop.
export SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data"
SDL_VIDEODRIVER=dummy CORVILANE_TICK_REPORT="$work/ticks.txt" "$game" >"$work/game.log" 2>&1 &
pid=$!
sleep 2
kill -0 "$pid" 2>/dev/null || { cat "$work/game.log"; fail "the installed game did not keep running"; }
kill -TERM "$pid"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || { cat "$work/game.log"; fail "the installed game exited with $status on SIGTERM"; }
ticks=$(awk '$1 == "ticks" {print $2}' "$work/ticks.txt" 2>/dev/null)
[ "${ticks:-0}" -ge 30 ] || fail "the installed game ran only ${ticks:-0} ticks in 2 s"
[ -d "$XDG_DATA_HOME/corvilane" ] || fail "the installed game made no data folder in XDG_DATA_HOME"

# 3. No display, and no video driver chosen: a message and a non-zero exit, at once.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$game" >/dev/null 2>"$work/nodisplay.txt"
status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "without a display the game exited with $status"
grep -q "no display found" "$work/nodisplay.txt" || fail "without a display: $(cat "$work/nodisplay.txt")"

# 4. Pictures missing: it says where it looked and exits non-zero, before opening a window.
mv "$prefix/share/corvilane/assets/gfx" "$work/gfx"
SDL_VIDEODRIVER=dummy timeout 20 "$game" >/dev/null 2>"$work/nopictures.txt"
status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "without its pictures the game exited with $status"
grep -qF "$prefix/share/corvilane/assets/gfx" "$work/nopictures.txt" ||
  fail "without its pictures it does not say where it looked: $(cat "$work/nopictures.txt")"
echo "PASS"
