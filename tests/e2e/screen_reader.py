"""A whole game by keys alone with a real screen reader: the accessibility bus, Orca and
speech-dispatcher with its dummy voice, in a session of their own. What Orca would say is read
from its debug log. Orca starts after the game, as a player may start it, and must be served at
once. On every screen an AT-SPI walk checks that each control a player can focus has a role and
a name."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from harness import DESK, HELP, OPTIONS, RACE, RESULTS, TITLE, Game, run

# Orca is served this soon after it starts, though the game started before it.
LATE_READER_S = 2.0
# Roles that tell a reader nothing about what a control is.
EMPTY_ROLES = {"filler", "unknown", "invalid", "panel-less"}


ORCA_LINE_BUFFERED = """
import builtins, runpy, sys
log, real_open = sys.argv[1], builtins.open
def line_open(file, mode="r", *args, **kw):
    if file == log and not args and "buffering" not in kw:
        kw["buffering"] = 1
    return real_open(file, mode, *args, **kw)
builtins.open = line_open
sys.argv = ["orca"] + sys.argv[2:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
"""


class Reader:
    """The accessibility bus, then Orca, which starts speech-dispatcher."""

    def __init__(self, home):
        self.home = home
        self.procs = []
        # Orca starts speech-dispatcher itself, with the dummy voice and a short life of its own
        # once Orca is gone.
        conf = os.path.join(home, ".config", "speech-dispatcher")
        os.makedirs(conf)
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            f.write('AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\nTimeout 2\n')
        self.log_path = os.path.join(home, "orca.log")
        self.env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        XDG_DATA_HOME=os.path.join(home, ".local/share"),
                        XDG_CACHE_HOME=os.path.join(home, ".cache"))
        self._start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        deadline = time.time() + 10
        while not self._bus_up():
            assert time.time() < deadline, "no accessibility bus"
            time.sleep(0.05)

    def _start(self, args):
        log = open(os.path.join(self.home, os.path.basename(args[0]) + ".out"), "w")
        self.procs.append(subprocess.Popen(args, env=self.env, stdout=log, stderr=subprocess.STDOUT))

    @staticmethod
    def _bus_up():
        out = run("dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
                  "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus", check=False)
        return "boolean true" in out

    def start_orca(self):
        # The real Orca, its debug log written line by line so it can be read as Orca goes (it
        # opens the file block-buffered, and its last lines would wait for the next burst).
        self._start(["/usr/bin/python3", "-c", ORCA_LINE_BUFFERED, self.log_path, "--replace",
                     "--disable", "braille", f"--debug-file={self.log_path}"])
        self.said_from = 0

    def spoken(self):
        """Everything Orca has sent to speech so far, in order."""
        if not os.path.exists(self.log_path):
            return []
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            return [(m.group(1), m.group(2)) for m in
                    re.finditer(r"^(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*?)'", f.read(), re.M)]

    def hear(self, pattern, timeout=10.0):
        """Waits until Orca says a line matching the pattern after the last one heard; returns
        it and the lines since."""
        deadline = time.time() + timeout
        while True:
            lines = self.spoken()
            for i in range(self.said_from, len(lines)):
                if re.search(pattern, lines[i][1]):
                    between = [t for _, t in lines[self.said_from:i + 1]]
                    self.said_from = i + 1
                    return between
            if time.time() > deadline:
                tail = [t for _, t in lines[self.said_from:]][-15:]
                raise AssertionError(f"Orca never said /{pattern}/; it said since: {tail}")
            time.sleep(0.05)

    def stop(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()


def walk(screen):
    """Every focusable, showing object of the game has a role and a name. The walk runs in a
    process of its own: a client that stays on the accessibility bus without answering it
    would hold Orca up whenever Orca asks the desktop's applications."""
    out = subprocess.run([sys.executable, os.path.abspath(__file__), "--walk", screen],
                         capture_output=True, text=True, timeout=60)
    assert out.returncode == 0, out.stdout + out.stderr
    return int(out.stdout.split()[-1])


def walk_here(screen):
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi

    desktop = Atspi.get_desktop(0)
    apps = [desktop.get_child_at_index(i) for i in range(desktop.get_child_count())]
    apps = [a for a in apps if a and a.get_name() == "perukina"]
    assert apps, f"{screen}: the game is not on the accessibility bus"
    problems, focusable = [], 0

    def visit(node, depth):
        nonlocal focusable
        if depth > 30:
            return
        states = node.get_state_set()
        if states.contains(Atspi.StateType.SHOWING) and states.contains(Atspi.StateType.FOCUSABLE):
            focusable += 1
            role = node.get_role_name()
            name = node.get_name() or ""
            if role in EMPTY_ROLES or not name.strip():
                problems.append(f"{role} {name!r}")
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            if child:
                visit(child, depth + 1)

    visit(apps[0], 0)
    assert focusable, f"{screen}: nothing focusable found"
    assert not problems, f"{screen}: focusable without a role or a name: {problems}"
    return focusable


def key(window, *keys):
    """Keys as a player presses them, to whichever window has the keyboard: a blind player
    does not point at windows first."""
    del window
    for k in keys:
        run("xdotool", "key", k)
        time.sleep(0.3)


def type_text(text):
    run("xdotool", "type", "--delay", "80", text)
    time.sleep(0.2)


def whole_game_by_keys(exe):
    home = tempfile.mkdtemp(prefix="perukina-reader-")
    reader = Reader(home)
    game = None
    try:
        game = Game(exe, env=reader.env)
        title = game.window(TITLE)
        time.sleep(0.5)
        started = time.time()
        reader.start_orca()
        reader.hear(r"^Screen reader on", timeout=20)
        on = time.time()
        reader.hear(rf"^{TITLE} frame")
        served = time.time() - on
        assert served <= LATE_READER_S, f"served {served:.1f} s after Orca started"
        print(f"  Orca up {on - started:.1f} s after its start, the game served {served:.2f} s later")
        walk("title")
        key(title, "Tab")
        reader.hear(r"^したくない push button")
        key(title, "Tab")
        reader.hear(r"^Ｐｌａｙ　Ｇａｍｅ push button")
        key(title, "Return")

        desk = game.window(DESK)
        reader.hear(rf"^{DESK} frame")
        walk("desk")
        key(desk, "Tab")
        reader.hear(r"^連勝 push button")
        key(desk, "Tab")
        reader.hear(r"^観戦 push button")
        # The roster, bracket by bracket: name and odds with each.
        for k in range(1, 7):
            key(desk, "Tab")
            reader.hear(rf"^{k}枠 \S+ \S+ オッズ \d+(\.\d+)? panel", timeout=5)
        key(desk, "Tab")
        reader.hear(r"^単勝 push button")

        # The win bet: stake → ＯＫ → bracket, as the layout orders them.
        key(desk, "Return")
        reader.hear(r"^掛け金-単勝 text")
        walk("win panel")
        type_text("1000")
        key(desk, "Tab")
        reader.hear(r"^ＯＫ push button")
        key(desk, "Tab")
        reader.hear(r"^単勝 賭ける枠 text")
        type_text("3")
        key(desk, "shift+Tab", "Return")
        reader.hear(r"^単勝 3枠 1000円 受付")
        reader.hear(r"^単勝 push button")  # the focus comes back to the desk's first button

        key(desk, "Tab", "Return")
        reader.hear(r"^掛け金-連勝 text")
        type_text("500")
        key(desk, "Tab")
        reader.hear(r"^連勝 賭ける枠 1 text")
        type_text("1")
        key(desk, "Tab")
        reader.hear(r"^連勝 賭ける枠 2 text")
        type_text("2")
        key(desk, "Tab")
        reader.hear(r"^ＯＫ push button")
        key(desk, "Return")
        reader.hear(r"^連勝 1枠 2枠 500円 受付")
        reader.hear(r"^単勝 push button")

        time.sleep(0.3)  # "観戦" shows again on the desk's next tick
        key(desk, "Tab", "Tab")
        reader.hear(r"^観戦 push button")
        key(desk, "Return")

        race = game.window(RACE)
        reader.hear(r"^観戦中")
        countdown = [reader.hear(rf"^{n}( label)?\.$")[-1] for n in ("4", "3", "2", "1")]
        reader.hear(r"^スタート")
        walk("race")
        heard = reader.hear(r"^1着 \d枠 ", timeout=120)
        first_finish = heard[-1]
        heard = reader.hear(r"^6着 \d枠 ", timeout=60)
        last_finish = heard[-1]
        finishes = [t for t in heard if re.match(r"^\d着 ", t)]
        assert [t[0] for t in finishes] == ["2", "3", "4", "5", "6"], finishes
        del race

        results = game.window(RESULTS)
        for place in range(1, 7):
            reader.hear(rf"^{place}番 \d枠 ")
        payout = reader.hear(r"^払い戻し \d+円")[-1]
        purse = reader.hear(r"^残金 \d+円")[-1]
        walk("results")
        print(f"  {countdown} … {first_finish!r} … {last_finish!r}, {payout!r}, {purse!r}")

        # The result screen's ＯＫ brings the next desk.
        for _ in range(6):
            key(results, "Tab")
            lines = reader.hear(r"push button|text|label", timeout=5)
            if re.match(r"^ＯＫ push button", lines[-1]):
                break
        else:
            raise AssertionError("Tab never reached the result screen's ＯＫ")
        key(results, "Return")
        desk = game.window(DESK)
        reader.hear(r"^単勝 push button")

        # The help and the options, through the menu bar by keys.
        key(desk, "F10", "Right", "Right", "Return")
        help_window = game.window(HELP)
        reader.hear(rf"^{re.escape(HELP)} ")
        walk("help")
        key(help_window, "Return")
        game.gone(HELP)
        key(desk, "F10", "Left", "Return")
        game.window(OPTIONS)
        reader.hear(rf"^{OPTIONS} ")
        walk("options")
        key(desk, "Tab")
        reader.hear(r"^ウインドウをスクロールさせる回数 0〜50回 scroll bar")
        key(desk, "shift+Tab", "Return")
        game.gone(OPTIONS)
        transcript = os.environ.get("PERUKINA_READER_TRANSCRIPT")
        if transcript:
            with open(transcript, "w", encoding="utf-8") as f:
                f.writelines(f"{t} {s}\n" for t, s in reader.spoken())
    except Exception:
        lines = reader.spoken()
        print("  Orca said last:", [t for _, t in lines[-25:]])
        kept = os.path.join(tempfile.gettempdir(), "e2e-orca.log")
        if os.path.exists(reader.log_path):
            shutil.copy(reader.log_path, kept)
            print(f"  Orca's debug log: {kept}")
        raise
    finally:
        if game:
            game.kill()
        reader.stop()
        shutil.rmtree(home, ignore_errors=True)


def main():
    if sys.argv[1] == "--walk":
        print(walk_here(sys.argv[2]))
        return
    # A session bus of its own, so the reader hears this game alone and leaves nothing behind.
    if not os.environ.get("PERUKINA_READER_SESSION"):
        env = dict(os.environ, PERUKINA_READER_SESSION="1")
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        # Debian's own Python: the AT-SPI bindings are Debian's.
        python = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
        sys.exit(subprocess.call(["dbus-run-session", "--", python, *sys.argv], env=env))
    exe = os.path.abspath(sys.argv[1])
    started = time.time()
    try:
        whole_game_by_keys(exe)
    except Exception as e:  # noqa: BLE001 - say what failed
        print(f"FAIL whole_game_by_keys: {e}")
        sys.exit(1)
    print(f"ok   whole_game_by_keys ({time.time() - started:.0f} s)")


if __name__ == "__main__":
    main()
