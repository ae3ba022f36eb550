"""The real program under a real window manager, Openbox, judged by what the window manager
itself publishes: the actions it offers for every screen and box, its stacking order, and the
windows each one is transient for. Closing by the keyboard and minimising are done the way a
player does them, through the window manager. Needs a display (scripts/with-display).
PERUKINA_WM names another window manager to try the same (xfwm4, kwin_x11)."""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from harness import (DESK, HELP, OPTIONS, RACE, RESULTS, TITLE, Desk, Game, main, run)
from test_keyboard import highlight

# Openbox offers these whatever a window asks for; the game refuses each in its own way (a close
# request ignored, a full-screen or maximised state undone, a minimised box brought back).
NEVER = {"RESIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"}
SHOTS = os.environ.get("PERUKINA_SHOTS") or tempfile.mkdtemp(prefix="perukina-openbox-")
os.makedirs(SHOTS, exist_ok=True)


def actions(w):
    out = run("xprop", "-id", w.id, "_NET_WM_ALLOWED_ACTIONS", check=False)
    return set(re.findall(r"_NET_WM_ACTION_(\w+)", out))


def transient_for(w):
    m = re.search(r"window id # (0x[0-9a-f]+)", run("xprop", "-id", w.id, "WM_TRANSIENT_FOR",
                                                    check=False))
    return int(m.group(1), 16) if m else None


def stacking():
    """The managed windows, bottom first."""
    out = run("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
    return [int(x, 16) for x in re.findall(r"0x[0-9a-f]+", out)]


def above(upper, lower):
    order = stacking()
    return order.index(int(upper.id)) > order.index(int(lower.id))


def shot(name):
    subprocess.run(["import", "-window", "root", os.path.join(SHOTS, name + ".png")], check=False)


def check_frame(w, closes):
    got = actions(w)
    print(f"  {w.name}: {' '.join(sorted(got))}")
    assert "MOVE" in got, (w.name, got)
    assert not got & NEVER, (w.name, got & NEVER)
    assert ("CLOSE" in got) or not closes, (w.name, got)


def alt_f4(w):
    run("xdotool", "windowactivate", "--sync", w.id, check=False)
    time.sleep(0.2)
    run("xdotool", "key", "--clearmodifiers", "alt+F4")
    time.sleep(0.5)


def refuses_close(game, w):
    alt_f4(w)
    assert game.windows(w.name), f"{w.name} closed on Alt+F4"


def refuses_full_screen(game, w):
    before = w.geometry()
    run("wmctrl", "-i", "-r", w.id, "-b", "add,fullscreen")
    time.sleep(0.8)
    after = game.windows(w.name)[0].geometry()
    assert after[2:] == before[2:], (w.name, before, after)


def centred_on(box, owner):
    bx, by, bw, bh = box.geometry()
    ox, oy, ow, oh = owner.geometry()
    # Qt centres the box on the owner's frame, which each window manager draws its own way.
    return abs((bx + bw / 2) - (ox + ow / 2)) <= 12 and abs((by + bh / 2) - (oy + oh / 2)) <= 40


def box_belongs_to(game, title, owner):
    box = game.window(title)
    assert transient_for(box) == int(owner.id), (title, transient_for(box), owner.id)
    assert above(box, owner), f"box {title!r} below its screen"
    assert centred_on(box, owner), (title, box.geometry(), owner.geometry())
    got = actions(box)
    print(f"  {title}: {' '.join(sorted(got))}")
    assert not got & NEVER, (title, got)
    # Openbox offers no full screen to a utility window; xfwm4 offers it to every window.
    assert "FULLSCREEN" not in got or WM != "openbox", (title, got)
    refuses_full_screen(game, box)
    # Minimised through the window manager, the box comes straight back, and its screen too.
    run("xdotool", "windowminimize", "--sync", box.id, check=False)
    time.sleep(1.0)
    assert game.windows(title), f"box {title!r} stayed minimised"
    assert game.windows(owner.name), f"{owner.name} stayed minimised with its box"
    return game.window(title)


WM = os.environ.get("PERUKINA_WM", "openbox")


class WindowManager:
    def __init__(self):
        self.helpers = []
        # KWin 6 takes its shortcuts, Alt+F4 among them, from the kglobalaccel daemon, which a
        # Plasma session starts beside it (KWin 5 carried its own).
        daemons = glob.glob("/usr/lib/*/libexec/kglobalacceld")
        if WM == "kwin_x11" and daemons:
            self.helpers.append(subprocess.Popen(daemons[:1], stdout=subprocess.DEVNULL,
                                                 stderr=subprocess.DEVNULL))
            time.sleep(1)
        command = ["openbox", "--sm-disable"] if WM == "openbox" else [WM]
        self.proc = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 10
        while "window id" not in run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False):
            assert time.time() < deadline, f"{WM} did not start"
            assert self.proc.poll() is None, f"{WM} ended"
            time.sleep(0.1)

    def stop(self):
        for p in [self.proc] + self.helpers:
            p.terminate()
            p.wait(5)


def every_screen_and_box(exe):
    wm = WindowManager()
    game = Game(exe)
    try:
        title = game.window(TITLE)
        shot("title")
        check_frame(title, closes=False)
        refuses_close(game, title)
        refuses_full_screen(game, title)
        title.click_twips(2280, 1680, 2055, 495)

        desk_w = game.window(DESK)
        desk = Desk(game, desk_w)
        check_frame(desk_w, closes=False)
        refuses_close(game, desk_w)
        # The window manager takes Alt+F4 for itself; the Alt around it is no tap of Alt.
        time.sleep(0.3)
        assert highlight(desk) is None, "Alt+F4 opened the menu bar"
        refuses_full_screen(game, desk_w)

        # Help closes by the keyboard; a minimised help comes back on the menu's ヘルプ.
        desk.menu("ヘルプ")
        help_w = game.window(HELP)
        shot("help")
        check_frame(help_w, closes=True)
        assert "CLOSE" in actions(help_w)
        run("xdotool", "windowminimize", "--sync", help_w.id, check=False)
        time.sleep(0.5)
        assert not game.windows(HELP), "help did not minimise"
        desk.menu("ヘルプ")
        help_w = game.window(HELP)
        assert above(help_w, desk_w), "help not in front after ヘルプ"
        alt_f4(help_w)
        game.gone(HELP)

        # A box on the desk belongs to the desk.
        desk.menu("見送り")
        box = box_belongs_to(game, "あんたが押したんよ", desk_w)
        shot("box")
        box.key("Return")
        desk_w = game.window(DESK)
        desk = Desk(game, desk_w)

        # Options stay in front of the disabled desk, even when the desk is clicked.
        desk.menu("おぷしょん")
        options = game.window(OPTIONS)
        check_frame(options, closes=False)
        assert "FULLSCREEN" not in actions(options) or WM != "openbox", actions(options)
        refuses_full_screen(game, options)
        assert transient_for(options) == int(desk_w.id), (transient_for(options), desk_w.id)
        run("xdotool", "mousemove", "--window", desk_w.id, "40", "200", "click", "1")
        time.sleep(0.5)
        assert above(options, desk_w), "the clicked desk covers the options screen"
        shot("options")
        refuses_close(game, options)
        options.click_twips(3480, 1680, 1215, 495)  # もういいよ
        game.gone(OPTIONS)

        # A race to the result board.
        desk.win_bet(1000, 3)
        time.sleep(0.2)
        desk.click("Com3")
        race = game.window(RACE)
        check_frame(race, closes=False)
        refuses_close(game, race)
        shot("race")
        results = game.window(RESULTS, timeout=90)
        time.sleep(1.5)
        check_frame(results, closes=False)
        refuses_close(game, results)
        shot("results")
        results.click_twips(4920, 5040, 1695, 735)  # ＯＫ
        game.window(DESK)
        game.gone(RESULTS)
        assert game.proc.poll() is None
        print(f"  screenshots in {SHOTS}")
    finally:
        game.kill()
        wm.stop()


if __name__ == "__main__":
    if not shutil.which(WM):
        sys.exit(f"{WM} is not installed (scripts/setup-deps installs openbox)")
    main([every_screen_and_box])
