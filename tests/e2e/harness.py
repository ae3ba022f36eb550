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


def run(*args, check=True, display=None):
    env = dict(os.environ, DISPLAY=display) if display else None
    out = subprocess.run(args, capture_output=True, text=True, check=False, env=env)
    if check and out.returncode != 0:
        raise RuntimeError(f"{args} failed: {out.stderr}")
    return out.stdout


# Where the player looks and points. Normally the game's own X server; when the game runs on a
# compositor's XWayland, its windows are found there but seen, clicked and typed at through the
# compositor's own window on this display, whose origin is the compositor's.
SCREEN = {"display": None}


def on_screen(*args, check=True):
    """An X tool run on the display the player looks at."""
    return run(*args, check=check, display=SCREEN["display"])


# How far a hand moves a mouse between two of its reports, at a brisk pace (a thousand pixels a
# second, reported 125 times a second).
POINTER_STEP = 8


def point_at(x, y):
    """Moves the pointer of the screen the player looks at to (x, y) as a mouse moves it: along
    the way in short steps, not in one jump. A compositor's XWayland takes a press that follows
    the step into a window with no move inside it at the pointer's place plus that step (Weston
    14 with XWayland 24): a hand's step is a few pixels, a jump across the screen misses."""
    out = on_screen("xdotool", "getmouselocation", "--shell")
    at = dict(line.split("=", 1) for line in out.split())
    x0, y0 = int(at["X"]), int(at["Y"])
    steps = max(1, -(-max(abs(x - x0), abs(y - y0)) // POINTER_STEP))
    path = []
    for i in range(1, steps + 1):
        path += ["mousemove", str(round(x0 + (x - x0) * i / steps)),
                 str(round(y0 + (y - y0) * i / steps))]
    on_screen("xdotool", *path)


def grab(*args):
    """`import` of the screen the player sees, as bytes."""
    env = dict(os.environ, DISPLAY=SCREEN["display"]) if SCREEN["display"] else None
    return subprocess.run(["import", "-window", "root", *args], capture_output=True, check=True,
                          env=env).stdout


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
        text = grab("-crop", f"1x1+{gx + x}+{gy + y}", "-depth", "8", "txt:-").decode()
        m = re.search(r"#([0-9A-Fa-f]{6})", text)
        return "#" + m.group(1).upper()

    def wait_pixel(self, x, y, colour, timeout=10.0):
        """The colour at (x, y) once it is this one (the window may still be painting)."""
        deadline = time.time() + timeout
        seen = self.pixel(x, y)
        while seen != colour and time.time() < deadline:
            time.sleep(0.1)
            seen = self.pixel(x, y)
        return seen

    def click(self, x, y):
        if SCREEN["display"]:
            gx, gy, _, _ = self.geometry()
            # A compositor hands the pointer to the window under it once it has drawn the move
            # (Weston 14 does so on its next frame), so the press comes a moment later, as a
            # player's does.
            point_at(gx + x, gy + y)
            time.sleep(0.1)
            on_screen("xdotool", "click", "1")
        else:
            # A window manager brings a clicked window to the front; the bare X server does not.
            run("xdotool", "windowraise", self.id)
            run("xdotool", "mousemove", "--window", self.id, str(x), str(y), "click", "1")
        time.sleep(0.15)

    def click_twips(self, left, top, width, height, menu_height=0):
        """Clicks the middle of a control placed in twips in the client area."""
        self.click(px(left + width / 2), px(top + height / 2) + menu_height)

    def focus(self):
        # A compositor gives the keyboard only to the window it activated, as for a player.
        if not SCREEN["display"]:
            run("xdotool", "windowfocus", "--sync", self.id, check=False)
            time.sleep(0.05)

    def key(self, *keys):
        self.focus()
        on_screen("xdotool", "key", "--clearmodifiers", *keys)
        time.sleep(0.15)

    def type(self, text):
        self.focus()
        on_screen("xdotool", "type", "--delay", "5", text)
        time.sleep(0.1)

    def screenshot(self, path):
        gx, gy, w, h = self.geometry()
        with open(path, "wb") as f:
            f.write(grab("-crop", f"{w}x{h}+{gx}+{gy}", "png:-"))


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
                                     f"while waiting for {name!r}; it said: "
                                     f"{self.output()[-2000:]!r}")
            time.sleep(0.05)
        shot = os.path.join(tempfile.gettempdir(), "e2e-missing-window.png")
        with open(shot, "wb") as f:
            f.write(grab("png:-"))
        raise AssertionError(f"no window {name!r} after {timeout} s; open: {self.open_captions()}"
                             f" (screen: {shot})")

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
    """Runs each test(exe) in turn; the program is the first argument, and the names of some of
    the tests, when given after it, choose those alone."""
    exe = os.path.abspath(sys.argv[1])
    if len(sys.argv) > 2:
        unknown = set(sys.argv[2:]) - {t.__name__ for t in tests}
        assert not unknown, f"no such test: {', '.join(sorted(unknown))}"
        tests = [t for t in tests if t.__name__ in sys.argv[2:]]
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


# The screens' captions and the places of their controls, in twips of the client area.
TITLE = "オープニング"
DESK = "メインメニュー と 掛け金設定"
RACE = "観戦中-------観戦中はお静かに"
RESULTS = "レース終了---結果はいかに！？"
HELP = "ヘルプ！！"
OPTIONS = "おぷしょん"

DESK_CONTROLS = {
    "Com1": (3960, 2520, 1095, 495),
    "Com2": (5160, 2520, 1095, 495),
    "Com3": (6360, 2520, 1215, 495),
    "Text3(0)": (3960 + 120, 3360 + 240, 2295, 330),
    "Text5": (3960 + 2640, 3360 + 480, 855, 420),
    "Command1": (3960 + 2640, 3360, 975, 375),
    "Text3(1)": (3960 + 120, 4560 + 240, 2295, 330),
    "Text4(0)": (3960 + 1440, 4560 + 600, 735, 375),
    "Text4(1)": (3960 + 2880, 4560 + 600, 735, 375),
    "Command2": (3960 + 2640, 4560, 975, 375),
}
DESK_CLIENT_HEIGHT = px(5700)
MENU = ["やり直し", "やめる", "ヘルプ", "見送り", "おぷしょん"]


def read_ppm(data):
    """Width, height and RGB bytes of a binary PPM."""
    fields = []
    i = 0
    while len(fields) < 4:
        while data[i:i + 1].isspace():
            i += 1
        j = i
        while not data[j:j + 1].isspace():
            j += 1
        fields.append(data[i:j])
        i = j
    return int(fields[1]), int(fields[2]), data[i + 1:]


class Desk:
    """The betting desk window, driven by clicks and typing."""

    def __init__(self, game, window):
        self.game = game
        self.w = window
        self.menu_height = window.geometry()[3] - DESK_CLIENT_HEIGHT

    def click(self, control):
        self.w.click_twips(*DESK_CONTROLS[control], menu_height=self.menu_height)

    def fill(self, control, text):
        self.click(control)
        self.w.key("ctrl+a", "BackSpace")
        if text:
            self.w.type(text)

    def win_bet(self, stake, bracket):
        self.click("Com1")
        self.fill("Text3(0)", str(stake))
        self.fill("Text5", str(bracket))
        self.click("Command1")

    def quinella_bet(self, stake, a, b):
        self.click("Com2")
        self.fill("Text3(1)", str(stake))
        self.fill("Text4(0)", str(a))
        self.fill("Text4(1)", str(b))
        self.click("Command2")

    def captions(self):
        """The menu bar's captions as (first x, last x), seen as runs of dark pixels."""
        gx, gy, w, _ = self.w.geometry()
        data = grab("-crop", f"{w}x{self.menu_height}+{gx}+{gy}", "-depth", "8", "ppm:-")
        return _dark_runs(*read_ppm(data))

    def menu(self, caption):
        """Chooses a menu command: the captions are found as runs of dark pixels in the bar."""
        if not SCREEN["display"]:
            # A window manager brings the clicked window to the front; the bare X server does not.
            run("xdotool", "windowraise", self.w.id)
            time.sleep(0.1)
        # A slow machine or window manager may still be painting or stacking the window.
        for _ in range(25):
            runs = self.captions()
            if len(runs) == len(MENU):
                break
            time.sleep(0.2)
        assert len(runs) == len(MENU), f"menu bar shows {len(runs)} captions"
        a, b = runs[MENU.index(caption)]
        self.w.click((a + b) // 2, self.menu_height // 2)


def _dark_runs(width, height, rgb):
    dark = [any(sum(rgb[(y * width + x) * 3:(y * width + x) * 3 + 3]) < 300
                for y in range(height)) for x in range(width)]
    runs, start, gap = [], None, 0
    for x, d in enumerate(dark + [False] * 12):
        if d:
            if start is None:
                start = x
            gap = 0
        elif start is not None:
            gap += 1
            if gap > 6:  # wider than the gaps inside a caption
                runs.append((start, x - gap))
                start = None
    return runs


def result_text(game, window):
    """Selects the result box's text and copies it out, as a player would."""
    window.click_twips(0, 3720, 6840, 1215)
    window.key("ctrl+a", "ctrl+c")
    return run("xclip", "-o", "-selection", "clipboard", check=False)
