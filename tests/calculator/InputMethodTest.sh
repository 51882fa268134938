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

. "$(dirname "$0")/../support/WindowSession.sh"
need_tools Xvfb openbox xdotool xclip dbus-launch fcitx5 fcitx5-remote
start_display_and_window_manager
XDG_RUNTIME_DIR="$work/runtime"
XDG_CONFIG_HOME="$work/config"
export XDG_RUNTIME_DIR XDG_CONFIG_HOME
mkdir -m 700 "$XDG_RUNTIME_DIR"
step "session bus"
eval "$(dbus-launch --sh-syntax)" || skip "no session bus"
pids="$pids $DBUS_SESSION_BUS_PID"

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
export QT_IM_MODULE=fcitx
start_program "$program"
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
# Each check acts again before it reads: under load a key or a click may reach the window late.
copied() { [ "$(timeout 5 xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }
amount_copied() {
    xdo mousemove --window "$window" 45 132 click 1
    sleep 0.3
    copied 4.50
}
within 20 amount_copied ||
    give_up "the amount copied is '$(timeout 5 xclip -o -selection clipboard 2>&1)', not 4.50"

step "the box keeps what the input method committed"
text_copied() {
    xdo mousemove --window "$window" 100 60 click 1
    xdo key ctrl+a ctrl+c
    sleep 0.3
    copied '3*（。5+1）'
}
within 20 text_copied ||
    give_up "the box holds '$(timeout 5 xclip -o -selection clipboard 2>&1)', not 3*（。5+1）"
kill -0 "$program_pid" 2>/dev/null || give_up "the program ended"
echo "PASS"
