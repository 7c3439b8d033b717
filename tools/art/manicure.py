"""The manicure salon's own art. The care steps: the bride's hand close up (`body`) with the spots of the
three steps drawn as what they are (dry skin to soak away, overgrown cuticles to push back, rough edges to
file), the three tools in the row and the cursor that carries them (`mouseC`, the pusher animated), the
progress bar and the step hints. The polish: the whole hand (`bodyM`) with five nails in six shapes,
rings and bracelets, a pulsing hint over each nail; the zoomed finger with its nail; the item panel of
four pages (shapes, accessories, polish colours, patterns); the polish controls of the row and the two
copy buttons.

A nail (`ManicureNail`) is drawn upright, tip up, on the box of characters' bare nail ([-30, -42, 30, 42]),
so it fits every slot that a BrideNail fits: its frame K is shape K; `paint` (class NailColor) holds the
polish, kept inside the nail by `nailShape`, whose frame K is shape K filled; `patterns` and `sparkle`
lie over the polish within the part of the nail that all shapes share, so they fit every shape.
levels.py places the Nail screen with screen_layers()."""

import math

from . import characters as C
from . import palette as P
from . import shapes as S
from . import text as T
from .kit import category_frame_svg, item_slot_svg, pill, two_state_button
from .text import _
from .library import key, layer, place
from .svg import Svg, circle, ellipse, group, heart_d, path, rect, round_star_d, star_d, twinkle_d, f
from .pieces import ROW_Y

GROUP = "manicure"

OUT = 3              # detail outline inside a nail
NAIL_BOX = [-30, -42, 30, 42]

# The polish colours of the colour page, item K = entry K of the game's table (0 and 2 are one blue).
POLISH = ["#30CDFF", "#FF109C", "#30CDFF", "#F0C468", "#D40E09", "#6513C9"]

# The nail shapes, item and frame K = SHAPES[K - 1]: the base is the same curve, the tips differ.
_BASE = " L24 30 Q0 44 -24 30 Z"
SHAPES = [
    ("round", "M-24 30 L-24 -14 C-24 -46 24 -46 24 -14" + _BASE),
    ("square", "M-24 30 L-24 -30 Q-24 -37 -17 -37 L17 -37 Q24 -37 24 -30" + _BASE),
    ("oval", "M-24 30 L-24 -6 C-24 -30 -14 -41 0 -41 C14 -41 24 -30 24 -6" + _BASE),
    ("almond", "M-24 30 L-23 -4 C-22 -22 -8 -36 0 -41 C8 -36 22 -22 23 -4" + _BASE),
    ("stiletto", "M-24 30 L-23 6 Q-12 -14 0 -41.5 Q12 -14 23 6" + _BASE),
    ("coffin", "M-24 30 L-24 -4 L-13 -39 Q0 -41 13 -39 L24 -4" + _BASE),
]
# Where every shape has nail: patterns and glitter stay inside it.
COMMON = (-15, -12, 30, 42, 12)

PATTERNS = ["hearts", "dots", "daisy", "stripes", "stars", "gems"]

# Accessories, item and `cat_K` = ACCESSORIES[K - 1]: (what, where, metal, gem). The rings of the ring
# finger (1, 2, 3, 6) are worn one at a time, and so are the bracelets (4, 7); the little finger's ring
# (5) goes with anything.
ACCESSORIES = [
    ("solitaire", "ring", P.GOLD, P.SILVER_LIGHT),
    ("heart", "ring", P.SILVER, P.RUBY),
    ("pearl flower", "ring", P.BLUSH_DARK, P.PEARL),
    ("pearls", "wrist", P.PEARL, P.PEARL),
    ("midi", "little", P.SILVER, P.EMERALD),
    ("sapphires", "ring", P.GOLD, P.SAPPHIRE),
    ("charm chain", "wrist", P.GOLD, P.ROSE),
]
FINGER_OF = {"ring": 3, "little": 4}   # index in characters.FINGERS
WRIST_Y = 330                          # the bracelets' line, below the palm centre

# The close view of the care steps: the hand larger, palm centre here.
CLOSE_X, CLOSE_Y, CLOSE_K = 400, 600, 1.15
# Dry skin on the back of her hand (palm coordinates): step 1, it fades under the sponge.
DRY_SKIN = [(-92, -58, -12), (8, -84, 8), (96, -44, 20), (-58, 66, 4), (62, 82, -16), (-4, 196, 10)]

# The zoomed finger: its nail's centre and scale.
ZOOM_X, ZOOM_Y, ZOOM_K = 300, 520, 4.0

# The row: the tools at its start, the hand view's words 800 further, the polish controls 1600 further.
TOOL_X = (200, 400, 600)
HAND_VIEW_X = 1200
CONTROLS_X0, CONTROLS_STEP = 1682, 127

PANEL_X, PANEL_Y, PANEL_W, PANEL_H = 586, 126, 206, 1000
PANEL_ITEM_X, PANEL_FIRST_Y, PANEL_STEP, PANEL_ITEM_K = 689, 206, 136, 0.92

BAR_X, BAR_Y, BAR_W = 200, 64, 400
HINT_ARROW_Y = 1062
COPY_Y = 1030


def _sh(d, fill, w=OUT, **kw):
    return path(d, fill=fill, stroke=P.PLUM, stroke_width=w, stroke_linejoin="round", **kw)


def _ln(d, colour=P.PLUM, w=OUT, **kw):
    return path(d, fill="none", stroke=colour, stroke_width=w, stroke_linecap="round", stroke_linejoin="round", **kw)


def _tr(parts, x=0, y=0, k=1, rot=0):
    return group(parts, transform="translate(%s %s) rotate(%s) scale(%s)" % (f(x), f(y), f(rot), f(k)))


def _clip(s, d):
    cid = s.uid("c")
    s.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, d))
    return "url(#%s)" % cid


def _common_d():
    x, y, w, h, r = COMMON
    return ("M%s %s h%s a%s %s 0 0 1 %s %s v%s a%s %s 0 0 1 %s %s h%s a%s %s 0 0 1 %s %s v%s a%s %s 0 0 1 %s %s Z"
            % (f(x + r), f(y), f(w - 2 * r), f(r), f(r), f(r), f(r), f(h - 2 * r), f(r), f(r), f(-r), f(r),
               f(-(w - 2 * r)), f(r), f(r), f(-r), f(-r), f(-(h - 2 * r)), f(r), f(r), f(r), f(-r)))


# ---- the nail -------------------------------------------------------------------------------------

def bare_nail_svg(d):
    s = Svg(NAIL_BOX)
    s.add(path(d, fill=s.linear([(0, P.WHITE), (1, P.NAIL)]), stroke=P.PLUM, stroke_width=C.OUT,
               stroke_linejoin="round"))
    s.add(path("M-16 30 Q0 20 16 30", fill="none", stroke=P.BLUSH, stroke_width=3, opacity=0.8))
    s.add(rect(-14, -12, 7, 26, 3.5, fill=P.WHITE, opacity=0.6))
    return s


def filled_nail_svg(d):
    s = Svg(NAIL_BOX)
    s.add(path(d, fill=P.NAIL))
    return s


def nail_rim_svg(d):
    """Over the polish: the outline again, so the paint meets a clean edge, and a streak of gloss."""
    s = Svg(NAIL_BOX)
    s.add(path(d, fill="none", stroke=P.PLUM, stroke_width=C.OUT, stroke_linejoin="round"))
    s.add(rect(-15, -14, 6, 30, 3, fill=P.WHITE, opacity=0.45))
    s.add(circle(-12, -22, 2.6, fill=P.WHITE, opacity=0.6))
    return s


def pattern_parts(s, kind):
    """Pattern `kind` within the part of the nail that every shape has (its clip is registered in `s`)."""
    parts = []
    if kind == "hearts":
        for x, y, k in ((-6, -2, 7), (7, 10, 6), (-5, 20, 5)):
            parts.append(_sh(heart_d(x, y, k), P.WHITE, 2))
    elif kind == "dots":
        for i, y in enumerate((-6, 6, 18, 30)):
            for x in ((-9, 3, 15) if i % 2 else (-15, -3, 9)):
                parts.append(circle(x, y, 3.6, fill=P.WHITE, stroke=P.PLUM, stroke_width=1.2))
    elif kind == "daisy":
        for a in range(0, 360, 60):
            r = math.radians(a)
            cx, cy = math.cos(r) * 8, 8 + math.sin(r) * 8
            parts.append(ellipse(cx, cy, 5.5, 3.6, fill=P.WHITE, stroke=P.PLUM, stroke_width=1.4,
                                 transform="rotate(%s %s %s)" % (a, f(cx), f(cy))))
        parts.append(circle(0, 8, 4.5, fill=P.GOLD, stroke=P.PLUM, stroke_width=1.4))
        parts.append(circle(9, 26, 2.5, fill=P.WHITE))
        parts.append(circle(-9, -6, 2, fill=P.WHITE))
    elif kind == "stripes":
        for i in range(-4, 5):
            x = i * 11
            parts.append(path("M%s 34 L%s -16" % (f(x - 10), f(x + 16)), fill="none", stroke=P.GOLD,
                              stroke_width=4.5))
            parts.append(path("M%s 34 L%s -16" % (f(x - 6), f(x + 20)), fill="none", stroke=P.WHITE,
                              stroke_width=1.5, opacity=0.9))
    elif kind == "stars":
        for x, y, r in ((-5, -2, 7), (7, 14, 5.5), (-6, 26, 4.5)):
            parts.append(_sh(star_d(x, y, r, r * 0.45), P.GOLD_LIGHT, 1.5))
    elif kind == "gems":
        for x, y, r in ((-10, 24, 3.6), (0, 27, 4.2), (10, 24, 3.6), (0, 12, 5)):
            parts.append(circle(x, y, r, fill=P.SKY, stroke=P.PLUM, stroke_width=1.2))
            parts.append(circle(x - r * 0.35, y - r * 0.35, r * 0.3, fill=P.WHITE))
    return group(parts, clip_path=_clip(s, _common_d()))


def glitter_parts(s):
    parts = []
    for i in range(34):
        x = -14 + (i * 37 % 29)
        y = -10 + (i * 53 % 40)
        parts.append(circle(x, y, 1.2 + (i % 3) * 0.5, fill=(P.GOLD_LIGHT, P.WHITE, P.GOLD)[i % 3], opacity=0.95))
    for x, y, r in ((-7, -4, 4.5), (8, 10, 5), (-4, 24, 4)):
        parts.append(path(twinkle_d(x, y, r), fill=P.WHITE))
    return group(parts, clip_path=_clip(s, _common_d()))


def _on_nail(parts_fn):
    s = Svg(NAIL_BOX)
    s.add(parts_fn(s))
    return s


def _frames_of(lib, name, graphics, cls=""):
    """One layer whose frame N shows graphics[N - 1] (None: nothing), each frame stopping."""
    n = len(graphics)
    keys = [key(i + 1, graphic=g) if g else key(i + 1) for i, g in enumerate(graphics)]
    return lib.symbol(name, [layer("look", *keys)], frames=n, cls=cls, actions={i: "stop" for i in range(1, n + 1)})


def _build_nail(lib):
    bare = [lib.graphic("mani_nail_%s" % n, bare_nail_svg(d)) for n, d in SHAPES]
    filled = [lib.graphic("mani_nail_%s_fill" % n, filled_nail_svg(d)) for n, d in SHAPES]
    rims = [lib.graphic("mani_nail_%s_rim" % n, nail_rim_svg(d)) for n, d in SHAPES]
    _frames_of(lib, "ManicureNailShape", filled)
    lib.symbol("ManicureNailPaint", [place("colorHolder", symbol="NailPaintHolder", name="colorHolder"),
                                     place("nailShape", symbol="ManicureNailShape", name="nailShape")],
               cls="NailColor")
    pats = [lib.graphic("mani_pattern_%s" % p, _on_nail(lambda s, p=p: pattern_parts(s, p))) for p in PATTERNS]
    _frames_of(lib, "ManicureNailPatterns", pats + [None])
    _frames_of(lib, "ManicureNailGlitter", [lib.graphic("mani_glitter", _on_nail(glitter_parts)), None])
    n = len(SHAPES)
    lib.symbol("ManicureNail", [
        layer("shape", *[key(i + 1, graphic=g) for i, g in enumerate(bare)]),
        place("paint", symbol="ManicureNailPaint", name="paint"),
        layer("rim", *[key(i + 1, graphic=g) for i, g in enumerate(rims)]),
        place("patterns", symbol="ManicureNailPatterns", name="patterns"),
        place("sparkle", symbol="ManicureNailGlitter", name="sparkle"),
    ], frames=n, actions={i: "stop" for i in range(1, n + 1)})


# ---- the hand and what it wears -----------------------------------------------------------------

def ring_parts(metal, gem, kind, width):
    """A ring across a finger of `width`, in the finger's frame (the finger points up, the band at y 0)."""
    w = width / 2 + 5
    out = [rect(-w, -7, 2 * w, 15, 7.5, fill=metal, stroke=P.PLUM, stroke_width=3),
           rect(-w + 6, -4, 2 * w - 12, 3, 1.5, fill=P.WHITE, opacity=0.6)]
    if kind == "solitaire":
        out += [path("M-10 -6 L-6 -16 L6 -16 L10 -6 Z", fill=metal, stroke=P.PLUM, stroke_width=2.5),
                path("M0 -30 L13 -18 L0 -6 L-13 -18 Z", fill=gem, stroke=P.PLUM, stroke_width=2.5),
                path("M-6 -19 L0 -26 L3 -22", fill="none", stroke=P.SKY_DARK, stroke_width=2)]
    elif kind == "heart":
        out += [_sh(heart_d(0, -16, 13), gem, 2.5), circle(-5, -20, 2.5, fill=P.WHITE, opacity=0.8)]
    elif kind == "pearl flower":
        for a in range(0, 360, 72):
            r = math.radians(a - 90)
            out.append(circle(math.cos(r) * 9, -14 + math.sin(r) * 9, 6, fill=gem, stroke=P.PLUM, stroke_width=2))
        out.append(circle(0, -14, 4.5, fill=P.GOLD, stroke=P.PLUM, stroke_width=2))
    elif kind == "sapphires":
        for x in (-13, 13, 0):
            out.append(circle(x, -13 if x == 0 else -10, 8 if x == 0 else 6.5, fill=gem, stroke=P.PLUM,
                              stroke_width=2))
            out.append(circle(x - 2, -15 if x == 0 else -12, 2, fill=P.WHITE, opacity=0.8))
    elif kind == "midi":
        out += [rect(-w, -20, 2 * w, 8, 4, fill=metal, stroke=P.PLUM, stroke_width=2.5),
                circle(0, -9, 5.5, fill=gem, stroke=P.PLUM, stroke_width=2)]
    return "".join(out)


def bracelet_parts(kind, metal, gem):
    """Round her wrist, in the hand's coordinates about the bracelets' line."""
    out = []
    if kind == "pearls":
        for i in range(15):
            t = i / 14.0
            out.append(circle(-124 + 248 * t, -6 + 80 * t * (1 - t), 10, fill=metal, stroke=P.PLUM, stroke_width=2.5))
            out.append(circle(-127 + 248 * t, -9 + 80 * t * (1 - t), 3, fill=P.WHITE))
    else:
        arc = "M-124 -6 Q0 34 124 -6"
        out += [_ln(arc, P.PLUM, 14), _ln(arc, metal, 8), _ln(arc, P.GOLD_LIGHT, 3, stroke_dasharray="6 6"),
                _ln("M0 14 L0 22", P.PLUM, 3), _sh(heart_d(0, 33, 16), gem, 3),
                circle(-5, 28, 3, fill=P.WHITE, opacity=0.8)]
        for x in (-70, 70):
            out.append(circle(x, 8, 6, fill=P.PEARL, stroke=P.PLUM, stroke_width=2))
    return "".join(out)


def accessory_thumb(s, kind, where, metal, gem):
    if where == "wrist":
        return _tr([bracelet_parts(kind, metal, gem)], y=-6, k=0.38)
    return _tr([ring_parts(metal, gem, kind, 44)], y=12, k=1.45)


def _finger_point(index, along):
    (bx, by), angle, _length, width = C.FINGERS[index]
    a = math.radians(angle)
    return bx + math.sin(a) * along, by - math.cos(a) * along, angle, width


def _accessory_layers(lib):
    out = []
    for k, (kind, where, metal, gem) in enumerate(ACCESSORIES, 1):
        if where == "wrist":
            s = Svg([-140, -40, 140, 56])
            s.add(bracelet_parts(kind, metal, gem))
            x, y, rot = 0, WRIST_Y, 0
        else:
            x, y, rot, width = _finger_point(FINGER_OF[where], 40 if where == "ring" else 92)
            s = Svg([-width / 2 - 12, -32, width / 2 + 12, 16])
            s.add(ring_parts(metal, gem, kind, width))
        g = lib.graphic("mani_accessory_%d" % k, s)
        sym = lib.symbol("ManicureAccessory%d" % k, [layer("look", key(1, graphic=g), key(2))], frames=2,
                         actions={1: "stop", 2: "stop"})
        out.append(layer("cat_%d" % k, key(1, symbol=sym, name="cat_%d" % k, x=C.HAND_X + x, y=C.HAND_Y + y,
                                           rot=rot)))
    return out


def _hint(lib):
    """A ring that pulses over a nail to say "tap me": at rest on frame 1, it loops 2 to 99; the game
    sends it to the empty frame 100 when a nail is chosen."""
    s = Svg([-64, -64, 64, 64])
    s.add(circle(0, 0, 50, fill=P.WHITE, opacity=0.25, stroke=P.GOLD, stroke_width=7))
    s.add(circle(0, 0, 50, fill="none", stroke=P.WHITE, stroke_width=2.5, stroke_dasharray="10 9"))
    s.add(path(twinkle_d(40, -40, 14), fill=P.GOLD_LIGHT, stroke=P.PLUM, stroke_width=2))
    g = lib.graphic("mani_nail_hint", s)
    return lib.symbol("ManicureNailHint", [layer("pulse", key(1, graphic=g, sx=0.8, sy=0.8),
                                                 key(2, graphic=g, sx=0.8, sy=0.8, tween=True),
                                                 key(26, graphic=g, sx=1.15, sy=1.15, alpha=0.5, tween=True),
                                                 key(50, graphic=g, sx=0.8, sy=0.8, tween=True),
                                                 key(74, graphic=g, sx=1.15, sy=1.15, alpha=0.5, tween=True),
                                                 key(99, graphic=g, sx=0.8, sy=0.8), key(100))],
                      frames=100, actions={1: "stop", 99: "gotoAndPlay 2", 100: "stop"})


def hand_symbol(lib):
    hint = _hint(lib)
    hints = [layer("hint_%d" % i, key(1, symbol=hint, name="hint_%d" % i, x=C.HAND_X + x, y=C.HAND_Y + y))
             for i, (x, y, _r, _k) in enumerate(C.nail_anchors(), 1)]
    fill = {"nail_%d" % i: "ManicureNail" for i in range(1, 6)}
    return lib.symbol("ManicureHand", C.hand_layers(fill, _accessory_layers(lib) + hints))


# ---- the close view and its spots ---------------------------------------------------------------

def dry_skin_svg(seed):
    s = Svg([-46, -32, 46, 32])
    blob = "M-40 -4 C-38 -24 -10 -30 8 -26 C30 -24 44 -12 40 4 C38 22 12 30 -6 27 C-28 26 -42 14 -40 -4 Z"
    s.add(path(blob, fill=P.IVORY, opacity=0.92, stroke=P.SKIN_SHADE, stroke_width=2.5))
    s.add(path(blob, fill=P.CREAM, opacity=0.6, transform="scale(0.7)"))
    for i in range(5):
        x = -26 + ((i * 19 + seed * 7) % 52)
        y = -14 + ((i * 13 + seed * 5) % 26)
        s.add(path("M%s %s l8 -3 l2 6 l-7 3 Z" % (f(x), f(y)), fill=P.WHITE, stroke=P.SKIN_SHADE, stroke_width=1.5))
    s.add(_ln("M-24 -8 l10 6 l8 -5 l12 8", P.SKIN_SHADE, 2))
    s.add(_ln("M-10 14 l9 -4 l7 6 l10 -3", P.SKIN_SHADE, 2))
    return s


def cuticle_svg():
    """Overgrown cuticle over the base of a nail (nail coordinates): ragged skin to push back."""
    s = Svg([-30, 20, 30, 46])
    rag = "M-26 42 L-25 31 L-19 27 L-14 31 L-8 25 L-3 30 L3 24 L9 30 L14 26 L19 30 L25 28 L26 42 Q0 48 -26 42 Z"
    s.add(path(rag, fill=P.SKIN_SHADE, stroke=P.PLUM, stroke_width=2.5, stroke_linejoin="round"))
    s.add(path("M-18 35 L-11 33 L-5 36 L2 32 L9 35 L17 33", fill="none", stroke=P.BLUSH_DARK, stroke_width=2,
               stroke_linecap="round", opacity=0.8))
    return s


def rough_edge_svg():
    """A broken, uneven free edge past a nail's tip (nail coordinates): to file smooth."""
    s = Svg([-30, -54, 30, -24])
    edge = ("M-24 -28 L-25 -38 L-19 -43 L-16 -38 L-11 -49 L-6 -41 L-1 -51 L4 -42 L9 -48 L12 -40 L18 -46 L20 -38 "
            "L25 -40 L24 -28 Z")
    s.add(path(edge, fill=P.IVORY, stroke=P.PLUM, stroke_width=2.5, stroke_linejoin="round"))
    s.add(_ln("M-16 -34 l4 -4 M-2 -36 l3 -6 M10 -34 l3 -5", P.SKIN_SHADE, 2))
    return s


def care_hand_symbol(lib):
    dry = [lib.graphic("mani_dry_skin_%d" % i, dry_skin_svg(i)) for i in range(1, 4)]
    dry_syms = [lib.symbol("ManicureDrySkin%d" % i, [place("look", graphic=g)], cls="FaceObject")
                for i, g in enumerate(dry, 1)]
    cut = lib.symbol("ManicureCuticle", [place("look", graphic=lib.graphic("mani_cuticle", cuticle_svg()))],
                     cls="FaceObject")
    rough = lib.symbol("ManicureRoughEdge", [place("look", graphic=lib.graphic("mani_rough_edge", rough_edge_svg()))],
                       cls="FaceObject")
    k = CLOSE_K
    out = [place("hand", graphic="bride_hand", x=CLOSE_X, y=CLOSE_Y, sx=k, sy=k)]
    anchors = C.nail_anchors()
    for i, (x, y, rot, nk) in enumerate(anchors, 1):
        out.append(place("nail%d" % i, graphic="mani_nail_round", x=CLOSE_X + x * k, y=CLOSE_Y + y * k, rot=rot,
                         sx=nk * k, sy=nk * k))
    for i, (x, y, rot, nk) in enumerate(anchors, 1):
        out.append(layer("over_2_%d" % i, key(1, symbol=cut, name="over_2_%d" % i, x=CLOSE_X + x * k,
                                              y=CLOSE_Y + y * k, rot=rot, sx=nk * k, sy=nk * k)))
        out.append(layer("over_3_%d" % i, key(1, symbol=rough, name="over_3_%d" % i, x=CLOSE_X + x * k,
                                              y=CLOSE_Y + y * k, rot=rot, sx=nk * k, sy=nk * k)))
    for i, (x, y, rot) in enumerate(DRY_SKIN, 1):
        out.append(layer("alpha_1_%d" % i, key(1, symbol=dry_syms[(i - 1) % len(dry_syms)], name="alpha_1_%d" % i,
                                               x=CLOSE_X + x * k, y=CLOSE_Y + y * k, rot=rot)))
    out.append(place("maskZone", symbol="ZoneFace", name="maskZone", x=CLOSE_X, y=CLOSE_Y - 40, alpha=0))
    return lib.symbol("ManicureCareHand", out)


# ---- the tools ------------------------------------------------------------------------------------

def sponge(k=1.0):
    """Step 1: a soft sponge full of suds, its middle at the origin."""
    parts = [_sh("M-46 -22 C-40 -40 36 -42 46 -22 C54 0 50 24 40 30 C10 40 -20 40 -42 30 C-54 20 -54 -6 -46 -22 Z",
                 P.GOLD_LIGHT, 4),
             path("M-40 -12 C-20 -20 20 -22 42 -12", fill="none", stroke=P.GOLD, stroke_width=4)]
    for x, y, r in ((-24, 6, 5), (0, 16, 6), (22, 4, 5), (-8, -4, 3.5), (30, 20, 3.5), (-30, 22, 3)):
        parts.append(circle(x, y, r, fill=P.GOLD, opacity=0.8))
    for x, y, r in ((-30, -36, 11), (-10, -44, 14), (14, -40, 12), (34, -32, 9), (2, -58, 8)):
        parts.append(circle(x, y, r, fill=P.WHITE, stroke=P.SKY_DARK, stroke_width=2.5))
        parts.append(circle(x - r * 0.35, y - r * 0.35, r * 0.25, fill=P.SKY, opacity=0.9))
    return _tr(parts, k=k)


def pusher(k=1.0):
    """Step 2: a cuticle pusher, its flat spoon at the origin, the handle up to the right."""
    parts = [_ln("M4 -4 L92 -92", P.PLUM, 14), _ln("M4 -4 L92 -92", P.SILVER, 8),
             _sh("M-12 12 C-18 2 -8 -10 2 -8 L10 -2 C10 8 -2 18 -12 12 Z", P.SILVER_LIGHT, 3),
             _sh("M50 -62 L74 -86 C80 -92 92 -104 104 -108 C114 -112 122 -104 118 -94 C114 -82 100 -74 94 -68 "
                 "L72 -40 Z", P.BLUSH_DARK, 4),
             _ln("M66 -58 L92 -84", P.WHITE, 3, opacity=0.6),
             _ln("M62 -70 l8 8 M72 -80 l8 8", P.ROSE, 3)]
    return _tr(parts, k=k)


def nail_file(k=1.0):
    """Step 3: an emery board, its lower end at the origin."""
    board = _tr([rect(-14, -150, 28, 170, 14, fill=P.LAVENDER, stroke=P.PLUM, stroke_width=4),
                 rect(-8, -140, 16, 150, 8, fill=P.LAVENDER_LIGHT)]
                + [circle(((i * 7) % 11) - 5, -132 + i * 10, 1.6, fill=P.LAVENDER_DARK) for i in range(14)]
                + [path(heart_d(0, -60, 6), fill=P.BLUSH_DARK)], rot=40)
    return _tr([board], k=k)


TOOLS = [("sponge", sponge), ("pusher", pusher), ("file", nail_file)]
TOOL_NAMES = ["alpha_1", "over_2", "over_3"]


def _tool_icon(draw, dx, dy, k):
    return lambda s: _tr([draw()], x=dx, y=dy, k=k)


TOOL_ICON = {"sponge": (0, 8, 0.72), "pusher": (-18, 20, 0.5), "file": (-18, 30, 0.46)}


def _cursor(lib):
    """The tool under the finger: frame N carries the tool of step N, its working point at the origin,
    where `hitZone` is; on frame 2 the lowest child is the pusher's own push."""
    zone = Svg([-24, -24, 24, 24])
    zone.add(rect(-24, -24, 48, 48, fill=P.WHITE))
    hit = lib.symbol("ManicureHitZone", [place("zone", graphic=lib.graphic("mani_hit_zone", zone))])
    graphics = []
    for name, draw in TOOLS:
        s = Svg([-70, -140, 140, 70] if name != "sponge" else [-70, -90, 70, 60])
        s.add(draw(1.25 if name == "sponge" else 1.15))
        graphics.append(lib.graphic("mani_cursor_%s" % name, s))
    push = lib.symbol("ManicurePusherPush", [layer("tool", key(1, graphic=graphics[1]),
                                                   key(2, graphic=graphics[1], tween=True),
                                                   key(6, graphic=graphics[1], x=-12, y=12, tween=True),
                                                   key(10, graphic=graphics[1], tween=True),
                                                   key(14, graphic=graphics[1]))],
                      frames=14, actions={1: "stop", 14: "gotoAndStop 1"})
    lib.symbol("ManicureCursor", [layer("tool", key(1, graphic=graphics[0]), key(2, symbol=push, name="push"),
                                        key(3, graphic=graphics[2])),
                                  place("hitZone", symbol=hit, name="hitZone", alpha=0)],
               frames=3, actions={1: "stop", 2: "stop", 3: "stop"})


# ---- the row, the hints, the bar ----------------------------------------------------------------

def _row_button(lib, name, icon):
    return two_state_button(lib, name, category_frame_svg(icon=icon), category_frame_svg(pressed=True, icon=icon))


def polish_bottle(colour, k=1.0):
    parts = [_sh("M-8 -44 L8 -44 L9 -16 L-9 -16 Z", P.PLUM_SOFT, 3),
             rect(-11, -20, 22, 8, 3, fill=P.GOLD, stroke=P.PLUM, stroke_width=3),
             _sh("M-22 -12 Q-26 -12 -26 -6 L-26 30 Q-26 40 -16 40 L16 40 Q26 40 26 30 L26 -6 Q26 -12 22 -12 Z",
                 colour, 4),
             rect(-18, -6, 7, 34, 3.5, fill=P.WHITE, opacity=0.55)]
    return _tr(parts, k=k)


def nail_thumb(shape_d, polish=P.BLUSH, k=1.0, over=""):
    """A nail on a fingertip, as the panel and the row show one."""
    parts = [rect(-30, -18, 60, 90, 28, fill=P.SKIN, stroke=P.PLUM, stroke_width=3),
             path(shape_d, fill=polish, stroke=P.PLUM, stroke_width=3, stroke_linejoin="round"),
             rect(-15, -14, 6, 26, 3, fill=P.WHITE, opacity=0.5), over]
    return _tr(parts, k=k, y=-4 * k)


def _row(lib, icons):
    """The row of buttons, moved whole: tools (x 0-800), the hand view's words (800-1600) and the polish
    controls (1600-2400)."""
    out = []
    for i, ((name, draw), inst) in enumerate(zip(TOOLS, TOOL_NAMES)):
        dx, dy, k = TOOL_ICON[name]
        sym = _row_button(lib, "ManicureTool" + name.capitalize(), _tool_icon(draw, dx, dy, k))
        out.append(place(inst, symbol=sym, name=inst, x=TOOL_X[i]))
    words = Svg([HAND_VIEW_X - 230, -60, HAND_VIEW_X + 230, 60])
    words.add(S.ribbon(words, HAND_VIEW_X, 0, 420, _("Tap a nail"), h=84))
    out.append(place("handViewWords", graphic=lib.graphic("mani_row_tap_a_nail", words)))
    for i, (inst, sym) in enumerate(icons):
        out.append(place(inst, symbol=sym, name=inst, x=CONTROLS_X0 + i * CONTROLS_STEP))
    return lib.symbol("ManicureRow", out)


def _controls(lib):
    """The polish controls: the four categories, the clear button and the glitter button."""
    def shapes_icon(s):
        return (_tr([nail_thumb(SHAPES[0][1], P.BLUSH, 0.5)], x=-14, y=-4)
                + _tr([nail_thumb(SHAPES[4][1], P.LAVENDER, 0.5)], x=16, y=4))

    def clear_icon(s):
        return (_tr([ellipse(0, 14, 30, 20, fill=P.WHITE, stroke=P.PLUM, stroke_width=3),
                     ellipse(0, 12, 20, 12, fill=P.IVORY)], x=-6)
                + _tr([_ln("M-30 -30 L30 30", P.ROSE, 7), _ln("M30 -30 L-30 30", P.ROSE, 7)], k=0.45, x=20, y=-20)
                + _tr([polish_bottle(P.MINT_LIGHT)], k=0.45, x=-16, y=-18))

    def glitter_icon(s):
        return "".join(path(round_star_d(x, y, r, r * 0.45), fill=c, stroke=P.PLUM, stroke_width=2.5)
                       for x, y, r, c in ((-8, -6, 22, P.GOLD_LIGHT), (20, 18, 13, P.BLUSH), (18, -24, 9, P.WHITE),
                                          (-24, 24, 9, P.GOLD)))
    cats = [("cat_1", "Shapes", shapes_icon),
            ("cat_2", "Accessories", lambda s: _tr([ring_parts(P.GOLD, P.SILVER_LIGHT, "solitaire", 40)], y=14, k=1.2)),
            ("cat_3", "Polish", lambda s: polish_bottle(POLISH[1], 0.78)),
            ("cat_4", "Patterns", lambda s: nail_thumb(SHAPES[2][1], POLISH[0], 0.62, pattern_parts(s, "hearts"))),
            ("clearBut", "Clear", clear_icon),
            ("sparkleBut", "Glitter", glitter_icon)]
    return [(inst, _row_button(lib, "ManicureControl" + stem, icon)) for inst, stem, icon in cats]


def _hints(lib):
    """The step hints: frame N points at the tool of step N; frames 4 to 7 show nothing."""
    a = Svg([-60, -130, 60, 40])
    a.add(_sh("M-22 -40 L22 -40 L22 -4 L40 -4 L0 36 L-40 -4 L-22 -4 Z", P.GOLD, 4))
    a.add(path("M-14 -34 L-14 -6", fill="none", stroke=P.WHITE, stroke_width=5, stroke_linecap="round", opacity=0.7))
    arrow = lib.graphic("mani_hint_arrow", a)
    bounce = lib.symbol("ManicureHintArrow", [layer("arrow", key(1, graphic=arrow, tween=True),
                                                    key(12, graphic=arrow, y=-22, tween=True),
                                                    key(24, graphic=arrow))], frames=24)
    words = (_("Soak the dry skin"), _("Push the cuticles"), _("File the edges"))
    keys = []
    for i, (x, label) in enumerate(zip(TOOL_X, words), 1):
        s = Svg([60, -60, 740, 60])
        s.add(S.ribbon(s, 400, 0, 520, label, h=80, size=40))
        g = lib.graphic("mani_hint_%d" % i, s)
        keys.append((i, x, g))
    return lib.symbol("ManicureHints", [
        layer("arrow", *[key(i, symbol=bounce, name="arrow", x=x, y=HINT_ARROW_Y) for i, x, _g in keys], key(4)),
        layer("words", *[key(i, graphic=g, y=HINT_ARROW_Y - 130) for i, _x, g in keys], key(4)),
    ], frames=7, actions={i: "stop" for i in range(1, 8)})


def _progress(lib):
    track = Svg([-60, -34, BAR_W + 20, 34])
    track.add(rect(-10, -26, BAR_W + 20, 52, 26, fill=P.IVORY, stroke=P.PLUM, stroke_width=5))
    track.add(rect(0, -16, BAR_W, 32, 16, fill=P.LAVENDER_LIGHT))
    track.add(circle(-26, 0, 30, fill=P.GOLD_LIGHT, stroke=P.PLUM, stroke_width=5))
    track.add(path(round_star_d(-26, 0, 20, 9), fill=P.GOLD, stroke=P.PLUM, stroke_width=3))
    fill = Svg([0, -16, BAR_W, 16])
    fill.add(rect(0, -16, BAR_W, 32, 16, fill=fill.linear([(0, P.MINT_LIGHT), (1, P.MINT_DARK)])))
    fill.add(rect(10, -11, BAR_W - 20, 7, 3.5, fill=P.WHITE, opacity=0.6))
    mask = lib.symbol("ManicureProgressFill", [place("fill", graphic=lib.graphic("mani_progress_fill", fill))])
    return lib.symbol("ManicureProgress", [place("track", graphic=lib.graphic("mani_progress_track", track)),
                                           place("pMask", symbol=mask, name="pMask")])


# ---- the zoomed finger and the panel ------------------------------------------------------------

def zoom_finger_svg():
    s = Svg([120, 250, 480, 1140])
    d = "M140 1140 L140 470 C140 330 200 262 300 262 C400 262 460 330 460 470 L460 1140 Z"
    s.add(path(d, fill=P.SKIN, stroke=P.PLUM, stroke_width=6))
    s.add(path("M168 1140 L168 480", fill="none", stroke=P.SKIN_SHADE, stroke_width=10, opacity=0.5))
    for y, w in ((820, 0.55), (850, 0.4), (1060, 0.5)):
        s.add(path("M%s %s Q300 %s %s %s" % (f(300 - 110 * w * 2), f(y), f(y + 22), f(300 + 110 * w * 2), f(y)),
                   fill="none", stroke=P.SKIN_SHADE, stroke_width=6, stroke_linecap="round"))
    return s


PATTERN_THUMB_POLISH = [1, 0, 4, 5, 5, 1]   # the polish each pattern's thumbnail is shown on


def _panel(lib):
    """Four pages on one frame of a panel: frame K holds the items of category K in a column."""
    s = Svg([PANEL_X - 10, PANEL_Y - 10, PANEL_X + PANEL_W + 10, PANEL_Y + PANEL_H + 16])
    s.add(S.panel(s, PANEL_X, PANEL_Y, PANEL_W, PANEL_H, r=48))
    frame = lib.graphic("mani_panel_frame", s)
    shapes = [("nail_%d" % i, "Shape" + name.title(), lambda s, d=d: nail_thumb(d, P.BLUSH, 0.82))
              for i, (name, d) in enumerate(SHAPES, 1)]
    accs = [("acc_%d" % i, "Accessory%d" % i, lambda s, a=a: accessory_thumb(s, *a))
            for i, a in enumerate(ACCESSORIES, 1)]
    colours = [("color_%d" % i, "Colour%d" % i, lambda s, c=c: polish_bottle(c, 0.95)) for i, c in enumerate(POLISH)]
    pats = [("pat_%d" % i, "Pattern" + p.title(),
             lambda s, p=p, c=c: nail_thumb(SHAPES[0][1], POLISH[c], 0.82, pattern_parts(s, p)))
            for i, (p, c) in enumerate(zip(PATTERNS, PATTERN_THUMB_POLISH), 1)]
    pages = [shapes, accs, colours, pats]
    layers = []
    for page, items in enumerate(pages, 1):
        for j, (inst, stem, drawing) in enumerate(items):
            sym = two_state_button(lib, "ManicureItem" + stem, item_slot_svg(content=drawing),
                                   item_slot_svg(pressed=True, content=drawing))
            keys = [key(1)] if page > 1 else []
            keys.append(key(page, symbol=sym, name=inst, x=PANEL_ITEM_X, y=PANEL_FIRST_Y + j * PANEL_STEP,
                            sx=PANEL_ITEM_K, sy=PANEL_ITEM_K))
            if page < len(pages):
                keys.append(key(page + 1))
            layers.append(layer("page%d_%s" % (page, inst), *keys))
    return lib.symbol("ManicurePanel", [place("frame", graphic=frame)] + layers, frames=len(pages),
                      actions={i: "stop" for i in range(1, len(pages) + 1)})


def screen_layers():
    """The Nail screen's own layers, bottom first, between its room and its corner buttons."""
    return [place("body", symbol="ManicureCareHand", name="body"),
            place("bodyM", symbol="ManicureHand", name="bodyM"),
            place("finger", symbol="ManicureZoomFinger", name="finger"),
            place("panel", symbol="ManicurePanel", name="panel"),
            place("rowBand", graphic="category_strip_band"),
            place("buttons", symbol="ManicureRow", name="buttons", y=ROW_Y),
            place("applyBut", symbol="ButtonAllNails", name="applyBut", x=175, y=COPY_Y),
            place("doneBut", symbol="ButtonThisNail", name="doneBut", x=425, y=COPY_Y),
            place("progressBar", symbol="ManicureProgress", name="progressBar", x=BAR_X, y=BAR_Y),
            place("mcHintsManicure", symbol="ManicureHints", name="mcHintsManicure"),
            place("mouseC", symbol="ManicureCursor", name="mouseC")]


def build(lib):
    _build_nail(lib)
    hand_symbol(lib)
    care_hand_symbol(lib)
    _cursor(lib)
    _row(lib, _controls(lib))
    _hints(lib)
    _progress(lib)
    lib.symbol("ManicureZoomFinger", [place("finger", graphic=lib.graphic("mani_zoom_finger", zoom_finger_svg())),
                                      place("nail", symbol="ManicureNail", name="nail", x=ZOOM_X, y=ZOOM_Y,
                                            sx=ZOOM_K, sy=ZOOM_K)])
    _panel(lib)
    # TRANSLATORS: two buttons side by side: put the polish on every nail, or only on the one shown. Short.
    pill(lib, "ButtonAllNails", _("All nails"), face="mint", w=230)
    pill(lib, "ButtonThisNail", _("This nail"), face="pink", w=230)
