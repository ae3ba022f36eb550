"""The real program on a real Wayland compositor, Weston: where the session has XWayland the
game runs on X11 through it; where the player sets QT_QPA_PLATFORM, or there is no X server, it
runs natively. Which one ran is read from the Qt platform plugin the process loaded.
Headless Weston has no input devices, so the games are played under a Weston that runs as a
window on the display this test is given (scripts/with-display): the player's pointer and
keyboard then reach the game through the compositor, and what the compositor shows is read back
from there. A race is played both ways, through XWayland and natively."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import harness
from harness import (DESK, OPTIONS, RACE, RESULTS, TITLE, Desk, Game, grab, main, on_screen,
                     point_at, px, run)
from test_game import play_race, settle_line
from test_keyboard import eventually

SHOTS = os.environ.get("PERUKINA_SHOTS") or tempfile.mkdtemp(prefix="perukina-weston-")
os.makedirs(SHOTS, exist_ok=True)


class Weston:
    def __init__(self, xwayland, nested=False):
        """A headless Weston, or one nested as a window on $DISPLAY with that display's pointer
        and keyboard as its seat."""
        self.runtime = tempfile.mkdtemp(prefix="perukina-wl-")
        self.socket = f"perukina-{os.getpid()}"
        self.log = os.path.join(self.runtime, "weston.log")
        backend = "x11-backend.so" if nested else "headless-backend.so"
        # No fading windows: pictures taken one after another are then compared as they stand.
        config = os.path.join(self.runtime, "weston.ini")
        with open(config, "w", encoding="utf-8") as f:
            f.write("[shell]\nanimation=none\nclose-animation=none\nstartup-animation=none\n"
                    "focus-animation=none\n")
        args = ["weston", f"--backend={backend}", f"--config={config}", "--use-pixman", "--debug",
                f"--socket={self.socket}", "--width=1280", "--height=1024", f"--log={self.log}"]
        if xwayland:
            args.append("--xwayland")
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
        if not nested:
            env.pop("DISPLAY", None)
        self.proc = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.x11 = None
        deadline = time.time() + 15
        while time.time() < deadline:
            text = open(self.log, encoding="utf-8").read() if os.path.exists(self.log) else ""
            ready = os.path.exists(os.path.join(self.runtime, self.socket))
            m = re.search(r"xserver listening on display (:\d+)", text)
            if ready and (m or not xwayland):
                self.x11 = m.group(1) if m else None
                return
            assert self.proc.poll() is None, f"weston ended: {text[-2000:]}"
            time.sleep(0.1)
        raise AssertionError("weston did not start")

    def env(self, **extra):
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY")}
        env.update(XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=self.socket)
        if self.x11:
            env["DISPLAY"] = self.x11
        env.update(extra)
        return env

    def picture(self):
        return grab("png:-")

    def screenshot(self, name):
        if harness.SCREEN["display"]:
            with open(os.path.join(SHOTS, name + ".png"), "wb") as f:
                f.write(grab("png:-"))
            return
        subprocess.run(["weston-screenshooter"], env=self.env(), cwd=self.runtime, check=False,
                       timeout=20, capture_output=True)
        shots = sorted(f for f in os.listdir(self.runtime) if f.startswith("wayland-screenshot"))
        if shots:
            shutil.move(os.path.join(self.runtime, shots[-1]), os.path.join(SHOTS, name + ".png"))

    def stop(self):
        self.proc.terminate()
        self.proc.wait(10)
        shutil.rmtree(self.runtime, ignore_errors=True)


def start(exe, env):
    log = tempfile.NamedTemporaryFile(prefix="perukina-wl-", suffix=".log", delete=False)
    proc = subprocess.Popen([exe], env=env, cwd=tempfile.gettempdir(), stdout=log,
                            stderr=subprocess.STDOUT)
    return proc, log.name


def platform_plugin(proc, timeout=10.0):
    """The Qt platform plugin the running program loaded: "xcb" or "wayland"."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        assert proc.poll() is None, f"program ended with status {proc.returncode}"
        maps = open(f"/proc/{proc.pid}/maps", encoding="utf-8").read()
        if "libqxcb.so" in maps:
            return "xcb"
        if "libqwayland" in maps:
            return "wayland"
        time.sleep(0.1)
    raise AssertionError("no platform plugin loaded")


def stop(proc):
    if proc.poll() is None:
        proc.kill()
        proc.wait()


def title_on_xwayland(exe):
    weston = Weston(xwayland=True)
    try:
        assert weston.x11, "weston started no XWayland"
        proc, _ = start(exe, weston.env())
        try:
            assert platform_plugin(proc) == "xcb"
            env = weston.env()
            deadline = time.time() + 10
            ids = ""
            while not ids and time.time() < deadline:
                ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", TITLE],
                                     env=env, capture_output=True, text=True).stdout.split()
                time.sleep(0.2)
            assert ids, "no title window on XWayland"
            info = subprocess.run(["xwininfo", "-id", ids[0]], env=env, capture_output=True,
                                  text=True).stdout
            size = tuple(int(re.search(rf"{k}:\s+(\d+)", info).group(1))
                         for k in ("Width", "Height"))
            assert size == (px(6915), px(4110)), size
            hints = subprocess.run(["xprop", "-id", ids[0], "_MOTIF_WM_HINTS"], env=env,
                                   capture_output=True, text=True).stdout
            assert "0x3, 0x4, 0xa" in hints, hints  # moves only; border and title only
            time.sleep(0.5)
            weston.screenshot("xwayland-title")
        finally:
            stop(proc)
    finally:
        weston.stop()


def frame_offset(w, left, top):
    """Where the window's client area stands against its designed place: its frame's border
    and caption, the same for every screen when the designed places are kept."""
    x, y, _, _ = w.geometry()
    dx, dy = x - px(left), y - px(top)
    assert 0 <= dx <= 12 and 0 <= dy <= 40, (w.name, (x, y), (left, top))
    return dx, dy


def seen_whole(w):
    """Whether the compositor shows the window's own picture, uncovered, where X has it."""
    x, y, width, height = w.geometry()
    with tempfile.TemporaryDirectory() as d:
        shown, own = os.path.join(d, "shown.png"), os.path.join(d, "own.png")
        with open(shown, "wb") as f:
            f.write(grab("-crop", f"{width}x{height}+{x}+{y}", "+repage", "png:-"))
        run("import", "-window", w.id, own)
        out = subprocess.run(["compare", "-metric", "AE", "-fuzz", "10%", shown, own, "null:"],
                             capture_output=True, text=True)
    differing = float(out.stderr.split()[0])
    return differing <= 0.01 * width * height


def stays_in_front_of(game, w, owner):
    """The window is its owner's and is seen whole; the owner clicked clear of it, it is still
    seen whole, in front. (The callers then click the window itself.)"""
    assert run("xprop", "-id", w.id, "WM_TRANSIENT_FOR").split()[-1] == hex(int(owner.id)), \
        f"{w.name} is not its owner's"
    assert eventually(lambda: seen_whole(w)), f"{w.name} not seen whole"
    ox, oy, ow, oh = owner.geometry()
    x, y, _, _ = w.geometry()
    # A point of the owner's clear of the window: its left-hand column, or its last rows.
    point = (ox + 20, oy + oh - 10) if x > ox + 40 else (ox + ow - 20, oy + oh - 10)
    point_at(*point)
    time.sleep(0.1)  # the pointer is the window's once the compositor has drawn the move
    on_screen("xdotool", "click", "1")
    time.sleep(0.5)
    assert eventually(lambda: seen_whole(w), 2.0), f"the clicked {owner.name} covers {w.name}"


def race_on_xwayland(exe):
    """A whole race on a Wayland session with XWayland, played through the compositor's own
    pointer and keyboard: each screen at its designed place, a box and the options screen in
    front of the desk that owns them even when it is clicked, and the race to the result
    board."""
    host = os.environ.get("DISPLAY")
    assert host, "needs a display to nest Weston in (scripts/with-display)"
    weston = Weston(xwayland=True, nested=True)
    try:
        assert weston.x11, "weston started no XWayland"
        tree = run("xwininfo", "-root", "-children")
        assert re.search(r'"Weston Compositor[^\n]*\+0\+0', tree), tree
        # The compositor's pointer starts at its origin; the player's enters from there too.
        run("xdotool", "mousemove", "0", "0")
        harness.SCREEN["display"] = host
        os.environ["DISPLAY"] = weston.x11
        game = Game(exe, env=weston.env())
        try:
            title = game.window(TITLE)
            assert platform_plugin(game.proc) == "xcb"
            frame = frame_offset(title, 2055, 2550)
            weston.screenshot("nested-title")
            title.click_twips(2280, 1680, 2055, 495)  # Ｐｌａｙ　Ｇａｍｅ

            desk_w = game.window(DESK)
            desk = Desk(game, desk_w)
            assert frame_offset(desk_w, 2295, 2130) == frame

            # Weston places a window that belongs to another itself, so only its owner and its
            # standing in front are checked here; the window manager runs check the centring.
            desk.menu("見送り")
            box, _ = game.box("あんたが押したんよ")
            weston.screenshot("nested-box")
            stays_in_front_of(game, box, desk_w)
            _, _, bw, bh = box.geometry()
            box.click(bw - 40, bh - 18)  # OK, at the bottom right
            game.gone("あんたが押したんよ")
            desk_w = game.window(DESK)
            desk = Desk(game, desk_w)

            desk.menu("おぷしょん")
            options = game.window(OPTIONS)
            stays_in_front_of(game, options, desk_w)
            weston.screenshot("nested-options")
            options.click_twips(3480, 1680, 1215, 495)  # もういいよ
            game.gone(OPTIONS)
            # Weston gives the keyboard to no window when one closes; the player's next click
            # on the desk gives it back.
            desk_w.click(20, desk_w.geometry()[3] - 10)
            time.sleep(0.3)

            result, results = play_race(game, desk, (1000, 3), (500, 1, 2))
            payout, purse = settle_line(result)
            assert purse == 10000 - 1500 + payout, result
            assert frame_offset(results, 1605, 1935) == frame
            weston.screenshot("nested-results")
            results.click_twips(4920, 5040, 1695, 735)  # ＯＫ
            game.window(DESK)
            game.gone(RESULTS)
        finally:
            game.kill()
            harness.SCREEN["display"] = None
            os.environ["DISPLAY"] = host
    finally:
        weston.stop()


class NativeWindows:
    """The game's windows on native Wayland, known from its own protocol log: which are open
    and what they are called. Where they stand only the compositor knows; that is seen."""

    def __init__(self, log):
        self.log = log

    def open(self):
        titles, made = {}, {}
        text = open(self.log, encoding="utf-8", errors="replace").read()
        # An object is interface@id in libwayland 1.21's log, interface#id from 1.23 on.
        for line in text.splitlines():
            if m := re.search(r"-> xdg_surface[@#]\d+\.get_toplevel\(new id xdg_toplevel[@#](\d+)",
                              line):
                made[m.group(1)] = ""
            elif m := re.search(r'-> xdg_toplevel[@#](\d+)\.set_title\("([^"]*)"\)', line):
                titles[m.group(1)] = m.group(2)
            elif m := re.search(r"-> xdg_toplevel[@#](\d+)\.destroy\(\)", line):
                made.pop(m.group(1), None)
                titles.pop(m.group(1), None)
            elif m := re.search(r"-> xdg_toplevel[@#](\d+)\.set_parent\(xdg_toplevel[@#](\d+)\)", line):
                made[m.group(1)] = m.group(2)
        return {i: (titles.get(i, ""), parent) for i, parent in made.items()}

    def wait(self, name, timeout=15.0):
        """The window's id once it is open; its parent's, if it has one."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            for i, (title, parent) in self.open().items():
                if title == name:
                    time.sleep(0.5)  # let it paint
                    return i, parent
            time.sleep(0.1)
        raise AssertionError(f"no window {name!r}; open: {self.open()}")

    def gone(self, name, timeout=10.0):
        deadline = time.time() + timeout
        while any(t == name for t, _ in self.open().values()):
            assert time.time() < deadline, f"window {name!r} still open"
            time.sleep(0.1)

    def id_of(self, name):
        return next(i for i, (t, _) in self.open().items() if t == name)


# The desk's menu bar, as tall as under X (the same style and font): the menu reader finds its
# five commands in it or fails.
MENU_BAR = 18


class Seen(harness.Window):
    """A window found on the screen by its client area's colour."""

    def __init__(self, name, rect):
        super().__init__(None, name)
        self.rect = rect

    def geometry(self):
        return self.rect


def find_client(colour, before=None):
    """The bounding box of the area painted in this colour (where it changed since before, if
    given), less thin lines and small spots, once two looks in a row agree: the window may still
    be painting."""
    last = None
    for _ in range(25):
        found = look_for(colour, before)
        if found and found == last:
            return found
        last = found
        time.sleep(0.2)
    raise AssertionError(f"nothing on the screen settled in {colour}: {last}")


def look_for(colour, before):
    with tempfile.TemporaryDirectory() as d:
        b = os.path.join(d, "b.png")
        with open(b, "wb") as f:
            f.write(grab("png:-"))
        mask = ["(", b, "-fill", "black", "+opaque", colour, "-fill", "white", "-opaque", colour,
                "-colorspace", "gray", ")"]
        if before:
            a = os.path.join(d, "a.png")
            with open(a, "wb") as f:
                f.write(before)
            mask = ["(", a, b, "-compose", "difference", "-composite", "-colorspace", "gray",
                    "-threshold", "1%", ")", *mask, "-compose", "multiply", "-composite"]
        out = subprocess.run(["convert", *mask, "-morphology", "Open", "Square:3", "-format",
                              "%@", "info:"], capture_output=True, text=True, check=True).stdout
    m = re.match(r"(\d+)x(\d+)\+(\d+)\+(\d+)", out)
    return tuple(int(m.group(i)) for i in (3, 4, 1, 2)) if m else None


def inside_frame(rect):
    """A dialog's client area within Qt's own frame, which is painted in the dialog's colour:
    3 pixels at the sides and bottom, 30 for the caption."""
    x, y, w, h = rect
    return x + 3, y + 30, w - 6, h - 33


def race_natively(exe):
    """With no X server the game runs on Wayland itself. The compositor places every window;
    the boxes and the options screen have their owner as parent, so they stay in front of it
    when it is clicked, and a race is played to the board with the compositor's pointer and
    keyboard."""
    host = os.environ.get("DISPLAY")
    assert host, "needs a display to nest Weston in (scripts/with-display)"
    weston = Weston(xwayland=False, nested=True)
    run("xdotool", "mousemove", "0", "0")
    harness.SCREEN["display"] = host
    proc, log = start(exe, weston.env(WAYLAND_DEBUG="client"))
    windows = NativeWindows(log)
    try:
        assert platform_plugin(proc) == "wayland"
        windows.wait(TITLE)
        title = Seen(TITLE, find_client("#FF00FF"))
        assert title.rect[2:] == (px(6915), px(4110)), title.rect
        weston.screenshot("native-title")
        title.click_twips(2280, 1680, 2055, 495)  # Ｐｌａｙ　Ｇａｍｅ

        windows.wait(DESK)
        windows.gone(TITLE)
        x, y, w, h = find_client("#8080FF")
        assert (w, h) == (546, harness.DESK_CLIENT_HEIGHT), (x, y, w, h)
        desk_w = Seen(DESK, (x, y - MENU_BAR, w, h + MENU_BAR))
        desk = Desk(None, desk_w)
        weston.screenshot("native-desk")

        before = weston.picture()
        desk.menu("見送り")
        box_id, parent = windows.wait("あんたが押したんよ")
        assert parent == windows.id_of(DESK), ("the box has no parent", parent)
        box = Seen("あんたが押したんよ", inside_frame(find_client("#EFEFEF", before)))
        weston.screenshot("native-box")
        stays_in_front(box, desk_w)
        box.click(box.rect[2] - 40, box.rect[3] - 18)  # OK
        windows.gone(box.name)
        windows.wait(DESK)

        x, y, w, h = find_client("#8080FF")
        desk_w = Seen(DESK, (x, y - MENU_BAR, w, h + MENU_BAR))
        desk = Desk(None, desk_w)
        before = weston.picture()
        desk.menu("おぷしょん")
        _, parent = windows.wait(OPTIONS)
        assert parent == windows.id_of(DESK), ("the options screen has no parent", parent)
        options = Seen(OPTIONS, inside_frame(find_client("#EFEFEF", before)))
        assert options.rect[2:] == (329, 150), options.rect
        stays_in_front(options, desk_w)
        weston.screenshot("native-options")
        options.click_twips(3480, 1680, 1215, 495)  # もういいよ
        windows.gone(OPTIONS)

        desk_w.click(20, desk_w.rect[3] - 10)
        time.sleep(0.3)
        desk.win_bet(1000, 3)
        time.sleep(0.2)
        desk.click("Com3")  # 観戦
        windows.wait(RACE)
        weston.screenshot("native-race")
        windows.wait(RESULTS, timeout=90)
        time.sleep(1.5)  # the board rises
        board = Seen(RESULTS, find_client("#FF8080"))
        weston.screenshot("native-results")
        board.click_twips(4920, 5040, 1695, 735)  # ＯＫ
        windows.wait(DESK)
        windows.gone(RESULTS)
        assert proc.poll() is None
    finally:
        harness.SCREEN["display"] = None
        stop(proc)
        weston.stop()


def stays_in_front(w, owner):
    """Seen unchanged when its owner is clicked clear of it."""
    x, y, width, height = w.rect
    ox, oy, ow, oh = owner.geometry()
    point = next(p for p in [(ox + 20, oy + oh - 10), (ox + ow - 20, oy + oh - 10),
                             (ox + 20, oy + 30), (ox + ow - 20, oy + 30)]
                 if not (x <= p[0] < x + width and y <= p[1] < y + height))
    point_at(*point)
    time.sleep(0.3)
    crop = ["-crop", f"{width}x{height}+{x}+{y}", "png:-"]
    seen = grab(*crop)
    on_screen("xdotool", "click", "1")
    time.sleep(0.5)
    assert grab(*crop) == seen, f"the clicked {owner.name} covers {w.name}"


def native_when_chosen_or_alone(exe):
    for xwayland, extra in [(True, {"QT_QPA_PLATFORM": "wayland"}), (False, {})]:
        weston = Weston(xwayland=xwayland)
        try:
            proc, log = start(exe, weston.env(WAYLAND_DEBUG="client", **extra))
            try:
                assert platform_plugin(proc) == "wayland", (xwayland, extra)
                deadline = time.time() + 10
                text = ""
                while f'set_title("{TITLE}")' not in text and time.time() < deadline:
                    text = open(log, encoding="utf-8", errors="replace").read()
                    time.sleep(0.2)
                assert f'set_title("{TITLE}")' in text, "no title window on Wayland"
                # A fixed size: the compositor may not resize it.
                w, h = px(6915), px(4110)
                assert f"set_min_size({w}, {h})" in text and f"set_max_size({w}, {h})" in text
                time.sleep(0.5)
                weston.screenshot("wayland-title" + ("-chosen" if extra else ""))
            finally:
                stop(proc)
        finally:
            weston.stop()
    print(f"  screenshots in {SHOTS}")


if __name__ == "__main__":
    if not shutil.which("weston"):
        sys.exit("weston is not installed (scripts/setup-deps installs it)")
    main([title_on_xwayland, native_when_chosen_or_alone, race_on_xwayland, race_natively])
