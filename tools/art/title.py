"""The title screen: the logo under a flower arch, the big Play button, the parents' popup, and the
window of more games along the bottom."""

from . import backgrounds as B
from . import bleed
from . import kit
from . import palette as P
from . import shapes as S
from . import text as T
from .text import _
from .library import key, layer, place
from .svg import Svg, path, heart_d, rect, star_d, twinkle_d

GROUP = "title"

THUMB = 128                  # a more-games picture is drawn this size, its holder `pic` at its top-left
THUMB_STEP_X, THUMB_STEP_Y = 150, 156
WINDOW_Y = 900               # top of the more-games window on the screen


def build(lib):
    _logo(lib)
    kit.pill(lib, "ButtonPlay", _("Play"), "pink", w=340, h=140, icon="next")
    kit.pill(lib, "ButtonParents", _("Parents"), "lavender", w=210, h=96)
    kit.pill(lib, "ButtonMoreGames", _("More games"), "mint", w=320, h=100)
    kit.pill(lib, "ButtonPrivacy", _("Privacy policy"), "lavender", w=380, h=100)
    _parents_popup(lib)
    kit.picture_holder(lib, "ThumbPictureHolder", THUMB, THUMB)
    _apps_window(lib)
    B.title().register(lib, "bg_title")
    lib.symbol("TitleScreen", bleed.layers("bg_title") + [
        place("logo", graphic="title_logo", x=400, y=210),
        place("start", symbol="ButtonPlay", name="btnStart", x=400, y=640),
        place("moreApps", symbol="ButtonMoreGames", name="moreApps", x=400, y=790),
        place("parents", symbol="ButtonParents", name="mcForParents", x=125, y=76),
        place("rate", symbol="RoundButtonRate", name="rateButton", x=585, y=76),
        place("music", symbol="MusicButton", name="music_button", x=720, y=76),
        place("apps", symbol="AppsWindow", name="appsWindow", x=0, y=WINDOW_Y),
        place("parentsPop", symbol="ParentsPopup", name="forParentsPop"),
    ], cls="TitleScreen")


def _logo(lib):
    s = Svg([-330, -130, 330, 150])
    for x, y, r in ((-300, 20, 22), (300, 0, 26), (-250, 90, 14), (270, 90, 16)):
        s.add(path(heart_d(x, y, r), fill=P.BLUSH_DARK, stroke=P.PLUM, stroke_width=3))
    s.add(T.centred("Brindova", 0, 8, 150, "title", fill=P.PLUM, stroke=P.PLUM, stroke_width=26))
    s.add(T.centred("Brindova", 0, 0, 150, "title",
                    fill=s.linear([(0, P.WHITE), (0.45, P.BLUSH_LIGHT), (1, P.BLUSH_DARK)]),
                    stroke=P.PLUM, stroke_width=10))
    s.add(path(twinkle_d(-150, -70, 22), fill=P.WHITE))
    s.add(path(twinkle_d(190, -60, 16), fill=P.WHITE))
    s.add(S.ribbon(s, 0, 108, 360, _("Wedding Day"), h=64, colour=P.GOLD, dark=P.GOLD_DARK, kind="label"))
    lib.graphic("title_logo", s)


def _parents_popup(lib):
    """What a parent should know, with the link to the privacy policy."""
    s = kit.popup_svg(640, 760, _("For parents"), ribbon_w=380)
    note = _("Brindova is a dress-up game for children: no sign-in, no chat, nothing the child makes leaves "
             "the device except the photos saved to the gallery. The game shows our other games and may ask "
             "for a rating; those buttons open the store.")
    text, y = T.paragraph(note, 0, -260, 31, 520, 400, leading=44, fill=P.PLUM)
    s.add(text)
    s.add(T.paragraph(_("How we treat your data:"), 0, y + 20, 31, 520, 88, leading=44, fill=P.ROSE)[0])
    lib.symbol("ParentsPopup", bleed.layers("title_dim", "dim", alpha=0.55) + [
        place("frame", graphic=lib.graphic("parents_popup", s), x=400, y=640),
        place("link", symbol="ButtonPrivacy", name="linkTerms", x=400, y=880),
        place("close", symbol="CloseButton", name="close", x=700, y=290, sx=0.85, sy=0.85),
    ])
    S.backdrop().register(lib, "title_dim")


def _apps_window(lib):
    """Ten game pictures in two rows on a panel; the window's origin is its top-left on the screen."""
    t = Svg([-THUMB / 2 - 14, -THUMB / 2 - 14, THUMB / 2 + 14, THUMB / 2 + 18])
    t.add(rect(-THUMB / 2 - 7, -THUMB / 2 - 1, THUMB + 14, THUMB + 14, 22, fill=P.SHADOW,
               opacity=P.SHADOW_ALPHA))
    t.add(S.picture_frame(t, -THUMB / 2, -THUMB / 2, THUMB, THUMB, rim=7))
    lib.symbol("GameThumb", [
        place("frame", graphic=lib.graphic("game_thumb_frame", t)),
        place("pic", symbol="ThumbPictureHolder", name="pic", x=-THUMB / 2, y=-THUMB / 2),
    ])
    w, h = 780, 360
    s = Svg([0, -50, 800, h + 30])
    s.add(S.panel(s, 10, 10, w, h, r=50, fill=P.LAVENDER_LIGHT, border=P.LAVENDER, corners=False))
    s.add(S.ribbon(s, 400, 4, 360, _("Try these too!"), h=64, colour=P.MINT_DARK, dark=P.MINT_DARK, kind="label"))
    layers = [place("frame", graphic=lib.graphic("apps_window", s))]
    for i in range(10):
        col, row = i % 5, i // 5
        layers.append(place("thumb%d" % (i + 1), symbol="GameThumb", name="gameThumb_%d" % (i + 1),
                            x=400 + (col - 2) * THUMB_STEP_X, y=112 + row * THUMB_STEP_Y))
    lib.symbol("AppsWindow", layers, cls="AppsWindow")
