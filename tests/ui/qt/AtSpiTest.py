#!/usr/bin/env python3
"""Nixer's three windows as a screen reader meets them, through AT-SPI.

Run inside a D-Bus session of its own (dbus-run-session); the test starts a private Xvfb, openbox
and the accessibility bus, runs a copy of Nixer from a folder of its own (its settings beside it)
and drives it with the keyboard alone, in the language the locale variables choose
(NIXER_TEST_LANGUAGE names it for the test). Arguments: the Nixer executable, the build's catalogues
(its share/locale), home page and mail address, and the version of Qt it was built with.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

NIXER = os.path.abspath(sys.argv.pop(1))
LOCALE = os.path.abspath(sys.argv.pop(1))
HOME_PAGE = sys.argv.pop(1)
MAIL = sys.argv.pop(1)
QT_VERSION = tuple(int(part) for part in sys.argv.pop(1).split("."))
BOUND = 20.0  # seconds any one awaited condition may take
JAPANESE = os.environ.get("NIXER_TEST_LANGUAGE") == "ja"


def shown(english, japanese):
    """The text the user of the test's language reads; the Japanese is the design's own."""
    return japanese if JAPANESE else english


LOG = shown("List of the closed Internet Explorer windows", "閉じたInternet Explorerの一覧")
STATUS = shown("Status", "状態")
AUTO_EXIT = shown("Exit automatically after starting", "起動後、自動的に終了する")
DELAY = shown("Time until the automatic exit", "自動終了するまでの時間")
SETTINGS = shown("Settings", "環境設定")
ABOUT = shown("Version Information", "ﾊﾞｰｼﾞｮﾝ情報")

# What each control exposes: (window, role, name, relation to the control that labels it,
# actions, (value, minimum, maximum, step) or None). The names are the captions a user sees.
EXPOSED = [
    ("main", "text", LOG, None, None, None),
    ("main", "push button", "Nixer", None, ["Press", "SetFocus"], None),
    ("main", "push button", "Setting...", None, ["Press", "SetFocus"], None),
    ("main", "push button", "About...", None, ["Press", "SetFocus"], None),
    ("main", "push button", "Exit", None, ["Press", "SetFocus"], None),
    ("main", "status bar", STATUS, None, None, None),
    ("setting", "check box", AUTO_EXIT, None, None, None),
    ("setting", "spin button", DELAY, DELAY, None, (0.0, 0.0, 60.0, 1.0)),
    ("setting", "push button", shown("Save", "登 録"), None, ["Press", "SetFocus"], None),
    ("setting", "push button", shown("Cancel", "ｷｬﾝｾﾙ"), None, ["Press", "SetFocus"], None),
    ("about", "push button", "OK", None, ["Press", "SetFocus"], None),
    ("about", "link", HOME_PAGE, None, ["Press"], None),
    ("about", "link", MAIL, None, ["Press"], None),
]


def wait_for(what, condition):
    deadline = time.monotonic() + BOUND
    while time.monotonic() < deadline:
        pump()
        result = condition()
        if result:
            return result
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


def pump():
    from gi.repository import GLib
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


class Desktop:
    """Xvfb, openbox and the accessibility bus, ended in reverse order. What they say goes to files
    of their own, shown when one of them has ended too early."""

    def __init__(self):
        self.processes = []
        self.logs = tempfile.mkdtemp(prefix="nixer-atspi-desktop-")
        read_end, write_end = os.pipe()
        self.start("Xvfb", ["-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                   pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            os.environ["DISPLAY"] = ":" + pipe.readline().strip()
        # Managing the screen once it runs its start-up command: windows shown before that would
        # never be given the focus.
        ready = os.path.join(self.logs, "openbox-ready")
        self.start("openbox", ["--sm-disable", "--startup", "touch " + ready])
        wait_for("openbox to manage the screen", lambda: os.path.exists(ready) or self.check_running())
        launcher = next(p for p in ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")
                        if os.path.exists(p))
        self.start(launcher, ["--launch-immediately"])

    def start(self, program, arguments, **options):
        log = open(os.path.join(self.logs, os.path.basename(program) + ".log"), "w")
        self.processes.append((program, subprocess.Popen([program, *arguments], stdout=log, stderr=log,
                                                         **options)))
        log.close()

    def check_running(self):
        for program, process in self.processes:
            if process.poll() is not None:
                with open(os.path.join(self.logs, os.path.basename(program) + ".log")) as log:
                    raise AssertionError("%s ended with status %d, saying:\n%s" % (
                        program, process.returncode, log.read()))
        return False

    def end(self):
        for _, process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(timeout=BOUND)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        shutil.rmtree(self.logs)


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)


class AtSpiTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop()
        os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        os.environ["QT_ACCESSIBILITY"] = "1"
        import pyatspi
        cls.pyatspi = pyatspi

    @classmethod
    def tearDownClass(cls):
        cls.desktop.end()

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="nixer-atspi-")
        # Laid out as the build tree is, so the copy finds the catalogues as the build's Nixer does.
        self.programdir = os.path.join(self.folder, "app")
        os.mkdir(self.programdir)
        program = os.path.join(self.programdir, "Nixer")
        shutil.copy(NIXER, program)
        shutil.copytree(LOCALE, os.path.join(self.folder, "share", "locale"))
        # No automatic exit, so each path ends only by its own keys; the delay shows 0.
        with open(os.path.join(self.programdir, "Nixer.ini"), "w") as ini:
            ini.write("[Setting]\nExitTime=0\n")
        # The addresses a link opens land in a file instead of a browser.
        self.opened = os.path.join(self.folder, "opened")
        tools = os.path.join(self.folder, "bin")
        os.mkdir(tools)
        with open(os.path.join(tools, "xdg-open"), "w") as opener:
            opener.write('#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' % self.opened)
        os.chmod(os.path.join(tools, "xdg-open"), 0o755)
        environment = dict(os.environ, PATH=tools + ":" + os.environ["PATH"], XDG_CURRENT_DESKTOP="")
        self.nixer = subprocess.Popen([program], env=environment, cwd=self.folder)
        self.events = []
        self.pyatspi.Registry.registerEventListener(self.events.append, "object:property-change:accessible-name",
                                                    "object:announcement")
        self.app = wait_for("Nixer on the accessibility bus", self.find_app)
        self.desktop.check_running()
        self.main = wait_for("the main window", lambda: self.window("Nixer Version 1.20"))
        wait_for("the focus on Exit", lambda: self.focused_name() == "Exit")

    def tearDown(self):
        self.pyatspi.Registry.deregisterEventListener(self.events.append, "object:property-change:accessible-name",
                                                      "object:announcement")
        if self.nixer.poll() is None:
            self.nixer.terminate()
            self.nixer.wait(timeout=BOUND)
        shutil.rmtree(self.folder)

    # Looking things up.

    def find_app(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.get_process_id() == self.nixer.pid:
                return app
        return None

    def window(self, title):
        # A hidden dialog stays among the application's windows, no longer showing.
        for window in self.app:
            if window is not None and window.name == title and window.getState().contains(
                    self.pyatspi.STATE_SHOWING):
                return window
        return None

    def controls(self, window):
        found = []

        def walk(node):
            for child in node:
                if child is None:
                    continue
                found.append(child)
                walk(child)

        walk(window)
        return found

    def role(self, role):
        # By the role itself: the names AT-SPI gives roles change between versions ("push button"
        # became "button").
        return getattr(self.pyatspi, "ROLE_" + role.upper().replace(" ", "_"))

    def control(self, window, role, name):
        for node in self.controls(window):
            if node.getRole() == self.role(role) and node.name == name:
                return node
        return None

    def focused_name(self):
        for window in self.app:
            for node in [window] + self.controls(window):
                if node.getState().contains(self.pyatspi.STATE_FOCUSED):
                    return node.name
        return None

    def open_dialog(self, keys, title):
        key(keys)
        return wait_for(title, lambda: self.window(title))

    def opened_addresses(self):
        if not os.path.exists(self.opened):
            return []
        with open(self.opened) as lines:
            return lines.read().split()

    # The table.

    def test_each_control_exposes_its_role_name_relations_actions_and_value(self):
        self.check_window("main", self.main)
        self.check_window("setting", self.open_dialog("alt+s", SETTINGS))
        key("shift+Tab", "Return")  # back from the check box to Cancel
        wait_for("the settings closed", lambda: self.window(SETTINGS) is None)
        self.check_window("about", self.open_dialog("alt+a", ABOUT))

    def check_window(self, name, window):
        for window_name, role, control_name, labelled_by, actions, value in EXPOSED:
            if window_name != name:
                continue
            with self.subTest(window=name, role=role, name=control_name):
                node = self.control(window, role, control_name)
                self.assertIsNotNone(node, "no %s named %s among %s" % (
                    role, control_name, [(n.getRoleName(), n.name) for n in self.controls(window)]))
                self.check(node, labelled_by, actions, value)

    def check(self, node, labelled_by, actions, value):
        relations = {r.getRelationType(): r.getTarget(0).name for r in node.getRelationSet()}
        if labelled_by is not None:
            self.assertEqual(relations.get(self.pyatspi.RELATION_LABELLED_BY), labelled_by)
        if actions is not None:
            action = node.queryAction()
            names = [action.getName(i) for i in range(action.nActions)]
            for wanted in actions:
                self.assertIn(wanted, names)
        if value is not None:
            held = node.queryValue()
            self.assertEqual((held.currentValue, held.minimumValue, held.maximumValue, held.minimumIncrement),
                             value)

    # Keyboard-only paths, one per action of the three windows.

    def test_nixer_key_sweeps_and_the_status_reaches_the_screen_reader(self):
        status = self.control(self.main, "status bar", STATUS)
        self.assertIsNotNone(status)
        del self.events[:]
        key("alt+n")
        # The status bar's text is its one label; the news carries that text, however often it repeats.
        shown = lambda: [n.name for n in self.controls(status) if n.getRole() == self.role("label")]
        if QT_VERSION >= (6, 8):
            # Read out at once by a screen reader, wherever the focus is.
            news = lambda: [str(e.any_data) for e in self.events
                            if e.type == "object:announcement" and e.source is not None and e.source.name == STATUS]
        else:
            # All Qt before 6.8 can send: the status label's new name.
            news = lambda: [e.source.name for e in self.events
                            if e.type == "object:property-change:accessible-name" and e.source is not None
                            and e.source.getRole() == self.role("label") and e.source.parent.name == STATUS]
        wait_for("news of the sweep", lambda: news() and news()[-1] in shown())
        self.assertTrue(news()[-1], "the news of a sweep says nothing")

    def test_setting_keys_change_the_delay_and_confirm_it(self):
        dialog = self.open_dialog("alt+s", SETTINGS)
        wait_for("the focus on the check box", lambda: self.focused_name() == AUTO_EXIT)
        key("space")  # on: the delay becomes 1
        spin = self.control(dialog, "spin button", DELAY)
        wait_for("the delay at 1", lambda: spin.queryValue().currentValue == 1.0)
        key("Tab", "Up", "Up")
        wait_for("the delay at 3", lambda: spin.queryValue().currentValue == 3.0)
        key("Tab", "Return")  # OK
        wait_for("the settings closed", lambda: self.window(SETTINGS) is None)
        with open(os.path.join(self.programdir, "Nixer.ini")) as ini:
            self.assertIn("ExitTime=3", ini.read())

    def test_about_links_open_from_the_keyboard_after_ok(self):
        self.open_dialog("alt+a", ABOUT)
        wait_for("the focus on OK", lambda: self.focused_name() == "OK")
        key("Tab")
        wait_for("the focus on the home page", lambda: self.focused_name() == HOME_PAGE)
        key("Return")
        wait_for("the home page opened", lambda: self.opened_addresses() == [HOME_PAGE])
        key("Tab")
        wait_for("the focus on the mail address", lambda: self.focused_name() == MAIL)
        key("space")
        wait_for("the mail opened", lambda: self.opened_addresses()[-1:] == ["mailto:" + MAIL])
        key("Escape")
        wait_for("the About dialog closed", lambda: self.window(ABOUT) is None)

    def test_link_press_action_opens_the_address(self):
        dialog = self.open_dialog("alt+a", ABOUT)
        link = self.control(dialog, "link", MAIL)
        link.queryAction().doAction(0)
        wait_for("the mail opened", lambda: self.opened_addresses() == ["mailto:" + MAIL])

    def test_exit_key_ends_the_program(self):
        key("alt+x")
        wait_for("Nixer ended", lambda: self.nixer.poll() is not None)
        self.assertEqual(self.nixer.returncode, 0)


if __name__ == "__main__":
    unittest.main()
