"""The shared kit: the buttons, popups, panels and effects that every screen places."""

import math

from . import bleed
from . import palette as P
from . import shapes as S
from . import text as T
from .text import _
from .bleed import FullScreen, flat
from .library import key, layer, place
from .svg import Svg, circle, ellipse, group, heart_d, path, rect, round_star_d, star_d, twinkle_d, f

GROUP = "kit"

# Round icon buttons: symbol name -> (icon, face colour).
ROUND_BUTTONS = {
    "RoundButtonHome": ("home", "pink"),
    "RoundButtonReplay": ("replay", "mint"),
    "RoundButtonPhoto": ("photo", "gold"),
    "RoundButtonNext": ("next", "lavender"),
    "RoundButtonPrev": ("prev", "lavender"),
    "ArrowUpButton": ("up", "lavender"),
    "ArrowDownButton": ("down", "lavender"),
    "CloseButton": ("close", "rose"),
    "RoundButtonRate": ("star", "pink"),
}

# A button's frames: 1 at rest, 2 pressed (label "down"); it stops on frame 1 when built.
AD_PICTURE_W, AD_PICTURE_H = 560, 760   # a house-ad picture, in the router's popups and the promotion popup
BUTTON_LABELS = {"up": 1, "down": 2}
BUTTON_ACTIONS = {"1": "stop", "2": "stop"}


def two_state_button(lib, name, up, down):
    """A symbol of two frames, rest and pressed, from two pictures."""
    g_up = lib.graphic(_snake(name) + "_up", up)
    g_down = lib.graphic(_snake(name) + "_down", down)
    return lib.symbol(name, [layer("face", key(1, graphic=g_up), key(2, graphic=g_down))], frames=2,
                      labels=BUTTON_LABELS, actions=BUTTON_ACTIONS)


def pill(lib, name, label, face="pink", w=260, h=104, icon=None):
    """A word button (Yes, Play, Later ...) as a two-state symbol; for any module's prompts and screens."""
    return two_state_button(lib, name, S.pill_button(label, face, w, h, icon=icon),
                            S.pill_button(label, face, w, h, pressed=True, icon=icon))


def _snake(name):
    out = ""
    for i, ch in enumerate(name):
        if ch.isupper() and i:
            out += "_"
        out += ch.lower()
    return out


def picture_holder(lib, name, w, h):
    """Where the game puts a downloaded picture: an invisible area of w x h from the origin, which the
    picture is fitted into and which takes taps before the picture has arrived."""
    area = Svg([0, 0, w, h])
    area.add(rect(0, 0, w, h, 0, fill=P.IVORY))
    graphic = lib.graphic(name[0].lower() + name[1:] + "_area", area)
    return lib.symbol(name, [place("area", graphic=graphic, alpha=0)])


def build(lib):
    for name, (icon, face) in ROUND_BUTTONS.items():
        two_state_button(lib, name, S.round_button(icon, face), S.round_button(icon, face, pressed=True))
    _music_button(lib)
    picture_holder(lib, "AdPictureHolder", AD_PICTURE_W, AD_PICTURE_H)
    _popup_frame(lib)
    _category_frame(lib)
    _item_panel(lib)
    _flash(lib)
    _sparkle(lib)
    _balloons(lib)
    _end_popup(lib)


def _music_button(lib):
    """Sound on (frame 1) and off (frame 2); the game shows the frame itself, so both frames stop."""
    on = lib.graphic("music_on", S.round_button("music_on", "mint"))
    off = lib.graphic("music_off", S.round_button("music_off", "lavender"))
    lib.symbol("MusicButton", [layer("face", key(1, graphic=on), key(2, graphic=off))], frames=2,
               labels={"on": 1, "off": 2}, actions={"1": "stop", "2": "stop"})


def popup_svg(w, h, title=None, ribbon_w=None):
    """A popup frame centred on the origin, with an optional title ribbon across its top edge."""
    top = -h / 2 - (56 if title else 0)
    s = Svg([-w / 2 - 60, top - 10, w / 2 + 60, h / 2 + 30])
    s.add(S.panel(s, -w / 2, -h / 2, w, h))
    if title:
        s.add(S.ribbon(s, 0, -h / 2, ribbon_w or w * 0.78, title))
    return s


def _popup_frame(lib):
    g = lib.graphic("popup_frame", popup_svg(600, 640))
    lib.symbol("PopupFrame", [place("frame", graphic=g)])


def category_frame_svg(pressed=False, icon=""):
    """The square frame of a category button, centred on the origin; `icon` (SVG text drawn about the
    origin, within about 44 units, or a function of the Svg that returns it) sits on its face and sinks
    with it when pressed."""
    s = Svg([-70, -70, 70, 80])
    dy = S.PRESS_DY if pressed else 0
    if not pressed:
        s.add(S.soft_rect_shadow(-62, -62, 124, 124, 34, dy=10))
    else:
        s.add(rect(-62, -62 + dy + 2, 124, 124, 34, fill=P.SHADOW, opacity=P.SHADOW_ALPHA))
    grad = s.linear([(0, P.WHITE), (1, P.BLUSH_LIGHT if not pressed else P.BLUSH)])
    parts = [rect(-62, -62, 124, 124, 34, fill=P.LAVENDER, stroke=P.PLUM, stroke_width=S.OUTLINE),
             rect(-52, -52, 104, 104, 26, fill=grad, stroke=P.LAVENDER_DARK, stroke_width=2)]
    if icon:
        parts.append(icon(s) if callable(icon) else icon)
    parts.append(rect(-40, -46, 80, 18, 9, fill=P.WHITE, opacity=0.6 if not pressed else 0.2))
    s.add(group(parts, transform="translate(0 %s)" % f(dy)))
    return s


def item_slot_svg(pressed=False, content=""):
    """The round slot an item of a panel shows in, centred on the origin; `content` (SVG text about the
    origin, within about 52 units, or a function of the Svg that returns it) is the item. Pressed, it sinks onto its shadow and its ring warms."""
    s = Svg([-72, -72, 72, 80])
    dy = S.PRESS_DY if pressed else 0
    if not pressed:
        s.add(S.soft_circle_shadow(0, 0, 64, dy=8))
    else:
        s.add(circle(0, dy + 2, 64, fill=P.SHADOW, opacity=P.SHADOW_ALPHA))
    parts = [circle(0, 0, 64, fill=P.WHITE, stroke=P.PLUM, stroke_width=S.OUTLINE),
             circle(0, 0, 55, fill=s.radial([(0, P.WHITE), (1, P.BLUSH if pressed else P.BLUSH_LIGHT)]),
                    stroke=P.BLUSH_DARK if pressed else P.GOLD, stroke_width=3)]
    if content:
        parts.append(content(s) if callable(content) else content)
    s.add(group(parts, transform="translate(0 %s)" % f(dy)) if dy else "".join(parts))
    return s


def _category_frame(lib):
    """The square frame of a category button; a level puts its category's icon on top."""
    two_state_button(lib, "CategoryButtonFrame", category_frame_svg(False), category_frame_svg(True))


def _item_panel(lib):
    """The column beside the character: a tall frame, the `holder` the items sit in, arrows to scroll.
    Origin at the frame's top-left; the holder rests at y 75, the column's top."""
    s = Svg([-20, -20, 230, 1000])
    s.add(S.panel(s, 0, 0, 210, 960, r=60, fill=P.CREAM, border=P.LAVENDER, corners=False))
    for i in range(6):
        s.add(circle(105, 150 + i * 150, 62, fill=P.WHITE, opacity=0.55))
    g = lib.graphic("item_panel_frame", s)
    lib.symbol("ItemSlotFrame", [place("slot", graphic=lib.graphic("item_slot", item_slot_svg()))])
    lib.symbol("ItemHolder", [layer("items", key(1))])
    lib.symbol("ItemPanel", [
        place("frame", graphic=g),
        place("holder", symbol="ItemHolder", name="holder", x=105, y=75),
        place("arrows", symbol="ArrowUpButton", name="arrowUp", x=105, y=-10, sx=0.8, sy=0.8),
        layer("arrowsDown", key(1, symbol="ArrowDownButton", name="arrowDown", x=105, y=970, sx=0.8, sy=0.8)),
    ])


def _flash(lib):
    """The camera flash. At rest (frame 1 and the last frame) it places nothing, so it hides and blocks
    nothing. Played, it flares white at once, is still glowing at frame 30 (a second in, when the
    congratulations begin) and fades out by frame 50; it comes back to rest on frame 1, so the next
    photo plays it whole again."""
    def light(s):
        # The glow keeps its shape over the canvas; past it, the ivory of its rim goes on.
        glow = s.radial([(0, P.WHITE), (0.7, P.WHITE), (1, P.IVORY)], r=0.75,
                        over=(0, 0, 800, 1280) if s.bleed else None)
        s.add(rect(s.x0, s.y0, s.w, s.h, fill=glow))
    FullScreen(light).register(lib, "flash_white")
    lib.symbol("CameraFlash", [layer(
        "light" + side,
        key(1),
        key(2, graphic=g, alpha=0.2, tween=True),
        key(5, graphic=g, alpha=1, tween=True),
        key(16, graphic=g, alpha=0.9, tween=True),
        key(30, graphic=g, alpha=0.6, tween=True),
        key(50, graphic=g, alpha=0),
        key(51)) for side, g in bleed.pictures("flash_white")], frames=51, actions={"1": "stop", "51": "gotoAndStop 1"})


def _star_graphic(lib, name, colour, light):
    s = Svg([-32, -32, 32, 32])
    s.add(path(round_star_d(0, 2, 28, 13), fill=colour, stroke=P.PLUM, stroke_width=3, stroke_linejoin="round"))
    s.add(path(round_star_d(-3, -1, 14, 7), fill=light, opacity=0.8))
    return lib.graphic(name, s)


def _sparkle(lib):
    """A burst of gold and pink stars flying out, turning and fading; the game removes it at frame 42."""
    stars = [
        _star_graphic(lib, "spark_star_gold", P.GOLD, P.GOLD_LIGHT),
        _star_graphic(lib, "spark_star_pink", P.BLUSH_DARK, P.BLUSH_LIGHT),
    ]
    tw = Svg([-30, -30, 30, 30])
    tw.add(path(twinkle_d(0, 0, 28), fill=P.WHITE, stroke=P.GOLD, stroke_width=2.5))
    twinkle = lib.graphic("spark_twinkle", tw)
    glow = Svg([-80, -80, 80, 80])
    glow.add(circle(0, 0, 80, fill=glow.radial([(0, P.WHITE, 1), (0.45, P.GOLD_LIGHT, 0.8), (1, P.GOLD_LIGHT, 0)])))
    g_glow = lib.graphic("spark_glow", glow)
    layers = [layer("glow",
                    key(1, graphic=g_glow, sx=0.3, sy=0.3, alpha=1, tween=True),
                    key(10, graphic=g_glow, sx=1.2, sy=1.2, alpha=0.8, tween=True),
                    key(24, graphic=g_glow, sx=1.5, sy=1.5, alpha=0),
                    key(25))]
    n = 10
    for i in range(n):
        a = math.radians(i * 360.0 / n - 90)
        r1 = 95 if i % 2 == 0 else 70
        g = stars[i % 2]
        spin = 160 if i % 2 == 0 else -140
        layers.append(layer(
            "star%d" % (i + 1),
            key(1, graphic=g, x=0, y=0, sx=0.3, sy=0.3, tween=True),
            key(14, graphic=g, x=r1 * math.cos(a), y=r1 * math.sin(a), sx=1.1, sy=1.1, rot=spin * 0.6, tween=True),
            key(42, graphic=g, x=r1 * 1.45 * math.cos(a), y=r1 * 1.45 * math.sin(a) + 30, sx=0.4, sy=0.4,
                rot=spin, alpha=0)))
    for i, (dx, dy, start) in enumerate(((-40, -60, 6), (55, -30, 12), (-20, 50, 18), (35, 55, 9))):
        layers.append(layer(
            "twinkle%d" % (i + 1),
            key(1),
            key(start, graphic=twinkle, x=dx, y=dy, sx=0.2, sy=0.2, tween=True),
            key(start + 8, graphic=twinkle, x=dx, y=dy, sx=1, sy=1, rot=45, tween=True),
            key(start + 18, graphic=twinkle, x=dx, y=dy, sx=0.1, sy=0.1, rot=90, alpha=0),
            key(start + 19)))
    lib.symbol("SparkEffect", layers, frames=42, cls="SparkEffect")


def balloon_svg(colour):
    s = Svg([-52, -70, 52, 150])
    s.add(path("M0 58 Q-14 90 4 112 Q18 130 0 148", fill="none", stroke=P.PLUM, stroke_width=3,
               stroke_linecap="round"))
    s.add(path("M-7 64 L7 64 L3 54 L-3 54 Z", fill=colour, stroke=P.PLUM, stroke_width=3, stroke_linejoin="round"))
    s.add(path("M0 56 C-30 56 -48 24 -48 -8 C-48 -42 -26 -66 0 -66 C26 -66 48 -42 48 -8 C48 24 30 56 0 56 Z",
               fill=s.radial([(0, P.WHITE), (0.35, colour), (1, colour)], cx=0.35, cy=0.3, r=0.75),
               stroke=P.PLUM, stroke_width=4))
    s.add(ellipse(-20, -30, 9, 17, fill=P.WHITE, opacity=0.6, transform="rotate(20 -20 -30)"))
    return s


def _balloons(lib):
    """Balloons rising over the whole screen: they start below the bottom edge, drift up with a sway and
    leave over the top; the clip loops while it plays."""
    colours = [P.BLUSH_DARK, P.GOLD, P.LAVENDER_DARK, P.MINT_DARK, P.ROSE, P.SKY_DARK, P.BLUSH, P.GOLD_DARK]
    gs = [lib.graphic("balloon_%d" % (i + 1), balloon_svg(c)) for i, c in enumerate(colours)]
    frames = 90
    layers = []
    for i in range(12):
        g = gs[i % len(gs)]
        x = 60 + (i * 137) % 700
        delay = (i * 7) % 30 + 1
        sc = 1.2 + (i % 3) * 0.25
        sway = 40 if i % 2 else -40
        dur = 60 + (i % 4) * 8
        end = min(frames, delay + dur)
        mid = (delay + end) // 2
        keys = [key(1, graphic=g, x=x, y=1450, sx=sc, sy=sc)] if delay == 1 else [key(1), key(delay, graphic=g, x=x, y=1450, sx=sc, sy=sc, tween=True)]
        if delay == 1:
            keys[0]["tween"] = True
        keys.append(key(mid, graphic=g, x=x + sway, y=620, sx=sc, sy=sc, rot=sway / 8, tween=True))
        keys.append(key(end, graphic=g, x=x - sway / 2, y=-260, sx=sc, sy=sc, rot=-sway / 10))
        if end < frames:
            keys.append(key(end + 1))
        layers.append(layer("balloon%d" % (i + 1), *keys))
    lib.symbol("EndBalloons", layers, frames=frames)


def _end_popup(lib):
    """The congratulations popup, centred on its origin so it can grow from nothing: a dim behind it,
    the frame with a heart and the two words, the replay and home buttons."""
    FullScreen(flat(P.PLUM), dx=-400, dy=-640).register(lib, "end_dim")
    s = popup_svg(560, 600, _("Congratulations!"), ribbon_w=520)
    s.add(path(heart_d(0, -60, 78), fill=s.linear([(0, P.BLUSH), (1, P.ROSE)]), stroke=P.PLUM, stroke_width=5))
    s.add(ellipse(-34, -96, 18, 12, fill=P.WHITE, opacity=0.55, transform="rotate(-30 -34 -96)"))
    for dx, dy, r in ((-150, -110, 18), (150, -100, 22), (-120, 40, 14), (130, 30, 16)):
        s.add(path(star_d(dx, dy, r, r * 0.45), fill=P.GOLD, stroke=P.PLUM, stroke_width=2.5,
                   stroke_linejoin="round"))
    s.add(T.words(_("Beautiful!"), 0, 84, 64, 460, "title", box=(-230, 84 - 60, 230, 84 + 60), fill=P.BLUSH_DARK, stroke=P.PLUM,
                  stroke_width=8))
    g = lib.graphic("end_popup_frame", s)
    lib.symbol("EndPopup", bleed.layers("end_dim", "dim", alpha=0.45) + [
        place("frame", graphic=g),
        place("replay", symbol="RoundButtonReplay", name="mcReply", x=-110, y=196),
        layer("home", key(1, symbol="RoundButtonHome", name="home", x=110, y=196)),
    ])

