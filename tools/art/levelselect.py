"""The level select screen: five picture cards, one per level, each breathing gently until tapped, then
bouncing open; the store link, the sound button and the promotion button with its popup."""

import math

from . import backgrounds as B
from . import bleed
from . import kit
from . import palette as P
from . import shapes as S
from . import text as T
from .text import _
from .library import key, layer, place
from .svg import (Svg, circle, ellipse, flower, group, heart_d, path, poly, rect, round_star_d, star_d,
                  twinkle_d, f)

GROUP = "levelselect"

CARD_W, CARD_H = 290, 300

# Instance -> (symbol, label on the card, card colours (light, dark), picture, tap starts at, last frame).
LEVELS = [
    ("btnFacial", "LevelButtonSpa", _("Spa"), (P.MINT_LIGHT, P.MINT_DARK), "spa", 61, 108, (215, 380)),
    ("btnMakeup", "LevelButtonMakeup", _("Makeup"), (P.BLUSH_LIGHT, P.BLUSH_DARK), "makeup", 67, 108, (585, 380)),
    ("btnNails", "LevelButtonNails", _("Nails"), (P.LAVENDER_LIGHT, P.LAVENDER_DARK), "nails", 61, 107, (215, 720)),
    ("btnDressup", "LevelButtonGown", _("Gown"), (P.IVORY, P.BLUSH), "gown", 61, 107, (585, 720)),
    ("btnWedding", "LevelButtonGroom", _("Groom"), (P.SKY, P.SKY_DARK), "groom", 61, 107, (400, 1030)),
]

# A promotion picture arrives at about these sizes; the holders sit at their top-left corners.
POP_W, POP_H = kit.AD_PICTURE_W, kit.AD_PICTURE_H
POP_X, POP_Y = 120, 230
BUTTON_PIC = 110


def build(lib):
    kit.pill(lib, "ButtonStore", _("More games"), "mint", w=230, h=96)
    kit.pill(lib, "ButtonDownload", _("Download"), "mint", w=320, h=110)
    glow = Svg([-190, -190, 190, 190])
    glow.add(circle(0, 0, 190, fill=glow.radial([(0, P.WHITE, 0.95), (0.5, P.GOLD_LIGHT, 0.7), (1, P.GOLD_LIGHT, 0)])))
    lib.graphic("level_glow", glow)
    _burst(lib)
    B.level_select().register(lib, "bg_level_select")
    layers = bleed.layers("bg_level_select") + [place("title", graphic=_title(lib), x=400, y=110)]
    for inst, sym, label, colours, pic, start, last, (x, y) in LEVELS:
        _level_button(lib, sym, label, colours, pic, start, last)
        layers.append(place(inst, symbol=sym, name=inst, x=x, y=y))
    _promo_button(lib)
    _promo_popup(lib)
    layers += [
        place("moreApps", symbol="ButtonStore", name="moreApps", x=135, y=1210),
        place("music", symbol="MusicButton", name="music_button", x=720, y=76),
        place("promo", symbol="PromoButton", name="XMLButton", x=680, y=1160),
        place("promoPop", symbol="PromoPopup", name="INGPop"),
    ]
    lib.symbol("LevelSelect", layers, cls="LevelSelect")


def _title(lib):
    s = Svg([-280, -60, 280, 70])
    s.add(S.ribbon(s, 0, 0, 420, _("Choose a level"), h=96))
    return lib.graphic("level_select_title", s)


# ---- the level pictures, each drawn about (0, 0) in a 200-unit square ------------------------------

def _pic_spa():
    out = [ellipse(0, 70, 90, 22, fill=P.MINT_DARK, opacity=0.5)]
    for i, (rx, ry, c) in enumerate(((80, 26, P.LAVENDER_DARK), (64, 22, P.LAVENDER), (48, 18, P.LAVENDER_LIGHT))):
        out.append(ellipse(0, 58 - i * 34, rx, ry, fill=c, stroke=P.PLUM, stroke_width=4))
    for a, c in ((-50, P.BLUSH), (50, P.BLUSH), (-25, P.BLUSH_LIGHT), (25, P.BLUSH_LIGHT), (0, P.WHITE)):
        out.append(ellipse(0, -40, 16, 42, fill=c, stroke=P.PLUM, stroke_width=3,
                           transform="rotate(%d 0 -10)" % a))
    out.append(circle(0, -10, 9, fill=P.GOLD, stroke=P.PLUM, stroke_width=2))
    for cx, cy in ((-74, -58), (78, -30)):
        out.append(circle(cx, cy, 26, fill=P.MINT_DARK, stroke=P.PLUM, stroke_width=4))
        out.append(circle(cx, cy, 19, fill=P.MINT_LIGHT))
        for k in range(6):
            out.append(ellipse(cx, cy - 10, 2.5, 5, fill=P.IVORY, transform="rotate(%d %s %s)" % (k * 60, f(cx), f(cy))))
    return "".join(out)


def _pic_makeup():
    out = [rect(-70, -60, 44, 110, 10, fill=P.GOLD, stroke=P.PLUM, stroke_width=4, transform="rotate(-12 -48 0)"),
           path("M-66 -60 L-66 -100 Q-52 -128 -30 -112 L-30 -60 Z", fill=P.ROSE, stroke=P.PLUM, stroke_width=4,
                transform="rotate(-12 -48 0)"),
           rect(-60, -40, 10, 70, 5, fill=P.WHITE, opacity=0.5, transform="rotate(-12 -48 0)"),
           circle(40, 20, 62, fill=P.LAVENDER_DARK, stroke=P.PLUM, stroke_width=4),
           circle(40, 20, 50, fill=P.BLUSH_DARK, stroke=P.PLUM, stroke_width=3),
           circle(40, 20, 50, fill=P.WHITE, opacity=0.18),
           ellipse(22, 2, 18, 10, fill=P.WHITE, opacity=0.5, transform="rotate(-30 22 2)"),
           path(heart_d(40, 26, 18), fill=P.ROSE, opacity=0.7)]
    return "".join(out)


def _pic_nails():
    out = [rect(-46, -20, 92, 100, 26, fill=P.ROSE, stroke=P.PLUM, stroke_width=5),
           rect(-28, -90, 56, 74, 12, fill=P.PLUM_SOFT, stroke=P.PLUM, stroke_width=4),
           rect(-34, -10, 16, 70, 8, fill=P.WHITE, opacity=0.5),
           path(heart_d(8, 34, 16), fill=P.BLUSH_LIGHT),
           path("M52 -30 q20 10 14 40 q-8 14 -16 0 q-6 -20 2 -40 Z", fill=P.BLUSH_DARK, stroke=P.PLUM,
                stroke_width=3),
           path(twinkle_d(-70, -60, 18), fill=P.GOLD, stroke=P.PLUM, stroke_width=2),
           path(twinkle_d(72, -78, 12), fill=P.GOLD, stroke=P.PLUM, stroke_width=2)]
    return "".join(out)


def _pic_gown():
    out = [path("M0 -100 q-10 -14 0 -20 q10 6 0 20", fill="none", stroke=P.GOLD_DARK, stroke_width=4),
           path("M-20 -96 L20 -96", stroke=P.GOLD_DARK, stroke_width=5, stroke_linecap="round"),
           path("M-30 -92 Q-36 -60 -26 -30 L26 -30 Q36 -60 30 -92 Q0 -78 -30 -92 Z", fill=P.IVORY,
                stroke=P.PLUM, stroke_width=4, stroke_linejoin="round"),
           path("M-26 -30 Q-90 40 -96 92 Q0 110 96 92 Q90 40 26 -30 Z", fill=P.WHITE, stroke=P.PLUM,
                stroke_width=4, stroke_linejoin="round"),
           path("M-10 -24 Q-40 40 -50 96 M14 -24 Q36 40 44 98", fill="none", stroke=P.BLUSH, stroke_width=3),
           rect(-30, -38, 60, 14, 7, fill=P.BLUSH_DARK, stroke=P.PLUM, stroke_width=3),
           path(heart_d(0, -31, 8), fill=P.GOLD)]
    for x, y in ((-60, 70), (0, 80), (60, 70), (-30, 30), (30, 30)):
        out.append(circle(x, y, 5, fill=P.BLUSH_LIGHT, stroke=P.BLUSH_DARK, stroke_width=1.5))
    return "".join(out)


def _pic_groom():
    out = [rect(-52, -96, 104, 80, 10, fill=P.PLUM, stroke=P.PLUM, stroke_width=4),
           rect(-80, -24, 160, 22, 11, fill=P.PLUM),
           rect(-52, -42, 104, 16, fill=P.ROSE),
           flower(36, -34, 22, P.BLUSH, outline=P.PLUM),
           path("M-14 40 L-60 14 L-60 70 Z M14 40 L60 14 L60 70 Z", fill=P.ROSE, stroke=P.PLUM, stroke_width=4,
                stroke_linejoin="round"),
           circle(0, 42, 16, fill=P.BLUSH_DARK, stroke=P.PLUM, stroke_width=4),
           rect(-34, -88, 12, 50, 6, fill=P.WHITE, opacity=0.25)]
    return "".join(out)


PICTURES = {"spa": _pic_spa, "makeup": _pic_makeup, "nails": _pic_nails, "gown": _pic_gown, "groom": _pic_groom}


def _card(label, colours, pic):
    light, dark = colours
    w, h = CARD_W, CARD_H
    s = Svg([-w / 2 - 10, -h / 2 - 10, w / 2 + 10, h / 2 + 20])
    s.add(S.soft_rect_shadow(-w / 2, -h / 2, w, h, 50, dy=12))
    s.add(rect(-w / 2, -h / 2, w, h, 50, fill=P.IVORY, stroke=P.PLUM, stroke_width=S.OUTLINE))
    s.add(rect(-w / 2 + 12, -h / 2 + 12, w - 24, h - 24, 40, fill=s.linear([(0, P.WHITE), (1, light)]),
               stroke=dark, stroke_width=3))
    s.add(circle(0, -30, 104, fill=s.radial([(0, P.WHITE, 1), (1, light, 0.6)])))
    for x, y, r in ((-110, -110, 10), (108, -100, 8), (112, 20, 7)):
        s.add(path(twinkle_d(x, y, r * 1.6), fill=P.GOLD))
    s.add(group([PICTURES[pic]()], transform="translate(0 -34) scale(0.95)"))
    ribbon_fill = dark if dark != P.BLUSH else P.BLUSH_DARK
    s.add(S.ribbon(s, 0, h / 2 - 52, w - 70, label, h=72, colour=ribbon_fill, dark=ribbon_fill, kind="title"))
    return s


def _burst(lib):
    """Hearts that open out around a card when it is tapped."""
    s = Svg([-200, -200, 200, 200])
    for i in range(8):
        a = math.radians(i * 45 - 90)
        x, y = 165 * math.cos(a), 165 * math.sin(a)
        if i % 2:
            s.add(path(round_star_d(x, y, 22, 10), fill=P.GOLD, stroke=P.PLUM, stroke_width=3))
        else:
            s.add(path(heart_d(x, y, 22), fill=P.BLUSH_DARK, stroke=P.PLUM, stroke_width=3))
    lib.graphic("level_burst", s)


# The breath: up to this much larger and back over 60 frames, on a sine.
BREATH = 0.04
# ... in steps of half a percent (about a pixel a side on a phone), each held a few frames: a machine
# drawing without a GPU repaints the cards some eight times a second instead of every frame.
BREATH_STEP = 0.005


def _breath(card):
    keys, shown = [], None
    for frame in range(1, 61):
        scale = 1 + BREATH / 2 * (1 - math.cos(2 * math.pi * (frame - 1) / 60))
        step = round(round(scale / BREATH_STEP) * BREATH_STEP, 3)
        if step != shown:
            keys.append(key(frame, graphic=card, sx=step, sy=step))
            shown = step
    return keys


def _level_button(lib, name, label, colours, pic, start, last):
    """Frames 1-60 breathe and loop; from `start` the tap: squash, stretch, a wobble, a glow and a ring of
    hearts, growing until the last frame, where it stops and the level opens."""
    card = lib.graphic("card_" + pic, _card(label, colours, pic))
    S0 = start
    keys = _breath(card)
    if S0 > 61:
        keys.append(key(61, graphic=card))    # held at rest until the tap begins
    keys += [key(S0, graphic=card, tween=True),
             key(S0 + 4, graphic=card, sx=1.16, sy=0.84, tween=True),
             key(S0 + 9, graphic=card, sx=0.9, sy=1.12, y=-14, rot=-5, tween=True),
             key(S0 + 15, graphic=card, sx=1.1, sy=1.1, rot=5, tween=True),
             key(S0 + 21, graphic=card, sx=1.0, sy=1.0, rot=-2, tween=True),
             key(S0 + 27, graphic=card, sx=1.06, sy=1.06, tween=True),
             key(last, graphic=card, sx=1.14, sy=1.14)]
    glow = [key(1), key(S0 + 6, graphic="level_glow", sx=0.4, sy=0.4, alpha=0, tween=True),
            key(S0 + 18, graphic="level_glow", sx=1.0, sy=1.0, alpha=1, tween=True),
            key(last, graphic="level_glow", sx=1.2, sy=1.2, alpha=0.8)]
    burst = [key(1), key(S0 + 12, graphic="level_burst", sx=0.3, sy=0.3, alpha=0, tween=True),
             key(S0 + 26, graphic="level_burst", sx=1.0, sy=1.0, rot=20, alpha=1, tween=True),
             key(last, graphic="level_burst", sx=1.15, sy=1.15, rot=45, alpha=0)]
    lib.symbol(name, [layer("glow", *glow), layer("card", *keys), layer("hearts", *burst)], frames=last,
               actions={"60": "gotoAndPlay 1", str(last): "stop"})


def _promo_button(lib):
    """"Free game": a gift-like button that wobbles; the feed's picture goes in `butImage`."""
    s = Svg([-92, -100, 92, 110])
    s.add(S.soft_rect_shadow(-84, -90, 168, 170, 40, dy=10))
    s.add(rect(-84, -90, 168, 170, 40, fill=P.IVORY, stroke=P.PLUM, stroke_width=S.OUTLINE))
    s.add(rect(-74, -80, 148, 150, 32, fill=s.linear([(0, P.BLUSH_LIGHT), (1, P.BLUSH_DARK)])))
    s.add(S.picture_frame(s, -BUTTON_PIC / 2, -BUTTON_PIC / 2 - 14, BUTTON_PIC, BUTTON_PIC - 10, r=14))
    # TRANSLATORS: on a small ribbon under a game's picture: one or two short words.
    s.add(S.ribbon(s, 0, 58, 150, _("Free game"), h=46, kind="label"))
    g = lib.graphic("promo_button", s)
    hx, hy = -BUTTON_PIC / 2, -BUTTON_PIC / 2 - 14
    face, pic = [], []
    for fr, rot, sc in ((1, 0, 1), (10, -7, 1.06), (20, 0, 1), (30, 7, 1.06), (40, 0, 1)):
        a = math.radians(rot)
        px = sc * (hx * math.cos(a) - hy * math.sin(a))
        py = sc * (hx * math.sin(a) + hy * math.cos(a))
        tw = fr < 40
        face.append(key(fr, graphic=g, rot=rot, sx=sc, sy=sc, tween=tw))
        pic.append(key(fr, symbol="ButtonPictureHolder", name="butImage", x=px, y=py, rot=rot, sx=sc, sy=sc, tween=tw))
    lib.symbol("PromoButton", [layer("face", *face), layer("picture", *pic)], frames=40)
    kit.picture_holder(lib, "ButtonPictureHolder", BUTTON_PIC, BUTTON_PIC - 10)


def _promo_popup(lib):
    w, h = POP_W + 80, POP_H + 240
    cy = POP_Y + POP_H / 2 + 60
    s = kit.popup_svg(w, h, _("Free game!"), ribbon_w=340)
    s.add(S.picture_frame(s, POP_X - 400, POP_Y - cy, POP_W, POP_H))
    lib.symbol("PromoPopup", bleed.layers("level_select_dim", "dim", alpha=0.55) + [
        place("frame", graphic=lib.graphic("promo_popup", s), x=400, y=cy),
        place("image", symbol="AdPictureHolder", name="imageAd", x=POP_X, y=POP_Y),
        place("download", symbol="ButtonDownload", name="downloadB", x=400, y=POP_Y + POP_H + 90),
        place("close", symbol="CloseButton", name="close", x=400 + w / 2 - 10, y=cy - h / 2 + 10, sx=0.85, sy=0.85),
    ])
    S.backdrop().register(lib, "level_select_dim")
