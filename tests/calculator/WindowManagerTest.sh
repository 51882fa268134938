#!/bin/sh
# The calculator window under a real window manager: right-click, middle-click and the menu
# keys on the expression box and on the buttons, and a drag by a free spot of the client area.
# Usage: WindowManagerTest.sh <program> [screenshot folder]
# Exits 77 (skipped) when Xvfb, openbox or xdotool is missing.
set -u
program=$1
shots=${2:-}

for tool in Xvfb openbox xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (needed: xvfb, openbox, xdotool)"
        exit 77
    fi
done

work=$(mktemp -d)
pids=
cleanup() {
    for pid in $pids; do kill "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# A display number nobody uses, chosen by the server itself.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids="$!"
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
DISPLAY=:$(cat "$work/display")
export DISPLAY
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export XDG_RUNTIME_DIR="$work"

openbox >"$work/openbox.log" 2>&1 &
pids="$pids $!"
for _ in $(seq 50); do xdotool search --name openbox >/dev/null 2>&1 && break; sleep 0.1; done
sleep 0.5

"$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids="$pids $program_pid"
window=$(xdotool search --sync --onlyvisible --pid "$program_pid" --name '大写金额计算器' | head -n 1)
[ -n "$window" ] || { echo "FAIL: the window did not appear"; exit 1; }
xdotool windowactivate --sync "$window" 2>/dev/null
sleep 0.5

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
position() { xdotool getwindowgeometry "$window" | sed -n 's/ *Position: \([0-9]*,[0-9]*\).*/\1/p'; }
visible_windows() { xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | wc -l; }
shoot() { [ -n "$shots" ] && /usr/bin/import -window root "$shots/$1.png" 2>/dev/null; true; }
# Points in the window's client area.
at() { xdotool mousemove --window "$window" "$1" "$2"; sleep 0.2; }
# The window must stay put, also while the pointer wanders with no button held.
expect_still() {
    at 400 60
    xdotool mousemove_relative -- 37 23
    sleep 0.3
    [ "$(position)" = "$start" ] || fail "$1: the window moved from $start to $(position)"
}
expect_popup() {
    for _ in $(seq 20); do [ "$(visible_windows)" -gt 1 ] && break; sleep 0.1; done
    [ "$(visible_windows)" -gt 1 ] || fail "$1: no popup opened"
    shoot "$2"
    xdotool key Escape
    sleep 0.3
    [ "$(visible_windows)" -eq 1 ] || fail "$1: the popup did not close"
}

start=$(position)
shoot window

at 100 60
xdotool click 3
expect_popup "right-click on the expression box" popup
expect_still "right-click on the expression box"

at 100 60
xdotool click 1
xdotool key Menu
expect_popup "the menu key" popup-menu-key
xdotool key shift+F10
expect_popup "Shift+F10" popup-shift-f10

# The buttons: 复制小写, 复制大写, 计算, 清除表达式, 标准计算器, 关闭 (right and middle only,
# which press none of them).
for button in "45 132" "45 164" "45 198" "125 198" "205 198" "461 198"; do
    for mouse in 3 2; do
        at $button
        xdotool click $mouse
        sleep 0.2
        xdotool key Escape
        expect_still "mouse button $mouse on the button at $button"
    done
done

# A right or middle press on a free spot starts no move either.
for mouse in 3 2; do
    at 300 12
    xdotool click $mouse
    expect_still "mouse button $mouse on a free spot"
done

# A left drag by a free spot moves the window, and the release ends the move.
at 300 12
xdotool mousedown 1
sleep 0.2
xdotool mousemove_relative -- 40 30
sleep 0.2
xdotool mousemove_relative -- 40 30
sleep 0.3
xdotool mouseup 1
sleep 0.3
moved=$(position)
[ "$moved" != "$start" ] || fail "a left drag by a free spot did not move the window"
xdotool mousemove_relative -- 60 45
sleep 0.3
[ "$(position)" = "$moved" ] || fail "the window still follows the pointer after the release"
shoot after-drag

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "PASS"
