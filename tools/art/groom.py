"""The groom's wardrobe: what fills the slots of his figure on the Wedding screen, and the two short
panels (shoes, crowns) that do not scroll.

Each wearable is a symbol whose frame N shows item N and stops there; each item is drawn about its
slot's anchor (characters.GROOM_SLOTS), in the slot's own coordinates, from the same table row as its
thumbnail in the panel, so the pick looks like what was tapped. Frame 1 of each is his look as the
screen opens: a navy suit, a wine cape and a gold sword."""

import math

from . import characters as C
from . import itemart as A
from . import palette as P
from . import pieces as PC
from .library import key, layer, place
from .svg import Svg, circle, ellipse, f, path, rect

GROUP = "groom"

OUT = C.OUT

# The two columns that do not scroll: (symbol, instance, stem of the item names, table, thumbnail).
SHOES = [(P.CHARCOAL, P.SILVER_LIGHT, "laces"), (P.PLUM, P.GOLD, "buckle"), (P.IVORY, P.WOOD_DARK, "toecap"),
         (P.WINE, P.GOLD_LIGHT, "tassel"), (P.WOOD_DARK, P.CREAM, "spats"), (P.NAVY, P.SILVER, "bow")]
CROWNS = [(P.GOLD, P.RUBY, "points"), (P.SILVER, P.SAPPHIRE, "fleur"), (P.GOLD, P.WINE, "arches"),
          (P.GOLD, P.EMERALD, "laurel"), (P.SILVER, P.AMETHYST, "spikes"), (P.GOLD_LIGHT, P.SAPPHIRE, "circlet")]
PLAIN_PANELS = [("ShoesPanel", "mcPanelPapuci", "Shoes", SHOES, A.shoes),
                ("CrownPanel", "mcPanelCoroane", "Crown", CROWNS, A.crown)]

# The capes whose front lies over the jacket, in the order of pelerinaOverMC's frames; the style of
# that front.
CAPE_FRONTS = [(3, "drape"), (5, "chain"), (6, "ermine")]

# The panel pictures, grown to his size: shoes at his feet, a crown on his head.
SHOE_K, SHOE_DY = 1.55, -25
CROWN_K, CROWN_DY = 1.4, -16


def cloth(s, colour):
    return s.linear([(0, A.light(colour, 0.22)), (1, colour)])


def mirror(fn):
    return C.mirror(fn)


def xs(k, *values):
    """x values on side k (-1 the screen's left, +1 its right), written as the generator writes numbers."""
    return tuple(f(v * k) for v in values)


# ---- the jacket (anchor: his chest, 0, -600) -----------------------------------------------------------

def jacket_svg(colour, lapel, buttons, tails):
    """A suit jacket open at the neck on his shirt and bow tie; its sleeves over his arms stop short of the
    shirt cuffs. A tailcoat is cut away in front and its tails hang beside his legs."""
    s = Svg([-150, -110, 150, 320 if tails else 180])
    dark = A.dark(colour, 0.1)
    if tails:
        s.add(mirror(lambda k: C.shape("M%s 40 L%s 300 Q%s 312 %s 300 L%s 110 Z" % xs(k, 70, 98, 84, 62, 58), dark)))
        s.add(mirror(lambda k: C.line("M%s 120 L%s 290" % xs(k, 74, 84), 3, A.dark(colour, 0.4))))

    def sleeve(k):
        d = "M%s -66 Q%s -4 %s 52 Q%s 84 %s 110" % xs(k, 84, 102, 107, 110, 113)
        return (path(d, fill="none", stroke=P.PLUM, stroke_width=44 + 2 * OUT, stroke_linejoin="round")
                + path(d, fill="none", stroke=dark, stroke_width=44, stroke_linejoin="round")
                + ellipse(113 * k, 104, 23, 8, fill=A.dark(colour, 0.3), stroke=P.PLUM, stroke_width=3,
                          transform="rotate(%s %s 104)" % (f(-4 * k), f(113 * k))))
    s.add(mirror(sleeve))
    # Outline: left shoulder, down the left side, the hem, up the right side, and back down the open V.
    outline = ("M-30 -96 Q-72 -94 -94 -74 Q-106 -54 -100 -18 L-88 60 " +
               ("L-82 72 Q-40 128 0 124 Q40 128 82 72 L88 60" if tails else
                "Q-84 110 -80 154 Q0 170 80 154 Q84 110 88 60") +
               " L100 -18 Q106 -54 94 -74 Q72 -94 30 -96 L0 34 Z")
    s.add(C.shape(outline, cloth(s, colour)))
    s.add(C.line("M0 34 L0 %s" % ("124" if tails else "160"), 3, A.dark(colour, 0.35)))
    s.add(mirror(lambda k: C.shape("M%s -96 L%s -88 L%s -44 L%s -36 L0 34 Z" % xs(k, 30, 50, 40, 56), lapel, 3)))
    s.add(mirror(lambda k: C.line("M%s -60 Q%s 0 %s 100" % xs(k, 80, 84, 76), 3, P.WHITE, opacity=0.25)))
    for y in (56, 92):
        s.add(circle(8, y, 6, fill=buttons, stroke=P.PLUM, stroke_width=2.5))
    # A pocket square on his left breast (the screen's right).
    s.add(C.shape("M52 -8 L82 -8 L82 2 L52 2 Z", A.dark(colour, 0.3), 2.5))
    s.add(C.shape("M56 -8 L62 -20 L68 -10 L74 -20 L80 -8 Z", P.WHITE, 2.5))
    return s


# ---- the trousers (anchor: his hips, 0, -480) --------------------------------------------------------

def trousers_svg(colour, stripe):
    s = Svg([-72, -20, 72, 452])
    s.add(C.shape("M-64 -12 L64 -12 L62 446 L8 446 L3 96 L-3 96 L-8 446 L-62 446 Z", cloth(s, colour)))
    s.add(C.shape("M-64 -12 L64 -12 L64 8 L-64 8 Z", A.dark(colour, 0.2), 3))
    s.add(mirror(lambda k: C.line("M%s 40 L%s 440" % xs(k, 33, 35), 3, A.dark(colour, 0.3))))
    s.add(C.line("M0 8 L0 80", 3, A.dark(colour, 0.4)))
    if stripe:
        s.add(mirror(lambda k: C.line("M%s 12 L%s 440" % xs(k, 58, 56), 7, stripe)))
    s.add(mirror(lambda k: C.line("M%s 60 L%s 420" % xs(k, 48, 46), 4, P.WHITE, opacity=0.25)))
    return s


# ---- the shoes (anchor: between his feet, 0, 0) -------------------------------------------------------

def shoes_svg(row):
    s = Svg([-80, -56, 80, 6])
    s.add(A.tr(A.shoes(s, *row), 0, SHOE_DY, SHOE_K))
    return s


# ---- the cape (anchor: his shoulders, 0, -680) -------------------------------------------------------

def cape_back_svg(colour, lining, clasp, front):
    """The cape behind him: a high collar lined in its second colour framing his head, the cloth falling
    in folds from his shoulders to his calves, a braid of the clasp's metal along the hem."""
    s = Svg([-180, -80, 180, 580])
    s.add(C.shape("M-74 -2 Q-104 -36 -100 -70 Q-50 -44 0 -48 Q50 -44 100 -70 Q104 -36 74 -2 Z", lining))
    s.add(C.line("M-80 -14 Q-94 -40 -92 -60 M80 -14 Q94 -40 92 -60", 3, A.dark(lining, 0.25)))
    hem = " ".join("Q%s %s %s %s" % (f(-170 + 340 * (i + 0.5) / 6), f(578 if i % 2 else 548),
                                     f(-170 + 340 * (i + 1) / 6), f(560)) for i in range(6))
    d = "M-86 4 Q-130 120 -150 300 L-170 560 %s L150 300 Q130 120 86 4 Q0 -12 -86 4 Z" % hem
    s.add(C.shape(d, cloth(s, colour)))
    for x0, x1 in ((-70, -118), (-40, -60), (40, 60), (70, 118)):
        s.add(C.line("M%s 40 Q%s 300 %s 540" % (f(x0), f((x0 + x1) / 2), f(x1)), 4, A.dark(colour, 0.3)))
    s.add(C.line("M-166 540 %s" % hem.replace("560", "544"), 6, clasp))
    if front == "ermine":
        for i in range(7):
            s.add(ellipse(-150 + i * 50, 552 + (i % 2) * 10, 4, 8, fill=P.PLUM))
    s.add(C.line("M-120 140 Q-134 300 -146 460", 5, P.WHITE, opacity=0.25))
    return s


def cape_front_svg(colour, lining, clasp, style):
    """The cape's front over the jacket: its cloth turned over his shoulders ("drape"), the same held by a
    chain across his chest ("chain"), or an ermine mantle ("ermine"); a clasp each side of the neck."""
    s = Svg([-140, -40, 140, 150])
    if style == "ermine":
        fur = "M-28 -16 Q-96 -18 -118 20 Q-128 60 -110 96 Q-70 80 -36 60 L0 70 L36 60 Q70 80 110 96 Q128 60 118 20 " \
              "Q96 -18 28 -16 L0 20 Z"
        s.add(C.shape(fur, P.WHITE))
        for x, y in ((-90, 20), (-60, 40), (-104, 60), (90, 20), (60, 40), (104, 60), (-24, 48), (24, 48)):
            s.add(path("M%s %s L%s %s L%s %s Z" % (f(x), f(y - 7), f(x - 4), f(y + 6), f(x + 4), f(y + 6)),
                       fill=P.PLUM))
        s.add(C.line("M-110 96 Q-70 80 -36 60 L0 70 L36 60 Q70 80 110 96", 5, lining))
    else:
        def drape(k):
            d = "M%s -16 Q%s -20 %s 4 Q%s 40 %s 96 Q%s 80 %s 60 Q%s 20 %s -16 Z" % xs(k, 26, 90, 116, 124, 116, 84, 64, 44, 26)
            return (C.shape(d, cloth(s, colour))
                    + C.line("M%s 60 Q%s 80 %s 96" % xs(k, 64, 84, 116), 6, lining)
                    + C.line("M%s -6 Q%s 20 %s 60" % xs(k, 80, 96, 100), 3, A.dark(colour, 0.3)))
        s.add(mirror(drape))
    if style == "chain":
        s.add(C.line("M-44 26 Q0 66 44 26", 7, P.PLUM))
        s.add(C.line("M-44 26 Q0 66 44 26", 3.5, clasp, stroke_dasharray="5 3"))
    for k in (-1, 1):
        s.add(circle(44 * k, 26, 11, fill=clasp, stroke=P.PLUM, stroke_width=3))
        s.add(circle(44 * k - 3, 22, 3.5, fill=P.WHITE, opacity=0.7))
    return s


# ---- the sword (anchor: his left hip, 92, -470) -------------------------------------------------------

SWORD_TILT = -14   # the hilt leans in towards his middle, the scabbard out behind his leg


def sword_svg(hilt, gem, blade, guard):
    """A dress sword in its scabbard at his hip: grip and pommel jewel up, the guard of the panel's sword, a
    scabbard of the hilt's colour with fittings of the blade's metal."""
    s = Svg([-50, -110, 120, 280])
    sheath = A.dark(gem, 0.3)
    parts = [C.shape("M-12 8 L12 8 L9 250 Q0 268 -9 250 Z", s.linear([(0, A.light(sheath, 0.15)), (1, sheath)], x2=1, y2=0)),
             C.shape("M-13 8 L13 8 L13 34 L-13 34 Z", blade, 3),
             C.shape("M-9 222 L9 222 L9 250 Q0 268 -9 250 Z", blade, 3),
             C.line("M-4 40 L-3 214", 3, P.WHITE, opacity=0.3)]
    if guard == "cross":
        parts.append(C.shape("M-40 -4 L40 -4 Q48 4 40 12 L-40 12 Q-48 4 -40 -4 Z", hilt, 3))
        parts.append(circle(0, 4, 6, fill=gem, stroke=P.PLUM, stroke_width=2))
    else:
        parts.append(C.shape("M-36 10 Q-44 -16 -16 -8 L16 -8 Q44 -16 36 10 Q0 24 -36 10 Z", hilt, 3))
    parts.append(C.shape("M-8 -8 L8 -8 L8 -66 L-8 -66 Z", A.dark(hilt, 0.35), 3))
    parts.append(C.line("M-8 -20 L8 -28 M-8 -36 L8 -44 M-8 -52 L8 -60", 2.5, hilt))
    parts.append(circle(0, -78, 13, fill=gem, stroke=P.PLUM, stroke_width=3))
    parts.append(circle(-4, -82, 4, fill=P.WHITE, opacity=0.8))
    s.add(A.tr(parts, 0, 0, 1, SWORD_TILT))
    return s


# ---- the crown (anchor: the top of his head, 0, -908) ------------------------------------------------

def crown_svg(row):
    s = Svg([-72, -72, 72, 50])
    s.add(A.tr(A.crown(s, *row), 0, CROWN_DY, CROWN_K))
    return s


# ---- the library ------------------------------------------------------------------------------------

# What the level's figure wears: slot -> the symbol whose frame N is item N.
FILL = {"sacouMC": "GroomJacket", "pantsMC": "GroomTrousers", "papuciMC": "GroomShoes", "pelerinaMC": "GroomCape",
        "pelerinaOverMC": "GroomCapeFront", "swordMC": "GroomSword", "crownMC": "GroomCrown"}


def _pictures(slot):
    """The pictures of a slot's frames, item 1 first."""
    fronts = dict(CAPE_FRONTS)
    return {
        "sacouMC": lambda: [jacket_svg(*row) for row in PC.JACKETS],
        "pantsMC": lambda: [trousers_svg(*row) for row in PC.TROUSERS],
        "papuciMC": lambda: [shoes_svg(row) for row in SHOES],
        "pelerinaMC": lambda: [cape_back_svg(*row, fronts.get(i)) for i, row in enumerate(PC.CAPES, 1)],
        "pelerinaOverMC": lambda: [cape_front_svg(*PC.CAPES[n - 1], style) for n, style in CAPE_FRONTS],
        "swordMC": lambda: [sword_svg(*row) for row in PC.SWORDS],
        "crownMC": lambda: [crown_svg(row) for row in CROWNS],
    }[slot]()


def _wearable(lib, name, pictures):
    stem = "groom_" + name[5:].lower()
    keys = [key(i, graphic=lib.graphic("%s_%d" % (stem, i), svg)) for i, svg in enumerate(pictures, 1)]
    lib.symbol(name, [layer("item", *keys)], frames=len(pictures),
               actions={str(i): "stop" for i in range(1, len(pictures) + 1)})


def _plain_panels(lib):
    step = PC.spacing(0, 6)
    for name, _inst, stem, rows, draw in PLAIN_PANELS:
        draws = [lambda s, r=r, draw=draw: draw(s, *r) for r in rows]
        holder = lib.symbol(stem + "Column", PC._items(lib, stem, draws, step))
        lib.symbol(name, [place("frame", graphic="scroll_panel_frame"),
                          place("holder", symbol=holder, name="holder", x=PC.HOLDER_X, y=PC.HOLDER_Y)])


def build(lib):
    for slot, name in FILL.items():
        _wearable(lib, name, _pictures(slot))
    _plain_panels(lib)
