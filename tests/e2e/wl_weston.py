"""The real program on a real Wayland compositor, a headless Weston: where the session has
XWayland the game runs on X11 through it; where the player sets QT_QPA_PLATFORM, or there is no
X server, it runs natively. Which one ran is read from the Qt platform plugin the process loaded.
Headless Weston has no input devices, so nothing here clicks: the races are played under Xvfb
and Openbox."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from harness import TITLE, main, px, run

SHOTS = os.environ.get("PERUKINA_SHOTS") or tempfile.mkdtemp(prefix="perukina-weston-")
os.makedirs(SHOTS, exist_ok=True)


class Weston:
    def __init__(self, xwayland):
        self.runtime = tempfile.mkdtemp(prefix="perukina-wl-")
        self.socket = f"perukina-{os.getpid()}"
        self.log = os.path.join(self.runtime, "weston.log")
        args = ["weston", "--backend=headless-backend.so", "--use-pixman", "--debug",
                f"--socket={self.socket}", "--width=1280", "--height=1024", f"--log={self.log}"]
        if xwayland:
            args.append("--xwayland")
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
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

    def screenshot(self, name):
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
    main([title_on_xwayland, native_when_chosen_or_alone])
