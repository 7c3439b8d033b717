"""The spa facial's own art: the flaws on the bride's face that the nine treatments take away (dark
circles, redness, wrinkles, black dots, nine pimples, two brows of stray hairs, a moustache), the icy
layer, the water drops, the cucumber slices and their animation, the moustache removal, her wincing
eyes and grimacing mouth; and the pieces of the screen: the tool cursor with a frame for each tool
held, the shower head and the towel in their places, the hints that point at them, the progress bar
and the checklist.

Face layers are drawn about their slot's anchor in characters.FACE_ANCHORS (face-wide ones about the
face centre), in the slot's own coordinates. Each tool in the cursor is drawn with its working point
(a brush tip, the tweezers' tips, the spray of the shower) on the cursor's origin, where `mcSpot`
lies, so the tool works where the finger is. levels.py hands FACE_FILL to characters.face_layers("spa")
and places screen_pieces() on the Facial screen; pieces.py draws the tool buttons with the same icons."""

import math

from . import characters as C
from . import itemart as A
from . import palette as P
from . import shapes as S
from . import text as T
from .kit import category_frame_svg, pill, two_state_button
from .text import _
from .library import key, layer, place
from .svg import Svg, circle, ellipse, heart_d, path, rect, round_star_d, f

GROUP = "spa"

OUT = 3.5
SPOT = 24                  # the cursor's active spot, centred on its origin
PIMPLES = 9
HAIRS = 16

# Where the screen's pieces stand (canvas units).
DUSH_XY = (705, 400)
TOWEL_XY = (96, 440)
CHECK_BUTTON_XY = (720, 80)
BAR_XY = (230, 70)         # the left end of the progress bar's fill
BAR_W = 340
CHECKLIST_XY = (100, -1150)
CHECKLIST_W, CHECKLIST_H = 600, 820
CURSOR_XY = (720, 1000)

# The face's slots and the symbols this module puts there (the masks are pieces.py's).
FACE_FILL = {
    "cearcane": "SpaDarkCircles", "roseala": "SpaRedness", "riduri": "SpaWrinkles",
    "mcPuncteNegre": "SpaBlackDots", "mcRosalaPuncteNegre": "SpaBlackDotsRedness",
    "mcAcneeSuite": "SpaPimples", "musteata": "SpaMoustache", "IcyFace_cat_9": "SpaIcyFace",
    "mcSpranceana1": "SpaStrayHairsLeft", "mcSpranceana2": "SpaStrayHairsRight",
    "eyes": "SpaEyes", "mouth": "SpaMouth", "waterDrops": "SpaWaterDrops",
    "hintCastravete_1": "SpaCucumberPlace", "hintCastravete_2": "SpaCucumberPlace",
    "animCastraveti": "mcAnimCastraveti",
}

# Hidden as the level opens (the level hides them too): the icy layer, the drops, the slices' places.
HIDDEN_AT_START = ["IcyFace_cat_9", "waterDrops", "hintCastravete_1", "hintCastravete_2", "mcRosalaPuncteNegre"]

# The cursor's frames, in order, by the label the game shows them by.
CURSOR_LABELS = ["default", "cat_1", "cat_2", "cat_3", "cat_4", "cat_5", "cat_6", "cat_7", "cat_8_1", "cat_8_2",
                 "cat_9", "dush", "towel"]

# The pimples in the face's coordinates, and which are whiteheads (mcCosDummy) rather than red bumps.
PIMPLE_AT = [(-62, -138), (52, -150), (8, -108), (-122, 64), (-96, 112), (118, 58), (126, 108), (-30, 166),
             (36, 160)]
WHITEHEADS = {2, 5, 7, 9}

# The stray hairs of the left brow (mcSpranceana1) about its anchor: (x, y, turn); the right brow is
# its mirror. Above and below the arch and towards the nose.
HAIR_AT = [(-40, -30, -20), (-26, -36, -8), (-10, -38, 6), (6, -36, 14), (22, -30, 24), (36, -22, 34),
           (-44, 18, 20), (-28, 22, 8), (-12, 24, -4), (4, 22, -12), (20, 18, -20), (34, 12, -28),
           (48, 4, -40), (52, -12, -60), (-50, -10, -40), (-16, -48, 0)]

# TRANSLATORS: the spa's nine treatments, one row each: "Black dots" are blackheads, "Moustache" the fine
# hair over the lip (waxed away), "Icy face" a massage with ice cubes.
CHECK_ROWS = [_("Pink clay mask"), _("Bubble foam mask"), _("Black dots"), _("Strawberry mask"), _("Pimples"),
              _("Eyebrows"), _("Moustache"), _("Cucumber slices"), _("Icy face")]


def sh(d, fill, w=OUT, **kw):
    return path(d, fill=fill, stroke=P.PLUM, stroke_width=w, stroke_linejoin="round", **kw)


def ln(d, colour=P.PLUM, w=OUT, **kw):
    return path(d, fill="none", stroke=colour, stroke_width=w, stroke_linecap="round", stroke_linejoin="round",
                **kw)


def mirror(fn):
    return fn(-1) + fn(1)


def _face_oval(rx=150, top=-176, chin=186, cy=0):
    return ("M%s %s C%s %s %s %s 0 %s C%s %s %s %s %s %s C%s %s %s %s 0 %s C%s %s %s %s %s %s Z" % (
        f(-rx), f(cy - 10), f(-rx), f(top * 0.72), f(-rx * 0.56), f(top), f(top), f(rx * 0.56), f(top), f(rx),
        f(top * 0.72), f(rx), f(cy - 10), f(rx), f(chin * 0.56), f(rx * 0.56), f(chin), f(chin),
        f(-rx * 0.56), f(chin), f(-rx), f(chin * 0.56), f(-rx), f(cy - 10)))


def _oval(cx, cy, rx, ry):
    return "M%s %s A%s %s 0 1 0 %s %s A%s %s 0 1 0 %s %s Z" % (
        f(cx - rx), f(cy), f(rx), f(ry), f(cx + rx), f(cy), f(rx), f(ry), f(cx - rx), f(cy))


# ---- the tools, as icons (about 48 units) and in the hand (working point on the origin) ----------------

def brush(s, tip, handle=P.WOOD):
    """A flat mask brush with its bristles dipped in `tip`, bristle ends on the origin, handle up right."""
    return A.tr([sh("M-5 -40 L5 -40 L4 -110 Q0 -118 -4 -110 Z", handle),
                 sh("M-9 -22 L9 -22 L7 -40 L-7 -40 Z", s.linear([(0, P.SILVER_LIGHT), (1, P.SILVER_DARK)], x2=1, y2=0)),
                 sh("M-12 0 Q0 6 12 0 L9 -22 L-9 -22 Z", P.CREAM),
                 sh("M-12 0 Q0 8 12 0 L11 -10 Q0 -6 -11 -10 Z", tip),
                 ln("M-3 -60 L-3 -100", P.WHITE, 2.5, opacity=0.5)], 0, 0, 1, 35)


def pink_clay_icon(s):
    """A bowl of pink clay with a brush in it."""
    return "".join([
        A.tr(brush(s, P.BLUSH), 14, 2, 0.42),
        sh("M-40 0 Q-40 36 0 38 Q40 36 40 0 Z", s.linear([(0, P.IVORY), (1, P.CREAM)])),
        ellipse(0, 0, 40, 10, fill=P.BLUSH, stroke=P.PLUM, stroke_width=OUT),
        ellipse(-10, -2, 12, 4, fill=P.BLUSH_LIGHT),
        ln("M-28 14 Q0 24 28 14", P.BLUSH_DARK, 3),
    ])


def foam(s, x, y, k=1):
    """A little heap of bubbles."""
    out = []
    for dx, dy, r in ((-14, 4, 13), (10, 6, 15), (-2, -10, 14), (22, -8, 9), (-24, -8, 8), (4, 16, 9)):
        out.append(circle(x + dx * k, y + dy * k, r * k, fill=s.radial([(0, P.WHITE), (0.7, P.WHITE), (1, P.SKY)]),
                          stroke=P.SKY_DARK, stroke_width=2))
        out.append(circle(x + (dx - r * 0.35) * k, y + (dy - r * 0.35) * k, r * 0.25 * k, fill=P.WHITE))
    return "".join(out)


def foam_icon(s):
    """A pump bottle of foam with bubbles spilling over."""
    return "".join([
        sh("M-20 -6 Q-20 -14 -12 -14 L12 -14 Q20 -14 20 -6 L20 36 Q20 44 12 44 L-12 44 Q-20 44 -20 36 Z",
           s.linear([(0, P.LAVENDER_LIGHT), (1, P.LAVENDER)], x2=1, y2=0)),
        sh("M-6 -14 L6 -14 L6 -24 L-6 -24 Z", P.WHITE, 3),
        sh("M-4 -30 L20 -30 Q24 -30 24 -24 L-4 -24 Z", P.WHITE, 2.5),
        rect(-12, 6, 24, 20, 6, fill=P.WHITE, stroke=P.PLUM, stroke_width=2),
        foam(s, -22, -28, 0.7), foam(s, 26, 30, 0.55),
    ])


def foam_puff(s):
    """A round sponge heaped with foam, its middle on the origin."""
    return "".join([
        ellipse(0, 8, 40, 26, fill=s.linear([(0, P.BLUSH_LIGHT), (1, P.BLUSH)]), stroke=P.PLUM, stroke_width=OUT),
        sh("M-16 -12 Q-18 -40 0 -44 Q18 -40 16 -12 Z", P.BLUSH_DARK),
        foam(s, 0, -4, 1.2),
    ])


def cleansing_brush(s, k=1):
    """A round cleansing brush: bristle head on the origin, a mint handle up right."""
    return A.tr([sh("M-7 -28 L7 -28 L6 -104 Q0 -112 -6 -104 Z", s.linear([(0, P.MINT), (1, P.MINT_DARK)], x2=1, y2=0)),
                 circle(0, 0, 30, fill=P.WHITE, stroke=P.PLUM, stroke_width=OUT),
                 circle(0, 0, 22, fill=P.SKY, stroke=P.SKY_DARK, stroke_width=2),
                 "".join(circle(10 * math.cos(math.radians(a)), 10 * math.sin(math.radians(a)), 2.2, fill=P.WHITE)
                         for a in range(0, 360, 45)),
                 circle(0, 0, 2.5, fill=P.WHITE), ln("M-3 -50 L-3 -96", P.WHITE, 2.5, opacity=0.5)], 0, 0, k, 35)


def black_dots_icon(s):
    return "".join([ellipse(-8, 12, 30, 24, fill=P.SKIN, stroke=P.PLUM, stroke_width=OUT)]
                   + [circle(-8 + dx, 12 + dy, 2.4, fill=P.CHARCOAL) for dx, dy in
                      ((-12, -4), (-2, 2), (8, -6), (10, 8), (-8, 10), (2, -12), (16, 0))]
                   + [A.tr(cleansing_brush(s), 22, -6, 0.5)])


def strawberry(s, x, y, k=1, rot=0):
    out = [sh("M0 -16 Q22 -18 20 4 Q16 24 0 30 Q-16 24 -20 4 Q-22 -18 0 -16 Z",
              s.linear([(0, P.CHEEK_POPPY), (1, P.LIP_RED)])),
           sh("M-12 -16 L-4 -24 L0 -18 L4 -24 L12 -16 L4 -12 L0 -16 L-4 -12 Z", P.MINT_DARK, 2.5)]
    for dx, dy in ((-8, -4), (6, -6), (-10, 8), (2, 4), (10, 10), (-2, 18), (12, -2)):
        out.append(ellipse(dx, dy, 1.6, 2.6, fill=P.GOLD_LIGHT))
    out.append(ellipse(-9, -8, 3, 6, fill=P.WHITE, opacity=0.5, transform="rotate(20 -9 -8)"))
    return A.tr(out, x, y, k, rot)


def strawberry_icon(s):
    """A bowl of mashed strawberry, a whole berry beside it."""
    return "".join([
        sh("M-38 0 Q-38 34 0 36 Q38 34 38 0 Z", s.linear([(0, P.IVORY), (1, P.CREAM)])),
        ellipse(0, 0, 38, 10, fill=P.LIP_RED, stroke=P.PLUM, stroke_width=OUT),
        "".join(ellipse(x, y, 1.5, 2.4, fill=P.GOLD_LIGHT) for x, y in ((-20, 0), (-6, -3), (8, 1), (22, -2), (0, 3))),
        ln("M-26 14 Q0 24 26 14", P.BLUSH_DARK, 3),
        strawberry(s, 24, -22, 0.9, 20),
    ])


def cotton_bud(s):
    """A cotton bud with a dab of spot cream, the cream on the origin, the stick up right."""
    return A.tr([sh("M-3 -12 L3 -12 L3 -100 L-3 -100 Z", P.WHITE, 2.5),
                 ellipse(0, 0, 11, 15, fill=P.WHITE, stroke=P.PLUM, stroke_width=OUT),
                 ellipse(0, 4, 8, 7, fill=P.MINT_LIGHT, stroke=P.MINT_DARK, stroke_width=2),
                 ellipse(0, -104, 11, 15, fill=P.WHITE, stroke=P.PLUM, stroke_width=OUT)], 0, 0, 1, 35)


def tweezers_held(s):
    """Open tweezers, their tips on the origin, pointing down."""
    return A.tr([sh("M-4 -110 L-14 -4 Q-12 2 -8 0 L3 -108 Z", s.linear([(0, P.SILVER_LIGHT), (1, P.SILVER)]), 3),
                 sh("M4 -110 L14 -4 Q12 2 8 0 L-3 -108 Z", s.linear([(0, P.SILVER_LIGHT), (1, P.SILVER_DARK)]), 3),
                 circle(0, -112, 7, fill=P.SILVER, stroke=P.PLUM, stroke_width=2.5),
                 ln("M-8 -80 L-4 -40", P.WHITE, 2.5, opacity=0.6)], 0, 0, 1, 20)


def wax_strip_held(s, hairs=False):
    """A wax strip held flat, its middle on the origin; with `hairs`, the moustache it has taken off."""
    parts = [sh("M-62 -16 L56 -22 Q64 -22 64 -14 L64 12 Q64 20 56 20 L-62 18 Q-70 18 -70 10 L-70 -8 Q-70 -16 -62 -16 Z",
                s.linear([(0, P.IVORY), (1, P.CREAM)])),
             sh("M-54 -8 L50 -12 L50 10 L-54 10 Z", P.HONEY_LIGHT, 2),
             sh("M56 -22 Q82 -30 84 -4 Q80 14 64 12 Z", P.BLUSH, 2.5)]
    if hairs:
        parts.append(moustache_svg_parts(0.9, 2))
    return "".join(parts)


def cucumber_pair(s):
    """Two slices held together, the top one on the origin."""
    return A.cucumber_slice(s, 22, 26, 30) + A.cucumber_slice(s, 0, 0, 32)


def ice_cube(s):
    """An ice cube wrapped in a little cloth, the cube on the origin."""
    return "".join([
        sh("M-30 10 Q-40 60 -10 96 L22 96 Q44 60 30 10 Z", s.linear([(0, P.WHITE), (1, P.LAVENDER_LIGHT)])),
        ln("M-16 40 Q0 50 16 40", P.LAVENDER_DARK, 2.5),
        rect(-30, -30, 60, 60, 12, fill=s.linear([(0, P.WHITE), (1, P.SKY)]), stroke=P.PLUM, stroke_width=OUT),
        rect(-20, -20, 40, 40, 8, fill=P.ICE, opacity=0.9),
        ln("M-20 -14 Q-18 -20 -10 -20", P.WHITE, 4),
        path(round_star_d(22, -26, 10, 4), fill=P.WHITE, stroke=P.SKY_DARK, stroke_width=2),
    ])


def shower_head(s, spray=False):
    """A chrome shower head on its hose, the rose facing down on the origin; with `spray`, water."""
    parts = []
    if spray:
        for i in range(7):
            x = -24 + i * 8
            parts.append(ln("M%s 6 L%s 46" % (f(x * 0.8), f(x * 1.5)), P.SKY_DARK, 3, opacity=0.8))
            parts.append(circle(x * 1.6, 54 + (i % 3) * 6, 3, fill=P.SKY, stroke=P.SKY_DARK, stroke_width=1.5))
    parts += [ln("M30 -44 Q80 -60 92 -110", P.SILVER_DARK, 14), ln("M30 -44 Q80 -60 92 -110", P.SILVER, 8),
              sh("M20 -54 L40 -34 L16 -10 L-4 -30 Z", s.linear([(0, P.SILVER_LIGHT), (1, P.SILVER_DARK)])),
              sh("M-34 -8 Q-34 -34 0 -36 Q34 -34 34 -8 Q34 6 0 6 Q-34 6 -34 -8 Z",
                 s.linear([(0, P.SILVER_LIGHT), (1, P.SILVER)])),
              ellipse(0, 2, 30, 6, fill=P.SILVER_DARK, stroke=P.PLUM, stroke_width=2.5)]
    for i in range(5):
        parts.append(circle(-20 + i * 10, 2, 1.8, fill=P.SKY))
    parts.append(ellipse(-12, -22, 12, 5, fill=P.WHITE, opacity=0.7))
    return "".join(parts)


def towel(s):
    """A folded fluffy towel, its middle on the origin."""
    return "".join([
        sh("M-56 -34 Q-60 -40 -52 -42 L52 -42 Q60 -40 56 -34 L56 34 Q56 42 48 42 L-48 42 Q-56 42 -56 34 Z",
           s.linear([(0, P.BLUSH_LIGHT), (1, P.BLUSH)])),
        sh("M-56 -8 L56 -8 L56 10 L-56 10 Z", P.WHITE, 2.5),
        ln("M-48 -30 L48 -30", P.WHITE, 2.5, opacity=0.6),
        "".join(ln("M%s 42 l0 8" % f(x), P.BLUSH_DARK, 2.5) for x in range(-44, 50, 11)),
        path(heart_d(0, 1, 7), fill=P.ROSE),
    ])


# ---- the face's flaws ----------------------------------------------------------------------------------

def dark_circles():
    s = Svg([-130, 20, 130, 90])
    for k in (-1, 1):
        x = 70 * k
        s.add(path("M%s 38 Q%s 86 %s 38 Q%s 66 %s 38 Z" % (f(x - 46), f(x), f(x + 46), f(x), f(x - 46)),
                   fill=P.LAVENDER_DARK, opacity=0.55))
        s.add(ln("M%s 52 Q%s 74 %s 52" % (f(x - 30), f(x), f(x + 30)), P.PLUM_SOFT, 3, opacity=0.45))
    return s


def redness():
    s = Svg([-170, 20, 170, 140])
    for k in (-1, 1):
        s.add(ellipse(104 * k, 84, 56, 36, fill=s.radial([(0, P.CHEEK_POPPY, 0.75), (1, P.CHEEK_POPPY, 0)])))
        for i in range(3):
            s.add(ln("M%s %s q%s -6 %s 2" % (f((82 + i * 14) * k), f(72 + i * 9), f(8 * k), f(16 * k)), P.RUBY, 1.8,
                     opacity=0.55))
    s.add(ellipse(0, 80, 24, 16, fill=s.radial([(0, P.CHEEK_POPPY, 0.7), (1, P.CHEEK_POPPY, 0)])))
    return s


def wrinkles():
    s = Svg([-150, -140, 150, 160])
    for i, y in enumerate((-126, -110, -94)):
        s.add(ln("M%s %s Q-30 %s 0 %s Q30 %s %s %s" % (f(-64 + i * 8), f(y), f(y - 8), f(y), f(y + 8), f(64 - i * 8),
                                                         f(y)), P.PLUM_SOFT, 3, opacity=0.5))
    for k in (-1, 1):
        for i in range(3):
            s.add(ln("M%s %s l%s %s" % (f(122 * k), f(-6 + i * 12), f(18 * k), f(-8 + i * 8)), P.PLUM_SOFT, 2.5,
                     opacity=0.55))
        s.add(ln("M%s 92 Q%s 124 %s 150" % (f(34 * k), f(52 * k), f(50 * k)), P.PLUM_SOFT, 3, opacity=0.5))
        s.add(ln("M%s 66 Q%s 74 %s 66" % (f(44 * k), f(70 * k), f(96 * k)), P.PLUM_SOFT, 2.5, opacity=0.45))
    s.add(ln("M-12 -60 L-8 -40 M12 -60 L8 -40", P.PLUM_SOFT, 2.5, opacity=0.5))
    return s


BLACK_DOTS = [(-14, 50), (-4, 44), (8, 48), (16, 58), (-18, 64), (-6, 60), (6, 64), (-24, 78), (24, 76), (0, 38),
              (12, 36), (-10, 30), (-16, 162), (-4, 170), (10, 166), (22, 158), (0, 156), (-28, 88), (30, 90)]


def black_dots():
    s = Svg([-40, 20, 40, 180])
    for x, y in BLACK_DOTS:
        s.add(circle(x, y, 2.8, fill=P.CHARCOAL, opacity=0.9))
        s.add(circle(x, y, 4.5, fill=P.PLUM_SOFT, opacity=0.18))
    return s


def black_dots_redness(glow):
    s = Svg([-50, 14, 50, 190])
    for cx, cy, rx, ry in ((0, 58, 36, 40), (2, 164, 34, 20)):
        s.add(ellipse(cx, cy, rx, ry, fill=s.radial([(0, glow, 0.65), (1, glow, 0)])))
    return s


def pimple(whitehead):
    s = Svg([-14, -14, 14, 14])
    s.add(circle(0, 0, 13, fill=s.radial([(0, P.CHEEK_POPPY, 0.8), (1, P.CHEEK_POPPY, 0)])))
    s.add(circle(0, 1, 7, fill=P.LIP_CORAL, stroke=P.RUBY, stroke_width=1.5))
    if whitehead:
        s.add(circle(0, -0.5, 3.6, fill=P.IVORY, stroke=P.GOLD_LIGHT, stroke_width=1))
    else:
        s.add(circle(-2, -2, 2, fill=P.WHITE, opacity=0.7))
    return s


def pop_burst():
    s = Svg([-20, -20, 20, 20])
    for i in range(6):
        a = math.radians(i * 60)
        s.add(ln("M%s %s L%s %s" % (f(8 * math.cos(a)), f(8 * math.sin(a)), f(18 * math.cos(a)), f(18 * math.sin(a))),
                 P.WHITE, 3))
    s.add(path(round_star_d(0, 0, 8, 3.5), fill=P.GOLD_LIGHT, stroke=P.GOLD, stroke_width=1.5))
    return s


def stray_hair():
    s = Svg([-3, -10, 3, 10])
    s.add(ln("M0 9 Q2 0 0 -9", P.HAIR_DARK, 3))
    return s


def moustache_svg_parts(k=1, w=2.5):
    out = []
    for i in range(22):
        x = -46 + i * 92 / 21.0
        lean = 5 if x > 0 else -5
        y = -6 + abs(x) * 0.12
        out.append(ln("M%s %s l%s -9" % (f(x * k), f(y * k), f(lean * k)), P.HAIR, w, opacity=0.85))
    return "".join(out)


def moustache():
    s = Svg([-56, -20, 56, 14])
    s.add(path("M-48 -2 Q-24 -14 0 -8 Q24 -14 48 -2 Q24 6 0 2 Q-24 6 -48 -2 Z", fill=P.HAIR_DARK, opacity=0.3))
    s.add(moustache_svg_parts())
    return s


def icy_face():
    s = Svg([-160, -190, 160, 200])
    d = _face_oval(150, -176, 186) + " " + _oval(-70, 8, 50, 46) + " " + _oval(70, 8, 50, 46) + " " + _oval(0, 128, 60, 32)
    s.add(path(d, fill=s.linear([(0, P.WHITE, 0.85), (1, P.SKY, 0.75)]), fill_rule="evenodd", stroke=P.SKY_DARK,
               stroke_width=3))
    for x, y, r in ((-90, -110, 14), (80, -120, 11), (-120, 90, 10), (110, 80, 13), (0, -60, 9), (-40, 170, 8),
                    (50, 168, 9)):
        for a in (0, 60, 120):
            t = math.radians(a)
            s.add(ln("M%s %s L%s %s" % (f(x - r * math.cos(t)), f(y - r * math.sin(t)), f(x + r * math.cos(t)),
                                        f(y + r * math.sin(t))), P.WHITE, 2.5))
    for x, y in ((-40, -140), (120, 20), (-130, 10), (30, 60)):
        s.add(path(round_star_d(x, y, 8, 3), fill=P.WHITE))
    return s


def water_drops():
    s = Svg([-150, -170, 150, 190])
    for x, y, k in ((-90, -130, 1), (-20, -150, 0.8), (60, -120, 1.1), (110, -60, 0.9), (-120, -40, 1), (-40, -80, 0.7),
                    (30, -70, 0.9), (-130, 60, 1.1), (-80, 120, 0.9), (120, 40, 1), (100, 120, 1.2), (-30, 90, 0.8),
                    (40, 100, 0.7), (-10, 170, 1), (60, 160, 0.9), (0, -20, 0.8), (-100, 150, 0.7), (140, -10, 0.7)):
        s.add(A.tr([path("M0 -12 Q9 2 8 6 Q6 13 0 13 Q-6 13 -8 6 Q-9 2 0 -12 Z", fill=P.SKY, stroke=P.SKY_DARK,
                         stroke_width=1.8, opacity=0.9), ellipse(-3, 4, 2, 3.5, fill=P.WHITE)], x, y, k))
    return s


def cucumber_place():
    s = Svg([-40, -40, 40, 40])
    s.add(circle(0, 0, 34, fill=P.MINT_LIGHT, opacity=0.35, stroke=P.MINT_DARK, stroke_width=3, stroke_dasharray="8 7"))
    return s


# ---- the symbols -----------------------------------------------------------------------------------------

def _still(lib, name, draw, cls=""):
    g = lib.graphic("spa_" + _snake(name), draw() if callable(draw) else draw)
    return lib.symbol(name, [place("art", graphic=g)], cls=cls)


def _snake(name):
    out = ""
    for i, ch in enumerate(name):
        if ch.isupper() and i:
            out += "_"
        out += ch.lower()
    return out


def _zone(lib, name, w, h):
    s = Svg([-w / 2, -h / 2, w / 2, h / 2])
    s.add(rect(-w / 2, -h / 2, w, h, fill=P.WHITE))
    return lib.symbol(name, [place("zone", graphic=lib.graphic("spa_zone_" + _snake(name), s), alpha=0)])


def _flaws(lib):
    _still(lib, "SpaDarkCircles", dark_circles)
    _still(lib, "SpaRedness", redness)
    _still(lib, "SpaWrinkles", wrinkles)
    _still(lib, "SpaBlackDots", black_dots)
    # The redness left where the dots were: rests on frame 1; from frame 2 it flushes and settles faint.
    soft = lib.graphic("spa_black_dots_redness", black_dots_redness(P.CHEEK_POPPY))
    lib.symbol("SpaBlackDotsRedness", [layer("glow", key(1, graphic=soft), key(2, graphic=soft, tween=True),
                                             key(8, graphic=soft, sx=1.15, sy=1.1, tween=True),
                                             key(24, graphic=soft, alpha=0.35))],
               frames=24, actions={"1": "stop", "24": "stop"})


def _pimples(lib):
    burst = lib.graphic("spa_pop_burst", pop_burst())
    syms = {}
    for whitehead in (False, True):
        g = lib.graphic("spa_pimple_%s" % ("white" if whitehead else "red"), pimple(whitehead))
        last = 30 if whitehead else 28
        name = "SpaPimpleWhite" if whitehead else "SpaPimpleRed"
        # Rest on 1; popped, the bump squeezes, bursts into a little star and is gone by the last frame.
        lib.symbol(name, [
            layer("bump", key(1, graphic=g), key(2, graphic=g, tween=True), key(6, graphic=g, sx=1.3, sy=0.8, tween=True),
                  key(12, graphic=g, sx=0.2, sy=0.2, alpha=0.2), key(13)),
            layer("burst", key(1), key(10, graphic=burst, sx=0.4, sy=0.4, tween=True),
                  key(last - 4, graphic=burst, sx=1.3, sy=1.3, rot=40, alpha=0), key(last - 3)),
        ], frames=last, cls="mcCosDummy" if whitehead else "FaceObjectAcnee")
        syms[whitehead] = name
    keys = [place("mcCos_%d" % i, symbol=syms[i in WHITEHEADS], name="mcCos_%d" % i, x=x, y=y)
            for i, (x, y) in enumerate(PIMPLE_AT, 1)]
    lib.symbol("SpaPimples", keys)


def _hairs(lib):
    g = lib.graphic("spa_stray_hair", stray_hair())
    lib.symbol("SpaStrayHair", [place("hair", graphic=g)], cls="FaceObject")
    for name, k in (("SpaStrayHairsLeft", 1), ("SpaStrayHairsRight", -1)):
        lib.symbol(name, [place("spar_%d" % i, symbol="SpaStrayHair", name="spar_%d" % i, x=x * k, y=y, rot=r * k)
                          for i, (x, y, r) in enumerate(HAIR_AT, 1)])


def _moustache(lib):
    fuzz = lib.graphic("spa_moustache", moustache())
    strip = lib.graphic("spa_wax_strip", _svg([-74, -30, 88, 26], lambda s: wax_strip_held(s)))
    used = lib.graphic("spa_wax_strip_used", _svg([-74, -30, 88, 26], lambda s: wax_strip_held(s, True)))
    flush = Svg([-60, -24, 60, 20])
    flush.add(ellipse(0, -2, 56, 18, fill=flush.radial([(0, P.CHEEK_POPPY, 0.6), (1, P.CHEEK_POPPY, 0)])))
    g_flush = lib.graphic("spa_moustache_flush", flush)
    # Laid on (1-12), pressed (12-40), torn off to the left with the hairs (41-62), gone; 79 the end.
    lib.symbol("mcAnimMustata", [
        layer("fuzz", key(1, graphic=fuzz), key(41)),
        layer("flush", key(1), key(41, graphic=g_flush, tween=True), key(78, graphic=g_flush, alpha=0), key(79)),
        layer("strip", key(1, graphic=strip, x=150, y=-60, rot=25, alpha=0, tween=True),
              key(12, graphic=strip, y=-4, tween=True), key(26, graphic=strip, y=-4, sx=1.04, sy=0.96, tween=True),
              key(40, graphic=strip, y=-4),
              key(41, graphic=used, y=-4, tween=True), key(52, graphic=used, x=-160, y=-80, rot=-35, tween=True),
              key(62, graphic=used, x=-230, y=-120, rot=-50, alpha=0), key(63)),
    ], frames=79, cls="AnimMustata")
    lib.symbol("SpaMoustache", [layer("moustache", key(1, graphic=fuzz),
                                      key(2, symbol="mcAnimMustata", name="removal"))],
               frames=2, actions={"1": "stop", "2": "stop"})


def _svg(box, draw):
    s = Svg(box)
    s.add(draw(s))
    return s


def _cucumbers(lib):
    place_g = lib.graphic("spa_cucumber_place", cucumber_place())
    slice_g = lib.graphic("spa_cucumber_slice", _svg([-40, -40, 40, 40], lambda s: A.cucumber_slice(s, 0, 0, 36)))
    lib.symbol("SpaCucumberPlace", [layer("slice", key(1, graphic=place_g), key(2, graphic=slice_g))], frames=2,
               actions={"1": "stop", "2": "stop"})
    shine = Svg([-16, -16, 16, 16])
    shine.add(path(round_star_d(0, 0, 14, 5), fill=P.WHITE, stroke=P.MINT_DARK, stroke_width=2))
    g_shine = lib.graphic("spa_cucumber_shine", shine)
    layers = []
    for k in (-1, 1):
        x = 70 * k
        layers.append(layer("slice%d" % (k + 2),
                            key(1), key(2, graphic=slice_g, x=x, tween=True), key(60, graphic=slice_g, x=x, rot=8 * k, tween=True),
                            key(76, graphic=slice_g, x=x, rot=8 * k, tween=True),
                            key(92, graphic=slice_g, x=x + 40 * k, y=-90, rot=40 * k, alpha=0), key(93)))
        layers.append(layer("shine%d" % (k + 2), key(1), key(20, graphic=g_shine, x=x + 20 * k, y=-24, sx=0.2, sy=0.2, tween=True),
                            key(34, graphic=g_shine, x=x + 20 * k, y=-24, rot=60), key(35)))
    # Rests on 1 (nothing shown); laid on the eyes from 2, lifted off by 92; the level's treatment ends
    # at 94 and the clip plays on to 110, then rests on 1 again.
    lib.symbol("mcAnimCastraveti", layers, frames=110, cls="AnimCastraveti")


def _eyes_mouth(lib):
    lib.symbol("SpaEyes", [layer("eyes", *[key(i + 1, graphic="face_eyes_" + st)
                                          for i, st in enumerate(("open", "closed", "wince"))])],
               frames=3, labels={"open": 1, "closed": 2, "wince": 3}, cls="SpaEyes")
    lib.symbol("SpaMouth", [layer("mouth", key(1, graphic="face_mouth_rest"), key(2, graphic="face_mouth_grimace"))],
               frames=2, labels={"rest": 1, "grimace": 2}, cls="SpaMouth")


def _cursor(lib):
    _zone(lib, "ToolSpot", SPOT, SPOT)
    tools = {
        "cat_1": ([-40, -110, 90, 20], lambda s: brush(s, P.BLUSH)),
        "cat_2": ([-50, -60, 50, 50], foam_puff),
        "cat_3": ([-40, -110, 90, 40], cleansing_brush),
        "cat_4": ([-40, -110, 90, 20], lambda s: brush(s, P.LIP_RED)),
        "cat_5": ([-30, -110, 90, 30], cotton_bud),
        "cat_6": ([-30, -120, 60, 20], tweezers_held),
        "cat_7": ([-80, -40, 96, 40], wax_strip_held),
        "cat_8_1": ([-40, -40, 62, 66], cucumber_pair),
        "cat_8_2": ([-40, -40, 40, 40], lambda s: A.cucumber_slice(s, 0, 0, 32)),
        "cat_9": ([-44, -44, 48, 100], ice_cube),
        "dush": ([-44, -120, 104, 72], lambda s: shower_head(s, True)),
        "towel": ([-64, -50, 64, 56], towel),
    }
    keys = [key(1)]
    for i, label in enumerate(CURSOR_LABELS[1:], 2):
        box, draw = tools[label]
        keys.append(key(i, graphic=lib.graphic("spa_cursor_" + label, _svg(box, draw))))
    lib.symbol("SpaCursor", [layer("tool", *keys), place("spot", symbol="ToolSpot", name="mcSpot")],
               frames=len(CURSOR_LABELS), labels={lbl: i for i, lbl in enumerate(CURSOR_LABELS, 1)},
               actions={str(i): "stop" for i in range(1, len(CURSOR_LABELS) + 1)})


def _shower_and_towel(lib):
    dush = Svg([-90, -140, 120, 90])
    dush.add(S.soft_circle_shadow(0, 10, 70, dy=10))
    dush.add(circle(0, 10, 70, fill=P.IVORY, stroke=P.MINT_DARK, stroke_width=4, opacity=0.9))
    dush.add(A.tr(shower_head(dush), 0, 20))
    lib.symbol("SpaShowerHead", [place("art", graphic=lib.graphic("spa_shower_head", dush))])
    tw = Svg([-80, -80, 80, 80])
    tw.add(S.soft_circle_shadow(0, 0, 70, dy=10))
    tw.add(circle(0, 0, 70, fill=P.IVORY, stroke=P.MINT_DARK, stroke_width=4, opacity=0.9))
    tw.add(towel(tw))
    lib.symbol("SpaTowel", [place("art", graphic=lib.graphic("spa_towel", tw))])


def _hints(lib):
    arrow = Svg([-30, -44, 30, 40])
    arrow.add(sh("M-12 -40 L12 -40 L12 0 L28 0 L0 36 L-28 0 L-12 0 Z", arrow.linear([(0, P.GOLD_LIGHT), (1, P.GOLD)]), 4))
    g_arrow = lib.graphic("spa_hint_arrow", arrow)
    lib.symbol("SpaHintArrow", [layer("arrow", key(1, graphic=g_arrow, tween=True), key(10, graphic=g_arrow, y=14, tween=True),
                                      key(20, graphic=g_arrow))], frames=20)
    ring = Svg([-96, -96, 96, 96])
    ring.add(circle(0, 0, 88, fill="none", stroke=P.GOLD, stroke_width=6, stroke_dasharray="16 12"))
    g_ring = lib.graphic("spa_hint_ring", ring)
    hx, hy = DUSH_XY
    tx, ty = TOWEL_XY
    lib.symbol("SpaHints", [
        layer("ring", key(1, graphic=g_ring, x=hx, y=hy), key(2, graphic=g_ring, x=tx, y=ty), key(3)),
        layer("arrow", key(1, symbol="SpaHintArrow", x=hx, y=hy - 130), key(2, symbol="SpaHintArrow", x=tx, y=ty - 126),
              key(3)),
    ], frames=3, actions={"1": "stop", "2": "stop", "3": "stop"})


def _progress_bar(lib):
    track = Svg([-16, -24, BAR_W + 16, 24])
    track.add(rect(-14, -22, BAR_W + 28, 44, 22, fill=P.IVORY, stroke=P.PLUM, stroke_width=4))
    fill = Svg([0, -14, BAR_W, 14])
    fill.add(rect(0, -14, BAR_W, 28, 14, fill=fill.linear([(0, P.MINT), (1, P.MINT_DARK)])))
    fill.add(rect(8, -10, BAR_W - 16, 7, 3.5, fill=P.WHITE, opacity=0.5))
    lib.symbol("SpaBarFill", [place("fill", graphic=lib.graphic("spa_bar_fill", fill))])
    lib.symbol("SpaProgressBar", [place("track", graphic=lib.graphic("spa_bar_track", track)),
                                  place("pMask", symbol="SpaBarFill", name="pMask")])


def clipboard_icon(s):
    parts = [rect(-30, -36, 60, 76, 10, fill=P.WOOD, stroke=P.PLUM, stroke_width=OUT),
             rect(-22, -26, 44, 58, 6, fill=P.WHITE, stroke=P.PLUM, stroke_width=2.5),
             rect(-12, -42, 24, 12, 5, fill=P.SILVER, stroke=P.PLUM, stroke_width=2.5)]
    for i in range(3):
        y = -14 + i * 16
        parts.append(ln("M-14 %s l4 4 l7 -8" % f(y), P.MINT_DARK, 3))
        parts.append(ln("M2 %s L16 %s" % (f(y), f(y)), P.PLUM_SOFT, 3))
    return "".join(parts)


def _cucumber_button(lib):
    """cat_8 stays in the row when its slices are picked up; once they have rested on her eyes it shows
    its frame 2, the slices with a tick. It has no pressed look: its frame 2 means done."""
    def done(s):
        return (A.tr(A.cucumbers(s), 0, 0, 0.8) + circle(30, 30, 16, fill=P.MINT, stroke=P.PLUM, stroke_width=3)
                + ln("M22 30 L28 37 L39 22", P.PLUM, 4))
    up = lib.graphic("spa_cat_cucumber", category_frame_svg(False, lambda s: A.tr(A.cucumbers(s), 0, 0, 0.8)))
    after = lib.graphic("spa_cat_cucumber_done", category_frame_svg(False, done))
    lib.symbol(CUCUMBER_BUTTON, [layer("face", key(1, graphic=up), key(2, graphic=after))], frames=2,
               actions={"1": "stop", "2": "stop"})


CUCUMBER_BUTTON = "CatFacialCucumber"


def _checklist(lib):
    two_state_button(lib, "SpaCheckButton", category_frame_svg(False, clipboard_icon),
                     category_frame_svg(True, clipboard_icon))
    box = Svg([-24, -24, 24, 24])
    box.add(rect(-20, -20, 40, 40, 10, fill=P.WHITE, stroke=P.PLUM, stroke_width=4))
    ticked = Svg([-24, -30, 34, 24])
    ticked.add(rect(-20, -20, 40, 40, 10, fill=P.MINT_LIGHT, stroke=P.PLUM, stroke_width=4))
    ticked.add(ln("M-10 0 L-2 10 L28 -24", P.PLUM, 11))
    ticked.add(ln("M-10 0 L-2 10 L28 -24", P.MINT_DARK, 6))
    lib.symbol("SpaCheckMark", [layer("mark", key(1, graphic=lib.graphic("spa_check_box", box)),
                                      key(2, graphic=lib.graphic("spa_check_ticked", ticked)))],
               frames=2, actions={"1": "stop", "2": "stop"})
    pill(lib, "SpaButtonOk", _("OK"), face="mint", w=200, h=96)
    s = Svg([-20, -50, CHECKLIST_W + 20, CHECKLIST_H + 30])
    s.add(S.soft_rect_shadow(0, 0, CHECKLIST_W, CHECKLIST_H, 50, dy=12))
    s.add(S.panel(s, 0, 0, CHECKLIST_W, CHECKLIST_H, r=50, fill=P.IVORY, border=P.MINT_DARK))
    s.add(S.ribbon(s, CHECKLIST_W / 2, 8, 420, _("Spa checklist"), colour=P.MINT_DARK, dark=P.CUCUMBER_DARK))
    icons = [pink_clay_icon, foam_icon, black_dots_icon, strawberry_icon, A.cream_tube, A.tweezers, A.wax_strip,
             A.cucumbers, A.ice_cubes]
    for i, (label, icon) in enumerate(zip(CHECK_ROWS, icons)):
        y = ROW0_Y + i * ROW_STEP
        if i % 2 == 0:
            s.add(rect(40, y - 30, CHECKLIST_W - 80, 60, 24, fill=P.MINT_LIGHT, opacity=0.6))
        s.add(A.tr(icon(s), 90, y, 0.5))
        s.add(T.words(label, 140, y, 30, CHECKLIST_W - 140 - 130, "label", anchor="start",
                      box=(140, y - 30, CHECKLIST_W - 90 - 24, y + 30), fill=P.PLUM))
    g = lib.graphic("spa_checklist", s)
    keys = [place("frame", graphic=g)]
    for i in range(9):
        keys.append(place("check_%d" % i, symbol="SpaCheckMark", name="check_%d" % i, x=CHECKLIST_W - 90,
                          y=ROW0_Y + i * ROW_STEP))
    keys.append(place("ok", symbol="SpaButtonOk", name="ok", x=CHECKLIST_W / 2, y=CHECKLIST_H - 70))
    keys.append(place("closeBtn", symbol="CloseButton", name="closeBtn", x=CHECKLIST_W - 30, y=30, sx=0.8, sy=0.8))
    lib.symbol("SpaCheckList", keys)


ROW0_Y = 120
ROW_STEP = 64


def screen_pieces():
    """What the spa screen holds over the face and the tool row: the shower head and the towel in their
    places, the hints, the progress bar, the checklist button, the tool cursor and the checklist."""
    return [place("mcDush", symbol="SpaShowerHead", name="mcDush", x=DUSH_XY[0], y=DUSH_XY[1]),
            place("mcTowel", symbol="SpaTowel", name="mcTowel", x=TOWEL_XY[0], y=TOWEL_XY[1]),
            place("hints", symbol="SpaHints", name="hints"),
            place("progressBar", symbol="SpaProgressBar", name="progressBar", x=BAR_XY[0], y=BAR_XY[1]),
            place("checkButton", symbol="SpaCheckButton", name="checkButton", x=CHECK_BUTTON_XY[0],
                  y=CHECK_BUTTON_XY[1]),
            place("mcCursor", symbol="SpaCursor", name="mcCursor", x=CURSOR_XY[0], y=CURSOR_XY[1]),
            place("checkList", symbol="SpaCheckList", name="checkList", x=CHECKLIST_XY[0], y=CHECKLIST_XY[1])]


def build(lib):
    _flaws(lib)
    _pimples(lib)
    _hairs(lib)
    _moustache(lib)
    _still(lib, "SpaIcyFace", icy_face)
    _still(lib, "SpaWaterDrops", water_drops)
    _cucumbers(lib)
    _eyes_mouth(lib)
    _cursor(lib)
    _shower_and_towel(lib)
    _hints(lib)
    _progress_bar(lib)
    _checklist(lib)
    _cucumber_button(lib)
