// Time from starting a program to its first window on the X display, for the calculator and
// for the desktop calculators it is compared with, all measured alike: the benchmark watches
// the display's top-level windows, starts the program and stops the clock when the display
// maps a window of that process (the window's _NET_WM_PID), then ends the program. A peer that
// is not installed is skipped. Run the programs interleaved, on a display of their own, as
// bench/README.md shows.
#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Long enough for any program that works; it only keeps a broken one from hanging the run.
constexpr std::chrono::seconds GiveUpAfter{10};

struct XcbDisconnect {
    void operator()(xcb_connection_t* connection) const noexcept { xcb_disconnect(connection); }
};
using XcbConnection = std::unique_ptr<xcb_connection_t, XcbDisconnect>;

struct FreeReply {
    void operator()(void* reply) const noexcept { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

// The display, watched for the windows mapped on its root window.
class DisplayWatch {
public:
    DisplayWatch() : FConnection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(FConnection.get()))
            return;
        const xcb_window_t root =
            xcb_setup_roots_iterator(xcb_get_setup(FConnection.get())).data->root;
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(FConnection.get(), root, XCB_CW_EVENT_MASK, &events);
        const auto atom = Reply<xcb_intern_atom_reply_t>(xcb_intern_atom_reply(
            FConnection.get(), xcb_intern_atom(FConnection.get(), 0, 11, "_NET_WM_PID"), nullptr));
        FPidAtom = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    bool Watching() const { return FPidAtom != XCB_ATOM_NONE; }

    // Waits until the display maps a top-level window of `process`; false after `deadline`.
    bool WaitForWindowOf(pid_t process, Clock::time_point deadline)
    {
        const int descriptor = xcb_get_file_descriptor(FConnection.get());
        while (Clock::now() < deadline) {
            while (const auto event =
                       Reply<xcb_generic_event_t>(xcb_poll_for_event(FConnection.get()))) {
                if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
                    continue;
                const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
                // Menus and tooltips pass the window manager by; a window is what it manages.
                if (!mapped->override_redirect && ProcessOf(mapped->window) == process)
                    return true;
            }
            if (xcb_connection_has_error(FConnection.get()))
                return false;
            pollfd readable{descriptor, POLLIN, 0};
            poll(&readable, 1, 100);
        }
        return false;
    }

private:
    std::optional<pid_t> ProcessOf(xcb_window_t window)
    {
        const auto property = Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
            FConnection.get(),
            xcb_get_property(FConnection.get(), 0, window, FPidAtom, XCB_ATOM_CARDINAL, 0, 1),
            nullptr));
        if (!property || xcb_get_property_value_length(property.get()) != 4)
            return std::nullopt;
        return pid_t(*static_cast<const uint32_t*>(xcb_get_property_value(property.get())));
    }

    XcbConnection FConnection;
    xcb_atom_t FPidAtom = XCB_ATOM_NONE;
};

// Starts `program` (looked up on PATH unless it names a folder) with its output discarded.
std::optional<pid_t> Start(const std::string& program)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string name = program;
    char* arguments[] = {name.data(), nullptr};
    pid_t process = 0;
    const int failed =
        posix_spawnp(&process, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return std::nullopt;
    return process;
}

void End(pid_t process)
{
    kill(process, SIGTERM);
    waitpid(process, nullptr, 0);
}

void BM_FirstWindow(benchmark::State& state, const std::string& program)
{
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run this under xvfb-run");
        return;
    }
    if (!std::getenv("XDG_RUNTIME_DIR"))
        setenv("XDG_RUNTIME_DIR", "/tmp", 0);
    for (auto _ : state) {
        DisplayWatch display;
        if (!display.Watching()) {
            state.SkipWithError("cannot watch the display");
            return;
        }
        const auto start = Clock::now();
        const std::optional<pid_t> process = Start(program);
        if (!process) {
            state.SkipWithError("not installed");
            return;
        }
        const bool shown = display.WaitForWindowOf(*process, start + GiveUpAfter);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        End(*process);
        if (!shown) {
            state.SkipWithError("no window was mapped");
            return;
        }
    }
}

void Register(const std::string& name, const std::string& program)
{
    benchmark::RegisterBenchmark(("BM_FirstWindow/" + name).c_str(), BM_FirstWindow, program)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

}  // namespace

// Any argument that is not the benchmark library's own names one more program to measure,
// such as the calculator of another build.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Register("moneycalc", MONEYCALC_BIN_DIR "/moneycalc");
    Register("galculator", "galculator");
    Register("speedcrunch", "speedcrunch");
    for (int i = 1; i < argc; ++i)
        Register(argv[i], argv[i]);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
