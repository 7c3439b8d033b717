"""What the bride wears on the gown level: bodices, skirts, belts, hairstyles (with the long hair that
falls behind her back), tiaras, necklaces, gloves and bouquets. Each kind is one symbol whose frame N is
item N of its column (the tables of pieces.py, item 1 first), every frame stopping; levels.py puts them in
the bride's slots. Each item is drawn about its slot's anchor (characters.BRIDE_SLOTS), in the slot's
own coordinates, in the colours and cut of its thumbnail, so the picked item looks like the one tapped."""

import math

from . import characters as C
from . import itemart as A
from . import palette as P
from . import pieces as PC
from .library import key, layer
from .svg import Svg, circle, ellipse, flower, group, heart_d, path, rect, round_star_d, star_d, f

GROUP = "bride"

OUT = C.OUT           # the figure's outline weight
sh = lambda d, fill, w=OUT, **kw: A.sh(d, fill, w, **kw)  # noqa: E731
ln = lambda d, colour=P.PLUM, w=OUT, **kw: A.ln(d, colour, w, **kw)  # noqa: E731


def _dy(name):
    """How far below the slot's anchor a point of the figure lies: figure y to slot y."""
    return -C.BRIDE_SLOTS[name][1]


# ---- the bodice: on her chest (0, -600) ------------------------------------------------------------

# Her shoulders as characters.bride_body draws them, in the bodice's coordinates, pulled in a little so
# the skin laid over the slip never touches their outline.
SHOULDERS = "M-20 -70 Q-68 -68 -80 -44 Q-88 -18 -60 8 L60 8 Q88 -18 80 -44 Q68 -68 20 -70 Z"
NECKLINES = {   # from the left side of the bodice to the right
    "sweetheart": "M-64 -14 Q-52 -36 -28 -32 Q-8 -28 0 -12 Q8 -28 28 -32 Q52 -36 64 -14",
    "straight": "M-64 -22 Q0 -10 64 -22",
    "vneck": "M-64 -28 Q-40 -24 0 20 Q40 -24 64 -28",
    "scoop": "M-64 -28 Q0 44 64 -28",
}
def _neckline_y(neck, x):
    """Roughly where a neckline runs at x: for trims that follow it."""
    t = abs(x) / 64.0
    return {"sweetheart": -12 - 22 * math.sin(t * math.pi * 0.8) + 8 * t, "straight": -10 - 12 * t * t,
            "vneck": 20 - 48 * t, "scoop": 8 - 36 * t * t}[neck]


BODICE_SIDES = " Q57 30 54 80 Q30 86 0 100 Q-30 86 -54 80 Q-57 30 -64 %s Z"


def bodice_svg(colour, accent, neck, trim, straps, sleeves):
    s = Svg([-110, -80, 110, 110])
    top = NECKLINES[neck]
    start_y = top.split()[1]
    body = top + BODICE_SIDES % start_y
    cloth = s.linear([(0, A.light(colour, 0.5)), (0.6, colour), (1, A.dark(colour, 0.08))])
    # Bare shoulders and neckline: her skin over the slip she stands in.
    s.add(group([path(SHOULDERS, fill=P.SKIN)], transform="translate(0 -31) scale(0.94) translate(0 31)"))
    s.add(rect(-58, -52, 116, 86, fill=P.SKIN))
    if straps:
        for k in (-1, 1):
            d = "M%s -20 Q%s -44 %s -66" % (f(48 * k), f(46 * k), f(42 * k))
            s.add(ln(d, P.PLUM, 12))
            s.add(ln(d, accent, 6))
    s.add(sh(body, cloth))
    if sleeves:
        # A ruffle worn off the shoulders, along the neckline from arm to arm.
        ruffle = A.light(colour, 0.25)
        for i in range(9):
            x = -60 + i * 15
            y = _neckline_y(neck, x) + 6
            s.add(ellipse(x, y, 11, 13, fill=ruffle, stroke=P.PLUM, stroke_width=2.5))
        s.add(ln(" ".join("%s%s %s" % ("M" if i == 0 else "L", f(-60 + i * 15), f(_neckline_y(neck, -60 + i * 15) + 14))
                          for i in range(9)), accent, 4))
    if trim == "seams":
        s.add(ln("M-24 -14 Q-20 36 -16 88 M24 -14 Q20 36 16 88", A.dark(colour, 0.25), 3))
    elif trim == "lace":
        s.add(ln(top, accent, 8, stroke_dasharray="2 9"))
        for i in range(7):
            s.add(flower(-36 + i * 12, 40 + abs(i - 3) * 4, 7, A.light(accent, 0.3)))
    elif trim == "gem":
        s.add(path(star_d(0, 14, 18, 8), fill=accent, stroke=P.PLUM, stroke_width=3))
        s.add(circle(-4, 10, 3, fill=P.WHITE, opacity=0.8))
    elif trim == "bow":
        s.add(sh("M0 58 L-26 44 L-26 72 Z M0 58 L26 44 L26 72 Z", accent, 3))
        s.add(sh("M-3 60 L-12 92 L-4 90 Z M3 60 L12 92 L4 90 Z", accent, 2.5))
        s.add(circle(0, 58, 7, fill=accent, stroke=P.PLUM, stroke_width=2.5))
    elif trim == "dots":
        for x, y in ((-34, 0), (-10, 8), (20, 4), (40, 12), (-40, 34), (-16, 30), (8, 34), (32, 40),
                     (-28, 60), (0, 62), (26, 66), (-8, 84), (12, 84)):
            s.add(circle(x, y, 4.5, fill=accent))
    elif trim == "sash":
        s.add(sh("M-56 50 Q0 64 56 50 L55 70 Q0 84 -55 70 Z", accent, 3))
        s.add(ln("M-50 60 Q0 73 50 60", A.light(accent, 0.5), 2.5))
    s.add(ln("M-40 -14 Q-38 30 -36 72", P.WHITE, 6, opacity=0.45))
    return s


# ---- the skirt: from her waist (0, -520) to the floor ----------------------------------------------

HEM = _dy("mcBottom") - 8          # the floor, just over her shoes' soles
WAIST = (58, -14)                  # the right end of the waistband
# Each cut by its right side, from the waistband down to the hem: ("L", end) or ("Q", control, end).
# The left side mirrors it, but for the train, which sweeps out to one side only.
SKIRT_SIDES = {
    "ballgown": [("Q", (84, 10), (118, 80)), ("Q", (210, 240), (220, HEM - 12))],
    "aline": [("L", (164, HEM - 8))],
    "mermaid": [("Q", (100, 110), (104, 260)), ("Q", (108, 330), (150, 400)), ("Q", (196, 456), (214, HEM - 10))],
    "train": [("Q", (118, 190), (184, HEM - 60)), ("Q", (232, HEM - 10), (300, HEM))],
}
TRAIN_LEFT = [("Q", (80, 80), (104, 200)), ("Q", (120, HEM - 140), (166, HEM - 8))]


def _segments(segs, k=1):
    return "".join(" L%s %s" % (f(k * e[0]), f(e[1])) if c == "L" else
                   " Q%s %s %s %s" % (f(k * q[0]), f(q[1]), f(k * e[0]), f(e[1]))
                   for c, *rest in segs for q, e in [(rest[0], rest[-1])])


def _reversed(segs):
    """The same side walked from its end back to the waistband."""
    points = [WAIST] + [seg[-1] for seg in segs]
    return [(seg[0],) + seg[1:-1] + (points[i],) for i, seg in reversed(list(enumerate(segs)))]


def _scallops(x0, x1, y, n, depth):
    """A gathered line of little arcs from x0 to x1."""
    d = "M%s %s" % (f(x0), f(y))
    for i in range(n):
        a = x0 + (x1 - x0) * i / float(n)
        b = x0 + (x1 - x0) * (i + 1) / float(n)
        d += " Q%s %s %s %s" % (f((a + b) / 2), f(y + depth), f(b), f(y))
    return d


def _hem(right, left, waves, depth):
    """The hem from right to left, in scallops."""
    d = ""
    for i in range(waves):
        x0 = right + (left - right) * i / float(waves)
        x1 = right + (left - right) * (i + 1) / float(waves)
        d += " Q%s %s %s %s" % (f((x0 + x1) / 2), f(HEM + depth), f(x1), f(HEM - (4 if i < waves - 1 else 10)))
    return d


def skirt_svg(colour, accent, shape, trim):
    s = Svg([-240, -30, 320, HEM + 30])
    right_side = SKIRT_SIDES[shape]
    left_side = TRAIN_LEFT if shape == "train" else right_side
    right, left = right_side[-1][-1][0], -left_side[-1][-1][0]
    d = ("M%s %s L%s %s" % (f(-WAIST[0]), f(WAIST[1]), f(WAIST[0]), f(WAIST[1])) + _segments(right_side)
         + _hem(right, left, 8, 22) + _segments(_reversed(left_side), -1) + " Z")
    cloth = s.linear([(0, A.light(colour, 0.55)), (0.5, colour), (1, A.dark(colour, 0.1))])
    s.add(sh(d, cloth))
    # Soft folds falling from the waist.
    # Folds and pleats keep to the part of the skirt that both sides share, clear of a train.
    span = min(right, -left)
    for k in (-0.55, -0.2, 0.2, 0.55):
        x1 = k * span * 0.8
        s.add(ln("M%s 10 Q%s %s %s %s" % (f(k * 40), f((k * 40 + x1) / 2 + k * 12), f(HEM * 0.5), f(x1), f(HEM - 14)),
                 A.dark(colour, 0.18), 3, opacity=0.7))
    if shape == "mermaid":
        # The flounce where the skirt flares out below her knees.
        s.add(ln("M-108 330 Q0 356 108 330", A.dark(colour, 0.2), 4))
        s.add(ln(_scallops(-104, 104, 342, 8, 12), accent, 4))
    if trim == "lace":
        for i in range(14):
            x = right + (left - right) * (i + 0.5) / 14.0
            s.add(circle(x, HEM - 4, 10, fill=accent, stroke=P.PLUM, stroke_width=2))
        s.add(ln("M%s %s Q%s %s %s %s" % (f(left * 0.92), f(HEM - 24), f((left + right) / 2), f(HEM - 4), f(right * 0.92),
                                         f(HEM - 24)), accent, 4, stroke_dasharray="3 10"))
    elif trim == "tiers":
        for y, w in ((170, 0.62), (330, 0.84)):
            s.add(ln(_scallops(left * w, right * w, y, 9, 16), accent, 6))
            s.add(ln(_scallops(left * w, right * w, y + 10, 9, 16), A.dark(colour, 0.15), 3, opacity=0.6))
    elif trim == "dots":
        for row, y in enumerate(range(40, int(HEM) - 30, 52)):
            half = 50 + (min(right, -left) - 50) * y / HEM
            n = 2 + int(half / 30)
            for i in range(n):
                x = -half * 0.8 + (half * 1.6) * (i + (0.5 if row % 2 else 0.0)) / n
                s.add(circle(x, y, 6, fill=accent))
    elif trim == "pleats":
        for k in (-0.75, -0.45, -0.15, 0.15, 0.45, 0.75):
            s.add(ln("M%s 0 L%s %s" % (f(k * 50), f(k * span * 0.95), f(HEM - 12)), A.dark(colour, 0.28), 3))
    elif trim == "flowers":
        for i in range(7):
            x = right + (left - right) * (i + 0.5) / 7.0
            s.add(flower(x, HEM - 40 + (i % 2) * 14, 26, accent, centre=P.GOLD, outline=P.PLUM))
        for x, y in ((-40, 120), (50, 200), (-70, 280)):
            s.add(flower(x, y, 20, accent, centre=P.GOLD, outline=P.PLUM))
    s.add(ln("M-30 6 Q%s %s %s %s" % (f(left * 0.3), f(HEM * 0.5), f(left * 0.55), f(HEM - 40)), P.WHITE, 8,
             opacity=0.4))
    return s


# ---- the belt: at her waist (0, -520) --------------------------------------------------------------

BELT_K = 1.25       # the thumbnail's belt, grown to her waist


def belt_svg(colour, accent, piece):
    s = Svg([-70, -44, 70, 60])
    s.add(A.tr(A.belt(s, colour, accent, piece), 0, 0, BELT_K))
    return s


# ---- hair: about the centre of her head (0, -790) --------------------------------------------------

# Her own hair (characters.bride_hair_base) in these coordinates, and a cap drawn a little larger so
# every style hides it; the bun on top is hidden by each style's crown or bun.
OWN_CAP = ("M-86 10 C-94 -56 -52 -94 0 -94 C52 -94 94 -56 86 10 C80 -12 72 -32 56 -44 C34 -58 4 -56 -12 -38 "
           "C-20 -52 -42 -56 -58 -44 C-74 -32 -82 -12 -86 10 Z")
CAP_T = "translate(0 -40) scale(1.07) translate(0 40)"
CROWN = ("M-92 16 C-116 -72 -84 -146 0 -146 C84 -146 116 -72 92 16 C86 -8 76 -30 58 -44 C36 -60 4 -58 -12 -40 "
         "C-20 -54 -44 -60 -60 -46 C-78 -32 -88 -8 -92 16 Z")


def _cap(colour):
    return group([sh(OWN_CAP, colour)], transform=CAP_T)


def _crown(colour):
    """Hair brushed up into a soft crown over her bun."""
    hi = A.light(colour, 0.35)
    lo = A.dark(colour, 0.22)
    return (sh(CROWN, colour) + ln("M-60 -110 Q-20 -136 24 -132", hi, 8, opacity=0.8)
            + ln("M-14 -46 Q-30 -100 -20 -140", lo, 3.5)
            + ln("M-30 -124 Q-74 -100 -86 -30 M-6 -128 Q56 -118 84 -40 M4 -108 Q40 -96 58 -52", lo, 3, opacity=0.55))


def _bun(colour, r=40, cy=-116):
    hi = A.light(colour, 0.35)
    return (circle(0, cy, r, fill=colour, stroke=P.PLUM, stroke_width=OUT)
            + ln("M%s %s Q0 %s %s %s" % (f(-r * 0.7), f(cy - r * 0.1), f(cy - r * 0.8), f(r * 0.7), f(cy - r * 0.1)),
                 A.dark(colour, 0.22), 3.5)
            + ln("M%s %s Q0 %s %s %s" % (f(-r * 0.75), f(cy + r * 0.35), f(cy - r * 0.2), f(r * 0.75),
                                        f(cy + r * 0.35)), A.dark(colour, 0.22), 3.5)
            + ln("M%s %s Q%s %s %s %s" % (f(-r * 0.5), f(cy - r * 0.6), f(-r * 0.1), f(cy - r * 0.9), f(r * 0.3),
                                         f(cy - r * 0.8)), hi, 5))


def _braid(colour, points, r=14):
    out = []
    for i, (x, y) in enumerate(points):
        rot = 30 if i % 2 else -30
        out.append(ellipse(x, y, r, r * 0.72, fill=colour, stroke=P.PLUM, stroke_width=3,
                           transform="rotate(%s %s %s)" % (f(rot), f(x), f(y))))
        out.append(ln("M%s %s l%s -4" % (f(x - r * 0.4), f(y), f(r * 0.6)), A.light(colour, 0.35), 3))
    return "".join(out)


def _bob(colour, length=88):
    side = lambda k: sh("M%s -20 C%s 20 %s %s %s %s Q%s %s %s %s C%s 50 %s 20 %s -30 Z" % (
        f(92 * k), f(106 * k), f(104 * k), f(length - 30), f(94 * k), f(length), f(76 * k), f(length + 10),
        f(62 * k), f(length - 6), f(72 * k), f(76 * k), f(70 * k)), colour)
    return side(-1) + side(1)


def _locks(colour, length, wave):
    """Hair falling in front of her shoulders, straight or in waves."""
    out = []
    for k in (-1, 1):
        if wave:
            d = ("M%s -20 C%s 40 %s 60 %s 110 Q%s 150 %s %s Q%s %s %s %s Q%s 130 %s 100 C%s 60 %s 30 %s -30 Z"
                 % (f(92 * k), f(112 * k), f(96 * k), f(112 * k), f(128 * k), f(108 * k), f(length),
                    f(96 * k), f(length + 8), f(86 * k), f(length - 10), f(96 * k), f(88 * k), f(78 * k),
                    f(76 * k), f(70 * k)))
        else:
            d = ("M%s -20 C%s 40 %s 90 %s %s Q%s %s %s %s C%s 90 %s 30 %s -30 Z"
                 % (f(92 * k), f(104 * k), f(108 * k), f(110 * k), f(length), f(96 * k), f(length + 10),
                    f(80 * k), f(length - 6), f(78 * k), f(74 * k), f(70 * k)))
        out.append(sh(d, colour))
        out.append(ln("M%s 0 Q%s %s %s %s" % (f(88 * k), f(100 * k), f(length * 0.5), f(96 * k), f(length - 20)),
                      A.light(colour, 0.35), 4))
    return "".join(out)


def _ornament(kind, x, y, k=1.0):
    if kind == "flower":
        return flower(x, y, 30 * k, P.BLUSH, centre=P.GOLD, outline=P.PLUM) + flower(x + 24 * k, y + 14 * k,
                                                                                     18 * k, P.WHITE,
                                                                                     centre=P.GOLD_LIGHT,
                                                                                     outline=P.PLUM)
    if kind == "ribbon":
        return (sh("M%s %s l-30 -18 l0 36 Z M%s %s l30 -18 l0 36 Z" % (f(x), f(y), f(x), f(y)), P.BLUSH_DARK, 3)
                + circle(x, y, 8, fill=P.BLUSH_DARK, stroke=P.PLUM, stroke_width=3))
    return ""


def _pearl_band(cx, cy, rx, ry, a0, a1, n):
    out = []
    for i in range(n):
        a = math.radians(a0 + (a1 - a0) * i / float(n - 1))
        out.append(circle(cx + rx * math.cos(a), cy + ry * math.sin(a), 6, fill=P.PEARL, stroke=P.PLUM,
                          stroke_width=2))
    return "".join(out)


def hairstyle_svg(colour, style, ornament, number):
    s = Svg([-150, -200, 150, 220])
    if style == "bun":
        s.add(_cap(colour), _bun(colour))
        if ornament:
            s.add(_ornament(ornament, 34, -98, 0.8))
    elif style == "updo":
        s.add(sh("M-62 -60 C-78 -150 -30 -184 0 -184 C30 -184 78 -150 62 -60 Z", colour))
        s.add(ln("M-30 -80 C-40 -140 10 -170 30 -130 C40 -110 20 -96 4 -106", A.dark(colour, 0.25), 4))
        s.add(_cap(colour))
        s.add(_pearl_band(0, -112, 52, 62, 200, 340, 9))
    elif style == "side_bun":
        s.add(_crown(colour))
        s.add(circle(-88, 52, 32, fill=colour, stroke=P.PLUM, stroke_width=OUT))
        s.add(ln("M-108 44 Q-88 24 -68 44 M-110 62 Q-88 42 -66 62", A.dark(colour, 0.22), 3.5))
        s.add(_ornament(ornament, -84, 20, 0.75))
    elif style == "bob":
        s.add(_bob(colour), _crown(colour))
        if ornament == "pearls":
            s.add(_pearl_band(0, -40, 86, 70, 200, 340, 11))
    elif style == "ponytail":
        s.add(sh("M28 -132 Q118 -168 134 -80 Q146 0 112 80 Q108 10 96 -30 Q82 -90 36 -104 Z", colour))
        s.add(ln("M60 -130 Q120 -130 122 -40", A.light(colour, 0.35), 5))
        s.add(_crown(colour))
        s.add(_ornament(ornament, 40, -124))
    elif style == "braid":
        s.add(_crown(colour))
        if number == 6:
            # A braid laid round her head like a crown.
            pts = [(84 * math.cos(math.radians(a)), -42 + 96 * math.sin(math.radians(a)))
                   for a in range(190, 351, 16)]
            s.add(_braid(colour, pts, 17))
        else:
            # A side braid over her shoulder.
            pts = [(70 + i * 5, -10 + i * 26) for i in range(9)]
            s.add(_braid(colour, pts, 18))
            s.add(_ornament(ornament, 76, -24, 0.7))
    elif style == "curls":
        for x, y, r in ((-96, 60, 24), (96, 60, 24), (-104, 20, 26), (104, 20, 26), (-100, -20, 26),
                        (100, -20, 26)):
            s.add(circle(x, y, r, fill=colour, stroke=P.PLUM, stroke_width=3))
        s.add(_crown(colour))
        for x, y, r in ((-70, -110, 26), (-30, -136, 26), (12, -142, 26), (52, -124, 26), (84, -88, 24),
                        (-92, -70, 24), (-50, -88, 14), (34, -94, 14)):
            s.add(circle(x, y, r, fill=colour, stroke=P.PLUM, stroke_width=3))
            s.add(ln("M%s %s a%s %s 0 0 1 %s %s" % (f(x - r * 0.4), f(y), f(r * 0.4), f(r * 0.4), f(r * 0.5),
                                                    f(-r * 0.3)), A.light(colour, 0.35), 3))
    elif style in ("waves", "long"):
        s.add(_locks(colour, 200 if style == "long" else 150, style == "waves"))
        s.add(_crown(colour))
        s.add(_ornament(ornament, 62 if ornament == "flower" else -62, -100))
    return s


def hair_under_svg(colour, wave):
    """Long hair falling behind her back, seen round her shoulders and arms."""
    s = Svg([-160, -120, 160, 420])
    if wave:
        d = ("M-96 -20 C-130 60 -110 120 -136 180 Q-150 240 -120 300 Q-140 350 -104 380 Q0 400 104 380 "
             "Q140 350 120 300 Q150 240 136 180 C110 120 130 60 96 -20 Z")
    else:
        d = "M-96 -20 C-120 80 -124 240 -120 390 Q0 410 120 390 C124 240 120 80 96 -20 Z"
    s.add(sh(d, s.linear([(0, A.dark(colour, 0.12)), (1, colour)])))
    for k in (-1, 1):
        s.add(ln("M%s 40 Q%s 200 %s 370" % (f(100 * k), f(118 * k), f(104 * k)), A.light(colour, 0.3), 5))
    return s


# ---- tiara, necklace ---------------------------------------------------------------------------------

TIARA_K = 1.45


def tiara_svg(metal, gem, peaks, centre):
    s = Svg([-72, -90, 72, 30])
    s.add(A.tr(A.tiara(s, metal, gem, peaks, centre), 0, -40, TIARA_K))
    return s


NECK_ARC = "M-32 -4 Q-34 32 0 36 Q34 32 32 -4"


def necklace_svg(metal, gem, style):
    s = Svg([-50, -20, 50, 80])
    if style in ("pearls", "double"):
        n = 13
        for i in range(n):
            a = math.radians(180 - i * 180.0 / (n - 1))
            s.add(circle(32 * math.cos(a), -2 + 38 * math.sin(a), 5, fill=P.PEARL, stroke=P.PLUM, stroke_width=2))
        if style == "double":
            for i in range(11):
                a = math.radians(170 - i * 16)
                s.add(circle(28 * math.cos(a), 4 + 48 * math.sin(a), 4.5, fill=gem, stroke=P.PLUM, stroke_width=1.8))
        return s
    s.add(A.outlined_stroke(NECK_ARC, metal, 3.5))
    if style == "pendant":
        s.add(sh("M0 34 Q-16 50 0 66 Q16 50 0 34 Z", gem, 3), A.shine(-4, 48, 3, 6))
    elif style == "heart":
        s.add(path(heart_d(0, 50, 15), fill=gem, stroke=P.PLUM, stroke_width=3), A.shine(-6, 44, 3.5, 2.5))
    elif style == "star":
        s.add(path(round_star_d(0, 50, 17, 8), fill=gem, stroke=P.PLUM, stroke_width=3))
    elif style == "gems":
        for x, y, r in ((-26, 18, 5), (-14, 30, 6.5), (0, 36, 9), (14, 30, 6.5), (26, 18, 5)):
            s.add(circle(x, y, r, fill=gem, stroke=P.PLUM, stroke_width=2))
            s.add(circle(x - r * 0.3, y - r * 0.3, r * 0.3, fill=P.WHITE, opacity=0.7))
    return s


# ---- gloves: over both arms (0, -540) ----------------------------------------------------------------

# Her arm (characters.bride_arms) in these coordinates: two quadratic segments from the shoulder to the
# wrist, and her hand.
ARM = [((68, -94), (90, -48), (98, 0)), ((98, 0), (106, 46), (112, 88))]
HAND = "M100 90 Q128 94 128 112 Q118 130 106 128 Q98 122 100 96 Z"
GLOVE_FROM = {"long": 0.35, "short": 1.45}   # where a glove starts on the arm: 0 shoulder, 1 elbow, 2 wrist


def _arm_point(t):
    seg = ARM[min(int(t), 1)]
    u = t - min(int(t), 1)
    (x0, y0), (cx, cy), (x1, y1) = seg
    return ((1 - u) ** 2 * x0 + 2 * u * (1 - u) * cx + u * u * x1, (1 - u) ** 2 * y0 + 2 * u * (1 - u) * cy + u * u * y1)


def gloves_svg(colour, accent, length, trim):
    s = Svg([-150, -120, 150, 150])
    cloth = A.light(colour, 0.15)
    t0 = GLOVE_FROM[length]
    pts = [_arm_point(t0 + (2 - t0) * i / 12.0) for i in range(13)]
    for k in (-1, 1):
        d = "M" + " L".join("%s %s" % (f(x * k), f(y)) for x, y in pts)
        s.add(ln(d, P.PLUM, 30 + 2 * OUT), ln(d, cloth, 30))
        s.add(ln(d, A.dark(colour, 0.12), 6, opacity=0.4, transform="translate(%s 0)" % f(8 * k)))
        hand = group([sh(HAND, cloth)], transform="scale(%s 1) translate(114 110) scale(1.12) translate(-114 -110)"
                     % f(k))
        s.add(hand)
        s.add(ln("M%s 100 Q%s 112 %s 124" % (f(118 * k), f(124 * k), f(116 * k)), A.dark(colour, 0.2), 2.5))
        cx, cy = pts[0]
        cx *= k
        if trim == "lace":
            for i in range(5):
                s.add(circle(cx - 16 + i * 8, cy + 4, 5, fill=accent, stroke=P.PLUM, stroke_width=1.5))
        elif trim == "pearls":
            for i in range(4):
                s.add(circle(cx - 12 + i * 8, cy + 6, 4, fill=P.PEARL, stroke=P.PLUM, stroke_width=1.5))
        elif trim == "bow":
            s.add(sh("M%s %s l-14 -9 l0 18 Z M%s %s l14 -9 l0 18 Z" % (f(cx), f(cy + 8), f(cx), f(cy + 8)), accent, 2))
            s.add(circle(cx, cy + 8, 4, fill=accent, stroke=P.PLUM, stroke_width=2))
        elif trim == "band":
            s.add(ln("M%s %s L%s %s" % (f(cx - 17), f(cy + 6), f(cx + 17), f(cy + 10)), P.PLUM, 11))
            s.add(ln("M%s %s L%s %s" % (f(cx - 17), f(cy + 6), f(cx + 17), f(cy + 10)), accent, 6))
    return s


# ---- the bouquet, in her right hand (-116, -428) -----------------------------------------------------

BOUQUET_K = 1.5


def bouquet_svg(colours, leaf, shape, ribbon):
    s = Svg([-80, -140, 80, 60])
    # The thumbnail's bouquet, its ribbon in her hand.
    s.add(A.tr(A.bouquet(s, colours, leaf, shape, ribbon), 0, -52, BOUQUET_K))
    return s


# ---- the symbols ---------------------------------------------------------------------------------------

def _wearable(lib, symbol, stem, pictures):
    """A clip whose frame N shows picture N and stops there."""
    keys = [key(i, graphic=lib.graphic("%s_%d" % (stem, i), svg)) for i, svg in enumerate(pictures, 1)]
    lib.symbol(symbol, [layer("item", *keys)], frames=len(keys),
               actions={str(i): "stop" for i in range(1, len(keys) + 1)})
    return symbol


# The long hairstyles and the hair they let fall behind her back (hairUnder frames 1 and 2).
LONG_HAIR = [(P.HAIR_BLONDE, True), (P.HAIR, False)]

# Slot -> the symbol that fills it.
FILL = {"mcDress": "BrideGown", "mcTop": "BrideBodice", "mcBottom": "BrideSkirt", "mcBelt": "BrideBelt",
        "mcHair": "BrideHairstyle", "hairUnder": "BrideHairUnder", "mcTiara": "BrideTiara",
        "mcColier": "BrideNecklace", "mcManusi": "BrideGloves", "mcBuchet": "BrideBouquet"}


def build(lib):
    _wearable(lib, "BrideBodice", "gown_bodice", [bodice_svg(*b) for b in PC.BODICES])
    _wearable(lib, "BrideSkirt", "gown_skirt", [skirt_svg(*k) for k in PC.SKIRTS])
    _wearable(lib, "BrideBelt", "gown_belt", [belt_svg(*b) for b in PC.BELTS])
    _wearable(lib, "BrideHairstyle", "bride_hairstyle",
              [hairstyle_svg(c, st, o, i) for i, (c, st, o) in enumerate(PC.HAIRSTYLES, 1)])
    _wearable(lib, "BrideHairUnder", "bride_hair_under", [hair_under_svg(c, w) for c, w in LONG_HAIR])
    _wearable(lib, "BrideTiara", "bride_tiara", [tiara_svg(*t) for t in PC.TIARAS])
    _wearable(lib, "BrideNecklace", "bride_necklace", [necklace_svg(*n) for n in PC.NECKLACES])
    _wearable(lib, "BrideGloves", "bride_gloves", [gloves_svg(*g) for g in PC.GLOVES])
    _wearable(lib, "BrideBouquet", "bride_bouquet", [bouquet_svg(*b) for b in PC.BOUQUETS])
    # The gown: she starts in the white one, without a belt.
    gown = C.bride_dress_layers(FILL)
    for lay in gown:
        if lay["name"] == "mcBelt":
            lay["keys"][0]["visible"] = False
    lib.symbol("BrideGown", gown)
