#!/bin/sh
# The calculator window typed into through a real Chinese input method: fcitx5 with pinyin, in
# its default Chinese punctuation mode, which commits （ ） and 。 for ( ) and . after an
# operator. The amount must be the one typed, and the box must keep what was typed.
# Usage: InputMethodTest.sh <program>
# Exits 77 (skipped) when Xvfb, openbox, xdotool, xclip, dbus-launch, fcitx5 or its pinyin
# engine and Qt 6 front end are missing, or when one of them does not come up here. Every wait
# is bounded: a fault ends in a FAIL line with the logs, never in a hang.
set -u
program=$1

for tool in Xvfb openbox xdotool xclip dbus-launch fcitx5 fcitx5-remote timeout; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d)
pids=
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
give_up() { echo "FAIL: $*"; logs; exit 1; }
skip() { echo "SKIPPED: $*"; logs; exit 77; }
xdo() { timeout 10 xdotool "$@"; }
within() {
    tenths=$(($1 * 10))
    shift
    while ! "$@" >/dev/null 2>&1; do
        tenths=$((tenths - 1))
        [ "$tenths" -gt 0 ] || return 1
        sleep 0.1
    done
}

step "virtual display, session bus and window manager"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids="$!"
within 30 test -s "$work/display" || skip "Xvfb did not start"
DISPLAY=:$(cat "$work/display")
XDG_RUNTIME_DIR="$work/runtime"
XDG_CONFIG_HOME="$work/config"
export DISPLAY XDG_RUNTIME_DIR XDG_CONFIG_HOME
unset QT_QPA_PLATFORM WAYLAND_DISPLAY SESSION_MANAGER
mkdir -m 700 "$XDG_RUNTIME_DIR"
eval "$(dbus-launch --sh-syntax)" || skip "no session bus"
pids="$pids $DBUS_SESSION_BUS_PID"
openbox --sm-disable --startup "touch $work/openbox-ready" >"$work/openbox.log" 2>&1 &
pids="$pids $!"
within 30 test -e "$work/openbox-ready" || skip "openbox did not start"

step "input method"
mkdir -p "$XDG_CONFIG_HOME/fcitx5"
cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'PROFILE'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=pinyin

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=pinyin
Layout=

[GroupOrder]
0=Default
PROFILE
fcitx5 --disable=wayland >"$work/fcitx5.log" 2>&1 &
pids="$pids $!"
within 30 fcitx5-remote || skip "fcitx5 did not start"

step "calculator window"
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0" QT_IM_MODULE=fcitx \
    "$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids="$pids $program_pid"
find_window() { window=$(xdo search --onlyvisible --pid "$program_pid" --name '大写金额计算器' | head -n 1); }
window_shown() { find_window && [ -n "$window" ]; }
within 60 window_shown || give_up "the window did not appear"
xdo windowactivate --sync "$window" 2>/dev/null
xdo mousemove --window "$window" 100 60 click 1
sleep 0.5
fcitx5-remote -o
pinyin_active() { [ "$(fcitx5-remote)" = 2 ] && [ "$(fcitx5-remote -n)" = pinyin ]; }
within 10 pinyin_active || skip "the pinyin engine did not become active (fcitx5-chinese-addons?)"

step "typing 3*(.5+1) in the Chinese punctuation mode, then Ctrl+Enter"
xdo type --delay 80 '3*(.5+1)'
sleep 0.5
xdo key ctrl+Return
sleep 0.5
xdo mousemove --window "$window" 45 132 click 1
copied() { [ "$(timeout 5 xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }
within 10 copied 4.50 ||
    give_up "the amount copied is '$(timeout 5 xclip -o -selection clipboard 2>&1)', not 4.50"

step "the box keeps what the input method committed"
xdo mousemove --window "$window" 100 60 click 1
xdo key ctrl+a ctrl+c
within 10 copied '3*（。5+1）' ||
    give_up "the box holds '$(timeout 5 xclip -o -selection clipboard 2>&1)', not 3*（。5+1）"
kill -0 "$program_pid" 2>/dev/null || give_up "the program ended"
echo "PASS"
