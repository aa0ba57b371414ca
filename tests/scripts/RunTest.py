#!/usr/bin/env python3
"""./run as a user starts it, on X displays of the test's own.

Two ./run side by side, as a user starts them from two terminals:
`./run vantrel` and `./run brimsel`, started together on a display without
a window manager. Each program must reach a simulated extender of its own:
Vantrel reads channel 0 (its status bar says the read is done, and its
simulator served the directory and the stored record), Brimsel gets the
parameters (its message box says so, and the port A rate stored in its
simulator shows in its window); neither simulator hears the other program.
Then Brimsel is closed by Alt+F4, its ./run ends, and Vantrel, still
running, reads a record stored since; at last Vantrel is closed the same
way and its ./run ends too.

The display decides where the windows go: on a bare display the program's
window is its own (override-redirect, a child of the root window, so that
nothing waits for a window manager), under openbox the manager takes it
(in a frame of the manager's, no larger than the window: no title bar of
the manager's).

The pointer and keys are real (xdotool on the display); the windows are
found and read through each run's own Wine session (window_list, run with
the run's prefix), once the program's window is on the display and so its
Wine server is up. ./run uses the trees built (SKIP_BUILD=1) from a folder
of the test's own (BUILD_ROOT: links to the trees), so that its run folders
and Wine prefixes are not those of a developer's ./run; the first run's
prefix is a copy of the tests' prefix, as a developer's first ./run would
make it anew. A picture of both programs side by side goes to the
screenshots folder of the trees."""
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TREES = os.path.abspath(os.environ.get("BUILD_ROOT", os.path.join(ROOT, "build")))
WINDOW_LIST = os.environ.get("WINDOW_LIST", os.path.join(TREES, "win", "tests", "window_list.exe"))
SIMCTL = os.path.join(TREES, "host", "tools", "extender-sim", "extender-simctl")

# What each program is asked for, and what shows that it was done.
VANTREL_TITLE = "Vantrel"
BRIMSEL_TITLE = "Brimsel V1.30C"
READ_BUTTON = "读取当前通道"
READ_DONE = "读取完成！"
GET_BUTTON = "获取参数"
GET_DONE = "获取成功！"
# Port A's rate in the parameter block (the byte's high nibble is the
# rate's index, no parity), the rest as the simulator starts: one that no
# box of Brimsel shows yet (it keeps what it showed last in its settings).
PORT_A_RATES = [("115200", "90"), ("57600", "80"), ("4800", "20")]
PARAMS_AFTER_PORT_A = "30 30 30 30 30 50 05 05 05 05 05 05 01 00 00 00"

START_BOUND = 300   # a run that makes its Wine prefix, on a loaded machine
STEP_BOUND = 60


def wait_until(check, bound, what):
    """check() until it returns something true, at most bound seconds."""
    end = time.monotonic() + bound
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError(f"not within {bound} s: {what}")
        time.sleep(0.3)


class Display:
    """An Xvfb display of the test's own, on a number no X server has, with
    openbox on it when asked for."""

    def __init__(self, window_manager=False):
        self.manager = None
        number = 300 + os.getpid() % 200
        while True:
            while os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
                number += 1
            ready_r, ready_w = os.pipe()
            self.process = subprocess.Popen(
                ["Xvfb", f":{number}", "-displayfd", str(ready_w), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
                pass_fds=(ready_w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(ready_w)
            with os.fdopen(ready_r) as ready:
                said = ready.readline().strip()
            if said:
                self.name = f":{number}"
                break
            self.process.wait(timeout=30)
            number += 1
        if window_manager:
            env = dict(os.environ, DISPLAY=self.name)
            self.manager = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL)
            wait_until(lambda: "window id" in subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env, capture_output=True, text=True,
                timeout=30).stdout, STEP_BOUND, "openbox names itself on the root window")

    def close(self):
        for process in (self.manager, self.process):
            if process:
                process.terminate()
                process.wait(timeout=30)


class Run:
    """One ./run of a program, its output in a file."""

    def __init__(self, program, display, folder):
        self.program = program
        self.output_path = os.path.join(folder, program + ".out")
        env = {k: v for k, v in os.environ.items() if not k.startswith("WINE")}
        env.update(DISPLAY=display, SKIP_BUILD="1", BUILD_ROOT=folder)
        with open(self.output_path, "wb") as out:
            self.process = subprocess.Popen([os.path.join(ROOT, "run"), program], cwd=ROOT, env=env, stdout=out,
                                            stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                            start_new_session=True)
        self.ctl = self.rundir = self.prefix = None

    def output(self):
        with open(self.output_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def wait_for_simulator(self):
        """The control socket ./run prints; the run folder and prefix are
        named after the folder that holds it."""
        def said():
            if self.process.poll() is not None:
                raise AssertionError(f"./run {self.program} ended ({self.process.returncode}):\n{self.output()}")
            return re.search(r"-s (\S+) help\)", self.output())
        found = wait_until(said, START_BOUND, f"./run {self.program} names its simulator")
        self.ctl = os.path.join(ROOT, found.group(1))
        self.rundir = os.path.dirname(self.ctl)
        self.prefix = os.path.join(os.path.dirname(self.rundir), "wineprefix-" + os.path.basename(self.rundir))

    def sim(self, *args):
        done = subprocess.run([SIMCTL, "-s", self.ctl, *args], capture_output=True, text=True, timeout=30)
        if done.returncode != 0:
            raise AssertionError(f"extender-simctl {' '.join(args)} for {self.program}: {done.stdout}{done.stderr}")
        return done.stdout

    def windows(self):
        """The visible windows of the run's Wine session: (kind, top-level
        window, class, left, top, width, height, text)."""
        env = dict(os.environ, WINEPREFIX=self.prefix, WINEDEBUG="-all")
        done = subprocess.run(["wine", WINDOW_LIST], env=env, capture_output=True, timeout=120)
        rows = []
        for line in done.stdout.decode("utf-8", errors="replace").splitlines():
            parts = line.split(" ", 7)
            if len(parts) >= 7 and parts[0] in ("top", "child"):
                rows.append((parts[0], parts[1], parts[2], *map(int, parts[3:7]), parts[7] if len(parts) > 7 else ""))
        return rows

    def move(self, top, x, y):
        env = dict(os.environ, WINEPREFIX=self.prefix, WINEDEBUG="-all")
        subprocess.run(["wine", WINDOW_LIST, "move", top, str(x), str(y)], env=env, check=True, timeout=120,
                       stdout=subprocess.DEVNULL)

    def stop(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait(timeout=20)
        if self.prefix:
            subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=self.prefix), timeout=60,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def find(rows, kind, top=None, cls=None, text=None):
    for row in rows:
        if row[0] == kind and (top is None or row[1] == top) and (cls is None or row[2] == cls) and \
                (text is None or row[7].strip() == text):
            return row
    return None


def centre(row):
    return row[3] + row[5] // 2, row[4] + row[6] // 2


class RunTest(unittest.TestCase):
    def setUp(self):
        # Beside the trees: the prefix copies are hard links.
        self.folder = tempfile.mkdtemp(prefix="run-test-", dir=TREES)
        for tree in ("win", "host"):
            os.symlink(os.path.join(TREES, tree), os.path.join(self.folder, tree))
        tests_prefix = os.path.join(TREES, "wineprefix")
        if os.path.exists(os.path.join(tests_prefix, ".initialised")):
            subprocess.run(["bash", os.path.join(ROOT, "scripts", "clone-prefix.sh"), tests_prefix,
                            os.path.join(self.folder, "wineprefix-run")], check=True, timeout=300)
        self.display = None
        self.runs = []

    def tearDown(self):
        for run in self.runs:
            run.stop()
        if self.display:
            self.display.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=self.display.name), check=True, timeout=30)

    def click(self, point):
        self.xdotool("mousemove", str(point[0]), str(point[1]), "click", "1")

    def on_display(self, title):
        """True once a window of that title is on the display."""
        done = subprocess.run(["xdotool", "search", "--name", f"^{re.escape(title)}$"],
                              env=dict(os.environ, DISPLAY=self.display.name), capture_output=True, timeout=30)
        return done.returncode == 0 and done.stdout.strip()

    def keys_to(self, title, keys):
        """Keys typed once the window of that title has the display's focus."""
        def focused():
            done = subprocess.run(["xdotool", "getwindowfocus", "-f"], env=dict(os.environ, DISPLAY=self.display.name),
                                  capture_output=True, text=True, timeout=30)
            return done.returncode == 0 and done.stdout.strip() in (self.on_display(title) or b"").decode().split()
        wait_until(focused, STEP_BOUND, f"the {title} window has the focus")
        self.xdotool("key", keys)

    def main_window(self, run, title):
        def shown():
            if run.process.poll() is not None:
                raise AssertionError(f"./run {run.program} ended ({run.process.returncode}):\n{run.output()}")
            return self.on_display(title)
        wait_until(shown, START_BOUND, f"the {title} window on the display")
        return wait_until(lambda: find(run.windows(), "top", text=title), STEP_BOUND,
                          f"the {title} window in its Wine session")[1]

    def moved(self, run, title, left):
        """The run's windows once its main window is at left."""
        def there():
            rows = run.windows()
            main = find(rows, "top", text=title)
            return rows if main and main[3] == left else None
        return wait_until(there, STEP_BOUND, f"{title} moved to {left}")

    def ended(self, run):
        try:
            run.process.wait(timeout=STEP_BOUND)
        except subprocess.TimeoutExpired:
            self.fail(f"./run {run.program} did not end within {STEP_BOUND} s of its program's close:\n{run.output()}")
        self.assertEqual(0, run.process.returncode, f"./run {run.program}:\n{run.output()}")

    def test_two_runs_side_by_side_each_with_its_own_device(self):
        self.display = Display()
        # Brimsel first, and up before Vantrel starts: Brimsel's run is the
        # first (build/run, whose prefix the second run's is made from), and
        # it is the one closed first below, while the second goes on.
        brimsel = Run("brimsel", self.display.name, self.folder)
        self.runs = [brimsel]
        brimsel.wait_for_simulator()
        vantrel = Run("vantrel", self.display.name, self.folder)
        self.runs = [vantrel, brimsel]
        vantrel.wait_for_simulator()
        self.assertNotEqual(vantrel.rundir, brimsel.rundir, "both runs took one run folder")
        self.assertEqual("run", os.path.basename(brimsel.rundir), "the run started first took build/run")
        vantrel.sim("slot", "set", "0", "5", "0600A1B2C3D4")

        vantrel_main = self.main_window(vantrel, VANTREL_TITLE)
        brimsel_main = self.main_window(brimsel, BRIMSEL_TITLE)
        # Apart, so that each click lands on the program it is meant for.
        vantrel.move(vantrel_main, 0, 0)
        brimsel.move(brimsel_main, 820, 0)

        # Vantrel reads channel 0 from its own simulator.
        rows = self.moved(vantrel, VANTREL_TITLE, 0)
        status = find(rows, "child", vantrel_main, "msctls_statusbar32")
        self.assertIsNotNone(status, f"Vantrel's status bar: {rows}")
        self.assertNotEqual(READ_DONE, status[7].strip())
        self.click(centre(find(rows, "child", vantrel_main, "Button", READ_BUTTON)))

        def read_done():
            row = find(vantrel.windows(), "child", vantrel_main, "msctls_statusbar32")
            return row and row[7].strip() == READ_DONE
        wait_until(read_done, STEP_BOUND, f"Vantrel's status bar says {READ_DONE}")
        log = vantrel.sim("log")
        self.assertRegex(log, r"tcp ok .*directory of channel 0: 1 slot", log)
        self.assertRegex(log, r"tcp ok .*read \d+ byte\(s\) at 006800", log)

        # Brimsel gets the parameters from its own simulator.
        rows = self.moved(brimsel, BRIMSEL_TITLE, 820)
        shown = {r[7].strip() for r in rows if r[0] == "child" and r[2] == "ComboBox"}
        rate, byte = next((rate, byte) for rate, byte in PORT_A_RATES if rate not in shown)
        brimsel.sim("params", byte + " " + PARAMS_AFTER_PORT_A)
        self.click(centre(find(rows, "child", brimsel_main, "Button", GET_BUTTON)))

        def box():
            rows = brimsel.windows()
            for top in rows:
                if top[0] == "top" and top[2] == "#32770":
                    text = find(rows, "child", top[1], "Static", GET_DONE)
                    if text:
                        return rows, top
                    texts = [r[7] for r in rows if r[0] == "child" and r[1] == top[1]]
                    raise AssertionError(f"Brimsel's message box says {texts}")
            return None
        rows, message = wait_until(box, STEP_BOUND, f"Brimsel's message box {GET_DONE}")
        self.assertIsNotNone(find(rows, "child", brimsel_main, "ComboBox", rate),
                             f"port A's rate {rate} in Brimsel's window: {[r for r in rows if r[2] == 'ComboBox']}")
        self.assertIn("get parameter block", brimsel.sim("log"))
        os.makedirs(os.path.join(TREES, "screenshots"), exist_ok=True)
        subprocess.run(["import", "-window", "root", os.path.join(TREES, "screenshots", "run-side-by-side.png")],
                       env=dict(os.environ, DISPLAY=self.display.name), timeout=60)
        self.click(centre(find(rows, "child", message[1], "Button", "OK")))
        wait_until(lambda: not find(brimsel.windows(), "top", cls="#32770"), STEP_BOUND, "the message box closed")

        # Neither program reached the other's simulator.
        self.assertNotIn("get parameter block", vantrel.sim("log"))
        self.assertNotIn("directory of channel", brimsel.sim("log"))

        # Brimsel closed (its main window is the active one again): the first
        # run ends, Vantrel's, made from it, stays and still reads from its
        # simulator.
        self.keys_to(BRIMSEL_TITLE, "alt+F4")
        self.ended(brimsel)
        self.assertIsNone(vantrel.process.poll(), f"Vantrel's ./run ended with Brimsel's:\n{vantrel.output()}")
        vantrel.sim("slot", "set", "0", "7", "0600A1B2C3D5")
        vantrel.sim("log", "clear")
        rows = vantrel.windows()
        self.click(centre(find(rows, "child", vantrel_main, "Button", READ_BUTTON)))
        wait_until(lambda: re.search(r"tcp ok .*read \d+ byte\(s\) at 007800", vantrel.sim("log")), STEP_BOUND,
                   "Vantrel reads the record stored after Brimsel's close")
        wait_until(read_done, STEP_BOUND, f"Vantrel's status bar says {READ_DONE} again")

        # Vantrel closed the same way, made the active window by a click on
        # its status bar.
        self.click(centre(find(vantrel.windows(), "child", vantrel_main, "msctls_statusbar32")))
        self.keys_to(VANTREL_TITLE, "alt+F4")
        self.ended(vantrel)


    def test_the_window_goes_to_a_window_manager_only_where_there_is_one(self):
        # One prefix for both: the second case turns it round.
        for name, manager in (("a bare display", False), ("openbox", True)):
            with self.subTest(name):
                for earlier in self.runs:
                    earlier.stop()
                if self.display:
                    self.display.close()
                self.display = Display(window_manager=manager)
                env = dict(os.environ, DISPLAY=self.display.name)
                run = Run("brimsel", self.display.name, self.folder)
                self.runs.append(run)
                run.wait_for_simulator()
                self.main_window(run, BRIMSEL_TITLE)
                window = self.on_display(BRIMSEL_TITLE).split()[0].decode()
                info = subprocess.run(["xwininfo", "-id", window], env=env, capture_output=True, text=True,
                                      timeout=30).stdout
                tree = subprocess.run(["xwininfo", "-id", window, "-tree"], env=env, capture_output=True, text=True,
                                      timeout=30).stdout
                own = re.search(r"Override Redirect State: yes", info) is not None
                parent = re.search(r"Parent window id: (0x[0-9a-f]+)(.*)", tree)
                self.assertEqual(not manager, own, f"{name}: {info}")
                self.assertEqual(not manager, "(the root window)" in parent.group(2), f"{name}: {tree}")
                if manager:
                    size = re.compile(r"Width: (\d+)\s+Height: (\d+)", re.S)
                    frame = subprocess.run(["xwininfo", "-id", parent.group(1)], env=env, capture_output=True,
                                           text=True, timeout=30).stdout
                    self.assertEqual(size.search(info).groups(), size.search(frame).groups(),
                                     f"{name}: the manager's frame is larger than the window: {frame}")
                self.keys_to(BRIMSEL_TITLE, "alt+F4")
                self.ended(run)


if __name__ == "__main__":
    unittest.main()
