// Measures how long a program takes from its start to a window of a given
// title being mapped and painted on an X display:
//
//   startup_timer <window title> <program> [arguments ...]
//
// Prints the milliseconds and ends the program (SIGTERM). "Painted" is told
// by the X server itself (the DAMAGE extension): every top-level window is
// watched from its creation, and the window counts as painted at the last
// change of its contents within 1.5 s of its mapping, when it took the look
// it keeps. So a program is timed to its finished picture, however much of
// its window its painting changes.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

std::optional<std::string> titleOf(Display* display, Window window)
{
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        std::string title(name);
        XFree(name);
        return title;
    }
    return std::nullopt;
}

// How long the window is watched after it maps.
constexpr auto watchAfterMap = std::chrono::milliseconds(1500);

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// Waits for the display's next event until a moment, at most.
void waitForEvents(Display* display, Clock::time_point until)
{
    if (XPending(display))
        return;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0)
        return;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(left) + 1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_timer <window title> <program> [arguments ...]\n");
        return 2;
    }
    const std::string wanted = argv[1];
    // Xvfb resets itself when its last client leaves, as the previous run's
    // timer and program just did; while it does, it takes no connections.
    Display* display = XOpenDisplay(nullptr);
    for (int attempt = 0; !display && attempt < 100; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        display = XOpenDisplay(nullptr);
    }
    if (!display) {
        std::fprintf(stderr, "startup_timer: no X display\n");
        return 2;
    }
    int damageEvents = 0, damageErrors = 0;
    if (!XDamageQueryExtension(display, &damageEvents, &damageErrors)) {
        std::fprintf(stderr, "startup_timer: the X display has no DAMAGE extension\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    auto deadline = start + std::chrono::seconds(30);
    Window found = 0;
    std::optional<Clock::time_point> painted;
    while (Clock::now() < deadline) {
        waitForEvents(display, deadline);
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            const auto now = Clock::now();
            if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportRawRectangles);
            } else if (event.type == MapNotify && !found) {
                auto title = titleOf(display, event.xmap.window);
                if (title && *title == wanted) {
                    found = event.xmap.window;
                    deadline = now + watchAfterMap;
                }
            } else if (event.type == damageEvents + XDamageNotify) {
                const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                if (found && damage.drawable == found)
                    painted = now;
            }
        }
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    if (!found) {
        std::fprintf(stderr, "startup_timer: no window \"%s\" was mapped within 30 s\n", wanted.c_str());
        return 1;
    }
    if (!painted) {
        std::fprintf(stderr, "startup_timer: the window \"%s\" was not painted\n", wanted.c_str());
        return 1;
    }
    std::printf("%.1f\n", std::chrono::duration<double, std::milli>(*painted - start).count());
    return 0;
}
