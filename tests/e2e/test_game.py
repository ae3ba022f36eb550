"""Whole games of the real program, played with clicks and keys: bets, races, results, and the
desk again, with the purse carried over."""
import re
import time

from harness import DESK, RACE, RESULTS, TITLE, Desk, Game, main, result_text


def settle_line(text):
    payout = int(re.search(r"払い戻し---(\d+)￥", text).group(1))
    purse = int(re.search(r"残金---(\d+)￥$", text.strip()).group(1))
    return payout, purse


def play_race(game, desk, win=None, quinella=None):
    """Places the bets, watches the race, reads the result; returns (result text, window)."""
    if win:
        desk.win_bet(*win)
    if quinella:
        desk.quinella_bet(*quinella)
    time.sleep(0.2)  # "観戦" shows again on the desk's next tick
    desk.click("Com3")
    game.window(RACE)
    assert not game.windows(DESK), "the desk stays open during the race"
    results = game.window(RESULTS, timeout=90)
    assert not game.windows(RACE)
    time.sleep(1.5)  # the board rises in 44 ticks
    return result_text(game, results), results


def two_races_with_bets(exe):
    game = Game(exe)
    try:
        game.window(TITLE).click_twips(2280, 1680, 2055, 495)
        desk = Desk(game, game.window(DESK))
        assert not game.windows(TITLE)
        purse = 10000
        for win, quinella in [((1000, 3), (500, 1, 2)), ((2000, 6), None)]:
            text, results = play_race(game, desk, win, quinella)
            assert f"賭け金･･･{win[0]}￥" in text, text
            if quinella:
                assert f"連勝･･･{quinella[1]}:" in text and f"賭け金･･･{quinella[0]}￥" in text, text
            payout, after = settle_line(text)
            staked = win[0] + (quinella[0] if quinella else 0)
            assert after == purse - staked + payout, (purse, staked, payout, after)
            purse = after
            results.click_twips(4920, 5040, 1695, 735)  # ＯＫ
            desk = Desk(game, game.window(DESK))
            game.gone(RESULTS)
        assert game.open_captions() == [DESK], game.open_captions()
    finally:
        game.kill()


if __name__ == "__main__":
    main([two_races_with_bets])
