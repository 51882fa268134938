# Shared by the scripts that drive the program's windows: a work folder removed at the end with
# every process started, logs shown on failure, bounded waits, and for X a virtual display with
# its window manager. Source it after setting `set -u`; call need_tools first.
# A script ends in exit 0 (PASS), 1 (FAIL, with the logs) or 77 (SKIPPED).

work=$(mktemp -d)
pids=
failures=0
cleanup() {
    for pid in $pids; do kill "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
# The program's tape and settings in the work folder, never in the user's own.
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"

logs() {
    for log in "$work"/*.log; do
        [ -s "$log" ] && { echo "--- $(basename "$log")"; tail -n 30 "$log"; }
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

# Skips the script unless every tool named is installed.
need_tools() {
    for tool in "$@" timeout; do
        command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
    done
}

# A virtual display on a number nobody uses, chosen by the server itself, with openbox on it.
start_display_and_window_manager() {
    step "virtual display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    pids="$!"
    within 30 test -s "$work/display" || skip "Xvfb did not start"
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY SESSION_MANAGER
    step "window manager"
    openbox --sm-disable --startup "touch $work/openbox-ready" >"$work/openbox.log" 2>&1 &
    pids="$pids $!"
    within 30 test -e "$work/openbox-ready" || skip "openbox did not start"
}

# Starts the program (under the address sanitizer, the X keyboard library hands strndup names
# that end at their length, not at a NUL, which is sound but which the strict string check
# reports) and waits for its main window: sets program_pid and window.
start_program() {
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0" \
        "$@" >"$work/program.log" 2>&1 &
    program_pid=$!
    pids="$pids $program_pid"
    within 60 window_shown || give_up "the window did not appear"
    xdo windowactivate --sync "$window" 2>/dev/null ||
        echo "note: the window manager did not activate the window"
}
find_window() { window=$(xdo search --onlyvisible --pid "$program_pid" --name '大写金额计算器' | head -n 1); }
window_shown() { find_window && [ -n "$window" ]; }

# The end of a script that counts its failures.
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures failure(s)"
        logs
        exit 1
    fi
    echo "PASS"
}
