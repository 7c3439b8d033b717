"""The start clip with its splash, the screen router and the prompts that lie over every screen."""

from . import backgrounds as B
from . import bleed
from . import kit
from . import palette as P
from . import shapes as S
from . import text as T
from .text import _
from .library import key, layer, place
from .svg import Svg, path, rect, heart_d, star_d, round_star_d

GROUP = "shell"

# The router's screens, in frame order from frame 2; each is a symbol bound to the class of its name.
SCREENS = ["TitleScreen", "LevelSelect", "Facial", "Makeup", "Nail", "Dressup", "Wedding"]

# The picture a house ad shows arrives from the network at about this size; the holder sits at its top-left.
AD_W, AD_H = kit.AD_PICTURE_W, kit.AD_PICTURE_H
AD_X, AD_Y = 120, 280


def build(lib):
    _splash(lib)
    lib.symbol("Main", [
        layer("splash", key(1, symbol="SplashArt", name="Symbol1copy2_3"), key(2)),
        layer("router", key(1), key(3, symbol="MainMenu", name="menu")),
    ], frames=3, cls="Main", actions={"1": "stop"})

    S.backdrop().register(lib, "prompt_dim")
    _exit_prompt(lib)
    _rate_prompt(lib)
    _house_ad(lib)

    labels = {name: i + 2 for i, name in enumerate(SCREENS)}
    labels["none"] = 9
    screens = [key(1)] + [key(i + 2, symbol=name, name="screen") for i, name in enumerate(SCREENS)] + [key(9)]
    lib.symbol("MainMenu", [
        layer("screens", *screens),
        place("xmlAd", symbol="HouseAdPopup", name="xmlAd"),
        place("xmlAd2", symbol="HouseAdPopup", name="xmlAd2"),
        place("ratePop", symbol="RatePrompt", name="ratePop"),
        place("exitPop", symbol="ExitPrompt", name="exitPop"),
    ], frames=9, cls="MainMenu", labels=labels)


def _splash(lib):
    room = B.splash()
    s = room.canvas
    s.add(T.centred("Brindova", 400, 215, 150, "title", fill=P.BLUSH_DARK, stroke=P.PLUM, stroke_width=14,
                    extra=None))
    s.add(T.centred("Brindova", 400, 205, 150, "title", fill=P.BLUSH_LIGHT))
    s.add(T.centred("Brindova", 400, 210, 150, "title", fill=s.linear([(0, P.WHITE), (0.5, P.BLUSH_LIGHT),
                                                                        (1, P.BLUSH)])))
    s.add(T.words(_("A wedding to remember"), 400, 320, 40, 640, "label", fill=P.PLUM))
    s.add(T.words(_("Getting the bride ready..."), 400, 1150, 32, 600, "label", fill=P.PLUM))
    room.register(lib, "splash_background")

    # The bar: a track and a fill drawn from x 0 rightwards, so scaling the fill shows the progress.
    track = Svg([-16, -30, 536, 36])
    track.add(rect(-10, -20, 540, 52, 26, fill=P.PLUM, opacity=P.SHADOW_ALPHA))
    track.add(rect(-10, -26, 540, 52, 26, fill=P.IVORY, stroke=P.PLUM, stroke_width=S.OUTLINE))
    track.add(rect(0, -16, 520, 32, 16, fill=P.LAVENDER_LIGHT))
    fill = Svg([0, -16, 520, 16])
    fill.add(rect(0, -16, 520, 32, 16, fill=fill.linear([(0, P.BLUSH_LIGHT), (1, P.BLUSH_DARK)])))
    fill.add(rect(12, -11, 496, 8, 4, fill=P.WHITE, opacity=0.55))
    lib.symbol("ProgressFill", [place("bar", graphic=lib.graphic("progress_fill", fill))])
    lib.symbol("ProgressBar", [
        place("track", graphic=lib.graphic("progress_track", track)),
        place("fill", symbol="ProgressFill", name="fill"),
    ])
    heart = Svg([-30, -30, 30, 30])
    heart.add(path(heart_d(0, 0, 26), fill=P.ROSE, stroke=P.PLUM, stroke_width=4))
    # The heart beats once a second, twice quickly then a rest, all through the splash.
    g = lib.graphic("splash_heart", heart)
    lib.symbol("SplashHeart", [layer(
        "beat",
        key(1, graphic=g, tween=True),
        key(5, graphic=g, sx=1.16, sy=1.16, tween=True),
        key(9, graphic=g, tween=True),
        key(13, graphic=g, sx=1.1, sy=1.1, tween=True),
        key(17, graphic=g))], frames=30)
    lib.symbol("SplashArt", bleed.layers("splash_background") + [
        place("bar", symbol="ProgressBar", name="progressBar", x=140, y=1210),
        place("heart", symbol="SplashHeart", name="heart", x=120, y=1210),
    ], cls="Symbol1copy2_3")


def _dim():
    return bleed.layers("prompt_dim", "dim", alpha=0.55)


def _exit_prompt(lib):
    s = kit.popup_svg(580, 400, _("Leaving?"), ribbon_w=360)
    s.add(T.words(_("Leave the wedding?"), 0, -50, 46, 500, "label", lines=2, leading=1.15, fill=P.PLUM))
    s.add(path(heart_d(0, 30, 26), fill=P.BLUSH, stroke=P.PLUM, stroke_width=4))
    kit.pill(lib, "ButtonYes", _("Yes"), "mint", w=220)
    kit.pill(lib, "ButtonNo", _("No"), "pink", w=220)
    lib.symbol("ExitPrompt", _dim() + [
        place("frame", graphic=lib.graphic("exit_popup", s), x=400, y=640),
        place("yes", symbol="ButtonYes", name="yes", x=270, y=750),
        layer("no", key(1, symbol="ButtonNo", name="no", x=530, y=750)),
    ])


def _rate_prompt(lib):
    s = kit.popup_svg(600, 520, _("Rate us!"), ribbon_w=360)
    s.add(T.words(_("Do you love Brindova?"), 0, -130, 42, 520, "label", lines=2, leading=1.15, fill=P.PLUM))
    for i in range(5):
        x = -160 + i * 80
        s.add(path(round_star_d(x, -38, 36, 17), fill=P.GOLD, stroke=P.PLUM, stroke_width=4,
                   stroke_linejoin="round"))
        s.add(path(round_star_d(x - 4, -42, 16, 8), fill=P.GOLD_LIGHT))
    s.add(T.words(_("Tap Rate and give us five stars!"), 0, 40, 28, 520, "label", lines=2, leading=1.2,
                  fill=P.PLUM_SOFT))
    # TRANSLATORS: the button that opens the store to rate the game; the line above it names it.
    kit.pill(lib, "ButtonRate", _("Rate"), "gold", w=240, icon="star")
    kit.pill(lib, "ButtonLater", _("Later"), "lavender", w=240)
    lib.symbol("RatePrompt", _dim() + [
        place("frame", graphic=lib.graphic("rate_popup", s), x=400, y=640),
        place("rate", symbol="ButtonRate", name="rate", x=260, y=780),
        place("later", symbol="ButtonLater", name="later", x=540, y=780),
        place("close", symbol="CloseButton", name="close", x=676, y=406, sx=0.85, sy=0.85),
    ])


def _house_ad(lib):
    """A house ad: a frame round the picture the feed names; `image` is the holder at the picture's
    top-left corner."""
    w, h = AD_W + 80, AD_H + 120
    s = kit.popup_svg(w, h, _("New game!"), ribbon_w=340)
    x0 = AD_X - 400
    y0 = AD_Y - 640 - 10
    s.add(S.picture_frame(s, x0, y0, AD_W, AD_H))
    lib.symbol("HouseAdPopup", _dim() + [
        place("frame", graphic=lib.graphic("house_ad_popup", s), x=400, y=650),
        place("image", symbol="AdPictureHolder", name="image", x=AD_X, y=AD_Y),
        place("close", symbol="CloseButton", name="close", x=400 + w / 2 - 10, y=650 - h / 2 + 10, sx=0.85,
              sy=0.85),
    ])
