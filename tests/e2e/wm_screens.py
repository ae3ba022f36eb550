"""The real program on the screens players have, under Openbox with a taskbar along the bottom:
a table of screen sizes and scales (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS, Xft.dpi), every
screen and both bet panels opened and each window found wholly inside the area the taskbar
leaves free, frame included; two monitors, where each screen opens on the monitor of the one it
follows, also after the player moves the desk; and dark desktop palettes, where every text the
game draws on its own colours keeps a contrast of at least 4.5, measured from screenshots.

Each case runs on an X server of its own, all at once (a race is mostly waiting).
    wm_screens.py GAME             every case; fails on any fault
    wm_screens.py GAME --measure   the same, reporting what it sees without failing
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import harness
from harness import DESK, HELP, OPTIONS, RACE, RESULTS, TITLE, Game, run

HERE = os.path.dirname(os.path.abspath(__file__))
SHOTS = os.environ.get("PERUKINA_SHOTS") or tempfile.mkdtemp(prefix="perukina-screens-")
os.makedirs(SHOTS, exist_ok=True)

# Each screen's client area in twips and the desk's menu commands, in their order on the bar.
CLIENT = {TITLE: (6915, 4110), DESK: (8190, 5700), HELP: (6765, 5865), RACE: (4950, 6270),
          RESULTS: (6840, 5925), OPTIONS: (4935, 2250)}
MENU = ["やり直し", "やめる", "ヘルプ", "見送り", "おぷしょん"]
# A win bet and a quinella bet, typed into their panels.
WIN_QUINELLA = ([("Text3(0)", "1000"), ("Text5", "3")],
                [("Text3(1)", "1000"), ("Text4(0)", "1"), ("Text4(1)", "2")])
PANELS = {"Com1": ["Text3(0)", "Text5", "Command1"],
          "Com2": ["Text3(1)", "Text4(0)", "Text4(1)", "Command2"]}

# name: screen size, taskbar height in screen pixels, environment; the last two are too small
# for the desk and the race at their scale, so the whole game is drawn smaller.
CASES = {
    "1920x1080@2": ((1920, 1080), 64, {"QT_SCALE_FACTOR": "2"}),
    "1920x1080@dpi192": ((1920, 1080), 64, {"XFT_DPI": "192"}),
    "1366x768@1.5": ((1366, 768), 48, {"QT_SCALE_FACTOR": "1.5"}),
    "1280x720@1.25": ((1280, 720), 40, {"QT_SCREEN_SCALE_FACTORS": "1.25"}),
    "1280x1024@2": ((1280, 1024), 64, {"QT_SCALE_FACTOR": "2"}),
    "3840x2160@2": ((3840, 2160), 64, {"QT_SCALE_FACTOR": "2"}),
    "1366x768@2": ((1366, 768), 64, {"QT_SCALE_FACTOR": "2"}),
    "1280x720@2": ((1280, 720), 64, {"QT_SCALE_FACTOR": "2"}),
}
THEMES = {
    "qt6ct-darker": {"QT_QPA_PLATFORMTHEME": "qt6ct"},
    "gtk3-adwaita-dark": {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita:dark"},
}
# Texts the game draws on colours of its own, per screen, as (what, twips rectangle, the
# layout's colour for it). A text the layout gives no colour is black and must read at a
# contrast of 4.5; one it gives a colour is that colour, whatever the contrast it was designed
# with (the title's yellow and blue on magenta).
TEXTS = {
    TITLE: [("ペルキナ", (480, 120, 5415, 495), None),
            ("ゾルベキアシリーズ", (1680, 960, 4815, 375), (255, 255, 0)),
            ("Ｂｅｌｍｏｔｔｏ", (960, 3360, 4815, 375), (0, 0, 255))],
    # A bracket's caption, above the black border of its picture.
    DESK: [(f"{k + 1}枠", (left + 120, top, 735, 225), None) for k, (left, top) in enumerate(
        [(120, 840), (120, 2040), (120, 3240), (120, 4440), (3960, 120), (3960, 1320)])],
    HELP: [("document", (360 + 60, 120 + 60, 6375 - 420, 4815 - 120), None)],
    RESULTS: [("heading", (0, 0, 6840, 960), None), ("order", (0, 960, 6840, 2700), None)],
}


# ---------------------------------------------------------------------------------- X servers

class Server:
    """An Xvfb of its own with Openbox and a taskbar's strut; monitors side by side."""

    def __init__(self, size, strut, monitors=1, dpi=None):
        n = 200 + os.getpid() % 500
        while os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
            n += 1
        self.display = f":{n}"
        w, h = size
        self.procs = [subprocess.Popen(
            ["Xvfb", self.display, "-screen", "0", f"{w * monitors}x{h}x24", "-nolisten", "tcp",
             "-noreset"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)]
        os.environ["DISPLAY"] = self.display
        for _ in range(200):
            if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                break
            time.sleep(0.05)
        if monitors > 1:
            for m in range(monitors):
                run("xrandr", "--setmonitor", f"M{m}", f"{w}/508x{h}/286+{w * m}+0",
                    "screen" if m == 0 else "none")
        if dpi:
            subprocess.run(["xrdb", "-merge"], input=f"Xft.dpi: {dpi}\n", text=True, check=True)
        self.procs.append(subprocess.Popen(["openbox", "--sm-disable"],
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        deadline = time.time() + 10
        while "window id" not in run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False):
            assert time.time() < deadline, "openbox did not start"
            time.sleep(0.1)
        self.procs.append(subprocess.Popen([sys.executable, __file__, "--strut", str(strut)]))
        while self.workarea()[3] != h - strut:
            assert time.time() < deadline, f"no strut: work area {self.workarea()}"
            time.sleep(0.1)
        self.size = (w * monitors, h)
        self.monitor_width = w

    def workarea(self):
        out = run("xprop", "-root", "_NET_WORKAREA", check=False)
        return [int(v) for v in re.findall(r"\d+", out.split("=")[-1])][:4] if "=" in out else [0] * 4

    def stop(self):
        for p in reversed(self.procs):
            p.terminate()
            p.wait(5)


def strut_client(height):
    """A taskbar: a dock window along the bottom that reserves `height` pixels."""
    try:
        from Xlib import X, display
    except ImportError:  # a Python of its own on the path: the system's python3-xlib is pure Python
        sys.path.append("/usr/lib/python3/dist-packages")
        from Xlib import X, display
    d = display.Display()
    s = d.screen()
    w, h = s.width_in_pixels, s.height_in_pixels
    win = s.root.create_window(0, h - height, w, height, 0, s.root_depth, X.InputOutput,
                               X.CopyFromParent, background_pixel=0x404040)
    atom = d.intern_atom
    win.change_property(atom("_NET_WM_WINDOW_TYPE"), atom("ATOM"), 32,
                        [atom("_NET_WM_WINDOW_TYPE_DOCK")])
    win.change_property(atom("_NET_WM_STRUT"), atom("CARDINAL"), 32, [0, 0, 0, height])
    win.change_property(atom("_NET_WM_STRUT_PARTIAL"), atom("CARDINAL"), 32,
                        [0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, w - 1])
    # Placed where it asks, as a panel is.
    win.set_wm_normal_hints(flags=1 | 4, x=0, y=h - height)  # USPosition | PPosition
    win.map()
    d.flush()
    win.configure(x=0, y=h - height)
    d.flush()
    while True:
        d.next_event()


# ------------------------------------------------------------------------------------ windows

def frame_extents(w):
    out = run("xprop", "-id", w.id, "_NET_FRAME_EXTENTS", check=False)
    v = [int(x) for x in re.findall(r"\d+", out.split("=")[-1])] if "=" in out else []
    return v if len(v) == 4 else [0, 0, 0, 0]  # left, right, top, bottom


def outer(w):
    x, y, cw, ch = w.geometry()
    left, right, top, bottom = frame_extents(w)
    return x - left, y - top, cw + left + right, ch + top + bottom


def past(rect, area):
    """How far a rectangle lies past each edge of the area: {edge: pixels}."""
    x, y, w, h = rect
    ax, ay, aw, ah = area
    out = {"left": ax - x, "top": ay - y, "right": x + w - (ax + aw), "bottom": y + h - (ay + ah)}
    return {k: v for k, v in out.items() if v > 0}


class Scaled:
    """A screen's window with its controls placed at the scale it is drawn at, read afresh each
    time (a window the player moves to another monitor may take that monitor's scale)."""

    def __init__(self, window, name):
        self.w = window
        self.name = name

    @property
    def k(self):
        """Screen pixels to one logical pixel of the design."""
        return self.w.geometry()[2] / harness.px(CLIENT[self.name][0])

    def rect(self, left, top, width, height):
        """A twips rectangle of the client area in screen pixels."""
        x, y, cw, ch = self.w.geometry()
        k = cw / harness.px(CLIENT[self.name][0])
        menu = ch - round(harness.px(CLIENT[self.name][1]) * k)
        return (x + round(left / 15 * k), y + menu + round(top / 15 * k),
                round(width / 15 * k), round(height / 15 * k))

    def click(self, left, top, width, height):
        x, y, _, _ = self.w.geometry()
        rx, ry, rw, rh = self.rect(left, top, width, height)
        self.w.click(rx - x + rw // 2, ry - y + rh // 2)


# ------------------------------------------------------------------------------- screenshots

def luminance(rgb):
    def lin(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = rgb
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b)


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def text_contrast(rect):
    """The contrast of a text against its background in a rectangle of the screen: the
    background is the commonest colour there, the text the colour that stands out most."""
    x, y, w, h = rect
    data = harness.grab("-crop", f"{w}x{h}+{x}+{y}", "-depth", "8", "ppm:-")
    width, height, rgb = harness.read_ppm(data)
    counts = {}
    for i in range(0, width * height * 3, 3):
        c = rgb[i:i + 3]
        counts[c] = counts.get(c, 0) + 1
    background = tuple(max(counts, key=counts.get))
    # The ink is the colour of the most contrast that covers a few pixels (not a lone
    # smoothing pixel at a glyph's edge).
    inks = [tuple(c) for c, n in counts.items() if n >= 3 and tuple(c) != background]
    if not inks:
        return background, None, 0.0
    ink = max(inks, key=lambda c: contrast(c, background))
    return background, ink, contrast(ink, background)


# --------------------------------------------------------------------------------- one case

class Case:
    def __init__(self, name, server, game, report):
        self.name, self.server, self.game, self.report = name, server, game, report

    def check(self, caption, extra=""):
        """The screen's window inside the work area; its overflow recorded."""
        w = self.game.window(caption, timeout=90 if caption == RESULTS else 15)
        time.sleep(0.6)  # the window may still be moved in once its frame is known
        w = self.game.window(caption)
        area = self.server.workarea()
        got = past(outer(w), area)
        self.report["past"][caption + extra] = got
        w.screenshot(os.path.join(SHOTS, f"{self.name}-{len(self.report['past']):02d}.png"))
        if caption == DESK and not extra:  # the whole screen once, taskbar and all
            with open(os.path.join(SHOTS, f"{self.name}-screen.png"), "wb") as f:
                f.write(harness.grab("png:-"))
        return Scaled(w, caption)

    def panel(self, desk, button, fields):
        """Opens a bet panel, checks its controls inside the work area, and bets with it."""
        desk.click(*harness.DESK_CONTROLS[button])
        time.sleep(0.3)
        area = self.server.workarea()
        for c in PANELS[button]:
            got = past(desk.rect(*harness.DESK_CONTROLS[c]), area)
            if got:
                self.report["past"][f"{DESK} {c}"] = got
        for control, text in fields:
            desk.click(*harness.DESK_CONTROLS[control])
            desk.w.key("ctrl+a", "BackSpace")
            desk.w.type(text)
        desk.click(*harness.DESK_CONTROLS[PANELS[button][-1]])
        time.sleep(0.3)

    def menu(self, desk, caption):
        desk.w.key("F10", *["Right"] * MENU.index(caption), "Return")

    def every_screen(self):
        title = self.check(TITLE)
        self.report["scale"] = round(title.k, 3)
        title.click(2280, 1680, 2055, 495)
        desk = self.check(DESK)
        self.menu(desk, "ヘルプ")
        help_w = self.check(HELP)
        run("xdotool", "windowactivate", "--sync", help_w.w.id, check=False)
        help_w.w.key("alt+F4")
        self.game.gone(HELP)
        self.menu(desk, "おぷしょん")
        options = self.check(OPTIONS)
        options.click(3480, 1680, 1215, 495)
        self.game.gone(OPTIONS)
        self.panel(desk, "Com2", WIN_QUINELLA[1])
        self.panel(desk, "Com1", WIN_QUINELLA[0])
        desk.click(*harness.DESK_CONTROLS["Com3"])
        self.check(RACE)
        board = self.check(RESULTS)
        time.sleep(4)  # the lines rise into place
        board.click(4920, 5040, 1695, 735)
        self.check(DESK, " (next)")


def run_case(name, measure):
    report = {"case": name, "past": {}}
    size, strut, env = CASES[name]
    env = dict(env)
    dpi = env.pop("XFT_DPI", None)
    server = Server(size, strut, dpi=dpi)
    game = Game(EXE, env=env)
    try:
        Case(name, server, game, report).every_screen()
    except Exception as e:  # noqa: BLE001 - the report says how far it got
        report["error"] = str(e)[:300]
    finally:
        game.kill()
        server.stop()
    return report


def two_monitors(name, measure):
    """Two 1920x1080 monitors side by side, the second at twice the first's scale."""
    report = {"case": name, "monitor": {}}
    server = Server((1920, 1080), 64, monitors=2)
    game = Game(EXE, env={"QT_SCREEN_SCALE_FACTORS": "1;2"})
    case = Case(name, server, game, {"past": {}})

    def where(caption, extra=""):
        s = case.check(caption, extra)
        x, _, _, _ = outer(s.w)
        report["monitor"][caption + extra] = (x // server.monitor_width, round(s.k, 2))
        return s

    try:
        title = where(TITLE)
        title.click(2280, 1680, 2055, 495)
        desk = where(DESK)
        # The player drags the desk onto the second monitor.
        run("xdotool", "windowmove", "--sync", desk.w.id, "2200", "150", check=False)
        time.sleep(1.0)
        desk = where(DESK, " (moved)")
        case.menu(desk, "ヘルプ")
        help_w = where(HELP)
        run("xdotool", "windowactivate", "--sync", help_w.w.id, check=False)
        help_w.w.key("alt+F4")
        game.gone(HELP)
        case.menu(desk, "おぷしょん")
        options = where(OPTIONS)
        options.click(3480, 1680, 1215, 495)
        game.gone(OPTIONS)
        case.panel(desk, "Com1", WIN_QUINELLA[0])
        desk.click(*harness.DESK_CONTROLS["Com3"])
        where(RACE)
        board = where(RESULTS)
        time.sleep(4)
        board.click(4920, 5040, 1695, 735)
        where(DESK, " (next)")
    except Exception as e:  # noqa: BLE001
        report["error"] = str(e)[:300]
    finally:
        game.kill()
        server.stop()
    report["past"] = case.report["past"]
    return report


def dark_theme(name, measure):
    """Every screen with its texts on the game's colours, under a dark palette."""
    report = {"case": name, "contrast": {}}
    config = tempfile.mkdtemp(prefix="perukina-theme-")
    os.makedirs(os.path.join(config, "qt6ct"))
    with open(os.path.join(config, "qt6ct", "qt6ct.conf"), "w") as f:
        f.write("[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\n"
                "custom_palette=true\nstyle=Fusion\n")
    server = Server((1280, 1024), 32)
    game = Game(EXE, env=dict(THEMES[name], XDG_CONFIG_HOME=config))
    case = Case(name, server, game, {"past": {}})

    def measure_texts(caption, s):
        for what, rect, designed in TEXTS[caption]:
            bg, ink, ratio = text_contrast(s.rect(*rect))
            hexed = lambda c: "#%02X%02X%02X" % tuple(c) if c else None
            report["contrast"][f"{caption} {what}"] = (round(ratio, 2), hexed(bg), hexed(ink),
                                                       hexed(designed))

    try:
        title = case.check(TITLE)
        measure_texts(TITLE, title)
        title.click(2280, 1680, 2055, 495)
        desk = case.check(DESK)
        measure_texts(DESK, desk)
        case.menu(desk, "ヘルプ")
        help_w = case.check(HELP)
        measure_texts(HELP, help_w)
        run("xdotool", "windowactivate", "--sync", help_w.w.id, check=False)
        help_w.w.key("alt+F4")
        game.gone(HELP)
        # The board straight from the desk: no bet, a race watched.
        desk.click(*harness.DESK_CONTROLS["Com3"])
        case.check(RACE)
        board = case.check(RESULTS)
        time.sleep(4)
        measure_texts(RESULTS, board)
    except Exception as e:  # noqa: BLE001
        report["error"] = str(e)[:300]
    finally:
        game.kill()
        server.stop()
    return report


# ----------------------------------------------------------------------------- the whole run

RUNS = {**{n: run_case for n in CASES}, "two-monitors": two_monitors,
        **{n: dark_theme for n in THEMES}}


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "--strut":
        strut_client(int(sys.argv[2]))
        return
    if len(sys.argv) >= 4 and sys.argv[2] == "--case":
        global EXE
        EXE = os.path.abspath(sys.argv[1])
        measure = "--measure" in sys.argv
        print(json.dumps(RUNS[sys.argv[3]](sys.argv[3], measure), ensure_ascii=False))
        return
    exe = os.path.abspath(sys.argv[1])
    measure = "--measure" in sys.argv[2:]
    for tool in ("Xvfb", "openbox", "xrandr", "xrdb"):
        assert shutil.which(tool), f"{tool} is not installed (scripts/setup-deps installs it)"
    started = time.time()
    env = dict(os.environ, PERUKINA_SHOTS=SHOTS)
    # A case mostly waits for its race: twice as many at once as there are cores.
    at_once = 2 * (os.cpu_count() or 1)
    if hasattr(os, "sched_getaffinity"):
        at_once = 2 * len(os.sched_getaffinity(0))
    names, procs = list(RUNS), {}

    def start(n):
        procs[n] = subprocess.Popen([sys.executable, __file__, exe, "--case", n] +
                                    (["--measure"] if measure else []),
                                    stdout=subprocess.PIPE, text=True, env=env)

    for n in names[:at_once]:
        start(n)
    failures = []
    for i, n in enumerate(names):
        out, _ = procs[n].communicate(timeout=600)
        if i + at_once < len(names):
            start(names[i + at_once])
        try:
            report = json.loads(out.strip().splitlines()[-1])
        except (ValueError, IndexError):
            failures.append(f"{n}: no report ({out[-300:]!r})")
            continue
        print(f"== {n}")
        if "scale" in report:
            print(f"   drawn at {report['scale']} screen pixels to one designed pixel")
        for caption, edges in report.get("past", {}).items():
            print(f"   {caption}: {'inside' if not edges else 'past ' + str(edges)}")
            if edges:
                failures.append(f"{n}: {caption} past the work area by {edges}")
        for caption, (monitor, k) in report.get("monitor", {}).items():
            print(f"   {caption}: monitor {monitor + 1}, {k}x")
        for what, (ratio, bg, ink, designed) in report.get("contrast", {}).items():
            print(f"   {what}: contrast {ratio} ({ink} on {bg})")
            if designed and ink != designed:
                failures.append(f"{n}: {what} in {ink}, not the layout's {designed}")
            elif not designed and ratio < 4.5:
                failures.append(f"{n}: {what} contrast {ratio}")
        if "monitor" in report:
            expected = {TITLE: 0, DESK: 0, f"{DESK} (moved)": 1, HELP: 1, OPTIONS: 1, RACE: 1,
                        RESULTS: 1, f"{DESK} (next)": 1}
            for caption, monitor in expected.items():
                got = report["monitor"].get(caption)
                if not got or got[0] != monitor:
                    failures.append(f"{n}: {caption} on monitor {got and got[0] + 1}, "
                                    f"not {monitor + 1}")
                # A window the player moves keeps the scale Qt gives it; the ones the game opens
                # take their monitor's.
                elif monitor == 1 and got[1] != 2.0 and "(moved)" not in caption:
                    failures.append(f"{n}: {caption} drawn at {got[1]}x on the second monitor")
        if "error" in report:
            print(f"   stopped: {report['error']}")
            failures.append(f"{n}: {report['error']}")
    print(f"screenshots in {SHOTS}; {time.time() - started:.0f} s")
    for f in failures:
        print(f"FAIL {f}")
    if failures and not measure:
        sys.exit(1)
    print("ok" if not failures else "measured")


EXE = None
if __name__ == "__main__":
    main()
