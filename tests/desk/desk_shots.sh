#!/usr/bin/env bash
# Screenshots of the desk as a player meets it: idle, win panel open, quinella panel open.
# Usage: tests/desk/desk_shots.sh <perukina program> [output folder]
# Starts its own Xvfb on display :$PERUKINA_DISPLAY (11 unless given) when none is set.
set -euo pipefail
exe=$(realpath "$1")
out=${2:-.}
mkdir -p "$out"
if [ -z "${DISPLAY:-}" ]; then
  n=${PERUKINA_DISPLAY:-11}
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
  export DISPLAY=":$n"
fi
"$exe" >/dev/null 2>&1 &
game=$!
cleanup() {
  kill "$game" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT

window() {  # waits for a window by its caption
  for _ in $(seq 100); do
    id=$(xdotool search --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.05
  done
  echo "no window '$1'" >&2
  exit 1
}
geometry() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
  /Width/{w=$2} /Height/{h=$2} END{print x, y, w, h}'; }
# Clicks the middle of a control given in twips (left top width height) of the client area.
click() { xdotool mousemove --window "$desk" $((($2 + $4 / 2) / 15)) $((($3 + $5 / 2) / 15 + $1)) click 1; sleep 0.3; }
shot() {
  read -r x y w h < <(geometry "$desk")
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$out/$1"
  echo "$out/$1"
}

title=$(window 'オープニング')
xdotool mousemove --window "$title" $(((2280 + 2055 / 2) / 15)) $(((1680 + 495 / 2) / 15)) click 1
desk=$(window 'メインメニュー と 掛け金設定')
sleep 0.5
read -r _ _ _ h < <(geometry "$desk")
menu=$((h - 5700 / 15))  # the menu bar sits above the 8190 x 5700 client area
shot desk_idle.png

click "$menu" 3960 2520 1095 495                 # 単勝
xdotool type --delay 20 1500; sleep 0.1          # the stake box has the focus
click "$menu" $((3960 + 2640)) $((3360 + 480)) 855 420   # Text5
xdotool type --delay 20 3; sleep 0.3
shot desk_win_panel.png
click "$menu" $((3960 + 2640)) 3360 975 375      # ＯＫ
click "$menu" 5160 2520 1095 495                 # 連勝
xdotool type --delay 20 2000; sleep 0.1
click "$menu" $((3960 + 1440)) $((4560 + 600)) 735 375   # Text4(0)
xdotool type --delay 20 2; sleep 0.1
click "$menu" $((3960 + 2880)) $((4560 + 600)) 735 375   # Text4(1)
xdotool type --delay 20 5; sleep 0.3
shot desk_quinella_panel.png
