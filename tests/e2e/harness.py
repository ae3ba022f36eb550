"""Drives the real program under X from outside, as a player would: windows found by their
captions, real clicks and keys through xdotool, pixels read back with ImageMagick."""
import os
import re
import subprocess
import sys
import tempfile
import time

TWIPS_PER_PIXEL = 15


def px(twips):
    return round(twips / TWIPS_PER_PIXEL)


def run(*args, check=True):
    out = subprocess.run(args, capture_output=True, text=True, check=False)
    if check and out.returncode != 0:
        raise RuntimeError(f"{args} failed: {out.stderr}")
    return out.stdout


class Window:
    def __init__(self, wid, name):
        self.id = wid
        self.name = name

    def geometry(self):
        """(x, y, width, height) of the window's own area, frame excluded."""
        info = run("xwininfo", "-id", self.id)
        get = lambda key: int(re.search(rf"{key}:\s+(-?\d+)", info).group(1))
        return get("Absolute upper-left X"), get("Absolute upper-left Y"), get("Width"), get("Height")

    def pixel(self, x, y):
        """The colour at (x, y) of the window as #RRGGBB."""
        gx, gy, _, _ = self.geometry()
        text = run("import", "-window", "root", "-crop", f"1x1+{gx + x}+{gy + y}", "-depth", "8",
                   "txt:-")
        m = re.search(r"#([0-9A-Fa-f]{6})", text)
        return "#" + m.group(1).upper()

    def click(self, x, y):
        run("xdotool", "mousemove", "--window", self.id, str(x), str(y), "click", "1")
        time.sleep(0.15)

    def click_twips(self, left, top, width, height, menu_height=0):
        """Clicks the middle of a control placed in twips in the client area."""
        self.click(px(left + width / 2), px(top + height / 2) + menu_height)

    def focus(self):
        run("xdotool", "windowfocus", "--sync", self.id, check=False)
        time.sleep(0.05)

    def key(self, *keys):
        self.focus()
        run("xdotool", "key", "--clearmodifiers", *keys)
        time.sleep(0.15)

    def type(self, text):
        self.focus()
        run("xdotool", "type", "--delay", "5", text)
        time.sleep(0.1)

    def screenshot(self, path):
        gx, gy, w, h = self.geometry()
        run("import", "-window", "root", "-crop", f"{w}x{h}+{gx}+{gy}", path)


class Game:
    """One run of the program."""

    def __init__(self, exe, env=None, cwd=None):
        self.exe = exe
        full_env = dict(os.environ)
        full_env.pop("QT_QPA_PLATFORM", None)
        full_env.update(env or {})
        self.log = tempfile.NamedTemporaryFile(prefix="perukina-", suffix=".log", delete=False)
        self.proc = subprocess.Popen([exe], env=full_env, cwd=cwd or tempfile.gettempdir(),
                                     stdout=self.log, stderr=subprocess.STDOUT)

    def windows(self, name):
        """The program's visible windows captioned exactly so, newest first."""
        return [w for w in self.all_windows() if w.name == name]

    def all_windows(self):
        if self.proc.poll() is not None:
            return []
        out = run("xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid), "--name", "",
                  check=False)
        found = []
        for wid in reversed(out.split()):
            found.append(Window(wid, run("xdotool", "getwindowname", wid, check=False).rstrip("\n")))
        return found

    def window(self, name, timeout=10.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            found = self.windows(name)
            if found:
                time.sleep(0.2)  # let it paint
                return found[0]
            if self.proc.poll() is not None:
                raise AssertionError(f"program ended (status {self.proc.returncode}) "
                                     f"while waiting for {name!r}")
            time.sleep(0.05)
        raise AssertionError(f"no window {name!r} after {timeout} s; open: {self.open_captions()}")

    def gone(self, name, timeout=10.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if not self.windows(name):
                return
            time.sleep(0.05)
        raise AssertionError(f"window {name!r} still open")

    def open_captions(self):
        return sorted(w.name for w in self.all_windows() if w.name)

    def box(self, title, timeout=10.0):
        """The message box with this title: (window, its text)."""
        w = self.window(title, timeout)
        w.key("ctrl+c")  # a box copies its title and text
        text = run("xclip", "-o", "-selection", "clipboard", check=False)
        assert text.startswith(title + "\n"), f"box {title!r} copied {text!r}"
        text = text[len(title) + 1:]
        return w, text

    def wait(self, timeout=10.0):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"program still running after {timeout} s")

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    def output(self):
        self.log.flush()
        with open(self.log.name, encoding="utf-8", errors="replace") as f:
            return f.read()


def main(tests):
    """Runs each test(exe) in turn; the program is the first argument."""
    exe = os.path.abspath(sys.argv[1])
    failed = 0
    for test in tests:
        try:
            test(exe)
            print(f"ok   {test.__name__}")
        except Exception as e:  # noqa: BLE001 - report every failure and go on
            failed += 1
            print(f"FAIL {test.__name__}: {e}")
    print(f"{len(tests) - failed} passed, {failed} failed")
    sys.exit(1 if failed else 0)
