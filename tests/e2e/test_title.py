"""The title screen of the real program: its window, declining at the start, and what it
loads before and after its first paint."""
import subprocess
import time

from harness import Game, main, px


def title_window_and_decline(exe):
    game = Game(exe)
    try:
        title = game.window("オープニング")
        _, _, w, h = title.geometry()
        assert (w, h) == (px(6915), px(4110)), (w, h)
        colour = title.wait_pixel(3, 3, "#FF00FF")
        assert colour == "#FF00FF", colour
        title.click_twips(2280, 2400, 2055, 495)  # したくない
        box, text = game.box("･･････････････")
        assert "突然止めるんじゃない！" in text, text
        box.key("Return")
        assert game.wait() == 0
    finally:
        game.kill()


def mapped(pid, name):
    try:
        return name in open(f"/proc/{pid}/maps").read()
    except OSError:
        return False


def sound_comes_after_the_first_paint(exe):
    # The program itself links no synthesizer: its libraries come with the sound module.
    needed = subprocess.run(["ldd", exe], capture_output=True, text=True, check=True).stdout
    assert "libfluidsynth" not in needed, needed
    game = Game(exe)
    try:
        title = game.window("オープニング")
        title.wait_pixel(3, 3, "#FF00FF")
        deadline = time.time() + 10
        while not (mapped(game.proc.pid, "perukina-sound.so") and
                   mapped(game.proc.pid, "libfluidsynth")):
            assert time.time() < deadline, "the sound module never loaded after the title painted"
            time.sleep(0.05)
    finally:
        game.kill()


if __name__ == "__main__":
    main([title_window_and_decline, sound_comes_after_the_first_paint])
