#!/usr/bin/python3
"""The program as a screen reader meets it, through the real accessibility bus.

Lays out a demo game folder with the installed program, starts a virtual
display, a D-Bus session bus and the accessibility bus of its own, turns
accessibility on through org.a11y.Status (as a screen reader does) and starts
the program. Then, as a screen reader would, it finds the Normal Mode and CE
Mode windows and every window they open by role and name, presses every
button through the bus (the Play boxes ticked first, Exit last) and checks:

- the reply to each press arrives within 10 s, while the window or message
  that the press opened is still open (the test closes it only after the
  reply): a screen reader never waits for a step to finish;
- every control has a name, and every drop-down list and text box is named by
  the text of its label.

The shortcuts' settings files, the desktop opener, the text editors, the
terminal, wine and wscript point to stand-ins that only record that they were
started. Every process the test starts is ended by its id.

    AccessibilityBusTest.py --build <build folder> --source <source folder>
"""

import argparse
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

REPLY_TIMEOUT_MS = 10_000


def normal_mode_title():
    """The Normal Mode window's title, from its one place in the source."""
    header = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "app", "NormalModeTitle.h")
    with open(header, encoding="utf-8") as text:
        found = re.search(r'^inline constexpr char normalModeTitle\[\] = "([^"\\]*)";$', text.read(), re.MULTILINE)
    if not found:
        sys.exit(f"{header} holds no normalModeTitle on one line")
    return found.group(1)


NORMAL_MODE = normal_mode_title()
CE_MODE = "OZO V2 - CE Mode"
# Buttons that close their window or end the program: pressed last, in this
# order (Exit the very last).
CLOSERS = ("Switch to CE Mode", "Switch to Normal Mode", "Close", "OK", "Exit")
# How a message or a file dialog is answered, in this order of preference:
# nothing is ever confirmed.
ANSWERS = ("Cancel", "No", "OK", "Close")
# The stand-ins on the program's search path.
PROGRAM_STAND_INS = ("xdg-open", "wine", "wscript", "x-terminal-emulator", "gnome-text-editor", "gedit", "kate",
                     "mousepad", "pluma", "xed", "featherpad", "leafpad")


class Failures(list):
    def add(self, text):
        print("FAIL: " + text, flush=True)
        self.append(text)


# --- The world: game folder, stand-ins, display, buses ----------------------

def lay_out_game(source, build, work):
    subprocess.run([os.path.join(source, "scripts", "make-demo"), build, os.path.join(work, "demo")],
                   check=True, stdout=subprocess.DEVNULL)
    ozo = os.path.join(work, "demo", "Halo", "ozo")
    stand_ins = os.path.join(work, "stand-ins")
    os.makedirs(stand_ins)
    record = os.path.join(work, "started.log")

    def stand_in(path, name):
        with open(path, "w") as f:
            f.write("#!/bin/sh\n"
                    "# Records that it was started, and with what.\n"
                    f"printf '%s' '{name}' >> '{record}'\n"
                    f"for a in \"$@\"; do printf ' [%s]' \"$a\" >> '{record}'; done\n"
                    f"echo >> '{record}'\n")
        os.chmod(path, 0o755)

    for name in PROGRAM_STAND_INS:
        stand_in(os.path.join(stand_ins, name), name)
    # Every shortcut's settings file names a stand-in tool of its own.
    for entry in sorted(os.listdir(ozo)):
        base, extension = os.path.splitext(entry)
        if extension.lower() == ".ini" and base not in ("CE", "Offsets"):
            tool = os.path.join(stand_ins, base + "-tool")
            stand_in(tool, base + "-tool")
            with open(os.path.join(ozo, entry), "wb") as f:
                f.write(tool.encode() + b"\r\n")
    return ozo, stand_ins, record


class Processes:
    """Every process the test starts, each in a process group of its own, so
    that it and whatever it started are ended by its id."""

    def __init__(self):
        self.started = []

    def start(self, name, command, **options):
        process = subprocess.Popen(command, start_new_session=True, **options)
        self.started.append((name, process))
        return process

    def end_all(self):
        for name, process in reversed(self.started):
            for sig in (signal.SIGTERM, signal.SIGKILL):
                try:
                    os.killpg(process.pid, sig)
                except ProcessLookupError:
                    break
                try:
                    process.wait(timeout=5)
                    break
                except subprocess.TimeoutExpired:
                    continue
            # Whatever the group left behind.
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.started.clear()


def start_display(processes, work):
    # A child of this test, so that the test ends it by its id and reaps it.
    # Xvfb picks a free display number itself and writes it to a pipe
    # (-displayfd): two runs at the same time never meet on one display, as
    # they could when each looked for a free number first.
    read_end, write_end = os.pipe()
    log = open(os.path.join(work, "xvfb.log"), "w")
    xvfb = processes.start("Xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                                    "-nolisten", "tcp"], stdout=log, stderr=log, pass_fds=(write_end,))
    os.close(write_end)
    told = b""
    deadline = time.monotonic() + 30
    while not told.endswith(b"\n") and time.monotonic() < deadline and xvfb.poll() is None:
        ready, _, _ = select.select([read_end], [], [], 0.2)
        if ready:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            told += chunk
    os.close(read_end)
    if not told.strip().isdigit() or xvfb.poll() is not None:
        raise RuntimeError("no virtual display could be started (see xvfb.log)")
    return ":" + told.strip().decode()


def start_session_bus(processes):
    bus = processes.start("session bus", ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                          stdout=subprocess.PIPE, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        raise RuntimeError("the D-Bus session bus did not start")
    return address


def call_session_bus(environment, *arguments):
    return subprocess.run(["dbus-send", "--session", "--print-reply", *arguments], env=environment,
                          capture_output=True, text=True)


def start_accessibility_bus(processes, environment):
    processes.start("accessibility bus", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                    env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        reply = call_session_bus(environment, "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress")
        if reply.returncode == 0 and "unix:" in reply.stdout:
            break
        time.sleep(0.1)
    else:
        raise RuntimeError("the accessibility bus did not start")
    # What a screen reader does when it starts: accessibility on.
    reply = call_session_bus(environment, "--dest=org.a11y.Bus", "/org/a11y/bus",
                             "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                             "string:IsEnabled", "variant:boolean:true")
    if reply.returncode != 0:
        raise RuntimeError("accessibility could not be turned on: " + reply.stderr)


# --- The screen reader's side ------------------------------------------------

class Reader:
    def __init__(self, Atspi, GLib, pid, failures):
        self.Atspi = Atspi
        self.GLib = GLib
        self.pid = pid
        self.failures = failures
        self.walked = set()

    def application(self, wait=20.0):
        deadline = time.monotonic() + wait
        while time.monotonic() < deadline:
            desktop = self.Atspi.get_desktop(0)
            desktop.clear_cache()
            for i in range(desktop.get_child_count()):
                app = desktop.get_child_at_index(i)
                try:
                    if app is not None and app.get_process_id() == self.pid:
                        return app
                except self.GLib.Error:
                    continue
            time.sleep(0.2)
        return None

    def state(self, accessible, state):
        try:
            return accessible.get_state_set().contains(state)
        except self.GLib.Error:
            return False

    def children(self, accessible):
        try:
            return [accessible.get_child_at_index(i) for i in range(accessible.get_child_count())]
        except self.GLib.Error:
            return []

    def windows(self):
        """The program's windows on screen, by their object path."""
        app = self.application(wait=2.0)
        if app is None:
            return {}
        app.clear_cache()
        shown = {}
        for window in self.children(app):
            if window is not None and self.state(window, self.Atspi.StateType.SHOWING):
                shown[window.path] = window
        return shown

    def settled_windows(self, before, quiet=0.5, longest=6.0):
        """The windows once nothing has changed for a moment: a short one
        after a window came or went, twice as long while none has."""
        deadline = time.monotonic() + longest
        seen = self.windows()
        stable_since = time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(0.1)
            now = self.windows()
            if now.keys() != seen.keys():
                seen, stable_since = now, time.monotonic()
                continue
            needed = quiet if now.keys() != before.keys() else 2 * quiet
            if time.monotonic() - stable_since >= needed:
                break
        return seen

    def descendants(self, accessible, roles):
        found = []

        def visit(node, depth):
            if node is None or depth > 12:
                return
            try:
                role = node.get_role()
            except self.GLib.Error:
                return
            if role in roles and self.state(node, self.Atspi.StateType.SHOWING):
                found.append(node)
            for child in self.children(node):
                visit(child, depth + 1)

        visit(accessible, 0)
        return found

    def buttons(self, window):
        return self.descendants(window, {self.Atspi.Role.PUSH_BUTTON})

    def name(self, accessible):
        try:
            return accessible.get_name() or ""
        except self.GLib.Error:
            return ""

    def act(self, accessible, wanted):
        """Runs the named action; gives the time to the reply, or None when
        no reply came."""
        Action = self.Atspi.Action
        try:
            names = [Action.get_action_name(accessible, i) for i in range(Action.get_n_actions(accessible))]
        except self.GLib.Error as error:
            return None, f"tells no actions ({error.message})"
        lower = [n.lower() for n in names]
        if wanted.lower() not in lower:
            return None, f"offers no {wanted} action (only {names})"
        started = time.monotonic()
        try:
            Action.do_action(accessible, lower.index(wanted.lower()))
        except self.GLib.Error as error:
            return None, f"no reply within {REPLY_TIMEOUT_MS // 1000} s ({error.message})"
        return time.monotonic() - started, None

    # --- What is checked ------------------------------------------------------

    def check_names(self, window, title):
        Atspi = self.Atspi
        labels = {self.name(label) for label in self.descendants(window, {Atspi.Role.LABEL})}
        named_by_label = {Atspi.Role.COMBO_BOX, Atspi.Role.TEXT, Atspi.Role.ENTRY, Atspi.Role.PASSWORD_TEXT}
        controls = {Atspi.Role.PUSH_BUTTON, Atspi.Role.CHECK_BOX, Atspi.Role.LIST, Atspi.Role.LABEL,
                    Atspi.Role.PANEL, Atspi.Role.FILLER} | named_by_label
        for control in self.descendants(window, controls):
            role = control.get_role()
            name = self.name(control)
            what = f"{title}: a {control.get_role_name()}"
            if role in (Atspi.Role.PANEL, Atspi.Role.FILLER) and not name:
                continue  # a plain container, not a control
            if not name:
                self.failures.add(f"{what} has no name")
            elif role in named_by_label and name not in labels:
                self.failures.add(f"{what} is named \"{name}\", which is no label's text (labels: {sorted(labels)})")

    def press(self, where, button, windows_before):
        """Presses a button; gives the windows that the press opened."""
        label = f"{where} / \"{self.name(button)}\""
        took, why = self.act(button, "Press")
        if took is None:
            self.failures.add(f"{label}: {why}")
            # Whatever it opened is closed, so that the press's reply comes.
            opened = {p: w for p, w in self.windows().items() if p not in windows_before}
            self.close_all(opened)
            return {}
        after = self.settled_windows(windows_before)
        opened = {p: w for p, w in after.items() if p not in windows_before}
        print(f"pressed {label}: reply after {took * 1000:.0f} ms; opened: "
              f"{[self.name(w) or w.get_role_name() for w in opened.values()] or 'nothing'}", flush=True)
        if took * 1000 > 2000:
            self.failures.add(f"{label}: the reply took {took * 1000:.0f} ms")
        return opened

    def first_button(self, window, preferred):
        """The window's button named first in the list of preferred names."""
        by_name = {}
        for button in self.buttons(window):
            by_name.setdefault(self.name(button), button)
        return next((by_name[n] for n in preferred if n in by_name), None)

    def close_all(self, windows):
        for window in windows.values():
            button = self.first_button(window, ANSWERS)
            if button is not None:
                self.act(button, "Press")

    def close_own(self, window, where):
        button = self.first_button(window, ("Close", "OK"))
        if button is not None:
            self.press(f"{where} > {self.name(window)}", button, self.windows())

    def answer(self, window, where):
        """A message box or a file dialog: answered without confirming
        anything; its buttons answer at once too."""
        title = self.name(window) or window.get_role_name()
        button = self.first_button(window, ANSWERS)
        if button is None:
            self.failures.add(f"{where} > {title}: no button answers it "
                              f"({[self.name(b) for b in self.buttons(window)]})")
        else:
            self.press(f"{where} > {title}", button, self.windows())

    def is_ours(self, window):
        """One of the program's own windows: not a message box, and not a
        file dialog (the only windows with a Cancel button)."""
        return (window.get_role() != self.Atspi.Role.ALERT
                and "Cancel" not in {self.name(b) for b in self.buttons(window)})

    def tick_play_box(self, window, where):
        if not (self.name(window) == NORMAL_MODE or self.name(window) == CE_MODE):
            return
        for box in self.descendants(window, {self.Atspi.Role.CHECK_BOX}):
            if self.name(box).startswith("Play"):
                if not self.state(box, self.Atspi.StateType.CHECKED):
                    took, why = self.act(box, "Toggle")
                    if took is None:
                        self.failures.add(f"{where} / the Play box: {why}")
                    time.sleep(0.3)
                    box.clear_cache()
                    if not self.state(box, self.Atspi.StateType.CHECKED):
                        self.failures.add(f"{where} / the Play box is not ticked after its Toggle action")
                return
        self.failures.add(f"{where}: no Play box")

    def walk(self, window, where, skip=()):
        """Presses every button of one of the program's windows, walks every
        window of its own that a press opens, answers every message."""
        title = self.name(window)
        where = f"{where} > {title}" if where else title
        self.walked.add(title)
        if window.get_role() not in (self.Atspi.Role.FRAME, self.Atspi.Role.DIALOG):
            self.failures.add(f"{where} is a {window.get_role_name()}, not a frame or a dialog")
        self.check_names(window, where)
        self.tick_play_box(window, where)
        names = [self.name(b) for b in self.buttons(window)]
        closers = sorted((n for n in names if n in CLOSERS and n not in skip), key=CLOSERS.index)
        order = [n for n in names if n not in CLOSERS] + closers
        pressed_names = {}
        for name in order:
            if window.path not in self.windows():
                break  # the window has closed
            index = pressed_names.get(name, 0)
            pressed_names[name] = index + 1
            candidates = [b for b in self.buttons(window) if self.name(b) == name]
            if index >= len(candidates):
                continue
            button = candidates[index]
            if not self.state(button, self.Atspi.StateType.ENABLED):
                # Playing unticks the Play box, which locks its buttons.
                self.tick_play_box(window, where)
                button.clear_cache()
                if not self.state(button, self.Atspi.StateType.ENABLED):
                    self.failures.add(f"{where} / \"{name}\" stays disabled")
                    continue
            before = self.windows()
            opened = self.press(where, button, before)
            self.handle(opened, where)

    def handle(self, opened, where):
        for window in opened.values():
            if window.path not in self.windows():
                continue
            if not self.is_ours(window):
                self.answer(window, where)
            elif self.name(window) not in self.walked:
                skip = ("Exit",) if self.name(window) == CE_MODE else ()
                self.walk(window, where, skip)
            else:
                # A window of ours seen before is closed by its own button;
                # one without (the offsets viewer) stays open.
                self.close_own(window, where)


def run(arguments):
    failures = Failures()
    processes = Processes()
    work = tempfile.mkdtemp(prefix="ozo-bus-")
    try:
        ozo, stand_ins, record = lay_out_game(arguments.source, arguments.build, work)
        home = os.path.join(work, "home")
        runtime = os.path.join(work, "runtime")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        display = start_display(processes, work)
        environment = {
            "HOME": home,
            "XDG_RUNTIME_DIR": runtime,
            "PATH": stand_ins + ":/usr/bin:/bin",
            "LANG": "C.UTF-8",
            "DISPLAY": display,
        }
        for kept in ("FONTCONFIG_FILE", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if kept in os.environ:
                environment[kept] = os.environ[kept]
        environment["DBUS_SESSION_BUS_ADDRESS"] = start_session_bus(processes)
        start_accessibility_bus(processes, environment)

        program_environment = dict(environment, QT_QPA_PLATFORM="xcb")
        program = processes.start("ozodeck", [os.path.join(ozo, "ozodeck")], cwd=ozo, env=program_environment)

        # The screen reader's side speaks to the same buses.
        os.environ.update(environment)
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi, GLib
        Atspi.init()
        Atspi.set_timeout(REPLY_TIMEOUT_MS, REPLY_TIMEOUT_MS)
        reader = Reader(Atspi, GLib, program.pid, failures)

        if reader.application() is None:
            failures.add("the program never appeared on the accessibility bus")
            return failures
        normal = None
        deadline = time.monotonic() + 20
        while normal is None and time.monotonic() < deadline:
            normal = next((w for w in reader.windows().values() if reader.name(w) == NORMAL_MODE
                           and w.get_role() == Atspi.Role.FRAME), None)
            time.sleep(0.2)
        if normal is None:
            seen = [f"{w.get_role_name()} \"{reader.name(w)}\"" for w in reader.windows().values()]
            failures.add(f"no frame named \"{NORMAL_MODE}\" (windows on screen: {seen})")
            return failures
        # Messages at start-up (none are expected in the demo folder).
        reader.handle({p: w for p, w in reader.windows().items() if p != normal.path}, "start-up")

        reader.walk(normal, "")
        for expected in (NORMAL_MODE, CE_MODE, "PPF 1/2/3 Apply - PPF 3 Undo", "Make a PPF", "Save map",
                         "Set a map", "About OZO", "Offsets", "Shorcuts", "CE Shorcuts"):
            if expected not in reader.walked:
                failures.add(f"the window \"{expected}\" was never reached")

        try:
            status = program.wait(timeout=15)
            if status != 0:
                failures.add(f"the program ended with status {status} after Exit")
        except subprocess.TimeoutExpired:
            failures.add("the program did not end after Exit")
        if os.path.exists(record):
            with open(record) as f:
                print("started stand-ins:\n" + f.read(), flush=True)
        return failures
    finally:
        processes.end_all()
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    failures = run(parser.parse_args())
    if failures:
        print(f"{len(failures)} failure(s):\n  " + "\n  ".join(failures), flush=True)
        return 1
    print("every press answered at once; every control is named", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
