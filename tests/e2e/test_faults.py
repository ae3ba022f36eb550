"""The real program under faults it must survive: no music, a broken "music.mid" in any of
several ways, and none of the stand-in Japanese fonts. Each time a whole race runs to the
result board with no message box and no crash."""
import os
import random
import shutil
import subprocess
import tempfile

from harness import DESK, RACE, RESULTS, TITLE, Desk, Game, main

NO_FONTS_CONFIG = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>{cache}</cachedir>
</fontconfig>
"""


def program_folder(exe, music):
    """A copy of the program in a folder of its own, with "music.mid" as `music` makes it."""
    folder = tempfile.mkdtemp(prefix="perukina-fault-")
    shutil.copy(exe, folder)
    music(os.path.join(folder, "music.mid"))
    return os.path.join(folder, os.path.basename(exe))


def race_to_results(exe, env=None):
    game = Game(exe, env=env)
    try:
        game.window(TITLE).click_twips(2280, 1680, 2055, 495)
        desk = Desk(game, game.window(DESK))
        desk.click("Com3")
        game.window(RACE)
        game.window(RESULTS, timeout=90)
        assert game.open_captions() == [RESULTS], game.open_captions()
        assert game.proc.poll() is None
    finally:
        game.kill()


def no_music_file(exe):
    race_to_results(program_folder(exe, lambda path: None))


def empty_music_file(exe):
    race_to_results(program_folder(exe, lambda path: open(path, "wb").close()))


def random_bytes_music_file(exe):
    def write(path):
        with open(path, "wb") as f:
            f.write(random.Random(7).randbytes(3 * 1024 * 1024))
    race_to_results(program_folder(exe, write))


def folder_named_music(exe):
    race_to_results(program_folder(exe, os.mkdir))


def unreadable_music_file(exe):
    # The tests may run as root, whom no permission stops: a link that loops cannot be opened.
    race_to_results(program_folder(exe, lambda path: os.symlink(path, path)))


def no_japanese_fonts(exe):
    work = tempfile.mkdtemp(prefix="perukina-fonts-")
    config = os.path.join(work, "fonts.conf")
    with open(config, "w") as f:
        f.write(NO_FONTS_CONFIG.format(cache=work))
    listed = subprocess.run(["fc-list"], env={**os.environ, "FONTCONFIG_FILE": config},
                            capture_output=True, text=True).stdout
    assert "IPA" not in listed and "M PLUS" not in listed, "the fonts are still visible"
    race_to_results(exe, env={"FONTCONFIG_FILE": config})


if __name__ == "__main__":
    main([no_music_file, empty_music_file, random_bytes_music_file, folder_named_music,
          unreadable_music_file, no_japanese_fonts])
