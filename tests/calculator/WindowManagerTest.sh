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

. "$(dirname "$0")/../support/WindowSession.sh"
need_tools Xvfb openbox xdotool
start_display_and_window_manager
export XDG_RUNTIME_DIR="$work"

step "calculator window"
start_program "$program"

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

finish
