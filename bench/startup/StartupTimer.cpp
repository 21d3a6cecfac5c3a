// Measures how long a program takes from its start to a window of a given
// title being mapped and painted on an X display:
//
//   startup_timer <window title> <program> [arguments ...]
//
// Prints the milliseconds and ends the program (SIGTERM). "Painted" is seen
// from outside, as a person would: after the window maps, the middle of it is
// read again and again for a while; the window counts as painted at the last
// change there, when it took the look it keeps (whatever was on the screen
// before, a splash window included, is gone by then).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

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

// How long the middle of the window is watched after it maps.
constexpr auto watchAfterMap = std::chrono::milliseconds(1500);

// The pixels of an 8 x 8 square of the screen.
std::string regionAt(Display* display, Window root, int x, int y)
{
    std::string pixels;
    XImage* image = XGetImage(display, root, x, y, 8, 8, AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            pixels += std::to_string(XGetPixel(image, column, row)) + ",";
    XDestroyImage(image);
    return pixels;
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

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
    const auto deadline = start + std::chrono::seconds(30);
    Window found = 0;
    while (!found && Clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify) {
                auto title = titleOf(display, event.xmap.window);
                if (title && *title == wanted)
                    found = event.xmap.window;
            }
        }
        if (!found)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    double milliseconds = -1;
    if (found) {
        const auto mapped = Clock::now();
        XWindowAttributes attributes;
        XGetWindowAttributes(display, found, &attributes);
        const int x = attributes.x + attributes.width / 2 - 4, y = attributes.y + attributes.height / 2 - 4;
        std::string last = regionAt(display, root, x, y);
        auto settled = mapped;
        while (Clock::now() < mapped + watchAfterMap) {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            std::string now = regionAt(display, root, x, y);
            if (now != last) {
                settled = Clock::now();
                last = std::move(now);
            }
        }
        milliseconds = std::chrono::duration<double, std::milli>(settled - start).count();
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    if (milliseconds < 0) {
        std::fprintf(stderr, "startup_timer: no window \"%s\" was mapped within 30 s\n", wanted.c_str());
        return 1;
    }
    std::printf("%.1f\n", milliseconds);
    return 0;
}
