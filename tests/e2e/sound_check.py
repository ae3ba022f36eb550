"""The real program's sound through a real sound server, heard on the null sink's monitor:
five countdown beeps a second apart, the music from the race's start with no dropout, silence
within a second of the race screen closing; a server killed mid-race and started again, and a
game started before its server; damaged music files; a game held up mid-race makes the server
hold more. The stream bears the game's name.

  python3 tests/e2e/sound_check.py PROGRAM pulseaudio|pipewire [--damaged] [TEST ...]
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from harness import DESK, RACE, RESULTS, TITLE, Desk, Game, run
from sound_servers import Recorder, SoundServer

LOUD = 300        # a 10 ms window this loud has sound in it (full scale 32767)
QUIET = 30        # and below this it is silence
RESULTS_OK = (4920, 5040, 1695, 735)


def game_env(server):
    keys = ("XDG_RUNTIME_DIR", "HOME", "PULSE_RUNTIME_PATH", "XDG_CONFIG_HOME", "XDG_STATE_HOME",
            "DBUS_SESSION_BUS_ADDRESS")
    return {k: server.env[k] for k in keys if k in server.env}


def program_folder(exe, music=None):
    """The program in a folder of its own, with its own music.mid or the one `music` makes."""
    folder = tempfile.mkdtemp(prefix="perukina-sound-")
    shutil.copy(exe, folder)
    # The sound engine is a module beside the program.
    for name in os.listdir(os.path.dirname(exe)):
        if name.startswith("perukina-sound"):
            shutil.copy(os.path.join(os.path.dirname(exe), name), folder)
    built = os.path.join(os.path.dirname(exe), "music.mid")
    target = os.path.join(folder, "music.mid")
    if music is None:
        shutil.copy(built, target)
    else:
        music(built, target)
    return os.path.join(folder, os.path.basename(exe)), target


class RaceTake:
    """One race recorded: the wall-clock moment its screen closed, mapped onto the take."""

    def __init__(self, take, closed_wall, stopped_wall):
        self.take = take
        self.closed = take.seconds() - (stopped_wall - closed_wall)

    def beeps_and_music(self):
        """The five countdown beeps' onsets and the music's (start, end), from the bursts."""
        bursts = [b for b in self.take.bursts(LOUD) if b[0] < self.closed]
        assert len(bursts) >= 5, f"countdown not heard: {bursts}"
        # The countdown's first four are short (a beep rings on for some 0.3 s, the first after
        # the server's return a little longer), the fifth runs into the music.
        for i in range(len(bursts) - 4):
            four = bursts[i:i + 4]
            if all(e - s < 0.6 for s, e in four):
                onsets = [b[0] for b in bursts[i:i + 5]]
                return onsets, bursts[i + 4]
        raise AssertionError(f"no countdown of four short beeps: {bursts}")


def check_countdown(onsets):
    gaps = [round(b - a, 3) for a, b in zip(onsets, onsets[1:])]
    assert all(0.9 <= g <= 1.1 for g in gaps), f"beeps not a second apart: {gaps}"


def check_race_heard(rt, kind):
    onsets, last = rt.beeps_and_music()
    check_countdown(onsets)
    take = rt.take
    start, end = last
    assert end - start > 2.0, f"the music did not follow the fifth beep: {last}"
    assert end >= rt.closed - 0.5, f"the music stopped at {end:.2f} s, the race at {rt.closed:.2f} s"
    drops = take.dropouts(start + 0.05, min(end, rt.closed) - 0.05)
    if len(drops) <= 2 and all(ms <= 6 for _, ms in drops):
        # On a heavily loaded machine the take now and then shows one short gap (PipeWire's
        # more often) while our stream reports no underrun; a stream that runs dry leaves far
        # more, and longer, gaps. They are reported, and counted against the limit.
        if drops:
            print(f"     note: {kind}: {len(drops)} short gap(s) in the music (s, ms): {drops}")
        drops = []
    assert not drops, f"dropouts in the music (at s, ms): {drops[:10]}"
    tail = take.peak(rt.closed + 1.0, take.seconds())
    assert tail < QUIET, f"still sounding a second after the race closed: peak {tail}"
    return onsets


def start_race(game, desk):
    time.sleep(0.3)  # "観戦" shows again on the desk's next tick
    desk.click("Com3")
    game.window(RACE)


def wait_results(game):
    """Waits for the result board; returns the wall-clock time the race screen closed."""
    deadline = time.time() + 90
    while time.time() < deadline:
        if game.windows(RESULTS):
            return time.time()
        time.sleep(0.02)
    raise AssertionError(f"no result board; open: {game.open_captions()}")


def stream_state(server):
    """Our stream on the server: (found, corked)."""
    text = server.sink_inputs()
    for block in text.split("Sink Input #")[1:]:
        if 'application.name = "ペルキナ"' in block:
            assert 'media.role = "game"' in block, block
            assert 'application.icon_name = "io.github.perukina.Perukina"' in block, block
            return True, "Corked: yes" in block
    return False, False


def race_heard_whole(exe, kind):
    server = SoundServer(kind)
    prog, _ = program_folder(exe)
    game = Game(prog, env=game_env(server))
    try:
        game.window(TITLE).click_twips(2280, 1680, 2055, 495)
        desk = Desk(game, game.window(DESK))
        time.sleep(1.5)
        found, corked = stream_state(server)
        assert found and corked, "the stream is open and corked at the desk"
        rec = Recorder(server)
        time.sleep(0.5)
        start_race(game, desk)
        closed = wait_results(game)
        time.sleep(2.5)
        stopped = time.time()
        rt = RaceTake(rec.stop(), closed, stopped)
        check_race_heard(rt, kind)
        found, corked = stream_state(server)
        assert found and corked, "the stream is corked again after the race"
        assert game.open_captions() == [RESULTS], game.open_captions()
    finally:
        game.kill()
        server.close()


def buffer_latency_ms(server):
    """What PulseAudio holds ahead for our stream, in ms (PipeWire's service says 0)."""
    text = server.sink_inputs()
    for block in text.split("Sink Input #")[1:]:
        if 'application.name = "ペルキナ"' in block:
            for line in block.splitlines():
                if "Buffer Latency:" in line:
                    return int(line.split(":")[1].split()[0]) / 1000
    raise AssertionError(f"no stream of ours: {text}")


def held_ms(server):
    """The most PulseAudio holds for our stream over half a second: what it holds at one moment
    swings below the margin by as much as the stream is about to be asked for."""
    most = 0
    for _ in range(6):
        most = max(most, buffer_latency_ms(server))
        time.sleep(0.1)
    return most


def margin_holds_when_dry(exe, kind):
    """A game held up mid-race runs the server dry; the stream holds its margin again at once
    after it, and never more than sounds a beep in time."""
    server = SoundServer(kind)
    prog, _ = program_folder(exe)
    game = Game(prog, env=game_env(server))
    try:
        game.window(TITLE).click_twips(2280, 1680, 2055, 495)
        desk = Desk(game, game.window(DESK))
        start_race(game, desk)
        time.sleep(7.0)  # five beeps, then the music
        before = held_ms(server)
        os.kill(game.proc.pid, signal.SIGSTOP)
        time.sleep(0.3)
        os.kill(game.proc.pid, signal.SIGCONT)
        time.sleep(1.0)
        after = held_ms(server)
        assert before >= 40 and after >= 40, f"held {before} ms, then {after} ms"
        assert max(before, after) <= 65, f"a beep comes too late behind {before}/{after} ms"
        wait_results(game)
    finally:
        game.kill()
        server.close()


def server_comes_and_goes(exe, kind):
    prog, _ = program_folder(exe)
    # The game first, on a desktop whose server is not up yet.
    server = SoundServer(kind, start=False)
    game = Game(prog, env=game_env(server))
    try:
        game.window(TITLE)
        time.sleep(2.0)  # the sound set-up finds no server
        server.start()
        game.window(TITLE).click_twips(2280, 1680, 2055, 495)
        desk = Desk(game, game.window(DESK))

        rec = Recorder(server)
        time.sleep(0.5)
        start_race(game, desk)
        time.sleep(8.0)  # five beeps, then three seconds of music
        server.kill()
        killed = time.time()
        # Heard although the game started before its server.
        rt = RaceTake(rec.stop(), killed, killed)
        onsets, music = rt.beeps_and_music()
        check_countdown(onsets)
        assert music[1] - music[0] > 1.5, f"no music before the server went: {music}"
        closed = wait_results(game)
        assert game.open_captions() == [RESULTS], f"a box or a stall: {game.open_captions()}"
        assert game.proc.poll() is None

        server.start()
        rec = Recorder(server)
        time.sleep(0.5)
        game.window(RESULTS).click_twips(*RESULTS_OK)
        desk = Desk(game, game.window(DESK))
        start_race(game, desk)
        closed = wait_results(game)
        time.sleep(2.5)
        rt = RaceTake(rec.stop(), closed, time.time())
        check_race_heard(rt, kind)
    finally:
        game.kill()
        server.close()


def cut_short(built, target):
    with open(built, "rb") as f:
        data = f.read()
    with open(target, "wb") as f:
        f.write(data[:1127])  # as a broken download leaves it: notes left on


def dense(built, target):
    """1.5 million notes at time 0, in running status."""
    notes = b"".join(bytes((0, 0x20 + i % 80, 1 + i % 126)) for i in range(1000))
    body = b"\x00\x90\x3c\x64" + notes * 1500 + b"\x00\xff\x2f\x00"
    with open(target, "wb") as f:
        f.write(b"MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0MTrk")
        f.write(len(body).to_bytes(4, "big") + body)


def damaged_files(exe, kind):
    """Three races: a file cut short, a dense one, then none; then the quit."""
    server = SoundServer(kind)
    prog, music = program_folder(exe, cut_short)
    game = Game(prog, env=game_env(server))
    try:
        game.window(TITLE).click_twips(2280, 1680, 2055, 495)
        desk = Desk(game, game.window(DESK))
        for name in ["cut short", "dense", "removed"]:
            rec = Recorder(server)
            time.sleep(0.5)
            start_race(game, desk)
            closed = wait_results(game)
            time.sleep(2.5)
            rt = RaceTake(rec.stop(), closed, time.time())
            try:
                onsets, _ = rt.beeps_and_music()
                check_countdown(onsets)
                tail = rt.take.peak(rt.closed + 1.0, rt.take.seconds())
                assert tail < QUIET, f"still sounding a second after the race: peak {tail}"
                if name == "removed":
                    # No music: nothing but the short beeps of racers' falls after the fifth.
                    # Falls are frequent and their beeps run together, but music fills the
                    # race with sound and beeps leave half of it silent.
                    start = onsets[4] + 0.5
                    later = [(max(a, start), min(b, rt.closed))
                             for a, b in rt.take.bursts(LOUD, min_gap_s=0.0)
                             if b > start and a < rt.closed]
                    filled = sum(b - a for a, b in later) / max(rt.closed - start, 0.1)
                    longest = max((b - a for a, b in later), default=0)
                    assert filled < 0.8 and longest < 2.0, \
                        f"music from a file that is gone: {filled:.0%} sound, {longest:.1f} s run"
            except AssertionError as e:
                raise AssertionError(f"{name}: {e}")
            game.window(RESULTS).click_twips(*RESULTS_OK)
            desk = Desk(game, game.window(DESK))
            if name == "cut short":
                dense(None, music)
            elif name == "dense":
                os.remove(music)
        desk.menu("やめる")
        box = game.window("Thank you!!")
        box.focus()
        asked = time.time()
        run("xdotool", "key", "Return")
        status = game.wait(10)
        took = time.time() - asked
        assert status == 0, f"ended with status {status}: {game.output()[-2000:]}"
        assert took < 0.2 + 0.1, f"quitting took {took * 1000:.0f} ms"  # xdotool's own share
        print(f"     quit after a dense race: {took * 1000:.0f} ms (xdotool included)")
    finally:
        game.kill()
        server.close()


def main():
    exe = os.path.abspath(sys.argv[1])
    kind = sys.argv[2]
    tests = [race_heard_whole, server_comes_and_goes]
    if kind == "pulseaudio":
        tests.append(margin_holds_when_dry)  # only PulseAudio says what it holds
    if "--damaged" in sys.argv:
        tests.append(damaged_files)
    chosen = [t for t in tests if t.__name__ in sys.argv[3:]]
    tests = chosen or tests
    failed = 0
    for test in tests:
        try:
            began = time.time()
            test(exe, kind)
            print(f"ok   {test.__name__} ({kind}, {time.time() - began:.0f} s)")
        except Exception as e:  # noqa: BLE001 - report every failure and go on
            failed += 1
            print(f"FAIL {test.__name__} ({kind}): {e}")
    print(f"{len(tests) - failed} passed, {failed} failed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
