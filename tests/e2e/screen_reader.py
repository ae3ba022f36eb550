"""A whole game by keys alone with a real screen reader and a real speech service, in a session
of their own: the accessibility bus, speech-dispatcher with a voice that reads each message with
espeak-ng's Japanese voice and takes as long as that voice would to say it, and a private Orca,
started after the game as a player may start it, that kills no other Orca and is killed by none.

What is asserted is what speech-dispatcher received, with its own times (its log), against the
moments the game said each line (the game's trace) and every focus change the accessibility bus
carried (a listener of our own): the race's finishes reach the speech service within a second
of the racer crossing the line and all before the board, the board opens with the payout and
the purse, no line moves the focus, keys pressed while lines are still being spoken land where
they were aimed, and on every screen each control a player can focus has a role and a name."""
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from harness import DESK, HELP, OPTIONS, RACE, RESULTS, TITLE, Game, run

# Orca is served this soon after it starts, though the game started before it.
LATE_READER_S = 2.0
# A finish reaches the speech service this soon after the racer crosses the line.
FINISH_S = 1.0
# While racers run, the race is never silent this long.
SILENCE_S = 5.0
# A button's role as AT-SPI names it (at-spi2-core 2.46: "push button"; 2.56: "button"), which
# Orca 43 and 48 say likewise.
BUTTON_ROLES = ("push button", "button")
# Roles that tell a reader nothing about what a control is.
EMPTY_ROLES = {"filler", "unknown", "invalid", "panel-less"}

# Orca's own start-up, run with two changes: it neither kills nor defers to any other Orca of
# this user (`--replace` and the check for others go by process name), and its process is not
# named "orca", so no other Orca's `--replace` kills it. Its debug log is written line by line.
ORCA = """
import builtins, sys
log, real_open = sys.argv[1], builtins.open
def line_open(file, mode="r", *args, **kw):
    if file == log and not args and "buffering" not in kw:
        kw["buffering"] = 1
    return real_open(file, mode, *args, **kw)
builtins.open = line_open
sys.argv = ["orca"] + sys.argv[2:]
space = {"__name__": "perukina_orca", "__file__": "/usr/bin/orca"}
with real_open("/usr/bin/orca", encoding="utf-8") as f:
    exec(compile(f.read(), "/usr/bin/orca", "exec"), space)
named = space["setProcessName"]
space["setProcessName"] = lambda name: named("perukina-orca")
space["otherOrcas"] = lambda: []
sys.exit(space["main"]())
"""

# The voice: each message speech-dispatcher hands to it is written down with the time, then
# said by espeak-ng's Japanese voice into a file and held for as long as that takes to hear.
# speech-dispatcher stops it (a key the player pressed) by ending the process.
VOICE_CONF = """Debug 0
GenericExecuteSynth "printf %s '$DATA' | {python} {script} --voice {log}"
GenericCmdDependency "espeak-ng"
AddVoice "ja" "MALE1" "ja"
GenericLanguage "ja" "ja" "utf-8"
"""
# Orca asks for the language of its locale; the voice takes every one it may ask for.
LANGUAGES = ("en", "en-us", "c", "ja")


def voice(log):
    # speech-dispatcher 0.12 may cut a long message inside a character: the voice says what
    # it can of it rather than fall silent for good.
    text = sys.stdin.buffer.read().decode("utf-8", errors="replace")
    started = time.time()
    wav = subprocess.run(["espeak-ng", "-v", "ja", "--stdout", text], capture_output=True).stdout
    # 16-bit mono at 22050 Hz after a 44-byte header.
    seconds = max(0, len(wav) - 44) / 2 / 22050
    with open(log, "a", encoding="utf-8") as f:
        f.write(json.dumps({"t": started, "s": round(seconds, 2), "text": text},
                           ensure_ascii=False) + "\n")
    time.sleep(max(0.0, seconds - (time.time() - started)))


SD_TIME = re.compile(r"^\[(\w+ \w+ +\d+ \d\d:\d\d:\d\d \d{4}) : (\d+)\] speechd: +(.*)$")


def sd_time(stamp, micros):
    return time.mktime(time.strptime(stamp, "%a %b %d %H:%M:%S %Y")) + int(micros) / 1e6


def plain(ssml):
    return re.sub(r"<[^>]*>", "", ssml).replace("&lt;", "<").replace("&gt;", ">").replace(
        "&amp;", "&").strip()


class Session:
    """The accessibility bus, speech-dispatcher, an AT-SPI listener, then Orca."""

    def __init__(self, home):
        self.home = home
        self.procs = []
        run_dir = os.path.join(home, "run")
        conf = os.path.join(home, "speechd")
        os.makedirs(os.path.join(conf, "modules"))
        os.makedirs(run_dir, mode=0o700)
        self.voice_log = os.path.join(home, "voice.log")
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            f.write('AddModule "voice" "sd_generic" "voice.conf"\nDefaultModule voice\n'
                    'DefaultLanguage "ja"\nAudioOutputMethod "libao"\n')
        with open(os.path.join(conf, "modules", "voice.conf"), "w") as f:
            f.write(VOICE_CONF.format(python=sys.executable, script=os.path.abspath(__file__),
                                      log=self.voice_log))
            for lang in LANGUAGES:
                f.write(f'GenericLanguage "{lang}" "{lang}" "utf-8"\n'
                        f'AddVoice "{lang}" "MALE1" "{lang}"\n')
        self.socket = os.path.join(run_dir, "speechd.sock")
        self.sd_log = os.path.join(run_dir, "speech-dispatcher.log")
        self.events_path = os.path.join(home, "events.jsonl")
        self.trace = os.path.join(home, "said.tsv")
        self.orca_log = os.path.join(home, "orca.log")
        self.env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        XDG_DATA_HOME=os.path.join(home, ".local/share"),
                        XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_RUNTIME_DIR=run_dir,
                        SPEECHD_ADDRESS=f"unix_socket:{self.socket}",
                        PERUKINA_SPEECH_TRACE=self.trace)
        self._start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        deadline = time.time() + 10
        while not self._bus_up():
            assert time.time() < deadline, "no accessibility bus"
            time.sleep(0.05)
        # Our own speech-dispatcher, by its own socket: Orca finds it there and starts none.
        self._start(["speech-dispatcher", "--run-single", "--timeout", "0", "--log-level", "5",
                     "--config-dir", conf, "--socket-path", self.socket, "--log-dir", run_dir,
                     "--pid-file", os.path.join(run_dir, "speechd.pid")])
        deadline = time.time() + 10
        while not os.path.exists(self.socket):
            assert time.time() < deadline, f"speech-dispatcher did not start: {self._out('speech-dispatcher')}"
            time.sleep(0.05)
        self._start([sys.executable, os.path.abspath(__file__), "--listen", self.events_path])
        deadline = time.time() + 10
        while not os.path.exists(self.events_path):
            assert time.time() < deadline, "the listener did not start"
            time.sleep(0.05)
        self.heard_from = 0

    def _out(self, name):
        path = os.path.join(self.home, name + ".out")
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()[-2000:]

    def _start(self, args):
        name = os.path.basename(args[0]) if not args[0].endswith("python3") else "helper"
        log = open(os.path.join(self.home, name + ".out"), "a")
        self.procs.append(subprocess.Popen(args, env=self.env, stdout=log, stderr=subprocess.STDOUT))

    def _bus_up(self):
        out = run("dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
                  "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus", check=False)
        return "boolean true" in out

    def start_orca(self):
        self._start(["/usr/bin/python3", "-c", ORCA, self.orca_log, "--disable", "braille",
                     f"--debug-file={self.orca_log}"])

    # What the speech service received and when it handed each message to the voice.
    def received(self):
        """[(time, text)] of every message speech-dispatcher queued, in order."""
        return self._log()[0]

    def cancels(self):
        """The times Orca told speech-dispatcher to drop what it had queued (a key, a focus)."""
        return self._log()[1]

    def _log(self):
        out, cancels = [], []
        if not os.path.exists(self.sd_log):
            return out, cancels
        last = 0.0
        with open(self.sd_log, encoding="utf-8", errors="replace") as f:
            for line in f:
                m = SD_TIME.match(line)
                if not m:
                    continue
                # speech-dispatcher 0.11 stamps a line just past a second's turn with the
                # second before it and the new microseconds: a time that goes back.
                t = sd_time(m.group(1), m.group(2))
                if t < last:
                    t += 1.0
                last = t
                q = re.match(r"Queueing message \|(.*)\| with priority", m.group(3))
                if q:
                    out.append((t, plain(q.group(1))))
                elif re.match(r"\d+:DATA:\|CANCEL", m.group(3)):
                    cancels.append(t)
        return out, cancels

    def voiced(self):
        """[{t, s, text}] of every message the voice began to say."""
        if not os.path.exists(self.voice_log):
            return []
        with open(self.voice_log, encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]

    def said(self):
        """[(time, line)] the game said, from its trace."""
        if not os.path.exists(self.trace):
            return []
        with open(self.trace, encoding="utf-8") as f:
            return [(float(t), line.rstrip("\n")) for t, line in
                    (row.split("\t", 1) for row in f if "\t" in row)]

    def events(self):
        with open(self.events_path, encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]

    def hear(self, pattern, timeout=10.0):
        """Waits until speech-dispatcher receives a message matching the pattern after the last
        one heard; returns the messages since, that one included."""
        deadline = time.time() + timeout
        while True:
            lines = self.received()
            for i in range(self.heard_from, len(lines)):
                if re.search(pattern, lines[i][1]):
                    between = [t for _, t in lines[self.heard_from:i + 1]]
                    self.heard_from = i + 1
                    return between
            if time.time() > deadline:
                tail = [t for _, t in lines[self.heard_from:]][-15:]
                raise AssertionError(f"speech-dispatcher never got /{pattern}/; since: {tail}")
            time.sleep(0.05)

    def focus_at(self, since, settle=1.0, timeout=5.0):
        """Where the focus came to rest after a key at `since`: the last focus the bus carried
        once no other has come for a while, as (role, name)."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            moves = [e for e in self.events() if e["t"] > since and e["type"] == "focus"]
            if moves and time.time() - moves[-1]["t"] >= settle:
                return moves[-1]["role"], moves[-1]["name"]
            time.sleep(0.05)
        return None

    def stop(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()


def listen(path):
    """Every focus change and spoken-line event on the bus, with its time, one JSON per line."""
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib

    out = open(path, "a", buffering=1, encoding="utf-8")

    def on_event(event):
        try:
            src = event.source
            role, name = src.get_role_name(), src.get_name() or ""
            app = src.get_application()
            app = app.get_name() if app else ""
        except Exception:  # noqa: BLE001 - a source gone by now
            return
        if app != "perukina":
            return
        kind = event.type
        if kind.startswith("object:state-changed:focused"):
            if not event.detail1:
                return
            kind = "focus"
        elif kind.startswith("object:state-changed:showing"):
            if not event.detail1 or role != "notification":
                return
            kind = "line"
        elif kind.startswith("object:announcement"):
            kind, name = "line", str(event.any_data)
        out.write(json.dumps({"t": time.time(), "type": kind, "role": role, "name": name},
                             ensure_ascii=False) + "\n")

    listener = Atspi.EventListener.new(on_event)
    for kind in ("object:state-changed:focused", "object:state-changed:showing",
                 "object:announcement"):
        listener.register(kind)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    GLib.MainLoop().run()


def walk(screen, read=None):
    """Every focusable, showing object of the game has a role and a name; with `read`, also the
    text of the control so named. The walk runs in a process of its own: a client that stays on
    the accessibility bus without answering it would hold Orca up."""
    args = [sys.executable, os.path.abspath(__file__), "--walk", screen] + ([read] if read else [])
    out = subprocess.run(args, capture_output=True, text=True, timeout=60)
    assert out.returncode == 0, out.stdout + out.stderr
    return json.loads(out.stdout.strip().splitlines()[-1])


def walk_here(screen, read=None):
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi

    desktop = Atspi.get_desktop(0)
    apps = [desktop.get_child_at_index(i) for i in range(desktop.get_child_count())]
    apps = [a for a in apps if a and a.get_name() == "perukina"]
    assert apps, f"{screen}: the game is not on the accessibility bus"
    problems, focusable, text, brackets = [], 0, None, []

    def visit(node, depth):
        nonlocal focusable, text
        if depth > 30:
            return
        states = node.get_state_set()
        name = node.get_name() or ""
        if states.contains(Atspi.StateType.SHOWING) and states.contains(Atspi.StateType.FOCUSABLE):
            focusable += 1
            role = node.get_role_name()
            if role in EMPTY_ROLES or not name.strip():
                problems.append(f"{role} {name!r}")
        if re.match(r"^\d枠", name):
            brackets.append([name, node.get_role_name(), node.get_child_count()])
        if read and name == read and node.get_text_iface():
            text = Atspi.Text.get_text(node, 0, -1)
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            if child:
                visit(child, depth + 1)

    visit(apps[0], 0)
    # The race is one painted picture, with nothing to focus in it.
    assert focusable or screen == "race", f"{screen}: nothing focusable found"
    assert not problems, f"{screen}: focusable without a role or a name: {problems}"
    return {"focusable": focusable, "text": text, "brackets": brackets}


def key(*keys, pause=0.3):
    """Keys as a player presses them, to whichever window has the keyboard: a blind player
    does not point at windows first. Returns the moment of the last."""
    at = time.time()
    for k in keys:
        at = time.time()
        run("xdotool", "key", k)
        time.sleep(pause)
    return at


def type_text(text):
    run("xdotool", "type", "--delay", "80", text)
    time.sleep(0.2)


def flat_review(session, most=30):
    """Orca's flat review of the window in front, as a player steps it: to the top
    (Orca+KP_Home), then the next line (KP_Page_Up, the keypad's 9) until Orca says no more.
    Returns the rows as speech-dispatcher received them."""
    rows = []
    keys = ["KP_Insert+KP_Home"] + ["KP_Page_Up"] * most
    for k in keys:
        mark = len(session.received())
        # Slower than a double press, which would spell the line.
        key(k, pause=0.7)
        deadline = time.time() + 1.0
        while len(session.received()) == mark and time.time() < deadline:
            time.sleep(0.05)
        got = [s.rstrip(".") for _, s in session.received()[mark:]]
        if not got:
            break
        rows.extend(got)
    else:
        raise AssertionError(f"flat review never came to its last line: {rows}")
    session.heard_from = len(session.received())
    return rows


def speaking_at(session, moment):
    """How many received messages were still waiting for the voice at that moment: queued
    since Orca last dropped the queue, and not yet begun."""
    dropped = max([t for t in session.cancels() if t <= moment], default=0.0)
    got = sum(1 for t, _ in session.received() if dropped < t <= moment)
    begun = sum(1 for v in session.voiced() if dropped < v["t"] <= moment)
    return max(0, got - begun)


def whole_game_by_keys(exe, report):
    home = tempfile.mkdtemp(prefix="perukina-reader-")
    session = Session(home)
    game = None
    landed = []
    try:
        game = Game(exe, env=session.env)
        game.window(TITLE)
        time.sleep(0.5)
        started = time.time()
        session.start_orca()
        session.hear(r"^Screen reader on", timeout=20)
        on = time.time()
        session.hear(rf"^{TITLE}(?: frame)?")
        served = time.time() - on
        assert served <= LATE_READER_S, f"served {served:.1f} s after Orca started"
        print(f"  Orca up {on - started:.1f} s after its start, the game served {served:.2f} s later")
        walk("title")
        key("Tab")
        session.hear(r"^したくない (?:push )?button")
        key("Tab")
        session.hear(r"^Ｐｌａｙ　Ｇａｍｅ (?:push )?button")
        key("Return")

        game.window(DESK)
        session.hear(rf"^{DESK}(?: frame)?")
        # The purse as the desk opens, and the desk's first button.
        session.hear(r"^持ち金 10000円")
        # Each bracket one object of the tree, its parts out of it: flat review, which reads
        # by screen rows, hears name and odds with their own bracket only.
        brackets = walk("desk")["brackets"]
        assert len(brackets) == 6, brackets
        for k, (name, role, children) in enumerate(brackets, 1):
            assert re.match(rf"^{k}枠 \S+ \S+ オッズ \d", name) and children == 0, brackets
        # Orca's own flat review, row by row from the top: each bracket's line holds its own
        # name and odds alone, and the purse's row says the purse once.
        rows = flat_review(session)
        report["flat_review"] = rows
        roster = [name for name, _, _ in brackets]
        bracket_rows = [r for r in rows if re.search(r"\d枠", r)]
        assert sorted(bracket_rows) == sorted(roster), f"flat review: {rows}; roster: {roster}"
        purse_rows = [r for r in rows if "持ち金" in r]
        assert purse_rows and all(r == "持ち金 10000円" for r in purse_rows), f"flat review: {rows}"
        key("Tab")
        session.hear(r"^連勝 (?:push )?button")
        key("Tab")
        session.hear(r"^観戦 (?:push )?button")
        # The purse, a stop of its own before the roster.
        key("Tab")
        session.hear(r"^持ち金 10000円(?: label)?\.?$", timeout=5)
        # The roster, bracket by bracket: name and odds with each.
        for k in range(1, 7):
            key("Tab")
            session.hear(rf"^{k}枠 \S+ \S+ オッズ \d+(\.\d+)?(?: panel)?", timeout=5)
        key("Tab")
        session.hear(r"^単勝 (?:push )?button")

        # The win bet: stake → ＯＫ → bracket, as the layout orders them.
        key("Return")
        session.hear(r"^掛け金-単勝(?: text)?")
        walk("win panel")
        type_text("1000")
        key("Tab")
        session.hear(r"^ＯＫ (?:push )?button")
        # Back to the stake box: the reader reads what it holds whole, every digit of it.
        mark = len(session.received())
        key("shift+Tab")
        session.hear(r"^掛け金-単勝")
        time.sleep(1.0)
        back = [s for _, s in session.received()[mark:]]
        numbers = re.findall(r"\d+", " ".join(back))
        assert numbers and set(numbers) == {"1000"}, f"the stake box read back as {back}"
        session.heard_from = len(session.received())
        key("Tab")
        session.hear(r"^ＯＫ (?:push )?button")
        key("Tab")
        session.hear(r"^単勝 賭ける枠(?: text)?")
        type_text("3")
        at = key("shift+Tab", "Return")
        session.hear(r"^単勝 3枠 1000円 受付")
        # The focus comes back to the desk's first button, said once, the bet beside it.
        time.sleep(1.5)
        since = [s for t, s in session.received() if t >= at]
        assert sum(1 for s in since if re.match(r"^単勝 (?:push )?button", s)) == 1, since
        session.heard_from = len(session.received())

        key("Tab", "Return")
        session.hear(r"^掛け金-連勝(?: text)?")
        type_text("500")
        key("Tab")
        session.hear(r"^連勝 賭ける枠 1(?: text)?")
        type_text("1")
        key("Tab")
        session.hear(r"^連勝 賭ける枠 2(?: text)?")
        type_text("2")
        key("Tab")
        session.hear(r"^ＯＫ (?:push )?button")
        key("Return")
        session.hear(r"^連勝 1枠 2枠 500円 受付")
        time.sleep(1.0)
        session.heard_from = len(session.received())

        time.sleep(0.3)  # "観戦" shows again on the desk's next tick
        key("Tab", "Tab")
        session.hear(r"^観戦 (?:push )?button")
        race_from = key("Return")

        game.window(RACE)
        session.hear(r"^観戦中")
        walk("race")
        session.hear(r"^6着 \d枠", timeout=180)
        game.window(RESULTS, timeout=20)
        session.hear(r"^払い戻し \d+円", timeout=20)
        board_at = time.time()

        # Keys while the board's lines are still queued: Tab to ＯＫ, and Return on it.
        for _ in range(6):
            at = key("Tab")
            got = session.focus_at(at)
            landed.append((f"Tab on the board, {speaking_at(session, at)} lines waiting", got))
            if got and got[1] == "ＯＫ" and got[0] in BUTTON_ROLES:
                break
        else:
            raise AssertionError(f"Tab never reached the board's ＯＫ: {landed}")
        ok_at = at = key("Return")
        game.window(DESK)
        got = session.focus_at(at)
        landed.append((f"Return on ＯＫ, {speaking_at(session, at)} lines waiting", got))
        assert got and got[0] in BUTTON_ROLES and got[1] == "単勝", f"after ＯＫ the focus is at {got}"

        # The race's and the board's lines as the speech service got them.
        said = session.said()
        got = session.received()
        race_said = [(t, s) for t, s in said if race_from <= t < ok_at]
        race_got = [(t, s) for t, s in got if t >= race_from]
        check_race(race_said, race_got, session.events(), race_from, board_at, report)

        # Digits into a stake box while the last lines are still being said.
        at = key("Return")
        got = session.focus_at(at)
        landed.append((f"Return on 単勝, {speaking_at(session, at)} lines waiting", got))
        assert got and got[1] == "掛け金-単勝", f"単勝 opened no stake box: focus at {got}"
        typed_at = time.time()
        type_text("20000")
        landed.append((f"20000 typed, {speaking_at(session, typed_at)} lines waiting",
                       ("text", walk("stake", read="掛け金-単勝")["text"])))
        assert landed[-1][1][1] == "20000", landed[-1]
        key("Escape")

        # The help and the options, through the menu bar by keys; Escape closes each.
        key("F10", "Right", "Right", "Return")
        game.window(HELP)
        session.hear(rf"^{re.escape(HELP)} ")
        walk("help")
        key("Escape")
        game.gone(HELP)
        key("F10", "Left", "Return")
        game.window(OPTIONS)
        session.hear(rf"^{OPTIONS} ")
        walk("options")
        key("Tab")
        session.hear(r"^ウインドウをスクロールさせる回数 0〜50回(?: scroll bar)?")
        key("Escape")
        game.gone(OPTIONS)
        for what, where in landed:
            print(f"  key: {what} -> {where}")
        report["keys"] = landed
    except Exception:
        print("  speech-dispatcher got last:", [t for _, t in session.received()[-25:]])
        for what, where in landed:
            print(f"  key: {what} -> {where}")
        kept = os.path.join(tempfile.gettempdir(), "e2e-reader")
        shutil.rmtree(kept, ignore_errors=True)
        shutil.copytree(home, kept, ignore=lambda d, names: [
            n for n in names if not (os.path.isfile(os.path.join(d, n)) or
                                     os.path.isdir(os.path.join(d, n)))])
        print(f"  logs: {kept}")
        raise
    finally:
        report["transcript"] = [(round(t, 3), s) for t, s in session.received()]
        report["said"] = [(round(t, 3), s) for t, s in session.said()]
        report["voiced"] = session.voiced()
        if game:
            game.kill()
        session.stop()
        shutil.rmtree(home, ignore_errors=True)


def check_race(said, got, events, race_from, board_at, report):
    """The race and its board as the speech service got them."""
    said_lines = [s for _, s in said]
    finishes = [(t, s) for t, s in said if re.match(r"^\d着 ", s)]
    assert [s[0] for _, s in finishes] == list("123456"), said_lines
    delays = []
    for t, s in finishes:
        arrived = [g for g, line in got if line.startswith(s) and g >= t - 0.05]
        assert arrived, f"{s!r} never reached speech-dispatcher"
        delays.append((s, round(arrived[0] - t, 3)))
    report["finish_delays"] = delays
    late = [d for d in delays if d[1] >= FINISH_S]
    assert not late, f"finishes late: {delays}"
    # The board's lines come after every finish, payout and purse first, the order once.
    got_lines = [s for _, s in got]
    first_board = next(i for i, s in enumerate(got_lines) if s.startswith("払い戻し"))
    last_finish = max(i for i, s in enumerate(got_lines) if re.match(r"^\d着 ", s))
    assert last_finish < first_board, got_lines
    board = [s for s in said_lines if re.match(r"^(払い戻し|残金|\d番) ", s)]
    assert re.match(r"^払い戻し \d+円$", board[0]) and re.match(r"^残金 \d+円$", board[1]), board
    assert [s[0] for s in board[2:]] == list("123456"), board
    # Every line the game said during the race reached the speech service, equal ones too (Orca
    # 43 ends each with a full stop).
    whole = [x.rstrip(".") for x in got_lines]
    missing = [s for s in set(said_lines) if whole.count(s) < said_lines.count(s)]
    assert not missing, f"said but not received as often: {missing}; received: {got_lines}"
    # While racers run (the start to the last finish), never five seconds without a line.
    start = next(t for t, s in said if s == "スタート")
    times = [t for t, s in said if start <= t <= finishes[-1][0]]
    gaps = [round(b - a, 2) for a, b in zip(times, times[1:])]
    assert max(gaps) < SILENCE_S, f"silence of {max(gaps)} s in the race"
    # No focus change during the race and its board but the board's window opening.
    moved = [e for e in events if e["type"] == "focus" and race_from + 0.5 < e["t"] < board_at]
    assert len(moved) <= 1 and all(e["role"] not in ("notification", "label", "status bar")
                                   for e in moved), f"focus moved: {moved}"
    report["race_focus_events"] = moved


def main():
    if sys.argv[1] == "--walk":
        print(json.dumps(walk_here(*sys.argv[2:])))
        return
    if sys.argv[1] == "--listen":
        listen(sys.argv[2])
        return
    if sys.argv[1] == "--voice":
        voice(sys.argv[2])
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
    report = {}
    failed = False
    try:
        whole_game_by_keys(exe, report)
    except Exception as e:  # noqa: BLE001 - say what failed
        print(f"FAIL whole_game_by_keys: {e}")
        failed = True
    path = os.environ.get("PERUKINA_READER_REPORT")
    if path:
        with open(path, "w", encoding="utf-8") as f:
            json.dump(report, f, ensure_ascii=False, indent=1)
    if "finish_delays" in report:
        print("  finishes, crossing to speech-dispatcher:",
              ", ".join(f"{s} {d:.2f} s" for s, d in report["finish_delays"]))
    if failed:
        sys.exit(1)
    print(f"ok   whole_game_by_keys ({time.time() - started:.0f} s)")


if __name__ == "__main__":
    main()
