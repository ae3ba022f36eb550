"""One race of the real program in a German locale, where the C library writes "21,5": the race
clock on screen shows a full stop before its tenths, a stake typed as "1,5" is a stake of 1,
and the result text writes every odds with a full stop.
Needs LOCPATH with de_DE.UTF-8 (scripts/make-locales; ctest sets it)."""
import os
import re
import subprocess
import time

from harness import DESK, RACE, RESULTS, TITLE, Desk, Game, main, px, read_ppm, result_text

LOCALE = {"LANG": "de_DE.UTF-8", "LC_ALL": "", "LC_NUMERIC": ""}


def clock_separator(window):
    """The mark before the race clock's tenths as painted: ".", ",", or None when the clock
    shows a whole number. The clock is alone in its strip of magenta below the last line; a
    comma reaches below the digits' baseline, a full stop does not."""
    gx, gy, _, window_height = window.geometry()
    top, width = px(5880) - 2, px(4080) - 4
    height = window_height - top
    data = subprocess.run(["import", "-window", "root", "-crop",
                           f"{width}x{height}+{gx}+{gy + top}", "-depth", "8", "ppm:-"],
                          capture_output=True, check=True).stdout
    w, h, rgb = read_ppm(data)
    ink = [[sum(rgb[(y * w + x) * 3:(y * w + x) * 3 + 3]) < 300 for x in range(w)] for y in range(h)]
    runs, start = [], None
    for x in range(w + 1):
        inked = x < w and any(ink[y][x] for y in range(h))
        if inked and start is None:
            start = x
        elif not inked and start is not None:
            rows = [y for y in range(h) if any(ink[y][start:x])]
            runs.append((rows[0], rows[-1]))
            start = None
    if len(runs) < 2:
        return None
    tallest = max(b - t for t, b in runs)
    baseline = max(b for t, b in runs if b - t > tallest / 2)
    marks = [(t, b) for t, b in runs if b - t < tallest / 2]
    if not marks:
        return None
    assert len(marks) == 1, f"clock painted as {runs}"
    return "," if marks[0][1] > baseline + 1 else "."


def race_in_german(exe):
    assert os.path.isdir(os.path.join(os.environ["LOCPATH"], "de_DE.UTF-8")), "no de_DE.UTF-8"
    game = Game(exe, env=LOCALE)
    try:
        game.window(TITLE).click_twips(2280, 1680, 2055, 495)
        desk = Desk(game, game.window(DESK))
        desk.win_bet("1,5", 3)
        desk.quinella_bet("2,5", 1, 2)
        time.sleep(0.2)
        desk.click("Com3")
        race = game.window(RACE)
        marks = set()
        while game.windows(RACE):
            mark = clock_separator(race)
            if mark:
                marks.add(mark)
            time.sleep(0.3)
        assert marks == {"."}, f"the race clock showed {marks}"
        board = game.window(RESULTS, timeout=90)
        time.sleep(1.5)
        text = result_text(game, board)
        assert "単勝･･･3:" in text and "賭け金･･･1￥" in text, text
        assert "連勝･･･1:" in text and "賭け金･･･2￥" in text, text
        assert not re.search(r"\d,\d", text), text
        odds = re.findall(r"(\d+(?:\.\d+)?)(?=－|  )", text)
        assert len(odds) == 3, text  # the win's odds, then both odds of the quinella
        assert game.proc.poll() is None
    finally:
        game.kill()


if __name__ == "__main__":
    main([race_in_german])
