"""The title screen of the real program: its window, and declining at the start."""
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


if __name__ == "__main__":
    main([title_window_and_decline])
