#!/usr/bin/env bash
# Plays the road of the first level in a window on a virtual display (xvfb-run): the lobby, the start
# popup, level 1 in play and its clear popup, from a fresh data folder and offline, with the input of
# scripts/shots/road.input. Writes lobby.png, start.png, level.png and clear.png into OUT_DIR
# (default build/release/screenshots/window) and checks that each shows its screen. Then plays the same
# road headless into OUT_DIR/headless, and once more headless drawing nothing: the input is placed by
# frame, so all three must be the same game (the same saved data), and the two drawn ones the same
# pictures, byte for byte. (The wall clock is the player's in both: a picture must not show a
# clock counting seconds, such as a sale's countdown, which the two runs reach at different times.)
#
#   scripts/shots.sh [OUT_DIR] [ZOBLE_BINARY]
#
# Exit status 77 (skipped) when xvfb-run or python3 is missing, 1 when ZOBLE_NO_SKIP is set (CI, where
# setup installs them). scripts/shots/plan.py writes road.input anew.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build/release/screenshots/window}"
zoble="${2:-$root/build/release/zoble}"
script="$root/scripts/shots/road.input"

for tool in xvfb-run python3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "shots: $tool not found" >&2
    [ -n "${ZOBLE_NO_SKIP:-}" ] && exit 1
    exit 77
  fi
done
[ -x "$zoble" ] || { echo "shots: no game binary at $zoble" >&2; exit 1; }

seed="$(awk '$1 == "#" && $2 == "seed" { print $3 }' "$script")"
args=()
names=()
last=0
while read -r name frame; do
  args+=(--screenshot "$out/$name.png" --at-frame "$frame")
  names+=("$name")
  (( frame > last )) && last=$frame
done < <(awk '$1 == "#" && $2 == "shot" { print $3, $4 }' "$script")

mkdir -p "$out"
rm -f "$out"/{lobby,start,level,clear}.png
data="$(mktemp -d)"
headless_data="$(mktemp -d)"
undrawn_data="$(mktemp -d)"
trap 'rm -rf "$data" "$headless_data" "$undrawn_data"' EXIT
# A screen 1423 pixels high gives the game's default window (90% of the height, 9:16) the canvas's own
# 720 x 1280 pixels.
ZOBLE_NET=offline SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x1423x24" \
  "$zoble" --seed "$seed" --data-dir "$data" --input-script "$script" --frames $((last + 5)) "${args[@]}" \
  > "$data/stdout.txt" 2>&1 || { cat "$data/stdout.txt" >&2; exit 1; }
python3 "$root/scripts/shots/check.py" "$out"
mkdir -p "$out/headless"
hargs=("${args[@]}")
for i in "${!hargs[@]}"; do
  if [[ "${hargs[$i]}" == "$out/"* ]]; then hargs[$i]="$out/headless/${hargs[$i]#"$out/"}"; fi
done
rm -f "$out/headless/"*.png
ZOBLE_NET=offline SDL_AUDIODRIVER=dummy "$zoble" --headless --seed "$seed" --data-dir "$headless_data" \
  --input-script "$script" --frames $((last + 5)) "${hargs[@]}" > "$headless_data/stdout.txt" 2>&1 \
  || { cat "$headless_data/stdout.txt" >&2; exit 1; }
python3 "$root/scripts/shots/same.py" "$out" "$out/headless" "${names[@]}"
# And the same game when nothing is drawn at all: what the three saved is the same.
ZOBLE_NET=offline SDL_AUDIODRIVER=dummy "$zoble" --headless --seed "$seed" --data-dir "$undrawn_data" \
  --input-script "$script" --frames $((last + 5)) > "$undrawn_data/stdout.txt" 2>&1 \
  || { cat "$undrawn_data/stdout.txt" >&2; exit 1; }
python3 "$root/scripts/shots/saved.py" "$data" "$headless_data" "$undrawn_data"
echo "shots: $out/{lobby,start,level,clear}.png, the same headless in $out/headless"
