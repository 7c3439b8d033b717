"""Small pictures of the levels' items and categories, each drawn about the origin within about 48 units
(a slot of a panel or the face of a category button). One function per kind of thing, with parameters,
so the fifteen lipsticks or twelve skirts of a panel are one drawing in many colours and trims.
Each returns SVG text; `s` is the Svg it goes into (for its gradients)."""

import math

from . import palette as P
from .svg import circle, ellipse, f, flower, group, heart_d, path, rect, round_star_d, star_d

OUT = 3.5      # detail outline: lighter than a button's rim


def sh(d, fill, w=OUT, **kw):
    """A filled shape with the plum outline."""
    return path(d, fill=fill, stroke=P.PLUM, stroke_width=w, stroke_linejoin="round", **kw)


def ln(d, colour=P.PLUM, w=OUT, **kw):
    return path(d, fill="none", stroke=colour, stroke_width=w, stroke_linecap="round", stroke_linejoin="round",
                **kw)


def outlined_stroke(d, colour, w):
    """A thick coloured stroke with a plum edge: brow strokes, chains, wax."""
    return ln(d, P.PLUM, w + 2 * OUT) + ln(d, colour, w)


def shine(x, y, rx, ry, rot=0, opacity=0.6):
    return ellipse(x, y, rx, ry, fill=P.WHITE, opacity=opacity,
                   transform=("rotate(%s %s %s)" % (f(rot), f(x), f(y))) if rot else None)


def tr(parts, x=0, y=0, k=1, rot=0):
    t = []
    if x or y:
        t.append("translate(%s %s)" % (f(x), f(y)))
    if rot:
        t.append("rotate(%s)" % f(rot))
    if k != 1:
        t.append("scale(%s)" % f(k))
    return group(parts if isinstance(parts, list) else [parts], transform=" ".join(t) or None)


def mix(a, b, t):
    """A tint between two palette colours (a shade of a swatch, not a new colour of its own)."""
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02X%02X%02X" % tuple(int(round(x + (y - x) * t)) for x, y in zip(ca, cb))


def light(c, t=0.45):
    return mix(c, P.WHITE, t)


def dark(c, t=0.3):
    return mix(c, P.PLUM, t)


# ---- the makeup table's swatches -----------------------------------------------------------------

def lipstick(s, colour):
    """A lipstick, bullet up and slanted, in a gold case with a band of its colour."""
    grad = s.linear([(0, light(colour, 0.25)), (0.5, colour), (1, dark(colour, 0.2))], x2=1, y2=0)
    parts = [
        sh("M-17 12 L17 12 L17 46 Q17 50 13 50 L-13 50 Q-17 50 -17 46 Z",
           s.linear([(0, P.GOLD_LIGHT), (1, P.GOLD_DARK)], x2=1, y2=0)),
        sh("M-17 30 L17 30 L17 38 L-17 38 Z", colour, 2.5),
        sh("M-14 0 L14 0 L14 12 L-14 12 Z", P.GOLD_LIGHT),
        sh("M-12 0 L-12 -30 Q-12 -35 -7 -38 L9 -49 Q12 -50 12 -46 L12 0 Z", grad),
        ln("M-6 -4 L-6 -30", P.WHITE, 3.5, opacity=0.7),
    ]
    return tr(parts, 0, -2, 1, 18)


def blush_pan(s, colour):
    """A round compact of pressed blush with a soft sheen and an embossed heart."""
    pan = s.radial([(0, light(colour, 0.35)), (0.7, colour), (1, dark(colour, 0.12))], cx=0.4, cy=0.35, r=0.7)
    return "".join([
        circle(0, 0, 44, fill=s.linear([(0, P.GOLD_LIGHT), (1, P.GOLD_DARK)]), stroke=P.PLUM, stroke_width=OUT),
        circle(0, 0, 35, fill=pan, stroke=dark(colour, 0.35), stroke_width=2.5),
        path(heart_d(0, 2, 14), fill=P.WHITE, opacity=0.25),
        ln("M-22 -8 Q-10 -22 8 -24", P.WHITE, 4, opacity=0.55),
    ])


def shadow_pan(s, colour):
    """A square pan of eyeshadow in a silver tin, with a shimmer."""
    pan = s.linear([(0, light(colour, 0.3)), (0.5, colour), (1, dark(colour, 0.1))], x2=1, y2=1)
    return "".join([
        rect(-40, -40, 80, 80, 18, fill=s.linear([(0, P.SILVER_LIGHT), (1, P.SILVER_DARK)]), stroke=P.PLUM,
             stroke_width=OUT),
        rect(-31, -31, 62, 62, 12, fill=pan, stroke=dark(colour, 0.3), stroke_width=2.5),
        path("M-26 -2 Q-6 -24 20 -26 L-2 -26 Q-20 -24 -26 -8 Z", fill=P.WHITE, opacity=0.45),
        circle(12, 10, 3, fill=P.WHITE, opacity=0.8), circle(-8, 16, 2, fill=P.WHITE, opacity=0.7),
        circle(18, -6, 2, fill=P.WHITE, opacity=0.7),
    ])


def brow_pencil(s, colour):
    """A brow stroke with the pencil that drew it."""
    pencil = tr([
        sh("M-7 -20 L7 -20 L7 34 L-7 34 Z", colour),
        ln("M-2 -16 L-2 30", P.WHITE, 2.5, opacity=0.5),
        sh("M-7 -20 L0 -38 L7 -20 Z", P.WOOD),
        sh("M-3 -30 L0 -38 L3 -30 Z", colour, 2),
        sh("M-7 34 L7 34 L7 42 Q0 46 -7 42 Z", P.GOLD_LIGHT),
    ], 18, 6, 1, 35)
    brow = path("M-44 -6 Q-20 -40 14 -26 Q-16 -30 -40 -2 Z", fill=colour, stroke=colour, stroke_width=9,
                stroke_linejoin="round")
    edge = path("M-44 -6 Q-20 -40 14 -26 Q-16 -30 -40 -2 Z", fill="none", stroke=P.PLUM, stroke_width=9 + 2 * OUT,
                stroke_linejoin="round")
    return edge + brow + pencil


def mascara(s, colour):
    """A mascara tube and its wand, the bristles loaded with colour."""
    tube = s.linear([(0, light(colour, 0.2)), (1, dark(colour, 0.2))], x2=1, y2=0)
    parts = [tr([sh("M-11 -8 L11 -8 L11 38 Q11 44 5 44 L-5 44 Q-11 44 -11 38 Z", tube),
                 ln("M-5 -2 L-5 34", P.WHITE, 3, opacity=0.5),
                 sh("M-12 -8 L12 -8 L12 -16 L-12 -16 Z", P.GOLD)], -18, 0, 1, -12)]
    wand = [sh("M-5 10 L5 10 L5 46 Q5 50 0 50 Q-5 50 -5 46 Z", P.GOLD),
            ln("M0 10 L0 -10", P.SILVER_DARK, 3),
            ellipse(0, -26, 10, 20, fill=P.PLUM)]
    for i in range(7):
        y = -42 + i * 5.5
        wand.append(ln("M-11 %s L11 %s" % (f(y), f(y)), colour, 3))
    wand.append(ellipse(0, -26, 10, 20, fill="none", stroke=P.PLUM, stroke_width=2.5))
    parts.append(tr(wand, 16, -2, 1, 22))
    return "".join(parts)


# ---- the gown ------------------------------------------------------------------------------------

SKIRT_SHAPES = {
    "aline": "M-16 -36 L16 -36 Q28 4 40 38 Q0 48 -40 38 Q-28 4 -16 -36 Z",
    "ballgown": "M-14 -36 L14 -36 Q46 -8 48 38 Q0 50 -48 38 Q-46 -8 -14 -36 Z",
    "mermaid": "M-14 -36 L14 -36 Q20 0 14 16 Q30 28 42 42 Q0 50 -42 42 Q-30 28 -14 16 Q-20 0 -14 -36 Z",
    "train": "M-16 -36 L16 -36 Q32 0 46 44 Q6 44 -40 36 Q-28 4 -16 -36 Z",
}


def skirt(s, colour, accent, shape="aline", trim="lace"):
    """A skirt hanging from its waistband, in a shape and with a trim."""
    d = SKIRT_SHAPES[shape]
    cloth = s.linear([(0, light(colour, 0.4)), (1, colour)])
    parts = [sh(d, cloth)]
    if trim == "lace":
        for i in range(9):
            x = -36 + i * 9
            parts.append(circle(x, 40 if shape != "train" else 38 + i * 0.6, 4.5, fill=accent, stroke=P.PLUM,
                                stroke_width=1.5))
    elif trim == "tiers":
        parts.append(ln("M-26 -2 Q0 8 26 -2", accent, 4))
        parts.append(ln("M-34 20 Q0 32 34 20", accent, 4))
    elif trim == "dots":
        for x, y in ((-14, -14), (8, -6), (-22, 12), (2, 16), (24, 14), (-8, 30), (18, 32)):
            parts.append(circle(x, y, 3.5, fill=accent))
    elif trim == "pleats":
        for x in (-24, -12, 0, 12, 24):
            parts.append(ln("M%s -30 L%s 40" % (f(x * 0.35), f(x * 1.3)), dark(colour, 0.25), 2.5))
    elif trim == "flowers":
        for x, y in ((-22, 28), (0, 34), (22, 28), (-10, 10)):
            parts.append(flower(x, y, 11, accent, centre=P.GOLD))
    parts.append(ln("M-10 -28 Q-18 6 -24 30", P.WHITE, 4, opacity=0.5))
    parts.append(sh("M-18 -44 L18 -44 L18 -34 L-18 -34 Z", accent))
    return "".join(parts)


BODICE_TOPS = {
    "sweetheart": "M-30 -20 Q-16 -36 0 -22 Q16 -36 30 -20",
    "straight": "M-30 -26 Q0 -18 30 -26",
    "vneck": "M-30 -28 L0 -4 L30 -28",
    "scoop": "M-30 -28 Q0 0 30 -28",
}


def bodice(s, colour, accent, neck="sweetheart", trim="seams", straps=False, sleeves=False):
    """A fitted bodice from its neckline to its pointed waist."""
    top = BODICE_TOPS[neck]
    start = top.split(" L")[0].split(" Q")[0][1:]
    # Nipped in at the waist, so it reads as a bodice and not a box.
    body = top + " Q16 6 24 30 Q0 44 -24 30 Q-16 6 %s Z" % start
    cloth = s.linear([(0, light(colour, 0.45)), (1, colour)])
    parts = []
    if straps:
        parts.append(ln("M-24 -24 L-16 -46 M24 -24 L16 -46", P.PLUM, 10))
        parts.append(ln("M-24 -24 L-16 -46 M24 -24 L16 -46", accent, 4))
    parts.append(sh(body, cloth))
    if sleeves:
        # Puffed sleeves fallen off the shoulders, gathered into a band.
        for k in (-1, 1):
            parts.append(ellipse(37 * k, -16, 15, 14, fill=light(colour, 0.25), stroke=P.PLUM, stroke_width=OUT))
            parts.append(ln("M%s -26 Q%s -16 %s -6" % (f(36 * k), f(41 * k), f(37 * k)), dark(colour, 0.2), 2))
            parts.append(ln("M%s -4 L%s -4" % (f(27 * k), f(47 * k)), accent, 4))
    if trim == "seams":
        parts.append(ln("M-12 -12 Q-10 10 -8 34 M12 -12 Q10 10 8 34", dark(colour, 0.25), 2.5))
    elif trim == "lace":
        parts.append(ln(top, accent, 5, stroke_dasharray="2 6"))
        parts.append(ln("M-20 10 Q0 20 20 10", accent, 3, stroke_dasharray="3 5"))
    elif trim == "gem":
        parts.append(path(star_d(0, 2, 11, 5), fill=accent, stroke=P.PLUM, stroke_width=2))
    elif trim == "bow":
        parts.append(sh("M0 20 L-16 12 L-16 30 Z M0 20 L16 12 L16 30 Z", accent, 2.5))
        parts.append(circle(0, 20, 4.5, fill=accent, stroke=P.PLUM, stroke_width=2))
    elif trim == "dots":
        for x, y in ((-14, -6), (10, -4), (-4, 10), (16, 14), (-16, 18), (2, 28)):
            parts.append(circle(x, y, 3, fill=accent))
    elif trim == "sash":
        parts.append(sh("M-20 14 Q0 22 20 14 L22 26 Q0 34 -22 26 Z", accent, 2.5))
    parts.append(ln("M-20 -16 Q-18 4 -16 20", P.WHITE, 4, opacity=0.55))
    return "".join(parts)


def belt(s, colour, accent, piece="bow"):
    """A waist ribbon with a bow, a brooch, a flower or a buckle in the middle."""
    parts = [sh("M-48 -9 Q0 -2 48 -9 L48 9 Q0 16 -48 9 Z", colour),
             ln("M-44 0 Q0 7 44 0", light(colour, 0.5), 2, stroke_dasharray="5 4")]
    if piece == "bow":
        parts.append(sh("M0 2 L-26 -18 Q-32 2 -26 22 Z M0 2 L26 -18 Q32 2 26 22 Z", accent))
        parts.append(sh("M-4 2 L-14 36 L-6 34 Z M4 2 L14 36 L6 34 Z", accent, 2.5))
        parts.append(circle(0, 2, 7, fill=accent, stroke=P.PLUM, stroke_width=2.5))
    elif piece == "brooch":
        parts.append(circle(0, 2, 17, fill=P.GOLD, stroke=P.PLUM, stroke_width=OUT))
        parts.append(circle(0, 2, 10, fill=accent, stroke=P.PLUM, stroke_width=2))
        parts.append(circle(-3, -1, 3, fill=P.WHITE, opacity=0.8))
    elif piece == "flower":
        parts.append(flower(0, 2, 30, accent, centre=P.GOLD, outline=P.PLUM))
    else:
        parts.append(rect(-16, -14, 32, 32, 6, fill="none", stroke=P.PLUM, stroke_width=8))
        parts.append(rect(-16, -14, 32, 32, 6, fill="none", stroke=accent, stroke_width=4))
    return "".join(parts)


def necklace(s, metal, gem, style="pendant"):
    """A necklace laid out flat: a strand round, a pendant or pearls at the bottom."""
    arc = "M-38 -36 Q-36 16 0 24 Q36 16 38 -36"
    parts = []
    if style in ("pearls", "double"):
        for i in range(13):
            a = math.radians(180 - i * 15)
            parts.append(circle(38 * math.cos(a), -34 + 58 * math.sin(a), 5.5, fill=P.PEARL, stroke=P.PLUM,
                                stroke_width=2))
        if style == "double":
            for i in range(9):
                a = math.radians(170 - i * 20)
                parts.append(circle(26 * math.cos(a), -30 + 42 * math.sin(a), 4.5, fill=gem, stroke=P.PLUM,
                                    stroke_width=1.8))
        return "".join(parts)
    parts.append(outlined_stroke(arc, metal, 3.5))
    if style == "pendant":
        parts.append(sh("M0 22 Q-14 36 0 50 Q14 36 0 22 Z", gem, 3))
        parts.append(shine(-3, 34, 2.5, 5))
    elif style == "heart":
        parts.append(path(heart_d(0, 36, 13), fill=gem, stroke=P.PLUM, stroke_width=3))
        parts.append(shine(-5, 31, 3, 2))
    elif style == "star":
        parts.append(path(round_star_d(0, 36, 15, 7), fill=gem, stroke=P.PLUM, stroke_width=2.5))
    elif style == "gems":
        for x, y, r in ((-24, 8, 5), (-12, 19, 6), (0, 24, 8), (12, 19, 6), (24, 8, 5)):
            parts.append(circle(x, y + 3, r, fill=gem, stroke=P.PLUM, stroke_width=2))
    return "".join(parts)


def hairstyle(s, colour, style="bun", ornament=None):
    """A hairstyle on a little head seen from the front."""
    hi = light(colour, 0.35)
    parts = []
    head = ellipse(0, 6, 21, 25, fill=P.SKIN, stroke=P.PLUM, stroke_width=OUT)
    face = "".join([circle(-8, 8, 2.5, fill=P.PLUM), circle(8, 8, 2.5, fill=P.PLUM),
                    ln("M-5 18 Q0 22 5 18", P.PLUM, 2.5)])
    cap = "M-24 4 C-26 -24 -10 -28 0 -28 C10 -28 26 -24 24 4 C20 -8 12 -14 0 -12 C-12 -14 -20 -8 -24 4 Z"
    if style == "long":
        parts.append(sh("M-26 0 C-30 -30 -12 -32 0 -32 C12 -32 30 -30 26 0 L30 46 Q0 52 -30 46 Z", colour))
    elif style == "waves":
        parts.append(sh("M-26 0 C-30 -30 -12 -32 0 -32 C12 -32 30 -30 26 0 Q36 12 28 24 Q38 36 28 46 L-28 46 "
                        "Q-38 36 -28 24 Q-36 12 -26 0 Z", colour))
    elif style == "bob":
        parts.append(sh("M-28 24 C-34 -24 -14 -32 0 -32 C14 -32 34 -24 28 24 Q0 30 -28 24 Z", colour))
    elif style == "ponytail":
        parts.append(sh("M18 -22 Q44 -20 40 10 Q38 30 30 44 Q28 20 24 4 Z", colour))
    elif style == "braid":
        for i in range(5):
            parts.append(ellipse(22 + i * 2, -2 + i * 10, 8, 7, fill=colour, stroke=P.PLUM, stroke_width=2.5))
    elif style == "curls":
        for x, y in ((-26, -10), (-28, 8), (-24, 24), (26, -10), (28, 8), (24, 24), (-16, -26), (16, -26), (0, -32)):
            parts.append(circle(x, y, 10, fill=colour, stroke=P.PLUM, stroke_width=2.5))
    parts.append(head)
    parts.append(face)
    if style == "bun":
        parts.append(circle(0, -36, 13, fill=colour, stroke=P.PLUM, stroke_width=OUT))
    elif style == "updo":
        parts.append(sh("M-16 -30 Q-26 -46 -8 -48 Q0 -56 8 -48 Q26 -46 16 -30 Z", colour))
    elif style == "side_bun":
        parts.append(circle(-24, 14, 11, fill=colour, stroke=P.PLUM, stroke_width=OUT))
    parts.append(sh(cap, colour))
    parts.append(ln("M-14 -20 Q-4 -26 8 -24", hi, 3))
    if ornament == "flower":
        parts.append(flower(16, -22, 14, P.BLUSH, centre=P.GOLD, outline=P.PLUM))
    elif ornament == "pearls":
        for x in (-14, -5, 5, 14):
            parts.append(circle(x, -22 + abs(x) * 0.25, 3.2, fill=P.PEARL, stroke=P.PLUM, stroke_width=1.5))
    elif ornament == "ribbon":
        parts.append(sh("M-20 -16 L-30 -26 L-30 -8 Z M-20 -16 L-10 -26 L-10 -8 Z", P.BLUSH_DARK, 2))
    return "".join(parts)


def glove(s, colour, accent, length="long", trim="lace"):
    """A bride's glove, fingers up, with a cuff trim."""
    bottom = 48 if length == "long" else 18
    d = ("M-18 -6 L-18 -30 Q-18 -35 -13 -35 Q-9 -35 -9 -30 L-9 -40 Q-9 -45 -4 -45 Q1 -45 1 -40 L1 -38 "
         "Q1 -43 6 -43 Q11 -43 11 -38 L11 -30 Q11 -34 15 -34 Q19 -34 19 -30 L19 -2 L32 -14 Q37 -17 39 -12 "
         "Q40 -8 36 -4 L20 16 L18 %s L-14 %s Z" % (f(bottom), f(bottom)))
    cloth = s.linear([(0, light(colour, 0.4)), (1, colour)], x2=1, y2=0)
    parts = [sh(d, cloth)]
    parts.append(ln("M-9 -28 L-9 -6 M1 -36 L1 -6 M11 -30 L11 -6", dark(colour, 0.2), 2))
    cy = bottom - 6
    if trim == "lace":
        for i in range(5):
            parts.append(circle(-12 + i * 7.5, bottom, 4, fill=accent, stroke=P.PLUM, stroke_width=1.5))
    elif trim == "bow":
        parts.append(sh("M2 %s L-10 %s L-10 %s Z M2 %s L14 %s L14 %s Z" % (
            f(cy), f(cy - 8), f(cy + 8), f(cy), f(cy - 8), f(cy + 8)), accent, 2))
    elif trim == "pearls":
        for i in range(4):
            parts.append(circle(-9 + i * 8, cy, 3.2, fill=P.PEARL, stroke=P.PLUM, stroke_width=1.5))
    elif trim == "band":
        parts.append(sh("M-14 %s L18 %s L18 %s L-14 %s Z" % (f(cy - 5), f(cy - 5), f(cy + 5), f(cy + 5)), accent, 2))
    parts.append(ln("M-13 -24 L-13 %s" % f(bottom - 14), P.WHITE, 3, opacity=0.5))
    return tr(parts, -4, -2)


def tiara(s, metal, gem, peaks=5, centre="gem"):
    """A tiara: a band with rising peaks and a jewel in the middle."""
    metal_grad = s.linear([(0, light(metal, 0.5)), (1, metal)])
    heights = {3: [18, 34, 18], 5: [12, 22, 34, 22, 12], 7: [10, 16, 24, 34, 24, 16, 10]}[peaks]
    n = len(heights)
    d = "M-44 20"
    for i, h in enumerate(heights):
        x0 = -44 + i * 88.0 / n
        xm = x0 + 44.0 / n
        x1 = x0 + 88.0 / n
        d += " Q%s %s %s %s Q%s %s %s %s" % (f(x0 + 2), f(8 - h * 0.4), f(xm), f(10 - h),
                                              f(x1 - 2), f(8 - h * 0.4), f(x1), f(20 if i == n - 1 else 10))
    d += " Q0 30 -44 20 Z"
    parts = [sh(d, metal_grad)]
    for i, h in enumerate(heights):
        xm = -44 + i * 88.0 / n + 44.0 / n
        if i != n // 2:
            parts.append(circle(xm, 10 - h + 4, 3.5, fill=P.PEARL, stroke=P.PLUM, stroke_width=1.5))
    top = 10 - heights[n // 2]
    if centre == "gem":
        parts.append(sh("M0 %s L9 %s L0 %s L-9 %s Z" % (f(top + 4), f(top + 16), f(top + 28), f(top + 16)), gem, 2.5))
    elif centre == "heart":
        parts.append(path(heart_d(0, top + 16, 10), fill=gem, stroke=P.PLUM, stroke_width=2.5))
    elif centre == "star":
        parts.append(path(round_star_d(0, top + 14, 12, 6), fill=gem, stroke=P.PLUM, stroke_width=2.5))
    else:
        parts.append(circle(0, top + 14, 9, fill=gem, stroke=P.PLUM, stroke_width=2.5))
    parts.append(circle(-22, 16, 3.5, fill=gem, stroke=P.PLUM, stroke_width=1.5))
    parts.append(circle(22, 16, 3.5, fill=gem, stroke=P.PLUM, stroke_width=1.5))
    parts.append(ln("M-36 18 Q0 26 36 18", P.WHITE, 2.5, opacity=0.6))
    return tr(parts, 0, 6)


def bouquet(s, colours, leaf=P.MINT_DARK, shape="round", ribbon=P.BLUSH_DARK):
    """A bouquet: blossoms over leaves, the stems tied with a ribbon."""
    parts = [ln("M-6 12 L-10 46 M0 12 L0 48 M6 12 L10 46", P.MINT_DARK, 4)]
    for x, y, r in ((-32, -2, 14), (32, -2, 14), (-20, 16, 12), (22, 18, 12)):
        parts.append(ellipse(x, y, r, r * 0.55, fill=leaf, stroke=P.PLUM, stroke_width=2,
                             transform="rotate(%s %s %s)" % (f(-30 if x < 0 else 30), f(x), f(y))))
    if shape == "round":
        spots = [(-18, -22), (0, -30), (18, -22), (-24, -4), (0, -10), (24, -4), (-10, 8), (12, 8)]
    else:
        spots = [(-16, -28), (8, -30), (-24, -10), (0, -12), (22, -14), (-8, 6), (14, 8), (0, 22), (-4, 36)]
    for i, (x, y) in enumerate(spots):
        c = colours[i % len(colours)]
        parts.append(flower(x, y, 17, c, centre=P.GOLD_LIGHT, rot=i * 17, outline=P.PLUM))
    parts.append(sh("M-12 28 L12 28 L10 38 L-10 38 Z", ribbon, 2.5))
    parts.append(sh("M0 32 L-16 26 L-14 42 Z M0 32 L16 26 L14 42 Z", ribbon, 2.5))
    return tr(parts, 0, -2)


# ---- the groom -----------------------------------------------------------------------------------

def jacket(s, colour, lapel, buttons=P.GOLD, tails=False):
    """A suit jacket: body, sleeves, lapels over a white shirt front, a row of buttons."""
    cloth = s.linear([(0, light(colour, 0.2)), (1, colour)])
    hem = "L30 46 L4 46 L0 40 L-4 46 L-30 46" if tails else "L30 38 Q0 46 -30 38"
    parts = [
        sh("M-26 -34 Q-42 -30 -44 -10 L-46 34 L-34 36 L-30 -6 Z", dark(colour, 0.15)),
        sh("M26 -34 Q42 -30 44 -10 L46 34 L34 36 L30 -6 Z", dark(colour, 0.15)),
        sh("M-26 -36 L26 -36 Q32 0 30 30 %s Q-32 0 -26 -36 Z" % hem.replace("L30 38", "L30 38"), cloth),
        sh("M-10 -36 L10 -36 L0 -6 Z", P.WHITE, 2.5),
        sh("M-10 -36 L-20 -34 L-12 -14 L-16 -8 L0 8 Z", lapel, 2.5),
        sh("M10 -36 L20 -34 L12 -14 L16 -8 L0 8 Z", lapel, 2.5),
        sh("M-6 -34 L0 -30 L6 -34 L6 -26 L0 -30 L-6 -26 Z", P.ROSE, 2),
    ]
    for y in (14, 26):
        parts.append(circle(4, y, 3.5, fill=buttons, stroke=P.PLUM, stroke_width=1.5))
    parts.append(ln("M-20 -20 Q-24 4 -22 28", P.WHITE, 3, opacity=0.35))
    return "".join(parts)


def trousers(s, colour, stripe=None):
    """A pair of suit trousers, a stripe down each leg if given."""
    cloth = s.linear([(0, light(colour, 0.2)), (1, colour)])
    parts = [sh("M-26 -42 L26 -42 L30 46 L6 46 L0 -8 L-6 46 L-30 46 Z", cloth),
             sh("M-26 -42 L26 -42 L26 -32 L-26 -32 Z", dark(colour, 0.2), 2.5),
             ln("M0 -32 L0 -12", P.PLUM, 2, opacity=0.5)]
    if stripe:
        parts.append(ln("M-24 -30 L-26 44 M24 -30 L26 44", stripe, 4))
    parts.append(ln("M-14 -22 L-18 40", P.WHITE, 3, opacity=0.35))
    return "".join(parts)


def cape(s, colour, lining, clasp=P.GOLD):
    """A cape over the shoulders, open at the front to show its lining, a clasp at the collar."""
    cloth = s.linear([(0, light(colour, 0.2)), (1, colour)])
    parts = [sh("M-16 -36 L16 -36 Q38 0 46 40 Q0 50 -46 40 Q-38 0 -16 -36 Z", cloth),
             sh("M-8 -30 L8 -30 Q14 8 12 42 Q0 46 -12 42 Q-14 8 -8 -30 Z", lining, 2.5),
             sh("M-24 -40 Q0 -30 24 -40 L20 -28 Q0 -20 -20 -28 Z", lining, 2.5),
             circle(0, -28, 6, fill=clasp, stroke=P.PLUM, stroke_width=2.5),
             ln("M-24 -14 Q-34 10 -36 34", P.WHITE, 3, opacity=0.35)]
    return "".join(parts)


def sword(s, hilt, gem, blade=P.SILVER, guard="cross"):
    """A dress sword, point up and slanted: blade, guard, grip and a jewel on the pommel."""
    parts = [sh("M-7 8 L-7 -40 L0 -54 L7 -40 L7 8 Z", s.linear([(0, P.SILVER_LIGHT), (1, blade)], x2=1, y2=0), 3),
             ln("M0 -44 L0 4", P.SILVER_DARK, 2)]
    if guard == "cross":
        parts.append(sh("M-24 8 L24 8 Q29 13 24 18 L-24 18 Q-29 13 -24 8 Z", hilt, 3))
        parts.append(circle(0, 13, 4, fill=gem, stroke=P.PLUM, stroke_width=1.5))
    else:
        parts.append(sh("M-22 18 Q-26 2 -10 6 L10 6 Q26 2 22 18 Q0 26 -22 18 Z", hilt, 3))
    parts.append(sh("M-5 18 L5 18 L5 38 L-5 38 Z", dark(hilt, 0.35), 2.5))
    parts.append(ln("M-5 24 L5 28 M-5 30 L5 34", hilt, 1.5))
    parts.append(circle(0, 45, 8, fill=gem, stroke=P.PLUM, stroke_width=2.5))
    parts.append(circle(-2.5, 42.5, 2.5, fill=P.WHITE, opacity=0.8))
    return tr(parts, 0, 0, 1, 35)


def shoes(s, colour=P.PLUM_SOFT, accent=P.LAVENDER_LIGHT, trim="laces"):
    """A pair of the groom's polished shoes as he stands in them, toes turned out, soles at y 16; a trim
    over the instep ("laces", "buckle", "tassel", "bow", "spats") or a toe cap of the accent ("toecap")."""
    def shoe(k):
        def x(v):
            return f(v * k)
        parts = [sh("M%s -14 Q%s -18 %s -18 L%s -18 Q%s -10 %s -6 Q%s -2 %s 8 Q%s 16 %s 16 L%s 16 Q%s 16 %s 12 Z"
                    % (x(3), x(3), x(8), x(26), x(30), x(37), x(47), x(47), x(47), x(38), x(8), x(3), x(3)),
                    s.linear([(0, light(colour, 0.25)), (1, colour)]))]
        if trim == "toecap":
            parts.append(sh("M%s -8 Q%s -2 %s 8 Q%s 16 %s 16 L%s 16 Q%s 4 %s -8 Z"
                            % (x(33), x(47), x(47), x(47), x(38), x(31), x(28), x(33)), accent, 2.5))
        parts.append(ln("M%s 12 L%s 12" % (x(5), x(44)), dark(colour, 0.35), 3))
        if trim == "laces":
            parts.append(ln("M%s -14 L%s -6 M%s -6 L%s -14" % (x(15), x(24), x(15), x(24)), accent, 2.5))
        elif trim == "buckle":
            parts.append(rect(min(13 * k, 25 * k), -15, 12, 10, 2.5, fill="none", stroke=P.PLUM, stroke_width=6))
            parts.append(rect(min(13 * k, 25 * k), -15, 12, 10, 2.5, fill="none", stroke=accent, stroke_width=3))
        elif trim == "tassel":
            parts.append(ln("M%s -15 Q%s -10 %s -4" % (x(16), x(22), x(20)), P.PLUM, 2))
            parts.append(sh("M%s -6 L%s 2 L%s 0 Z" % (x(19), x(16), x(25)), accent, 2))
            parts.append(circle(20 * k, -6, 3, fill=accent, stroke=P.PLUM, stroke_width=1.5))
        elif trim == "bow":
            parts.append(sh("M%s -12 L%s -18 L%s -6 Z M%s -12 L%s -18 L%s -6 Z"
                            % (x(20), x(11), x(11), x(20), x(29), x(29)), accent, 2))
            parts.append(circle(20 * k, -12, 3, fill=accent, stroke=P.PLUM, stroke_width=1.5))
        elif trim == "spats":
            parts.append(sh("M%s -18 L%s -18 Q%s -8 %s 0 L%s 0 Q%s -4 %s -12 Z"
                            % (x(3), x(26), x(30), x(30), x(4), x(3), x(3)), accent, 2.5))
            for y in (-12, -5):
                parts.append(circle(24 * k, y, 2, fill=P.PLUM_SOFT))
        parts.append(shine(36 * k, 3, 5, 2.2, 0, 0.55))
        return "".join(parts)
    return shoe(-1) + shoe(1)


CROWN_OUTLINES = {
    "points": "M-40 24 L-44 -20 L-22 0 L-12 -30 L0 -6 L12 -30 L22 0 L44 -20 L40 24 Z",
    "fleur": "M-40 24 L-40 -4 L-28 6 L-22 -16 L-12 2 L0 -26 L12 2 L22 -16 L28 6 L40 -4 L40 24 Z",
    "spikes": "M-40 24 L-42 -10 L-34 4 L-26 -26 L-18 2 L-8 -34 L0 0 L8 -34 L18 2 L26 -26 L34 4 L42 -10 L40 24 Z",
    "circlet": "M-42 24 L-42 12 Q-20 4 -10 -2 L0 -16 L10 -2 Q20 4 42 12 L42 24 Z",
}


def crown(s, metal=P.GOLD, gem=P.RUBY, style="points"):
    """A crown on its band (a jewel in front): five pearl-tipped points, fleurs-de-lis, tall spikes, a slim
    circlet, royal arches over a velvet cap, or a laurel wreath."""
    grad = s.linear([(0, light(metal, 0.45)), (1, metal)])
    band = sh("M-40 16 L40 16 L40 28 L-40 28 Z", dark(metal, 0.15), 3)
    parts = []
    if style == "arches":
        parts.append(sh("M-34 18 Q-36 -26 0 -28 Q36 -26 34 18 Z", gem))
        parts.append(shine(-14, -12, 7, 10, -20, 0.35))
        for d in ("M-38 18 Q-40 -30 0 -30", "M38 18 Q40 -30 0 -30", "M0 18 L0 -30"):
            parts.append(ln(d, P.PLUM, 10) + ln(d, metal, 5))
        parts.append(circle(0, -36, 7, fill=grad, stroke=P.PLUM, stroke_width=2.5))
        parts.append(ln("M0 -43 L0 -52 M-5 -48 L5 -48", P.PLUM, 3.5))
        parts.append(band)
    elif style == "laurel":
        # Two rows of leaves along the brow, leaning out from the middle.
        for row, dy in ((0, 0), (1, -14)):
            for i in range(7):
                t = i / 6.0
                x, y = -38 + 76 * t, 16 + dy + 8 * math.sin(math.pi * t) - row * 6 * abs(1 - 2 * t)
                parts.append(ellipse(x, y, 12, 5.5, fill=grad, stroke=P.PLUM, stroke_width=2,
                                     transform="rotate(%s %s %s)" % (f(-50 * (1 - 2 * t) - 10 * row), f(x), f(y))))
        parts.append(ln("M-38 20 Q0 36 38 20", dark(metal, 0.2), 4))
    else:
        parts.append(sh(CROWN_OUTLINES[style], grad))
        parts.append(band)
        tips = {"points": ((-44, -22), (-12, -32), (12, -32), (44, -22)),
                "fleur": ((-22, -18), (0, -28), (22, -18)),
                "spikes": ((-26, -28), (-8, -36), (8, -36), (26, -28)),
                "circlet": ()}[style]
        for x, y in tips:
            if style == "fleur":
                parts.append(path(heart_d(x, y - 2, 6), fill=grad, stroke=P.PLUM, stroke_width=2))
            else:
                parts.append(circle(x, y, 5 if style == "points" else 4, fill=P.PEARL if style == "points" else gem,
                                    stroke=P.PLUM, stroke_width=2))
    big = style == "circlet"
    parts.append(sh("M0 %s L%s 6 L0 %s L%s 6 Z" % (f(-12 if big else -6), f(11 if big else 8), f(24 if big else 18),
                                                   f(-11 if big else -8)), gem, 2.5))
    parts.append(circle(-24, 22, 3.5, fill=P.SAPPHIRE if gem != P.SAPPHIRE else P.EMERALD))
    parts.append(circle(24, 22, 3.5, fill=P.EMERALD if gem != P.EMERALD else P.RUBY))
    return tr(parts, 0, 2)


# ---- the spa's remedies --------------------------------------------------------------------------

def clay_bowl(s):
    """A bowl of green clay with a spatula in it."""
    return "".join([
        tr([sh("M-4 -30 L4 -30 L6 4 L-6 4 Z", P.WOOD), ellipse(0, -34, 8, 12, fill=P.WOOD, stroke=P.PLUM,
                                                                stroke_width=OUT)], 14, -4, 1, 25),
        sh("M-40 0 Q-40 36 0 38 Q40 36 40 0 Z", s.linear([(0, P.IVORY), (1, P.CREAM)])),
        ellipse(0, 0, 40, 10, fill=P.CLAY, stroke=P.PLUM, stroke_width=OUT),
        ellipse(-10, -2, 12, 4, fill=P.CLAY_LIGHT),
        ln("M-28 14 Q0 24 28 14", P.MINT, 3),
    ])


def peel_face(s):
    """A face oval under a pink peel-off sheet, one corner lifting."""
    return "".join([
        ellipse(0, 2, 34, 42, fill=P.SKIN, stroke=P.PLUM, stroke_width=OUT),
        sh("M-28 -16 Q-30 -38 0 -38 Q30 -38 28 -16 L28 16 Q24 38 0 40 Q-10 40 -16 36 L-30 22 Z",
           s.linear([(0, P.PEARL), (1, P.BLUSH)]), 3),
        ellipse(-13, -4, 8, 6, fill=P.SKIN, stroke=P.PLUM, stroke_width=2),
        ellipse(13, -4, 8, 6, fill=P.SKIN, stroke=P.PLUM, stroke_width=2),
        sh("M-30 22 L-16 36 Q-30 42 -40 34 Q-36 24 -30 22 Z", P.BLUSH_DARK, 2.5),
        ln("M-20 -26 Q-4 -32 12 -28", P.WHITE, 3, opacity=0.7),
    ])


def nose_strip(s):
    """A cleansing strip for the nose, its dots showing what it lifts."""
    d = "M-44 -14 Q-30 -20 -14 -10 Q0 -4 14 -10 Q30 -20 44 -14 L44 14 Q30 20 14 10 Q0 4 -14 10 Q-30 20 -44 14 Z"
    parts = [sh(d, P.WHITE), ln("M-38 -8 Q-26 -12 -14 -4", P.SKY, 3)]
    for x, y in ((-4, -2), (4, 3), (-8, 5), (8, -4), (0, 1), (-28, 4), (28, 2)):
        parts.append(circle(x, y, 2.2, fill=P.PLUM_SOFT))
    return tr(parts, 0, 0, 1, -12)


def honey_jar(s):
    """A jar of honey with a wooden dipper and a drip."""
    return "".join([
        sh("M-30 -14 Q-34 -14 -34 -8 L-34 30 Q-34 40 -24 40 L24 40 Q34 40 34 30 L34 -8 Q34 -14 30 -14 Z",
           s.linear([(0, P.HONEY_LIGHT), (1, P.HONEY)])),
        sh("M-36 -26 L36 -26 L36 -14 L-36 -14 Z", P.WOOD, 3),
        rect(-22, 2, 44, 22, 6, fill=P.IVORY, stroke=P.PLUM, stroke_width=2.5),
        path(heart_d(0, 13, 7), fill=P.HONEY),
        sh("M-26 -14 Q-24 -2 -20 -2 Q-16 -2 -16 -14 Z", P.HONEY, 2),
        tr([sh("M-3 -24 L3 -24 L3 10 L-3 10 Z", P.WOOD_DARK, 2.5),
            ellipse(0, 16, 9, 11, fill=P.WOOD, stroke=P.PLUM, stroke_width=OUT),
            ln("M-8 12 L8 12 M-8 18 L8 18", P.WOOD_DARK, 2)], 22, -38, 1, 30),
        ln("M-26 -4 L-26 26", P.WHITE, 3, opacity=0.5),
    ])


def cream_tube(s):
    """A tube of spot cream, a dab squeezed out of it."""
    return "".join([
        tr([sh("M-16 -34 L16 -34 L12 24 L-12 24 Z", s.linear([(0, P.WHITE), (1, P.MINT_LIGHT)], x2=1, y2=0)),
            sh("M-18 -40 L18 -40 L18 -32 L-18 -32 Z", P.MINT_DARK, 3),
            sh("M-7 24 L7 24 L7 36 L-7 36 Z", P.MINT_DARK, 3),
            path("M-6 -14 L6 -14 M0 -20 L0 -8", stroke=P.ROSE, stroke_width=4, stroke_linecap="round"),
            ln("M-9 -26 L-7 14", P.WHITE, 3, opacity=0.6)], -6, -4, 1, -30),
        sh("M18 36 Q18 24 26 24 Q34 24 34 36 Q26 40 18 36 Z", P.WHITE, 3),
        ln("M26 24 Q28 18 24 16", P.PLUM, 2.5),
    ])


def tweezers(s):
    """Tweezers holding one plucked brow hair."""
    return "".join([
        tr([sh("M-3 -40 L-16 30 Q-16 36 -11 34 L2 -38 Z", s.linear([(0, P.SILVER_LIGHT), (1, P.SILVER)]), 3),
            sh("M3 -40 L16 30 Q16 36 11 34 L-2 -38 Z", s.linear([(0, P.SILVER_LIGHT), (1, P.SILVER_DARK)]), 3),
            circle(0, -40, 5, fill=P.SILVER, stroke=P.PLUM, stroke_width=2.5)], -8, -2, 1, 180),
        ln("M-12 -34 Q-2 -46 12 -44", P.HAIR_DARK, 4.5),
        path(round_star_d(24, 16, 10, 4), fill=P.GOLD_LIGHT, stroke=P.PLUM, stroke_width=2),
    ])


def wax_strip(s):
    """A wax strip peeling off, the little hairs it took with it."""
    parts = [sh("M-40 -10 L26 -22 Q34 -23 36 -16 L40 4 Q34 14 26 12 L-36 16 Q-42 16 -42 10 Z",
                s.linear([(0, P.IVORY), (1, P.CREAM)])),
             sh("M-32 -4 L22 -14 L26 4 L-30 8 Z", P.HONEY_LIGHT, 2),
             sh("M26 -22 Q46 -32 48 -12 Q44 0 40 4 Z", P.BLUSH, 2.5)]
    for i in range(6):
        x = -26 + i * 9
        parts.append(ln("M%s %s l3 -7" % (f(x), f(4 - i * 1.6)), P.HAIR_DARK, 2.5))
    # The moustache it is for.
    parts.append(tr(sh("M0 -4 Q-10 -12 -22 -6 Q-34 0 -40 -10 Q-38 6 -22 6 Q-8 6 0 0 Q8 6 22 6 Q38 6 40 -10 "
                       "Q34 0 22 -6 Q10 -12 0 -4 Z", P.HAIR_DARK, 2.5), -4, 34, 0.8))
    return "".join(parts)


def cucumber_slice(s, x, y, r):
    out = [circle(x, y, r, fill=P.CUCUMBER_DARK, stroke=P.PLUM, stroke_width=OUT),
           circle(x, y, r - 5, fill=P.CLAY_LIGHT), circle(x, y, r - 12, fill=P.MINT_LIGHT)]
    for i in range(6):
        a = math.radians(i * 60 + 30)
        out.append(ellipse(x + (r - 13) * 0.6 * math.cos(a), y + (r - 13) * 0.6 * math.sin(a), 2.2, 3.5,
                           fill=P.CUCUMBER, transform="rotate(%s %s %s)" % (
                               f(i * 60 + 120), f(x + (r - 13) * 0.6 * math.cos(a)),
                               f(y + (r - 13) * 0.6 * math.sin(a)))))
    out.append(shine(x - r * 0.35, y - r * 0.4, r * 0.22, r * 0.12, -30))
    return "".join(out)


def cucumbers(s):
    return cucumber_slice(s, -14, -10, 30) + cucumber_slice(s, 18, 18, 26)


def ice_cubes(s):
    """Two cubes of ice, frosted and shining."""
    def cube(x, y, k, rot):
        return tr([rect(-22, -22, 44, 44, 9, fill=s.linear([(0, P.WHITE), (1, P.SKY)]), stroke=P.PLUM,
                        stroke_width=OUT),
                   rect(-14, -14, 28, 28, 6, fill=P.ICE, opacity=0.9),
                   ln("M-14 -10 Q-12 -14 -6 -14", P.WHITE, 4),
                   circle(10, 10, 2.5, fill=P.WHITE)], x, y, k, rot)
    return cube(-14, -10, 1, -12) + cube(18, 16, 0.85, 14) + path(round_star_d(26, -26, 9, 3.5), fill=P.WHITE,
                                                                    stroke=P.SKY_DARK, stroke_width=2)


# ---- the makeup table's categories ---------------------------------------------------------------

def brow_shape(s):
    """A brow drawn over the dotted outline of its stencil."""
    d = "M-42 10 Q-14 -32 36 -12 Q-10 -20 -36 14 Z"
    return "".join([
        path("M-48 18 Q-16 -46 46 -18 L42 -4 Q-10 -16 -38 24 Z", fill=P.WHITE, stroke=P.LAVENDER_DARK,
             stroke_width=3.5, stroke_dasharray="5 6", stroke_linecap="round", stroke_linejoin="round"),
        path(d, fill="none", stroke=P.PLUM, stroke_width=8 + 2 * OUT, stroke_linejoin="round"),
        path(d, fill=P.HAIR_DARK, stroke=P.HAIR_DARK, stroke_width=8, stroke_linejoin="round"),
        path(round_star_d(28, 22, 10, 4), fill=P.GOLD_LIGHT, stroke=P.PLUM, stroke_width=2),
    ])


def eye_colour(s):
    """An open eye whose iris turns through the colours it can take."""
    colours = [P.IRIS, P.EMERALD, P.HAIR, P.LID_VIOLET]
    parts = [sh("M-46 4 Q0 -44 46 4 Q0 44 -46 4 Z", P.WHITE)]
    for i, c in enumerate(colours):
        a0, a1 = math.radians(i * 90 - 90), math.radians(i * 90)
        parts.append(path("M0 4 L%s %s A22 22 0 0 1 %s %s Z" % (f(22 * math.cos(a0)), f(4 + 22 * math.sin(a0)),
                                                               f(22 * math.cos(a1)), f(4 + 22 * math.sin(a1))), fill=c))
    parts.append(circle(0, 4, 22, fill="none", stroke=P.PLUM, stroke_width=3))
    parts.append(circle(0, 4, 9, fill=P.PLUM))
    parts.append(circle(7, -4, 5, fill=P.WHITE))
    parts.append(ln("M-46 4 Q0 -44 46 4", P.PLUM, 6))
    return "".join(parts)


def shadow_palette(s):
    """A little palette of four eyeshadows."""
    parts = [rect(-44, -34, 88, 68, 14, fill=s.linear([(0, P.SILVER_LIGHT), (1, P.SILVER_DARK)]), stroke=P.PLUM,
                  stroke_width=OUT)]
    for (x, y), c in zip(((-20, -12), (20, -12), (-20, 14), (20, 14)), (P.LID_PINK, P.GOLD, P.LID_VIOLET, P.LID_SKY)):
        parts.append(rect(x - 16, y - 10, 32, 20, 6, fill=c, stroke=P.PLUM, stroke_width=2))
        parts.append(ln("M%s %s L%s %s" % (f(x - 10), f(y - 4), f(x + 2), f(y - 6)), P.WHITE, 2.5, opacity=0.6))
    return "".join(parts)


def blush_brush(s):
    return tr(blush_pan(s, P.CHEEK_ROSE), -8, 6, 0.82) + tr([
        sh("M-4 0 L4 0 L3 36 L-3 36 Z", P.WOOD_DARK, 2.5),
        sh("M-6 0 L6 0 L6 -8 L-6 -8 Z", P.GOLD, 2.5),
        sh("M-6 -8 Q-14 -26 0 -36 Q14 -26 6 -8 Z", P.CREAM, 2.5),
        path("M-4 -24 Q0 -32 4 -24", fill="none", stroke=P.CHEEK_ROSE, stroke_width=4)], 28, -10, 1, 30)


def cleanser(s):
    """A pump bottle of cleanser with bubbles rising from it."""
    return "".join([
        sh("M-22 -6 Q-22 -14 -14 -14 L14 -14 Q22 -14 22 -6 L22 36 Q22 44 14 44 L-14 44 Q-22 44 -22 36 Z",
           s.linear([(0, P.SKY), (1, P.SKY_DARK)], x2=1, y2=0)),
        rect(-14, 4, 28, 24, 6, fill=P.WHITE, stroke=P.PLUM, stroke_width=2),
        path(heart_d(0, 15, 6), fill=P.BLUSH_DARK),
        sh("M-8 -14 L8 -14 L8 -24 L-8 -24 Z", P.WHITE, 3),
        sh("M-3 -24 L3 -24 L3 -34 L-3 -34 Z", P.WHITE, 2.5),
        sh("M-4 -40 L18 -40 Q22 -40 22 -34 L-4 -34 Z", P.WHITE, 2.5),
        ln("M-15 -6 L-15 34", P.WHITE, 3, opacity=0.5),
        circle(-32, -24, 7, fill=P.WHITE, stroke=P.SKY_DARK, stroke_width=2, opacity=0.9),
        circle(-30, -42, 4.5, fill=P.WHITE, stroke=P.SKY_DARK, stroke_width=2, opacity=0.9),
        circle(34, -10, 5, fill=P.WHITE, stroke=P.SKY_DARK, stroke_width=2, opacity=0.9),
    ])
