"""Real sound servers for the end-to-end sound checks, each in a private runtime folder with a
null sink as its only output, and a recorder on that sink's monitor."""
import array
import os
import shutil
import signal
import subprocess
import tempfile
import time

SINK = "perukina_check"
RATE = 44100


def _wait_for(check, timeout, what):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if check():
            return
        time.sleep(0.05)
    raise AssertionError(f"{what} did not come up in {timeout} s")


class SoundServer:
    """PulseAudio, or PipeWire with WirePlumber and its PulseAudio service under a session bus.
    The environment in `env` reaches it (and nothing else on the machine)."""

    def __init__(self, kind, start=True):
        assert kind in ("pulseaudio", "pipewire"), kind
        self.kind = kind
        self.home = tempfile.mkdtemp(prefix=f"perukina-{kind}-")
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        self.env = dict(os.environ)
        self.env.update({"XDG_RUNTIME_DIR": runtime, "HOME": self.home,
                         "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
                         "XDG_STATE_HOME": os.path.join(self.home, "state"),
                         "PULSE_RUNTIME_PATH": os.path.join(runtime, "pulse")})
        for k in ("PULSE_SERVER", "PIPEWIRE_REMOTE", "DBUS_SESSION_BUS_ADDRESS"):
            self.env.pop(k, None)
        self.procs = []
        self.bus = None
        if kind == "pipewire":
            self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork",
                                         "--print-address=1"], env=self.env,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        text=True)
            self.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus.stdout.readline().strip()
        if start:
            self.start()

    def _spawn(self, *cmd):
        log = open(os.path.join(self.home, os.path.basename(cmd[0]) + ".log"), "a")
        p = subprocess.Popen(cmd, env=self.env, stdout=log, stderr=subprocess.STDOUT,
                             start_new_session=True)
        self.procs.append(p)
        return p

    def pactl(self, *args, check=True):
        return subprocess.run(["pactl", *args], env=self.env, capture_output=True, text=True,
                              check=check, timeout=20).stdout

    def _answers(self):
        r = subprocess.run(["pactl", "info"], env=self.env, capture_output=True, timeout=20)
        return r.returncode == 0

    def _socket_up(self):
        # Asked before its socket is there, pactl makes the server's runtime folder itself, and
        # pipewire-pulse, finding it made, exits on "File exists": nothing asks before this.
        return os.path.exists(os.path.join(self.env["PULSE_RUNTIME_PATH"], "native"))

    def _sink_ready(self):
        return SINK in self.pactl("list", "short", "sinks", check=False)

    def start(self):
        if self.kind == "pulseaudio":
            self._spawn("pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                        "--disallow-exit", "--log-target=stderr",
                        "-L", f"module-null-sink sink_name={SINK} rate={RATE}",
                        "-L", "module-native-protocol-unix auth-anonymous=1",
                        # As a desktop's own set-up has it (there after 5 s; here after 1).
                        "-L", "module-suspend-on-idle timeout=1")
            _wait_for(self._socket_up, 20, "pulseaudio's socket")
            _wait_for(self._answers, 20, "pulseaudio")
        else:
            self._spawn("pipewire")
            _wait_for(lambda: os.path.exists(os.path.join(self.env["XDG_RUNTIME_DIR"],
                                                          "pipewire-0")), 20, "pipewire")
            self._spawn("wireplumber")
            self._spawn("pipewire-pulse")
            _wait_for(self._socket_up, 20, "pipewire-pulse's socket")
            _wait_for(self._answers, 20, "pipewire-pulse")
            self.pactl("load-module", "module-null-sink", f"sink_name={SINK}",
                       f"rate={RATE}", "channels=2")
        _wait_for(self._sink_ready, 20, "the null sink")
        self.pactl("set-default-sink", SINK)

    def kill(self):
        """Gone at once, as a crash takes it."""
        for p in self.procs:
            if p.poll() is None:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
        self.procs = []
        # A crashed server leaves its socket and pid file behind, as on a real desktop.

    def close(self):
        self.kill()
        if self.bus:
            self.bus.kill()
            self.bus.wait()
        shutil.rmtree(self.home, ignore_errors=True)

    def pids(self):
        return [p.pid for p in self.procs if p.poll() is None]

    def sink_inputs(self):
        return self.pactl("list", "sink-inputs")


class Recorder:
    """Records the null sink's monitor as 16-bit stereo, from now until stop()."""

    def __init__(self, server):
        self.path = os.path.join(server.home, f"take-{time.time():.3f}.raw")
        self.started = time.time()
        self.native = server.kind == "pipewire"
        if self.native:
            # PipeWire's own recorder, so that the take does not go through the same
            # PulseAudio service as the game.
            self.wav = self.path[:-4] + ".wav"
            cmd = ["pw-record", "-P", "{ stream.capture.sink = true }", "--target", SINK,
                   "--format", "s16", "--rate", str(RATE), "--channels", "2", "--latency",
                   "20ms", self.wav]
        else:
            cmd = ["parec", "-d", f"{SINK}.monitor", "--raw", "--format=s16le", f"--rate={RATE}",
                   "--channels=2", "--latency-msec=20", self.path]
        self.proc = subprocess.Popen(cmd, env=server.env, stderr=subprocess.DEVNULL)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGINT)
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        if self.native:
            subprocess.run(["sox", self.wav, "-t", "raw", "-e", "signed", "-b", "16", "-c", "2",
                            "-r", str(RATE), self.path], check=True)
        return Take(self.path, self.started)


class Take:
    """A recording as a loudness envelope: the peak of each 10 ms."""
    STEP = RATE // 100

    def __init__(self, path, started):
        self.path = path
        self.started = started
        samples = array.array("h")
        with open(path, "rb") as f:
            samples.frombytes(f.read())
        if len(samples) % 2:
            samples = samples[:-1]
        self.frames = len(samples) // 2
        n = self.STEP * 2
        self.peaks = [max(max(samples[i:i + n]), -min(samples[i:i + n]))
                      for i in range(0, len(samples) - n + 1, n)]
        # Runs of digital silence (the stream ran dry) in 1 ms: a rest in music still rings.
        self.samples = samples

    def seconds(self):
        return len(self.peaks) / 100

    def loud(self, level=300):
        return [p > level for p in self.peaks]

    def bursts(self, level=300, min_gap_s=0.15):
        """(start, end) in seconds of each stretch of sound, gaps shorter than min_gap_s joined."""
        out = []
        for i, on in enumerate(self.loud(level)):
            t = i / 100
            if on:
                if out and t - out[-1][1] <= min_gap_s:
                    out[-1][1] = t + 0.01
                else:
                    out.append([t, t + 0.01])
        return [tuple(b) for b in out]

    def peak(self, start, end):
        a, b = int(start * 100), int(end * 100)
        return max(self.peaks[a:b], default=0)

    def dropouts(self, start, end, min_ms=3):
        """Stretches of exact zero of at least min_ms inside [start, end) seconds: (at, ms)."""
        found = []
        s = self.samples
        a, b = int(start * RATE) * 2, int(end * RATE) * 2
        run_start = None
        need = int(RATE * min_ms / 1000) * 2
        i = a
        # Walk in 1 ms blocks so that the check stays quick in pure Python.
        block = (RATE // 1000) * 2
        zero = array.array("h", [0]) * block
        while i + block <= b:
            if s[i:i + block] == zero:
                if run_start is None:
                    run_start = i
            else:
                if run_start is not None and i - run_start >= need:
                    found.append((run_start / 2 / RATE, (i - run_start) / 2 / RATE * 1000))
                run_start = None
            i += block
        return found

    def wav(self, path):
        subprocess.run(["sox", "-t", "raw", "-r", str(RATE), "-e", "signed", "-b", "16", "-c",
                        "2", self.path, path], check=True)

    def sox_peak(self, start, end):
        """The peak level from sox's own stats, as a fraction of full scale."""
        r = subprocess.run(["sox", "-t", "raw", "-r", str(RATE), "-e", "signed", "-b", "16",
                            "-c", "2", self.path, "-n", "trim", str(start), str(end - start),
                            "stat"], capture_output=True, text=True)
        for line in r.stderr.splitlines():
            if line.startswith("Maximum amplitude"):
                return float(line.split(":")[1])
        return 0.0
