#!/bin/sh
# The calculator natively on Wayland, under a headless weston: the window tests (calculating,
# copying, the popup, the message dialog, maximize and fullscreen) run against the compositor,
# then the program starts and keeps its window up.
# Usage: WaylandTest.sh <window test program> <program>
# Exits 77 (skipped) when weston or Qt's Wayland plugin is missing, or when weston does not
# come up on this machine. Every wait is bounded: a fault ends in a FAIL line with the logs,
# never in a hang.
set -u
tests=$1
program=$2

. "$(dirname "$0")/../support/WindowSession.sh"
need_tools weston

step "headless weston"
# A runtime folder of its own, so that no session's compositor or socket is in the way.
export XDG_RUNTIME_DIR="$work"
unset DISPLAY WAYLAND_SOCKET SESSION_MANAGER
socket=moneycalc-wayland
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --no-config \
    >"$work/weston.log" 2>&1 &
weston_pid=$!
pids="$weston_pid"
# Up once its socket is there; a weston that ends at start is not waited for.
weston_settled() { [ -S "$work/$socket" ] || ! kill -0 "$weston_pid" 2>/dev/null; }
within 30 weston_settled
[ -S "$work/$socket" ] || skip "weston did not start"
export WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland
# Headless weston has no seat, and Qt's Wayland text input fails on the first key without
# one; in a session the seat is there.
export QT_IM_MODULE=none

step "window tests"
timeout 240 "$tests" >"$work/tests.out" 2>&1
status=$?
case $status in
0) ;;
77) skip "Qt's Wayland platform plugin is not installed (qt6-wayland)" ;;
*) cat "$work/tests.out"; give_up "the window tests ended with status $status" ;;
esac

step "the program keeps its window up"
WAYLAND_DEBUG=client "$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids="$pids $program_pid"
# The window is up once it has answered the compositor's first configure.
window_shown() { grep -q 'xdg_surface@[0-9]*\.ack_configure' "$work/program.log"; }
program_settled() { window_shown || ! kill -0 "$program_pid" 2>/dev/null; }
within 60 program_settled
window_shown || give_up "the window did not appear"
sleep 1
kill -0 "$program_pid" 2>/dev/null || give_up "the program ended with its window up"
echo "PASS"
