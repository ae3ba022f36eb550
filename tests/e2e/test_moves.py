"""A long game of the real program, played from outside as a player would: every move between
screens, every box of the desk with its title, five races (one staking the whole purse, then a
purse of 0 and races without stakes), options at 50, a help window left open through a race,
a restart, a pass with a panel open, and quitting."""
import re
import time

from harness import (DESK, DESK_CONTROLS, HELP, OPTIONS, RACE, RESULTS, TITLE, Desk, Game, main,
                     px, result_text)

DESK_BLUE = "#8080FF"


def settled(text):
    payout = int(re.search(r"払い戻し---(\d+)￥", text).group(1))
    purse = int(re.search(r"残金---(\d+)￥$", text.strip()).group(1))
    return payout, purse


def com3_shown(desk):
    """"観戦" is a button when shown; where it is hidden the desk's own blue shows."""
    left, top, width, height = DESK_CONTROLS["Com3"]
    return desk.w.pixel(px(left + 20), px(top + height / 2) + desk.menu_height) != DESK_BLUE


def expect_box(game, title, text):
    box, shown = game.box(title)
    assert text in shown, (title, shown)
    return box


def race(game, desk):
    """"観戦" and the race to the result board; returns the result text and the board."""
    time.sleep(0.2)
    desk.click("Com3")
    game.window(RACE)
    board = game.window(RESULTS, timeout=90)
    time.sleep(1.5)
    return result_text(game, board), board


def next_desk(game, board):
    board.click_twips(4920, 5040, 1695, 735)  # ＯＫ
    desk = Desk(game, game.window(DESK))
    game.gone(RESULTS)
    return desk


def step(what):
    print(f"  .. {what}", flush=True)


def long_game(exe):
    game = Game(exe)
    try:
        game.window(TITLE).click_twips(2280, 1680, 2055, 495)
        desk = Desk(game, game.window(DESK))
        assert game.open_captions() == [DESK]

        step("Two bets that each fit")
        # Two bets that each fit but not together: the entry box, and the desk stays.
        desk.win_bet(6000, 1)
        desk.quinella_bet(6000, 1, 3)
        time.sleep(0.2)
        desk.click("Com3")
        box = expect_box(game, "えら－", "手持ち10000￥　賭け金TOTAL12000￥")
        assert "連勝設定がおかしいですよ  1－3" in game.box("えら－")[1]
        box.key("Return")
        assert game.open_captions() == [DESK]

        step("Race 1")
        # Race 1: a win bet and a quinella.
        desk.win_bet(1000, 2)
        desk.quinella_bet(500, 4, 5)
        text, board = race(game, desk)
        payout, purse = settled(text)
        assert purse == 10000 - 1500 + payout, text
        desk = next_desk(game, board)

        step("Race 2")
        # Race 2: the whole purse on a quinella of one bracket twice, which never wins.
        desk.win_bet(0, 1)  # a stake of 0 is refused by the panel
        expect_box(game, "えら－", "単勝の賭け金と番号を決めてください").key("Return")
        desk.fill("Text3(0)", "1")
        desk.click("Command1")
        desk.quinella_bet(purse - 1, 3, 3)
        text, board = race(game, desk)
        payout, after = settled(text)
        assert after == purse - purse + payout, text
        purse = after
        desk = next_desk(game, board)
        if purse:  # the one yen on the win bet came in: spend the rest the same way
            desk.quinella_bet(purse, 3, 3)
            text, board = race(game, desk)
            purse = settled(text)[1]
            desk = next_desk(game, board)
        assert purse == 0

        step("With nothing left")
        # With nothing left every panel refuses, and a refused panel stays open: only "見送り"
        # gets rid of it, with a fresh desk and both panels hidden.
        desk.win_bet(1, 1)
        expect_box(game, "えら－", "単勝の賭け金と番号を決めてください").key("Return")
        assert not com3_shown(desk)
        desk.menu("見送り")
        expect_box(game, "あんたが押したんよ", "この試合は見送りました").key("Return")
        desk = Desk(game, game.window(DESK))
        desk.quinella_bet(1, 1, 2)
        expect_box(game, "えら－", "連勝の賭け金と番号を決めてください").key("Return")
        desk.menu("見送り")
        expect_box(game, "あんたが押したんよ", "この試合は見送りました").key("Return")
        desk = Desk(game, game.window(DESK))
        time.sleep(0.2)
        assert com3_shown(desk)
        # A race without stakes still runs.
        text, board = race(game, desk)
        assert settled(text) == (0, 0), text
        desk = next_desk(game, board)

        step("Options at 50")
        # Options at 50; the desk takes no clicks meanwhile.
        desk.menu("おぷしょん")
        options = game.window(OPTIONS)
        options.key("Tab", "End")
        desk.click("Com2")  # nothing happens on a disabled desk (Com1 lies under the options)
        time.sleep(0.2)
        options.click_twips(3480, 1680, 1215, 495)  # もういいよ
        game.gone(OPTIONS)
        time.sleep(0.2)
        assert com3_shown(desk), "a click on the disabled desk opened a panel"

        step("Help left open")
        # Help left open through a race and the result board.
        desk.menu("ヘルプ")
        game.window(HELP)
        desk.menu("ヘルプ")  # a second time: still one help window
        time.sleep(0.3)
        assert len(game.windows(HELP)) == 1
        text, board = race(game, desk)
        assert sorted(game.open_captions()) == sorted([RESULTS, HELP]), game.open_captions()
        desk = next_desk(game, board)
        text, board = race(game, desk)  # the fifth race
        assert settled(text) == (0, 0), text
        desk = next_desk(game, board)
        game.window(HELP).click_twips(3240, 5160, 3375, 495)  # 戻ります
        game.gone(HELP)

        step("Restart")
        # Restart: No changes nothing, Yes goes back to the title with a prepared desk.
        desk.menu("やり直し")
        expect_box(game, "---確認---", "ホントにやり直すんやね？").key("Escape")
        expect_box(game, "ペルキナ", "こんなボタン押すなっつーのっ！！").key("Return")
        assert game.open_captions() == [DESK]
        desk.menu("やり直し")
        expect_box(game, "---確認---", "ホントにやり直すんやね？").key("Return")
        expect_box(game, "---強制終了---", "タイトルに戻ります！！").key("Return")
        game.window(TITLE)
        assert game.open_captions() == [TITLE]
        game.window(TITLE).click_twips(2280, 1680, 2055, 495)  # Ｐｌａｙ　Ｇａｍｅ
        desk = Desk(game, game.window(DESK))
        desk.win_bet(10000, 6)  # the purse is 10000 again: all of it is accepted
        text, board = race(game, desk)
        payout, purse = settled(text)
        assert purse == payout, text
        desk = next_desk(game, board)

        step("Quit")
        # Quit.
        desk.menu("やめる")
        expect_box(game, "Thank you!!", "またやってね！！").key("Return")
        assert game.wait() == 0
    finally:
        game.kill()


if __name__ == "__main__":
    main([long_game])
