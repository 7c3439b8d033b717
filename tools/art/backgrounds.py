"""Full-screen backgrounds: the rooms, the title's garden, the hub, the splash's sky. Each keeps its
middle calm (the bride or groom will stand there) and goes on past the canvas (see bleed.py): the wall,
its pattern, the floor and the bands carry on, with nothing there to touch."""

import math

from . import palette as P
from .bleed import FullScreen
from .svg import circle, ellipse, flower, group, heart_d, path, poly, rect, star_d, twinkle_d, f

W, H = 800, 1280


def _grid(lo, hi, step, origin=0):
    """The places origin + k * step from the last at or before `lo` up to before `hi`: a pattern's rows or
    columns over an area, the same ones on the canvas and on past it."""
    k = math.floor((lo - origin) / step)
    out = []
    while origin + k * step < hi:
        out.append(origin + k * step)
        k += 1
    return out


def _dash_start(x0, period):
    """Where a dashed line that starts at 0 on the canvas starts on past it, so its dashes stay put."""
    return -math.ceil(-x0 / period) * period


def _sections(s, past=20):
    """The spans of a band the canvas shows from its left edge to its right, outline and all: on the canvas,
    the canvas' width; past it, a section of its own each side, ending on the canvas' edges too (a joint
    where the canvas' outline is) and on beyond the picture's edges, so no other end of it shows."""
    if not s.bleed:
        return [(0, W)]
    return [(s.x0 - past, 0), (0, W), (W, s.x1 + past)]


def _garden_walls(s, left, right):
    """Past the canvas' sides, where a hill's outline runs down its edges from the ridge (at heights `left`
    and `right`): a low garden wall each side, its top level with the ridge, that outline its face, down to
    the path along the bottom."""
    for x0, x1, top in ((s.x0 - 20, 0, left), (W, s.x1 + 20, right)):
        s.add(rect(x0, top, x1 - x0, H + 20 - top, fill=P.CREAM, stroke=P.PLUM, stroke_width=4))
        for j, y in enumerate(_grid(top + 22, H - 18, 44, top + 22)):
            for x in _grid(x0, x1, 56, x0 + (28 if j % 2 else 0)):
                s.add(rect(x + 4, y - 16, 48, 34, 10, fill=P.IVORY, stroke=P.PLUM_SOFT, stroke_width=2))


def _garden_path(s, y=H):
    """Past the canvas' bottom, where a hill's outline meets its edge: a cobbled path along that line, then
    more lawn with flowers."""
    s.add(rect(s.x0 - 20, y, s.w + 40, 56, fill=P.CREAM, stroke=P.PLUM, stroke_width=4))
    for i, x in enumerate(_grid(s.x0 - 40, s.x1 + 40, 64)):
        s.add(ellipse(x + (16 if i % 2 else 0), y + 28, 24, 14, fill=P.IVORY, stroke=P.PLUM_SOFT, stroke_width=2.5))
    for i, x in enumerate(range(40, W, 120)):
        s.add(flower(x + (30 if i % 2 else 0), y + 130 + (i % 3) * 50, 24, (P.WHITE, P.BLUSH, P.LAVENDER)[i % 3],
                     outline=P.PLUM))


def _hill(s, ridge, before, after, **kw):
    """A hill whose ridge runs from the canvas' left edge to its right; past the canvas the ridge starts
    `before` it (a start point and the curve into its first point) and goes on `after` it (curves), and
    the hill goes down to the picture's bottom edge."""
    if s.bleed:
        first = ridge.split(" Q")[0]
        d = "M%s %s %s %s" % (before, first, ridge[len(first):], after)
        end = after.split()[-2]
        start = before.split()[0]
        s.add(path(d + " L%s %s L%s %s Z" % (end, f(s.y1), start, f(s.y1)), **kw))
    else:
        s.add(path("M%s L800 1280 L0 1280 Z" % ridge, **kw))


def _base(s, top, bottom):
    s.add(rect(s.x0, s.y0, s.w, s.y1 - s.y0, fill=s.down([(0, top), (1, bottom)], 0, H)))


def _dots(s, colour, step=80, r=7, y1=H, alpha=0.35):
    half, quarter = step // 2, step // 4
    j = math.ceil((s.y0 - r - half) / step)
    while half + j * step < y1:
        y = half + j * step
        off = half if j % 2 else 0
        for x in _grid(s.x0 - r, s.x1 + r, step, off + quarter):
            s.add(circle(x, y, r, fill=colour, opacity=alpha))
        j += 1


def _floor(s, y, top, bottom, boards=None):
    s.add(rect(s.x0, y, s.w, s.y1 - y, fill=s.down([(0, top), (1, bottom)], y, H)))
    s.add(rect(s.x0, y - 6, s.w, 14, fill=P.PLUM, opacity=0.12))
    if boards:
        i = 1
        while y + (H - y) * (i / 6.0) ** 1.3 < s.y1:
            s.add(rect(s.x0, y + (H - y) * (i / 6.0) ** 1.3, s.w, 3, fill=boards, opacity=0.35))
            i += 1


def _curtain(s, x, w, flip=False, colour=P.BLUSH, dark=P.BLUSH_DARK):
    """A draped curtain tied back with a gold cord."""
    sx = -1 if flip else 1
    x0 = x
    d = ("M%s 0 L%s 0 Q%s 420 %s 640 Q%s 900 %s 1080 L%s 1080 Q%s 700 %s 0 Z" % (
        f(x0), f(x0 + sx * w), f(x0 + sx * w * 0.55), f(x0 + sx * w * 0.18), f(x0 + sx * w * 0.6),
        f(x0 + sx * w * 0.9), f(x0), f(x0), f(x0)))
    s.add(path(d, fill=s.linear([(0, colour), (1, dark)], x1=0 if not flip else 1, x2=1 if not flip else 0, y2=0),
               stroke=P.PLUM, stroke_width=4))
    for k in (0.3, 0.55):
        s.add(path("M%s 0 Q%s 400 %s 640" % (f(x0 + sx * w * k), f(x0 + sx * w * k * 0.8), f(x0 + sx * w * 0.16)),
                   fill="none", stroke=dark, stroke_width=4, opacity=0.6))
    s.add(ellipse(x0 + sx * w * 0.2, 640, 34, 16, fill=P.GOLD, stroke=P.PLUM, stroke_width=3))


def _garland(s, y, colours=(P.BLUSH, P.IVORY, P.LAVENDER), sag=40):
    """Swags of leaves pinned every 400 units along y, a flower every 80."""
    pins = _grid(s.x0, s.x1, 400) + [_grid(s.x0, s.x1, 400)[-1] + 400]
    d = "M%s %s" % (f(pins[0]), f(y)) + "".join(" Q%s %s %s %s" % (f(x - 200), f(y + sag), f(x), f(y)) for x in pins[1:])
    s.add(path(d, fill="none", stroke=P.MINT_DARK, stroke_width=5))
    for i in range(math.floor((s.x0 - 26) / 80), math.ceil((s.x1 + 26) / 80) + 1):
        t = i / 10.0
        seg = (t * 2) % 1.0
        yy = y + sag * 4 * seg * (1 - seg) * 0.5 + (sag * 0.0)
        x = t * 800
        s.add(flower(x, yy + 4, 26, colours[i % len(colours)], centre=P.GOLD, outline=P.PLUM))


def _window(s, cx, top, w, h, sky=P.SKY):
    """An arched window with a soft sky and a cloud."""
    r = w / 2
    d = "M%s %s L%s %s A%s %s 0 0 1 %s %s L%s %s Z" % (
        f(cx - r), f(top + h), f(cx - r), f(top + r), f(r), f(r), f(cx + r), f(top + r), f(cx + r), f(top + h))
    s.add(path(d, fill=P.IVORY, stroke=P.PLUM, stroke_width=5))
    inner = "M%s %s L%s %s A%s %s 0 0 1 %s %s L%s %s Z" % (
        f(cx - r + 14), f(top + h - 14), f(cx - r + 14), f(top + r), f(r - 14), f(r - 14), f(cx + r - 14),
        f(top + r), f(cx + r - 14), f(top + h - 14))
    s.add(path(inner, fill=s.linear([(0, sky), (1, P.WHITE)])))
    s.add(ellipse(cx - r * 0.2, top + h * 0.45, r * 0.35, r * 0.12, fill=P.WHITE, opacity=0.9))
    s.add(ellipse(cx + r * 0.05, top + h * 0.42, r * 0.25, r * 0.14, fill=P.WHITE, opacity=0.9))
    s.add(rect(cx - 4, top + 14, 8, h - 28, fill=P.IVORY))
    s.add(rect(cx - r + 14, top + h * 0.55, 2 * r - 28, 8, fill=P.IVORY))


def _sparkles(s, pts, colour=P.WHITE, alpha=0.8):
    for x, y, r in pts:
        s.add(path(twinkle_d(x, y, r), fill=colour, opacity=alpha))


def spa():
    """The spa: soft mint tiles, a round window, rolled towels and candles on a shelf, a bamboo plant."""
    return FullScreen(_spa)


def _spa(s):
    _base(s, P.MINT_LIGHT, P.MINT)
    for y in _grid(s.y0, 900, 100):
        for x in _grid(s.x0, s.x1, 100):
            s.add(rect(x + 4, y + 4, 92, 92, 14, fill=P.WHITE, opacity=0.25))
    s.add(circle(400, 250, 150, fill=P.IVORY, stroke=P.PLUM, stroke_width=5))
    s.add(circle(400, 250, 132, fill=s.linear([(0, P.SKY), (1, P.WHITE)])))
    s.add(ellipse(360, 250, 60, 18, fill=P.WHITE))
    s.add(ellipse(430, 230, 44, 20, fill=P.WHITE))
    _floor(s, 900, P.CREAM, P.WOOD, boards=P.WOOD_DARK)
    # Shelf on the left with rolled towels, candles on the right.
    s.add(rect(30, 560, 220, 22, 8, fill=P.WOOD, stroke=P.PLUM, stroke_width=4))
    for i, c in enumerate((P.BLUSH, P.IVORY, P.LAVENDER)):
        x = 70 + i * 70
        s.add(circle(x, 528, 32, fill=c, stroke=P.PLUM, stroke_width=4))
        s.add(circle(x, 528, 14, fill="none", stroke=P.PLUM, stroke_width=3, opacity=0.5))
    s.add(rect(550, 560, 220, 22, 8, fill=P.WOOD, stroke=P.PLUM, stroke_width=4))
    for i, hgt in enumerate((70, 50, 90)):
        x = 590 + i * 70
        s.add(rect(x - 20, 560 - hgt, 40, hgt, 10, fill=P.IVORY, stroke=P.PLUM, stroke_width=4))
        s.add(path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(x), f(560 - hgt - 34), f(x + 12), f(560 - hgt - 14),
                   f(x), f(560 - hgt - 4), f(x - 12), f(560 - hgt - 14), f(x), f(560 - hgt - 34)),
                   fill=P.GOLD, stroke=P.PLUM, stroke_width=2))
    # Bamboo plant in a pot, bottom left, and a stack of stones bottom right.
    for i, (x, top) in enumerate(((60, 620), (95, 680), (130, 600))):
        s.add(rect(x - 8, top, 16, 330 - (top - 600), 6, fill=P.MINT_DARK, stroke=P.PLUM, stroke_width=3))
        for yy in range(top + 60, 930, 70):
            s.add(rect(x - 10, yy, 20, 5, 2, fill=P.PLUM, opacity=0.4))
        s.add(path("M%s %s q30 -30 60 -10 q-30 20 -60 10 Z" % (f(x), f(top + 30)), fill=P.MINT,
                   stroke=P.PLUM, stroke_width=3))
    s.add(path("M30 930 L180 930 L160 1050 L50 1050 Z", fill=P.BLUSH_DARK, stroke=P.PLUM, stroke_width=4,
               stroke_linejoin="round"))
    for i, (rx, ry) in enumerate(((70, 26), (56, 22), (42, 18))):
        cy = 1030 - i * 40
        s.add(ellipse(690, cy, rx, ry, fill=(P.LAVENDER_DARK, P.LAVENDER, P.LAVENDER_LIGHT)[i],
                      stroke=P.PLUM, stroke_width=4))
    s.add(flower(690, 930, 26, P.WHITE, outline=P.PLUM))
    _sparkles(s, ((210, 160, 16), (600, 130, 12), (680, 360, 10)))


def makeup():
    """The makeup room: a dressing table. A striped blush wall with bunting, a vanity mirror ringed with
    glowing bulbs behind the bride's face, and on the table's edge a vase of flowers at the left, a
    perfume bottle, a jar of cream and a cup of brushes at the right, where the item panel slides away."""
    return FullScreen(_makeup)


def _makeup(s):
    _base(s, P.BLUSH_LIGHT, P.BLUSH)
    for x in _grid(s.x0, s.x1, 80):
        s.add(rect(x, s.y0, 40, 980 - s.y0, fill=P.WHITE, opacity=0.22))
    # Bunting along the top of the wall, over the mirror's crown; past the canvas it hangs on in a swag
    # each side.
    cord = "M-10 18 Q200 64 400 22 Q600 64 810 18"
    if s.bleed:
        cord = "M-410 22 Q-200 64 -10 18 Q200 64 400 22 Q600 64 810 18 Q1000 64 1210 22"
    s.add(path(cord, fill="none", stroke=P.PLUM, stroke_width=3, opacity=0.7))
    flags = (P.BLUSH_DARK, P.GOLD_LIGHT, P.LAVENDER, P.IVORY)
    for i in range(math.floor((s.x0 + 6) / 48), math.ceil((s.x1 + 6) / 48)):
        x = 10 + i * 48
        t = (x % 400) / 400.0
        y = 20 + 170 * t * (1 - t)
        s.add(path("M%s %s L%s %s L%s %s Z" % (f(x - 16), f(y), f(x + 16), f(y), f(x), f(y + 34)),
                   fill=flags[i % len(flags)], stroke=P.PLUM, stroke_width=3, stroke_linejoin="round"))
    # The mirror: an oval with bulbs round it, framing the bride's face, which sits left of the middle
    # so that the item panel on the right leaves it clear.
    mx, my = 330, 520
    s.add(ellipse(mx, my + 12, 318, 438, fill=P.PLUM, opacity=0.12))
    s.add(ellipse(mx, my, 310, 430, fill=s.linear([(0, P.GOLD_LIGHT), (1, P.GOLD)]), stroke=P.PLUM,
                  stroke_width=6))
    s.add(ellipse(mx, my, 292, 412, fill="none", stroke=P.GOLD_DARK, stroke_width=3, stroke_dasharray="14 10"))
    s.add(ellipse(mx, my, 280, 400, fill=s.linear([(0, P.LAVENDER_LIGHT), (0.6, P.WHITE), (1, P.SKY)]),
                  stroke=P.GOLD_DARK, stroke_width=4))
    s.add(path("M%s 260 L%s 180 M%s 330 L%s 200" % (f(mx - 190), f(mx - 90), f(mx - 160), f(mx - 10)),
               stroke=P.WHITE, stroke_width=16, stroke_linecap="round", opacity=0.6, fill="none"))
    s.add(path("M%s 760 L%s 700" % (f(mx + 200), f(mx + 240)), stroke=P.WHITE, stroke_width=12,
               stroke_linecap="round", opacity=0.5, fill="none"))
    for i in range(16):
        a = math.radians(i * 360 / 16.0)
        x, y = mx + 298 * math.cos(a), my + 418 * math.sin(a)
        if y > 900:
            continue
        s.add(circle(x, y, 28, fill=P.GOLD_LIGHT, opacity=0.35))
        s.add(circle(x, y, 16, fill=P.GOLD_LIGHT, stroke=P.PLUM, stroke_width=3))
        s.add(circle(x - 4, y - 4, 5, fill=P.WHITE))
    # The table: its top, a rose cloth with a scalloped hem, the cream front.
    s.add(rect(s.x0, 960, s.w, s.y1 - 960, fill=s.down([(0, P.IVORY), (1, P.CREAM)], 960, H)))
    # Past the canvas the table goes on as tables of its own, side by side with it.
    for x0, x1 in _sections(s):
        s.add(rect(x0, 926, x1 - x0, 40, 10, fill=s.linear([(0, P.WOOD), (1, P.WOOD_DARK)]), stroke=P.PLUM,
                   stroke_width=4))
    s.add(rect(s.x0, 930, s.w, 8, fill=P.WHITE, opacity=0.3))
    for x0, x1 in _sections(s):
        left, right = math.floor(x0 / 80) * 80, math.ceil(x1 / 80) * 80
        hem = "M%s 962 L%s 962 L%s 1000" % (f(left), f(right), f(right))
        for i in range(right // 80, left // 80, -1):
            hem += " Q%s 1030 %s 1000" % (f(i * 80 - 40), f(i * 80 - 80))
        s.add(path(hem + " Z", fill=P.BLUSH_DARK, stroke=P.PLUM, stroke_width=4, stroke_linejoin="round"))
    s.add(path("M%s 978 L%s 978" % (f(_dash_start(s.x0, 18)), f(s.x1)), fill="none", stroke=P.BLUSH_LIGHT,
               stroke_width=3, stroke_dasharray="10 8"))
    # At the left, under the round buttons: a vase of flowers.
    s.add(path("M8 934 Q0 880 22 860 L22 842 L54 842 L54 860 Q76 880 68 934 Z", fill=P.LAVENDER, stroke=P.PLUM,
               stroke_width=4, stroke_linejoin="round"))
    s.add(rect(16, 874, 8, 44, 4, fill=P.WHITE, opacity=0.5))
    for x0, y0, x1, y1 in ((38, 842, 20, 760), (38, 842, 58, 752), (38, 842, 40, 720)):
        s.add(path("M%s %s Q%s %s %s %s" % (f(x0), f(y0), f((x0 + x1) / 2 + 6), f((y0 + y1) / 2), f(x1), f(y1)),
                   fill="none", stroke=P.MINT_DARK, stroke_width=5, stroke_linecap="round"))
    s.add(path("M40 800 Q18 790 24 772 Q40 782 40 800 Z", fill=P.MINT, stroke=P.PLUM, stroke_width=2.5))
    for x, y, c in ((20, 760, P.BLUSH_DARK), (58, 752, P.GOLD_LIGHT), (40, 720, P.IVORY)):
        s.add(flower(x, y, 30, c, centre=P.GOLD, outline=P.PLUM))
    # At the right: a perfume bottle with its bulb, a jar of cream, a cup of brushes.
    s.add(path("M616 934 Q604 890 624 868 L662 868 Q682 890 670 934 Z", fill=s.linear(
        [(0, P.BLUSH_LIGHT), (1, P.BLUSH)], x2=1, y2=0), stroke=P.PLUM, stroke_width=4, stroke_linejoin="round"))
    s.add(path("M624 884 Q620 906 628 924", fill="none", stroke=P.WHITE, stroke_width=6, stroke_linecap="round",
               opacity=0.7))
    s.add(path(heart_d(643, 902, 11), fill=P.ROSE, opacity=0.8))
    s.add(rect(632, 850, 22, 20, 4, fill=P.GOLD, stroke=P.PLUM, stroke_width=3))
    s.add(path("M654 858 Q676 852 680 830", fill="none", stroke=P.PLUM_SOFT, stroke_width=3))
    s.add(circle(684, 822, 11, fill=P.ROSE, stroke=P.PLUM, stroke_width=3))
    s.add(rect(682, 896, 44, 38, 10, fill=P.IVORY, stroke=P.PLUM, stroke_width=4))
    s.add(rect(678, 884, 52, 16, 6, fill=P.MINT, stroke=P.PLUM, stroke_width=3))
    s.add(circle(704, 916, 6, fill=P.MINT_DARK, opacity=0.7))
    brushes = ((744, 756, -10, P.BLUSH_DARK, P.CREAM), (764, 740, 4, P.LAVENDER_DARK, P.BLUSH),
               (782, 762, 14, P.GOLD_DARK, P.PEACH))
    for x, top, rot, handle, bristles in brushes:
        s.add(group([rect(-5, 0, 10, 130, 5, fill=handle, stroke=P.PLUM, stroke_width=2.5),
                     rect(-7, -8, 14, 14, 3, fill=P.SILVER, stroke=P.PLUM, stroke_width=2.5),
                     path("M-7 -8 Q-16 -30 0 -46 Q16 -30 7 -8 Z", fill=bristles, stroke=P.PLUM, stroke_width=2.5)],
                    transform="translate(%s %s) rotate(%s)" % (f(x), f(top + 40), f(rot))))
    s.add(path("M734 848 L796 848 L790 934 L740 934 Z", fill=P.LAVENDER_LIGHT, stroke=P.PLUM, stroke_width=4,
               stroke_linejoin="round"))
    for y in (868, 892, 916):
        s.add(path("M738 %s L792 %s" % (f(y), f(y)), fill="none", stroke=P.LAVENDER_DARK, stroke_width=4, opacity=0.6))
    _sparkles(s, ((120, 140, 18), (700, 200, 14), (650, 700, 10), (560, 80, 12)))


def nails():
    """The nail salon: lavender wall with dots, a shelf of polish bottles in many colours, a cushion."""
    return FullScreen(_nails)


def _nails(s):
    _base(s, P.LAVENDER_LIGHT, P.LAVENDER)
    _dots(s, P.WHITE, step=90, r=9, y1=900, alpha=0.45)
    colours = (P.ROSE, P.GOLD, P.MINT_DARK, P.LAVENDER_DARK, P.BLUSH_DARK, P.SKY_DARK, P.PEACH, P.BLUSH)
    for row, y in enumerate((250, 470)):
        s.add(rect(40, y, 720, 24, 8, fill=P.WOOD, stroke=P.PLUM, stroke_width=4))
        for i in range(8):
            x = 85 + i * 90
            c = colours[(i + row * 3) % len(colours)]
            s.add(rect(x - 22, y - 70, 44, 70, 14, fill=c, stroke=P.PLUM, stroke_width=4))
            s.add(rect(x - 10, y - 110, 20, 42, 6, fill=P.PLUM_SOFT, stroke=P.PLUM, stroke_width=3))
            s.add(rect(x - 14, y - 60, 8, 40, 4, fill=P.WHITE, opacity=0.55))
    _floor(s, 880, P.IVORY, P.CREAM)
    s.add(rect(s.x0, 880, s.w, 26, fill=P.LAVENDER_DARK, opacity=0.7))
    s.add(ellipse(400, 1150, 330, 80, fill=P.BLUSH, stroke=P.PLUM, stroke_width=5))
    s.add(ellipse(400, 1135, 300, 55, fill=P.BLUSH_LIGHT))
    _sparkles(s, ((110, 80, 14), (690, 90, 18), (400, 640, 12)))


def boutique():
    """The bridal boutique: ivory wall with blush panels, drapes, a chandelier, a round rug."""
    return FullScreen(_boutique)


def _boutique(s):
    _base(s, P.IVORY, P.BLUSH_LIGHT)
    for x in (60, 300, 540):
        s.add(rect(x, 180, 200, 700, 30, fill="none", stroke=P.GOLD, stroke_width=5, opacity=0.8))
        s.add(rect(x + 16, 196, 168, 668, 22, fill=P.BLUSH_LIGHT, opacity=0.45))
    if s.bleed:
        # Past the curtains, a drape hangs straight down each side to the floor.
        for x0, x1, outer in ((s.x0 - 20, 0, 0), (W, s.x1 + 20, 1)):
            s.add(rect(x0, 0, x1 - x0, 1080, fill=s.linear([(0, P.BLUSH_DARK), (1, P.BLUSH)], x1=outer, x2=1 - outer,
                                                          y2=0), stroke=P.PLUM, stroke_width=4))
            for k in (0.3, 0.6):
                x = x0 + (x1 - x0) * k
                s.add(path("M%s 0 L%s 1080" % (f(x), f(x)), fill="none", stroke=P.BLUSH_DARK, stroke_width=4,
                           opacity=0.6))
    _curtain(s, 0, 190)
    _curtain(s, 800, 190, flip=True)
    for x0, x1 in _sections(s):
        s.add(rect(x0, 0, x1 - x0, 60, fill=P.BLUSH_DARK, stroke=P.PLUM, stroke_width=4))
    for x in _grid(s.x0, s.x1, 80):
        s.add(path("M%s 60 q40 40 80 0" % f(x), fill=P.BLUSH_DARK, stroke=P.PLUM, stroke_width=4))
    # The chandelier.
    s.add(rect(397, 60, 6, 70, fill=P.GOLD_DARK))
    s.add(path("M300 150 Q400 220 500 150", fill="none", stroke=P.GOLD, stroke_width=8, stroke_linecap="round"))
    s.add(ellipse(400, 150, 40, 26, fill=P.GOLD, stroke=P.PLUM, stroke_width=3))
    for x in (300, 350, 400, 450, 500):
        yy = 150 + (40 if x in (350, 450) else 60 if x == 400 else 0)
        s.add(path("M%s %s q-10 18 0 30 q10 -12 0 -30 Z" % (f(x), f(yy)), fill=P.WHITE, stroke=P.SKY_DARK,
                   stroke_width=2))
        s.add(circle(x, yy - 6, 8, fill=P.GOLD_LIGHT, stroke=P.PLUM, stroke_width=2))
    _floor(s, 960, P.CREAM, P.WOOD)
    s.add(ellipse(400, 1130, 360, 110, fill=P.BLUSH, stroke=P.PLUM, stroke_width=5))
    s.add(ellipse(400, 1130, 320, 86, fill="none", stroke=P.GOLD, stroke_width=4, stroke_dasharray="14 10"))
    _sparkles(s, ((230, 300, 14), (590, 260, 18), (420, 880, 10)))


def groom_hall():
    """The groom's hall: a lavender hall with arched windows, gold pillars and a rose carpet."""
    return FullScreen(_groom_hall)


def _groom_hall(s):
    _base(s, P.LAVENDER_LIGHT, P.SKY)
    _window(s, 200, 180, 220, 420)
    _window(s, 600, 180, 220, 420)
    for x in (40, 400, 760):
        s.add(rect(x - 34, 100, 68, 880, 10, fill=s.linear([(0, P.GOLD_LIGHT), (1, P.GOLD)], x2=1, y2=0),
                   stroke=P.PLUM, stroke_width=4))
        s.add(rect(x - 46, 80, 92, 34, 8, fill=P.GOLD, stroke=P.PLUM, stroke_width=4))
        s.add(rect(x - 46, 960, 92, 34, 8, fill=P.GOLD, stroke=P.PLUM, stroke_width=4))
    for x0, x1 in _sections(s):
        s.add(rect(x0, 0, x1 - x0, 90, fill=P.LAVENDER_DARK, stroke=P.PLUM, stroke_width=4))
    _garland(s, 80, colours=(P.WHITE, P.BLUSH, P.GOLD_LIGHT), sag=50)
    _floor(s, 990, P.IVORY, P.CREAM)
    for i in range(math.floor(s.x0 / 100), math.floor(s.x1 / 100) + 1):
        s.add(rect(i * 100 - 50 + (50 if i % 2 else 0), 990, 50, s.y1 - 990, fill=P.LAVENDER_LIGHT, opacity=0.5))
    # The carpet runs towards us, widening, down to the picture's bottom edge; its gold braid keeps its
    # dashes where the canvas has them.
    at = lambda x_top, x_bottom, y: x_top + (x_bottom - x_top) * (y - 990) / 290.0
    y1 = s.y1
    s.add(path("M300 990 L500 990 L%s %s L%s %s Z" % (f(at(500, 620, y1)), f(y1), f(at(300, 180, y1)), f(y1)),
               fill=s.down([(0, P.BLUSH_DARK), (1, P.ROSE)], 990, H), stroke=P.PLUM, stroke_width=4))
    braid = dict(fill="none", stroke=P.GOLD, stroke_width=4, stroke_dasharray="16 10")
    if not s.bleed:
        s.add(path("M320 990 L480 990 L590 1280 L210 1280 Z", **braid))
    else:
        side = math.hypot(110, 290)
        below = side * (y1 - 1280) / 290.0
        s.add(path("M480 990 L%s %s" % (f(at(480, 590, y1)), f(y1)), stroke_dashoffset=160, **braid))
        s.add(path("M%s %s L210 1280 L320 990" % (f(at(320, 210, y1)), f(y1)),
                   stroke_dashoffset=(160 + side + 380 - below) % 26, **braid))
        # Where the canvas' outline crosses the carpet at its bottom edge, a gold stair rod holds it down.
        s.add(rect(at(300, 180, H) - 14, H, at(500, 620, H) - at(300, 180, H) + 28, 12, 6, fill=P.GOLD,
                   stroke=P.PLUM, stroke_width=3))
    _sparkles(s, ((200, 320, 14), (600, 300, 16)))


def title():
    """The title: a blush sky with hearts, a flower arch, a garden path."""
    return FullScreen(_title)


def _title(s):
    _base(s, P.LAVENDER_LIGHT, P.BLUSH_LIGHT)
    s.add(circle(400, 560, 380, fill=s.radial([(0, P.WHITE, 0.9), (1, P.WHITE, 0)])))
    # Hearts; past the canvas, a few more in the sky and beside it.
    for x, y, r in ((90, 560, 22), (710, 480, 28), (640, 760, 18), (150, 820, 16), (720, 130, 14),
                    (120, -150, 20), (560, -220, 26), (330, -60, 14), (-40, 240, 16), (845, 640, 18)):
        s.add(path(heart_d(x, y, r), fill=P.BLUSH, opacity=0.6))
    # Clouds.
    for cx, cy, k in ((140, 420, 1.0), (660, 330, 0.8), (700, -110, 0.9), (20, -200, 0.7)):
        for dx, dy, rr in ((-40, 0, 40), (0, -20, 50), (45, 0, 38)):
            s.add(circle(cx + dx * k, cy + dy * k, rr * k, fill=P.WHITE, opacity=0.85))
    # Hills, rolling on past the canvas' sides.
    _hill(s, "0 980 Q200 860 420 960 Q620 1040 800 930", "-200 1060 Q-100 1040", "Q890 875 1000 900",
          fill=P.MINT, stroke=P.PLUM, stroke_width=4)
    _hill(s, "0 1080 Q260 990 500 1070 Q680 1120 800 1060", "-260 1125 Q-130 1125", "Q860 1030 1000 1020",
          fill=P.MINT_DARK, opacity=0.6)
    if s.bleed:
        _garden_walls(s, 980, 930)
        _garden_path(s)
    # The flower arch that frames the Play button.
    s.add(path("M150 1000 L150 660 A250 250 0 0 1 650 660 L650 1000", fill="none", stroke=P.IVORY,
               stroke_width=34, stroke_linecap="round"))
    s.add(path("M150 1000 L150 660 A250 250 0 0 1 650 660 L650 1000", fill="none", stroke=P.PLUM,
               stroke_width=4, opacity=0.6))
    for i in range(17):
        a = math.radians(180 + i * 180 / 16.0)
        x, y = 400 + 250 * math.cos(a), 660 + 250 * math.sin(a)
        s.add(flower(x, y, 30, (P.BLUSH, P.WHITE, P.LAVENDER)[i % 3], outline=P.PLUM))
    for y in (720, 800, 880, 960):
        for x in (150, 650):
            s.add(flower(x, y, 26, (P.BLUSH, P.WHITE)[(y // 80) % 2], outline=P.PLUM))
    _sparkles(s, ((260, 300, 16), (560, 420, 12), (400, 220, 10), (250, -170, 14), (640, -40, 12)))


def level_select():
    """The hub: a warm ivory room with a garland, blush wallpaper with hearts, a light floor."""
    return FullScreen(_level_select)


def _level_select(s):
    _base(s, P.BLUSH_LIGHT, P.IVORY)
    for y in _grid(s.y0 - 12, 1100, 110, 60):
        first = 50 + (55 if (y - 60) // 110 % 2 else 0)
        # The canvas' rows start at `first`; past its left edge they go on, leaving out a heart its edge
        # would cut.
        for x in _grid(s.x0 - 12, s.x1 + 12, 110, first):
            if x >= first or (s.bleed and x + 12 <= 0):
                s.add(path(heart_d(x, y, 12), fill=P.WHITE, opacity=0.5))
    _garland(s, 0, sag=70)
    _floor(s, 1120, P.CREAM, P.WOOD)


def splash():
    """The splash: a dusk sky, a chapel with a heart window on a hill, wedding rings and petals."""
    return FullScreen(_splash)


def _splash(s):
    _base(s, P.LAVENDER, P.BLUSH_LIGHT)
    s.add(circle(400, 640, 420, fill=s.radial([(0, P.WHITE, 0.85), (1, P.WHITE, 0)])))
    # Stars; past the canvas, more of them in the sky and beside it.
    for x, y, r in ((80, 120, 10), (200, 70, 7), (700, 100, 12), (620, 190, 7), (120, 330, 8), (740, 360, 9),
                    (150, -80, 9), (330, -200, 11), (520, -110, 8), (690, -240, 10), (60, -260, 7),
                    (-40, 520, 8), (850, 600, 9)):
        s.add(path(star_d(x, y, r, r * 0.45), fill=P.WHITE, opacity=0.85))
    _hill(s, "0 1000 Q220 900 420 980 Q620 1050 800 960", "-200 1070 Q-110 1050", "Q890 905 1000 920",
          fill=P.MINT, stroke=P.PLUM, stroke_width=4)
    if s.bleed:
        _garden_walls(s, 1000, 960)
        _garden_path(s)
    # The chapel.
    s.add(rect(300, 760, 200, 230, 10, fill=P.IVORY, stroke=P.PLUM, stroke_width=5))
    s.add(path(poly([(280, 770), (400, 650), (520, 770)]), fill=P.BLUSH_DARK, stroke=P.PLUM, stroke_width=5,
               stroke_linejoin="round"))
    s.add(rect(372, 560, 56, 110, 6, fill=P.IVORY, stroke=P.PLUM, stroke_width=5))
    s.add(path(poly([(362, 570), (400, 500), (438, 570)]), fill=P.BLUSH_DARK, stroke=P.PLUM, stroke_width=5,
               stroke_linejoin="round"))
    s.add(path("M400 470 L400 505 M388 482 L412 482", stroke=P.GOLD, stroke_width=6, stroke_linecap="round",
               fill="none"))
    s.add(path(heart_d(400, 612, 16), fill=P.ROSE, stroke=P.PLUM, stroke_width=3))
    s.add(path("M370 990 L370 900 Q400 860 430 900 L430 990 Z", fill=P.GOLD, stroke=P.PLUM, stroke_width=4))
    for x in (330, 470):
        s.add(path("M%s 850 q-20 0 -20 -25 q0 -25 20 -25 q20 0 20 25 q0 25 -20 25 Z" % f(x), fill=P.SKY,
                   stroke=P.PLUM, stroke_width=3))
    # Rings at the top of the picture, under the title.
    s.add(circle(365, 420, 54, fill="none", stroke=P.PLUM, stroke_width=22))
    s.add(circle(365, 420, 54, fill="none", stroke=P.GOLD, stroke_width=13))
    s.add(circle(435, 420, 54, fill="none", stroke=P.PLUM, stroke_width=22))
    s.add(circle(435, 420, 54, fill="none", stroke=P.GOLD_LIGHT, stroke_width=13))
    s.add(path("M385 372 A54 54 0 0 1 419 380", fill="none", stroke=P.GOLD, stroke_width=13))
    s.add(path(round_diamond(435, 352), fill=P.WHITE, stroke=P.PLUM, stroke_width=4, stroke_linejoin="round"))
    # Petals.
    for i in range(14):
        x = (i * 173) % 760 + 20
        y = (i * 251) % 700 + 120
        s.add(ellipse(x, y, 12, 7, fill=(P.BLUSH, P.WHITE, P.BLUSH_DARK)[i % 3], opacity=0.85,
                      transform="rotate(%d %s %s)" % ((i * 47) % 180, f(x), f(y))))
    for x in (120, 230, 560, 690):
        s.add(flower(x, 1010 + (x % 3) * 10, 30, (P.WHITE, P.BLUSH)[x % 2], outline=P.PLUM))


def round_diamond(cx, cy):
    return poly([(cx - 22, cy), (cx - 12, cy - 14), (cx + 12, cy - 14), (cx + 22, cy), (cx, cy + 22)])
