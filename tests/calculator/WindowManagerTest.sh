#!/bin/sh
# The calculator window under a real window manager: right-click, middle-click and the menu
# keys on the expression box and on the buttons, and a drag by a free spot of the client area.
# Usage: WindowManagerTest.sh <program> [screenshot folder]
# Exits 77 (skipped) when Xvfb, openbox or xdotool is missing, or when the virtual display or
# the window manager does not come up on this machine. Every wait is bounded: a fault ends in
# a FAIL line with the logs, never in a hang.
set -u
program=$1
shots=${2:-}

for tool in Xvfb openbox xdotool timeout; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (needed: xvfb, openbox, xdotool)"
        exit 77
    fi
done

work=$(mktemp -d)
pids=
failures=0
cleanup() {
    for pid in $pids; do kill "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

logs() {
    for log in "$work"/*.log; do
        [ -s "$log" ] && { echo "--- $(basename "$log")"; tail -n 20 "$log"; }
    done
}
step() { echo "== $*"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
give_up() { echo "FAIL: $*"; logs; exit 1; }
skip() { echo "SKIPPED: $*"; logs; exit 77; }
# xdotool never waits long: a window manager that stops answering must not stall the run.
xdo() { timeout 10 xdotool "$@"; }
# Polls a command every tenth of a second for at most $1 seconds.
within() {
    tenths=$(($1 * 10))
    shift
    while ! "$@" >/dev/null 2>&1; do
        tenths=$((tenths - 1))
        [ "$tenths" -gt 0 ] || return 1
        sleep 0.1
    done
}

step "virtual display"
# A display number nobody uses, chosen by the server itself.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids="$!"
within 30 test -s "$work/display" || skip "Xvfb did not start"
DISPLAY=:$(cat "$work/display")
export DISPLAY
unset QT_QPA_PLATFORM WAYLAND_DISPLAY SESSION_MANAGER
export XDG_RUNTIME_DIR="$work"

step "window manager"
openbox --sm-disable --startup "touch $work/openbox-ready" >"$work/openbox.log" 2>&1 &
pids="$pids $!"
within 30 test -e "$work/openbox-ready" || skip "openbox did not start"

step "calculator window"
# Under the address sanitizer: the X keyboard library hands strndup names that end at their
# length, not at a NUL, which is sound but which the strict string check reports.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0" \
    "$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids="$pids $program_pid"
find_window() { window=$(xdo search --onlyvisible --pid "$program_pid" --name '大写金额计算器' | head -n 1); }
window_shown() { find_window && [ -n "$window" ]; }
within 60 window_shown || give_up "the window did not appear"
xdo windowactivate --sync "$window" 2>/dev/null || echo "note: the window manager did not activate the window"

position() { xdo getwindowgeometry "$window" | sed -n 's/ *Position: \([0-9]*,[0-9]*\).*/\1/p'; }
visible_windows() { xdo search --onlyvisible --pid "$program_pid" 2>/dev/null | wc -l; }
popup_open() { [ "$(visible_windows)" -gt 1 ]; }
popup_closed() { [ "$(visible_windows)" -eq 1 ]; }
shoot() { [ -n "$shots" ] && /usr/bin/import -window root "$shots/$1.png" 2>/dev/null; true; }
# Points in the window's client area.
at() { xdo mousemove --window "$window" "$1" "$2"; sleep 0.2; }
# The window must stay put, also while the pointer wanders with no button held.
expect_still() {
    at 400 60
    xdo mousemove_relative -- 37 23
    sleep 0.3
    [ "$(position)" = "$start" ] || fail "$1: the window moved from $start to $(position)"
}
expect_popup() {
    within 5 popup_open || fail "$1: no popup opened"
    shoot "$2"
    xdo key Escape
    within 5 popup_closed || fail "$1: the popup did not close"
}

start=$(position)
[ -n "$start" ] || give_up "the window's position cannot be read"
shoot window

step "right-click on the expression box"
at 100 60
xdo click 3
expect_popup "right-click on the expression box" popup
expect_still "right-click on the expression box"

step "menu key and Shift+F10"
at 100 60
xdo click 1
xdo key Menu
expect_popup "the menu key" popup-menu-key
xdo key shift+F10
expect_popup "Shift+F10" popup-shift-f10

# No program owns the selection or the clipboard here: pasting them pastes nothing.
step "middle-click and Ctrl+V on the expression box with nothing to paste"
at 100 60
xdo click 2
xdo key ctrl+v
sleep 0.3
kill -0 "$program_pid" 2>/dev/null || give_up "pasting nothing ended the program"
expect_still "middle-click on the expression box"

# The buttons: 复制小写, 复制大写, 计算, 清除表达式, 标准计算器, 关闭 (right and middle only,
# which press none of them).
step "right and middle presses on the buttons"
for button in "45 132" "45 164" "45 198" "125 198" "205 198" "461 198"; do
    for mouse in 3 2; do
        at $button
        xdo click $mouse
        sleep 0.2
        xdo key Escape
        expect_still "mouse button $mouse on the button at $button"
    done
done

step "right and middle presses on a free spot"
for mouse in 3 2; do
    at 300 12
    xdo click $mouse
    expect_still "mouse button $mouse on a free spot"
done

step "left drag by a free spot"
at 300 12
xdo mousedown 1
sleep 0.2
xdo mousemove_relative -- 40 30
sleep 0.2
xdo mousemove_relative -- 40 30
sleep 0.3
xdo mouseup 1
sleep 0.3
moved=$(position)
[ "$moved" != "$start" ] || fail "a left drag by a free spot did not move the window"
xdo mousemove_relative -- 60 45
sleep 0.3
[ "$(position)" = "$moved" ] || fail "the window still follows the pointer after the release"
shoot after-drag

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    logs
    exit 1
fi
echo "PASS"
