"""Screenshots of every screen of the real program, for the README: run under a display.
    scripts/with-display python3 tools/docs/screenshots.py build/release/perukina docs/screenshots
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "e2e"))
from harness import DESK, HELP, OPTIONS, RACE, RESULTS, TITLE, Desk, Game  # noqa: E402


def main(exe, out):
    os.makedirs(out, exist_ok=True)
    game = Game(exe)
    try:
        title = game.window(TITLE)
        title.wait_pixel(3, 3, "#FF00FF")
        title.screenshot(f"{out}/title.png")
        title.click_twips(2280, 1680, 2055, 495)

        desk = Desk(game, game.window(DESK))
        desk.click("Com1")
        desk.fill("Text3(0)", "3000")
        desk.fill("Text5", "2")
        time.sleep(0.3)
        desk.w.screenshot(f"{out}/desk.png")
        desk.click("Command1")

        desk.menu("ヘルプ")
        help_window = game.window(HELP)
        help_window.screenshot(f"{out}/help.png")
        help_window.click_twips(3240, 5160, 3375, 495)  # 戻ります
        game.gone(HELP)

        desk.menu("おぷしょん")
        options = game.window(OPTIONS)
        for _ in range(12):
            options.click_twips(4455 - 150, 720, 240, 495)  # the scroll bar's right arrow
        time.sleep(0.2)
        options.screenshot(f"{out}/options.png")
        options.click_twips(3480, 1680, 1215, 495)  # もういいよ
        game.gone(OPTIONS)

        time.sleep(0.2)
        desk.click("Com3")
        race = game.window(RACE)
        time.sleep(8.5)  # the countdown, then a few seconds of running
        race.screenshot(f"{out}/race.png")
        results = game.window(RESULTS, timeout=90)
        time.sleep(1.5)
        results.screenshot(f"{out}/results.png")
    finally:
        game.kill()
    print(f"screenshots written to {out}")


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]), sys.argv[2] if len(sys.argv) > 2 else "docs/screenshots")
