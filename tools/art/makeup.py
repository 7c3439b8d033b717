"""The makeup room's own art: the wearable layers of the bride's face (lipsticks, irises, blush, eyeshadow,
five brow shapes and five mascara styles, each a symbol whose frame N is item N), the three short panels
that do not scroll (brow shapes, irises, lash styles) and the cleanser button.

Every face layer is drawn about its slot's anchor in characters.FACE_ANCHORS, in the slot's own
coordinates, and takes its colours from the same palette lists as the columns of pieces.py, so a swatch
and the face it makes are one colour. levels.py hands FACE_FILL to characters.face_layers("makeup")."""

import math

from . import characters as C
from . import itemart as A
from . import palette as P
from . import shapes as S
from .kit import item_slot_svg, two_state_button
from .library import key, layer, place
from .svg import Svg, circle, ellipse, group, path, rect, round_star_d, f

GROUP = "makeup"

EYE_DX = 70          # each eye's centre from the eyes' anchor (as in characters.eyes_svg)
BROW_COUNT = 5
LASH_COUNT = 5

# The face's slots and the symbols this module puts there.
FACE_FILL = {"mouth": "MakeupMouth", "eyes": "MakeupEyes", "blush": "MakeupBlush",
             "fardOneColor": "MakeupShadowSoft", "fardTwoColor": "MakeupShadow"}
for _i in range(1, BROW_COUNT + 1):
    FACE_FILL["mcSprancene%d" % _i] = "MakeupBrows%d" % _i
for _i in range(1, LASH_COUNT + 1):
    FACE_FILL["rimel_%d" % _i] = "MakeupLashes%d" % _i

# Bare at the start of a visit: she comes in with her own brows (shape 1, colour 1) and nothing else.
HIDDEN_AT_START = (["blush", "fardOneColor", "fardTwoColor"] + ["mcSprancene%d" % i for i in range(2, BROW_COUNT + 1)]
                   + ["rimel_%d" % i for i in range(1, LASH_COUNT + 1)])

# The short panels: symbol, instance, what their five items show. They stand where the columns do and
# share their frame; with nothing to scroll, the five items spread over the frame's height.
PLAIN_PANELS = [("IrisPanel", "mcPanelIris"), ("LashStylePanel", "mcPanelModelRiemel"),
                ("BrowShapePanel", "mcPanelModelSparence")]
PLAIN_STEP = 175     # item 1 at the frame's y 150, item 5 at 850, as a column shows them
HOLDER_X, HOLDER_Y, FIRST_ITEM_Y = 105, 75, 75

CLEANSER_XY = (80, 470)   # under the round buttons at the left, clear of the face


def _frames(lib, name, graphics):
    """A symbol of one layer whose frame N shows graphics[N - 1] and stops there (the game holds a pick
    with gotoAndStop)."""
    n = len(graphics)
    return lib.symbol(name, [layer("look", *[key(i + 1, graphic=g) for i, g in enumerate(graphics)])], frames=n,
                      actions={i: "stop" for i in range(1, n + 1)})


def _mirror(fn):
    return fn(-1) + fn(1)


def _tapered(points, widths, fill, edge=None, edge_w=2):
    """A stroke of varying width along a polyline: a brow, a lash or a wing of liner."""
    left, right = [], []
    for i, (x, y) in enumerate(points):
        x0, y0 = points[max(0, i - 1)]
        x1, y1 = points[min(len(points) - 1, i + 1)]
        dx, dy = x1 - x0, y1 - y0
        n = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / n, dx / n
        w = widths[i]
        left.append((x + nx * w, y + ny * w))
        right.append((x - nx * w, y - ny * w))
    pts = left + right[::-1]
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in pts) + " Z"
    return path(d, fill=fill, stroke=edge or fill, stroke_width=edge_w, stroke_linejoin="round")


def _bezier(p, t):
    """A point of a cubic Bezier curve given by four points."""
    u = 1 - t
    return tuple(u * u * u * p[0][i] + 3 * u * u * t * p[1][i] + 3 * u * t * t * p[2][i] + t * t * t * p[3][i]
                 for i in (0, 1))


# ---- lips, eyes, cheeks, lids --------------------------------------------------------------------------

def iris_swatch(s, colours):
    """An iris of a colour, close up: the ring, the pupil and two catch-lights."""
    iris, rim = colours
    grad = s.radial([(0, A.light(iris, 0.35)), (0.65, iris), (1, rim)], cx=0.5, cy=0.55, r=0.55)
    parts = [circle(0, 0, 44, fill=grad, stroke=P.PLUM, stroke_width=A.OUT)]
    for i in range(12):
        a = math.radians(i * 30)
        parts.append(A.ln("M%s %s L%s %s" % (f(22 * math.cos(a)), f(22 * math.sin(a)), f(36 * math.cos(a)),
                                             f(36 * math.sin(a))), rim, 2.5, opacity=0.55))
    parts += [circle(0, 0, 17, fill=P.PLUM), circle(12, -13, 9, fill=P.WHITE), circle(-11, 13, 4, fill=P.WHITE)]
    return "".join(parts)


def blush_svg(colour):
    """Both cheeks about the cheeks' anchor: a round flush, strongest in its middle, and a little glow."""
    s = Svg([-172, -44, 172, 48])
    grad = s.radial([(0, colour, 0.85), (0.55, colour, 0.6), (1, colour, 0)])
    s.add(_mirror(lambda k: ellipse(110 * k, 4, 56, 38, fill=grad)))
    s.add(_mirror(lambda k: ellipse(102 * k, -6, 12, 6, fill=P.WHITE, opacity=0.35)))
    return s


def shadow_d(x, k, lift=0):
    """One lid's eyeshadow, from the inner corner over the lid to a flick past the outer corner; its
    lower edge follows the lid line, so the eye (drawn over it) hides nothing of it but the lid's edge."""
    ix, ox = x - 48 * k, x + 46 * k
    return ("M%s 4 C%s %s %s %s %s %s Q%s -4 %s 2 C%s -52 %s -52 %s 4 Z" % (
        f(ix), f(x - 52 * k), f(-74 - lift), f(x + 30 * k), f(-104 - lift), f(x + 66 * k), f(-24 - lift * 0.5),
        f(x + 54 * k), f(ox), f(x + 40 * k), f(x - 40 * k), f(ix)))


def shadow_svg(colour):
    """Eyeshadow on both lids about the eyes' anchor, deepest at the lash line and fading to the brow."""
    s = Svg([-140, -112, 140, 12])
    grad = s.linear([(0, colour, 0.35), (0.6, colour, 0.85), (1, colour, 0.95)])
    soft = s.linear([(0, colour, 0), (1, colour, 0.45)])
    for k in (-1, 1):
        x = EYE_DX * k
        s.add(path(shadow_d(x, k, 8), fill=soft))
        s.add(path(shadow_d(x, k), fill=grad))
        s.add(A.ln("M%s -42 Q%s -64 %s -36" % (f(x - 34 * k), f(x + 6 * k), f(x + 46 * k)), A.dark(colour, 0.25),
                   3, opacity=0.4))
        for dx, dy, r in ((-14, -54, 2.5), (12, -62, 2), (32, -44, 2.5)):
            s.add(circle(x + dx * k, dy, r, fill=P.WHITE, opacity=0.75))
    return s


def shadow_soft_svg():
    """The lids' soft first layer: a pearly wash from the lash line up to the brow bone."""
    s = Svg([-140, -112, 140, 12])
    wash = s.linear([(0, P.PEARL, 0), (1, P.BLUSH_LIGHT, 0.7)])
    for k in (-1, 1):
        s.add(path(shadow_d(EYE_DX * k, k, 14), fill=wash))
    return s


# ---- brows ---------------------------------------------------------------------------------------------

# The five brow shapes, for the brow on the screen's right (the left one is its mirror), about the brows'
# anchor: the curve from the inner end to the tail, and the half-width at the inner end and at the tail.
BROW_SHAPES = [
    ("soft", ((24, 2), (46, -18), (88, -26), (120, 4)), 7.5, 3.0),       # her own gentle arch
    ("straight", ((22, -2), (54, -8), (90, -12), (124, -6)), 8.0, 3.0),
    ("arched", ((26, 6), (58, -14), (86, -40), (118, 10)), 7.0, 2.5),    # a high peak, a steep tail
    ("thin", ((28, 4), (48, -30), (96, -32), (118, 6)), 3.2, 2.0),       # a fine round line
    ("bold", ((20, 2), (50, -22), (92, -24), (122, 0)), 13.0, 4.5),
]


def _brow_points(shape, k=1, n=22):
    _name, pts, w0, w1 = shape
    pts = [(x * k, y) for x, y in pts]
    out = [_bezier(pts, i / float(n - 1)) for i in range(n)]
    # Full at the inner end, the widest a little in, tapering to the tail.
    widths = [w0 + (w1 - w0) * (t ** 1.4) + w0 * 0.15 * math.sin(math.pi * t) for t in (i / float(n - 1)
                                                                                        for i in range(n))]
    return out, widths


def brow_parts(shape, colour, k):
    pts, widths = _brow_points(shape, k)
    parts = [_tapered(pts, widths, colour, A.dark(colour, 0.3), 2)]
    # A few fine hairs at the inner end, so a brow reads as hair and not paint.
    for i in (1, 3, 5):
        (x0, y0), w = pts[i], widths[i]
        parts.append(A.ln("M%s %s L%s %s" % (f(x0 - 2 * k), f(y0 + w * 0.6), f(x0 + 3 * k), f(y0 - w * 0.7)),
                          A.light(colour, 0.3), 1.6, opacity=0.8))
    return "".join(parts)


def brows_svg(shape, colour):
    s = Svg([-140, -56, 140, 30])
    s.add(_mirror(lambda k: brow_parts(shape, colour, k)))
    return s


def brow_item(s, shape):
    """A brow shape on a patch of skin, over the closed lid it frames."""
    _name, pts, _w0, _w1 = shape
    cx = (pts[0][0] + pts[3][0]) / 2.0
    return "".join([
        ellipse(0, 6, 50, 40, fill=P.SKIN, stroke=P.SKIN_SHADE, stroke_width=2.5),
        A.ln("M-30 26 Q0 40 30 26", P.PLUM_SOFT, 3.5, opacity=0.7),
        A.tr(brow_parts(shape, P.HAIR_DARK, 1), -cx * 0.82, 8, 0.82),
    ])


# ---- lashes --------------------------------------------------------------------------------------------

# The five mascara styles: lashes along the upper lid as (place along the lid from the inner corner 0 to
# the outer 1, length, angle from straight up towards the outer corner in degrees, curl: how far the tip
# turns further out, base half-width), then the lower lashes' places round the bottom of the eye, and
# whether the style has a wing of liner.
LASH_STYLES = [
    ("natural", [(0.52, 12, 18, 14, 2.4), (0.66, 14, 30, 16, 2.6), (0.79, 16, 44, 16, 2.8),
                 (0.9, 16, 58, 14, 2.8), (0.98, 14, 70, 10, 2.6)], None, False),
    ("long", [(0.3, 20, -4, 18, 2.6), (0.43, 25, 8, 20, 2.8), (0.56, 29, 20, 20, 3), (0.68, 32, 32, 20, 3.2),
              (0.79, 34, 44, 20, 3.2), (0.89, 34, 56, 18, 3.2), (0.98, 30, 68, 14, 3)], None, False),
    ("curled", [(0.34, 20, -20, 60, 2.8), (0.48, 23, -10, 62, 3), (0.62, 25, 0, 64, 3), (0.75, 26, 10, 64, 3.2),
                (0.87, 25, 22, 62, 3.2), (0.97, 22, 34, 56, 3)], None, False),
    ("wing", [(0.8, 20, 40, 20, 3), (0.89, 26, 52, 18, 3.2), (0.97, 28, 64, 14, 3.2)], None, True),
    ("doll", [(0.06 + i * 0.115, 17, -44 + i * 14, 0, 3.4) for i in range(9)], [0.25, 0.4, 0.55, 0.7, 0.85],
     False),
]

LID = lambda x, k: ((x - 46 * k, 0), (x - 40 * k, -52), (x + 40 * k, -52), (x + 46 * k, 0))  # noqa: E731


def _lash(root, k, angle, length, curl, w, colour):
    """One lash from its root at `angle` from straight up (towards the outer corner), its tip turning
    `curl` degrees further out, tapered to a point."""
    pts, widths = [], []
    x, y = root
    n = 8
    for i in range(n):
        t = i / float(n - 1)
        a = math.radians(angle + curl * t * t)
        pts.append((x, y))
        widths.append(w * (1 - t) + 0.5 * t)
        x += k * math.sin(a) * length / (n - 1)
        y -= math.cos(a) * length / (n - 1)
    return _tapered(pts, widths, colour, P.PLUM, 1.2)


def lash_parts(style, colour, x, k):
    """One eye's mascara: the lash line darkened in the colour, the lashes, and the style's extras."""
    _name, upper, lower, wing = style
    lid = LID(x, k)
    parts = []
    if wing:
        # Liner thickening towards the outer corner and flicking up past it.
        pts = [_bezier(lid, 0.2 + 0.8 * i / 11.0) for i in range(12)]
        pts += [(x + 56 * k, -7), (x + 66 * k, -15), (x + 76 * k, -24)]
        widths = [2 + 5 * i / 11.0 for i in range(12)] + [5, 3.5, 1]
        parts.append(_tapered(pts, widths, colour, P.PLUM, 1.6))
    else:
        parts.append(path("M%s %s C%s %s %s %s %s %s" % tuple(f(v) for pt in lid for v in pt), fill="none",
                          stroke=colour, stroke_width=4, stroke_linecap="round"))
    for t, length, angle, curl, w in upper:
        x0, y0 = _bezier(lid, t)
        parts.append(_lash((x0, y0 - 2), k, angle, length, curl, w, colour))
    for t in lower or ():
        # Lower lashes round the bottom of the eye, pointing down and out.
        c, sn = math.cos(math.pi * t), math.sin(math.pi * t)
        root = (x - 42 * k * c, 4 + 44 * sn)
        parts.append(_lash(root, k, 180 - 90 * (1 - t) * 0.9 - 30 * t, 10, 0, 2.2, colour))
    return "".join(parts)


def lashes_svg(style, colour):
    s = Svg([-150, -96, 150, 70])
    s.add(_mirror(lambda k: lash_parts(style, colour, EYE_DX * k, k)))
    return s


def lash_item(s, style):
    """One open eye wearing the style, in black."""
    grad = s.linear([(0, P.IRIS_DARK), (1, P.IRIS)])
    eye = "".join([
        ellipse(0, 4, 42, 46, fill=P.WHITE, stroke=P.PLUM, stroke_width=3),
        circle(0, 10, 31, fill=grad), circle(0, 12, 15, fill=P.PLUM), circle(11, -2, 9, fill=P.WHITE),
        A.ln("M-46 0 C-40 -52 40 -52 46 0", P.PLUM, 8),
        lash_parts(style, P.LASH_BLACK, 0, 1),
    ])
    # Lashes reach up and out: shift the eye down and left a little so the whole style sits in the ring.
    return A.tr(eye, -9, 10, 0.78)


def lash_style_icon(s):
    """The category of mascara styles: a wide-open eye with long, curled lashes."""
    return lash_item(s, LASH_STYLES[1])


# ---- the cleanser --------------------------------------------------------------------------------------

def cleanser_svg(pressed=False):
    """A bottle of make-up remover on a round mint button, a cotton pad leaning on it. 116 across like
    the round buttons above it; the bottle's cap rises a little over the rim."""
    r = S.ROUND_R
    s = Svg([-r - 6, -r - 22, r + 6, r + 14])
    dy = S.PRESS_DY if pressed else 0
    if not pressed:
        s.add(S.soft_circle_shadow(0, 0, r, dy=10))
    else:
        s.add(circle(0, S.PRESS_DY + 2, r, fill=P.SHADOW, opacity=P.SHADOW_ALPHA))
    light, mid, dark = S.FACES["mint"]
    face = s.linear([(0, mid if pressed else light), (1, dark)])
    bottle = s.linear([(0, P.SKY), (0.5, P.WHITE), (1, P.SKY_DARK)], x2=1, y2=0)
    parts = [circle(0, 0, r, fill=P.IVORY, stroke=P.PLUM, stroke_width=S.OUTLINE),
             circle(0, 0, r - 9, fill=face, stroke=dark, stroke_width=2)]
    if not pressed:
        parts.append(ellipse(-r * 0.25, -r * 0.5, r * 0.45, r * 0.2, fill=P.WHITE, opacity=0.5))
    parts += [
        # The bottle: a rounded body, a label with a drop, a pink flip cap.
        A.sh("M-20 -26 Q-26 -26 -26 -18 L-26 30 Q-26 40 -16 40 L16 40 Q26 40 26 30 L26 -18 Q26 -26 20 -26 Z",
             bottle, 4),
        rect(-17, -8, 34, 30, 8, fill=P.IVORY, stroke=P.PLUM, stroke_width=2.5),
        path("M0 -2 Q8 8 8 12 Q8 18 0 18 Q-8 18 -8 12 Q-8 8 0 -2 Z", fill=P.SKY_DARK, stroke=P.PLUM,
             stroke_width=2),
        A.sh("M-12 -26 L-12 -40 Q-12 -46 -6 -46 L6 -46 Q12 -46 12 -40 L12 -26 Z", P.BLUSH_DARK, 4),
        A.sh("M-6 -46 L-6 -56 L8 -56 L8 -46 Z", P.ROSE, 3),
        A.ln("M-18 -16 L-18 30", P.WHITE, 4, opacity=0.7),
        # The cotton pad, leaning on the bottle's foot.
        group([ellipse(0, 0, 24, 22, fill=P.WHITE, stroke=P.PLUM, stroke_width=3.5),
               ellipse(0, 0, 17, 15, fill="none", stroke=P.SILVER, stroke_width=2, stroke_dasharray="3 4"),
               ellipse(-6, -6, 6, 4, fill=P.BLUSH_LIGHT, opacity=0.9)],
              transform="translate(26 30) rotate(-18)"),
        path(round_star_d(-36, -20, 9, 3.5), fill=P.WHITE, stroke=P.PLUM, stroke_width=2),
    ]
    s.add(group(parts, transform="translate(0 %s)" % f(dy)) if dy else "".join(parts))
    return s


# ---- the library ---------------------------------------------------------------------------------------

def _item_button(lib, name, draw):
    def content(s):
        return A.tr(draw(s), 0, 0, 0.95)
    return two_state_button(lib, name, item_slot_svg(False, content), item_slot_svg(True, content))


def _face(lib):
    mouths = ["face_mouth_rest"] + [lib.graphic("makeup_lips_%d" % i, C.mouth_svg("rest", c))
                                    for i, c in enumerate(P.LIPSTICKS, 1)]
    _frames(lib, "MakeupMouth", mouths)
    eyes = ["face_eyes_open"] + [lib.graphic("makeup_eyes_%d" % i, C.eyes_svg("open", c, d))
                                 for i, (c, d) in enumerate(P.IRISES[1:], 2)]
    _frames(lib, "MakeupEyes", eyes)
    _frames(lib, "MakeupBlush", [lib.graphic("makeup_blush_%d" % i, blush_svg(c)) for i, c in enumerate(P.BLUSHES, 1)])
    _frames(lib, "MakeupShadow", [lib.graphic("makeup_shadow_%d" % i, shadow_svg(c))
                                  for i, c in enumerate(P.EYESHADOWS, 1)])
    _frames(lib, "MakeupShadowSoft", [lib.graphic("makeup_shadow_soft", shadow_soft_svg())])
    for n, shape in enumerate(BROW_SHAPES, 1):
        _frames(lib, "MakeupBrows%d" % n, [lib.graphic("makeup_brows_%s_%d" % (shape[0], i), brows_svg(shape, c))
                                           for i, c in enumerate(P.BROW_COLOURS, 1)])
    for n, style in enumerate(LASH_STYLES, 1):
        _frames(lib, "MakeupLashes%d" % n, [lib.graphic("makeup_lashes_%s_%d" % (style[0], i), lashes_svg(style, c))
                                            for i, c in enumerate(P.MASCARAS, 1)])


def _plain_panels(lib):
    draws = {
        "IrisPanel": ("Iris", [lambda s, c=c: iris_swatch(s, c) for c in P.IRISES]),
        "LashStylePanel": ("LashStyle", [lambda s, st=st: lash_item(s, st) for st in LASH_STYLES]),
        "BrowShapePanel": ("BrowShape", [lambda s, sh=sh: brow_item(s, sh) for sh in BROW_SHAPES]),
    }
    for name, _inst in PLAIN_PANELS:
        stem, items = draws[name]
        keys = []
        for i, draw in enumerate(items, 1):
            sym = _item_button(lib, "Item%s%d" % (stem, i), draw)
            keys.append(place("item_%d" % i, symbol=sym, name="item_%d" % i, y=FIRST_ITEM_Y + (i - 1) * PLAIN_STEP))
        holder = lib.symbol(stem + "Column", keys)
        lib.symbol(name, [place("frame", graphic="scroll_panel_frame"),
                          place("holder", symbol=holder, name="holder", x=HOLDER_X, y=HOLDER_Y)])


def screen_pieces():
    """What the makeup screen holds besides the kit's pieces: the cleanser."""
    return [place("demachiant", symbol="CleanserButton", name="demachiant", x=CLEANSER_XY[0], y=CLEANSER_XY[1])]


def build(lib):
    _face(lib)
    _plain_panels(lib)
    two_state_button(lib, "CleanserButton", cleanser_svg(False), cleanser_svg(True))
