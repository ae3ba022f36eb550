"""A whole game of the real program with the keyboard alone: Return and Enter on the buttons,
Tab between the controls, F10 and Alt for the desk's menu bar with its arrows, Return and
Escape; the focus mark is looked for on screen before every key that presses a button, from
the moment each window opens, and the active menu command's highlight before each Return."""
import subprocess
import time

from harness import (DESK, DESK_CONTROLS, HELP, OPTIONS, RACE, RESULTS, TITLE, Desk, Game, main,
                     px, read_ppm)

TITLE_CONTROLS = {"Command1": (2280, 1680, 2055, 495), "Command2": (2280, 2400, 2055, 495)}
RESULT_CONTROLS = {"com": (4920, 5040, 1695, 735), "Text1": (0, 3720, 6855, 1215)}
HELP_CONTROLS = {"Command1": (3240, 5160, 3375, 495)}
OPTIONS_CONTROLS = {"Command1": (3480, 1680, 1215, 495)}


def grab(window, x, y, w, h):
    gx, gy, _, _ = window.geometry()
    data = subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{gx + x}+{gy + y}",
                           "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout
    width, height, rgb = read_ppm(data)
    return lambda px_, py_: tuple(rgb[(py_ * width + px_) * 3:(py_ * width + px_) * 3 + 3])


def marked(window, control, top=0):
    """The focus mark: a black ring just inside the control's edge, on all four sides."""
    left, t, width, height = control
    x, y, w, h = px(left), px(t) + top, px(left + width) - px(left), px(t + height) - px(t)
    at = grab(window, x, y, w, h)
    black = lambda c: sum(c) < 60
    return (any(black(at(i, h // 2)) for i in range(5)) and
            any(black(at(w - 1 - i, h // 2)) for i in range(5)) and
            any(black(at(w // 2, i)) for i in range(5)) and
            any(black(at(w // 2, h - 1 - i)) for i in range(5)))


def eventually(check, seconds=5.0):
    """Polls a look at the screen: a slow build may paint a key's effect a little later."""
    end = time.monotonic() + seconds
    while True:
        result = check()
        if result or time.monotonic() > end:
            return result
        time.sleep(0.05)


def tab_to(window, controls, name, top=0):
    """Tabs until the control shows the mark."""
    for _ in range(12):
        if marked(window, controls[name], top):
            return
        window.key("Tab")
    raise AssertionError(f"Tab never brought the focus mark to {name}")


def highlight(desk):
    """Where on the menu bar the active command's highlight is: (first x, last x), or None."""
    _, _, w, _ = desk.w.geometry()
    at = grab(desk.w, 0, 0, w, desk.menu_height)
    ref = at(w - 2, desk.menu_height // 2)  # the bar's own colour, right of the commands
    xs = [x for x in range(w) for y in (desk.menu_height // 2 - 3, desk.menu_height // 2 + 3)
          if sum(abs(a - b) for a, b in zip(at(x, y), ref)) > 120 and at(x, y)[2] > at(x, y)[0] + 60]
    return (min(xs), max(xs)) if len(xs) > 20 else None


def menu(game, desk, opener, moves):
    """Opens the bar with F10 or Alt, moves the highlight, and runs the command with Return."""
    desk.w.key(opener)
    first = eventually(lambda: highlight(desk))
    assert first and first[0] < 60, f"{opener} highlighted {first}"
    spot = first
    for move in moves:
        desk.w.key(move)
        after = eventually(lambda: highlight(desk) not in (None, spot) and highlight(desk))
        assert after and after != spot, f"{move} left the highlight at {spot}"
        spot = after
    desk.w.key("Return")


def expect_box(game, title, text):
    box, shown = game.box(title)
    assert text in shown, (title, shown)
    return box


def whole_game_by_keys(exe):
    game = Game(exe)
    try:
        title = game.window(TITLE)
        title.focus()
        time.sleep(0.2)
        assert eventually(lambda: marked(title, TITLE_CONTROLS["Command1"])), "no focus mark on the title's opening"
        title.key("Return")

        desk = Desk(game, game.window(DESK))
        top = desk.menu_height
        desk.w.focus()
        assert eventually(lambda: marked(desk.w, DESK_CONTROLS["Com1"], top)), "no focus mark on the desk's opening"
        desk.w.key("Return")  # 単勝
        tab_to(desk.w, DESK_CONTROLS, "Text3(0)", top)
        desk.w.type("1000")
        tab_to(desk.w, DESK_CONTROLS, "Text5", top)
        desk.w.type("3")
        tab_to(desk.w, DESK_CONTROLS, "Command1", top)
        desk.w.key("Return")  # ＯＫ
        tab_to(desk.w, DESK_CONTROLS, "Com2", top)
        desk.w.key("KP_Enter")  # 連勝, with the keypad's Enter
        tab_to(desk.w, DESK_CONTROLS, "Text3(1)", top)
        desk.w.type("500")
        tab_to(desk.w, DESK_CONTROLS, "Text4(0)", top)
        desk.w.type("1")
        tab_to(desk.w, DESK_CONTROLS, "Text4(1)", top)
        desk.w.type("2")
        tab_to(desk.w, DESK_CONTROLS, "Command2", top)
        desk.w.key("Return")  # ＯＫ
        time.sleep(0.2)  # 観戦 shows again on the desk's next tick
        tab_to(desk.w, DESK_CONTROLS, "Com3", top)
        desk.w.key("Return")  # 観戦
        game.window(RACE)
        board = game.window(RESULTS, timeout=90)
        board.focus()
        assert eventually(lambda: marked(board, RESULT_CONTROLS["Text1"])), "no focus mark on the result text"
        time.sleep(1.5)  # the board rises in 44 ticks
        tab_to(board, RESULT_CONTROLS, "com")
        board.key("Return")  # ＯＫ
        game.gone(RESULTS)

        desk = Desk(game, game.window(DESK))
        desk.w.focus()
        # Escape leaves the bar with nothing run and the focus where it was.
        desk.w.key("F10")
        assert eventually(lambda: highlight(desk)), "F10 highlighted nothing"
        desk.w.key("Escape")
        assert eventually(lambda: highlight(desk) is None), "Escape left a highlight"
        assert eventually(lambda: marked(desk.w, DESK_CONTROLS["Com1"], desk.menu_height)), \
            "Escape did not give the focus back to 単勝"

        menu(game, desk, "F10", ["Right", "Right"])  # ヘルプ
        help_window = game.window(HELP)
        help_window.focus()
        assert eventually(lambda: marked(help_window, HELP_CONTROLS["Command1"])), "no focus mark on the help"
        help_window.key("Return")  # 戻ります
        game.gone(HELP)

        desk.w.focus()
        menu(game, desk, "alt", ["Left"])  # おぷしょん, round from the first to the last
        options = game.window(OPTIONS)
        options.focus()
        assert eventually(lambda: marked(options, OPTIONS_CONTROLS["Command1"])), "no focus mark on the options"
        options.key("Tab", "Right", "Right", "Right")
        tab_to(options, OPTIONS_CONTROLS, "Command1")
        options.key("KP_Enter")  # もういいよ
        game.gone(OPTIONS)

        desk.w.focus()
        menu(game, desk, "F10", ["Right", "Right", "Right"])  # 見送り
        expect_box(game, "あんたが押したんよ", "この試合は見送りました").key("Return")
        desk = Desk(game, game.window(DESK))
        desk.w.focus()
        menu(game, desk, "F10", [])  # やり直し, answered No
        expect_box(game, "---確認---", "ホントにやり直すんやね？").key("Escape")
        expect_box(game, "ペルキナ", "こんなボタン押すなっつーのっ！！").key("Return")
        desk.w.focus()
        menu(game, desk, "F10", [])  # やり直し, answered Yes
        expect_box(game, "---確認---", "ホントにやり直すんやね？").key("Return")
        expect_box(game, "---強制終了---", "タイトルに戻ります！！").key("Return")

        title = game.window(TITLE)
        title.focus()
        assert eventually(lambda: marked(title, TITLE_CONTROLS["Command1"])), \
            "no focus mark on the title after a restart"
        title.key("Return")
        desk = Desk(game, game.window(DESK))
        desk.w.focus()
        menu(game, desk, "F10", ["Right"])  # やめる
        expect_box(game, "Thank you!!", "またやってね！！").key("Return")
        status = game.wait()
        assert status == 0, f"the game ended with status {status}"
    finally:
        game.kill()


if __name__ == "__main__":
    main([whole_game_by_keys])
