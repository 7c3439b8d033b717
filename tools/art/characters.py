"""The people of Brindova: the bride in full for the gown level, her face close up for the spa and the
makeup levels, her hand for the manicure, and the groom in full. Each is a base (skin, a simple slip or
shirt, a friendly face) with empty, named slots in the order the levels dress them.

Every character symbol has its origin at the canvas' top-left corner: it is drawn where it stands on its
level's screen, so a slot's x and y are screen positions (the levels sparkle at a slot's own x and y).
The levels find their clips as direct children of the screen, so a level module does not place these
symbols: it splices the same layers into its screen with bride_figure_layers(), groom_figure_layers(),
face_layers() or hand_layers(), handing its own symbols for the slots in `fill`. A slot not filled holds
the empty `Slot`. Each slot sits on an anchor (listed below and in ART.md): draw a wearable item about
that anchor, in the slot's own coordinates."""

import math

from . import palette as P
from .library import key, layer, place
from .svg import Svg, circle, ellipse, group, heart_d, path, rect, f

GROUP = "characters"

OUT = 4            # outline of the people: a detail weight, lighter than the buttons' 5

# Where the people stand. The gown and groom levels keep their item panel on the right (it slides out
# past the right edge), so the figures stand left of the middle, feet on the floor above the category row.
BRIDE_X, BRIDE_Y = 290, 1110       # between the bride's feet
GROOM_X, GROOM_Y = 290, 1110       # between the groom's feet
MAKEUP_FACE = (320, 560)           # face centre on the makeup screen (panel on the right)
SPA_FACE = (400, 560)              # face centre on the spa screen (tools move over all of it)
HAND_X, HAND_Y = 400, 650          # palm centre on the manicure screen

# Slots of the bride figure, bottom first: (instance name, anchor relative to her feet). The gown
# (mcTop, mcBottom, mcBelt) lives in mcDress, which stands at the screen's origin so that its children's
# x and y are screen positions too.
BRIDE_SLOTS = {
    "hairUnder": (0, -790),     # long hair falling behind her back (hairstyles 11 and 12); head centre
    "mcDress": None,            # at (0, 0) of the screen
    "mcBottom": (0, -520),      # the skirt hangs from her waist
    "mcTop": (0, -600),         # the bodice, on her chest
    "mcBelt": (0, -520),        # the belt, on her waist
    "mcColier": (0, -668),      # necklace, at the base of her neck
    "mcManusi": (0, -540),      # both gloves; her arms are drawn about this line
    "mcHair": (0, -790),        # the hairstyle over her head, head centre
    "mcTiara": (0, -882),       # on the top of her head
    "mcBuchet": (-116, -428),   # the bouquet, in her right hand (the screen's left)
}

GROOM_SLOTS = {
    "pelerinaMC": (0, -680),       # the cape behind him, from his shoulders
    "pantsMC": (0, -480),          # trousers, from his hips
    "papuciMC": (0, 0),            # shoes, between his feet
    "sacouMC": (0, -600),          # the jacket, on his chest; its sleeves cover his arms
    "pelerinaOverMC": (0, -680),   # the cape's front (collar, clasp, drape over the shoulders)
    "swordMC": (92, -470),         # at his left hip (the screen's right)
    "crownMC": (0, -908),          # on the top of his head
}

# Face slots, relative to the face centre. Face-wide layers (masks, flaws, drops) sit on the centre.
FACE_ANCHORS = {
    "eyes": (0, 10), "mouth": (0, 128), "blush": (0, 80), "fardOneColor": (0, 10), "fardTwoColor": (0, 10),
    "brows": (0, -75), "mcSpranceana1": (-72, -75), "mcSpranceana2": (72, -75), "musteata": (0, 98),
    "hintCastravete_1": (-70, 10), "hintCastravete_2": (70, 10), "animCastraveti": (0, 10),
    "zonaOchi": (0, 10),
}
for _i in range(1, 6):
    FACE_ANCHORS["rimel_%d" % _i] = (0, 10)
    FACE_ANCHORS["mcSprancene%d" % _i] = (0, -75)

# Layer orders of the close-up face, bottom first. "<name>" are the face's own pictures; the rest are
# slots. Makeup: shadow on the lids under the eyes, mascara and brows over them, lipstick on the mouth.
FACE_ORDER = {
    "makeup": ["<hair_back>", "<shoulders>", "<head>", "blush", "fardOneColor", "fardTwoColor", "eyes",
               "rimel_1", "rimel_2", "rimel_3", "rimel_4", "rimel_5",
               "mcSprancene1", "mcSprancene2", "mcSprancene3", "mcSprancene4", "mcSprancene5",
               "mouth", "<hair_front>"],
    # Spa: the flaws lie on the skin, the masks over them; brows, eyes and mouth stay on top of a mask so
    # she still looks like herself; drops and cucumber slices over all; the touch zones last.
    "spa": ["<hair_back>", "<shoulders>", "<head>", "cearcane", "roseala", "riduri", "mcPuncteNegre",
            "mcRosalaPuncteNegre", "mcAcneeSuite", "musteata", "Mask_cat_1", "Mask_cat_2", "Mask_cat_4",
            "IcyFace_cat_9", "<brows>", "mcSpranceana1", "mcSpranceana2", "eyes", "mouth", "waterDrops",
            "hintCastravete_1", "hintCastravete_2", "animCastraveti", "<hair_front>", "maskZone", "zonaOchi"],
}

# What a face slot shows when the level hands nothing else: the face must have eyes, a mouth and brows.
FACE_DEFAULTS = {"eyes": "BrideEyes", "mouth": "BrideMouth", "mcSprancene1": "BrideBrows",
                 "maskZone": "ZoneFace", "zonaOchi": "ZoneEyes"}
ZONE_SLOTS = ("maskZone", "zonaOchi")    # placed with alpha 0: they only catch overlaps

# The hand's fingers, thumb first: (base on the palm, angle from straight up, clockwise, in degrees,
# length, width). nail_1 is the thumb's nail, nail_5 the little finger's.
FINGERS = [((-138, 76), -44, 196, 84), ((-104, -112), -14, 252, 76), ((-34, -132), -3, 282, 78),
           ((38, -124), 8, 262, 74), ((106, -96), 20, 206, 64)]
NAIL_W = 76        # the nail symbol is drawn for a finger of this width; others scale it


# ---- small drawing helpers ---------------------------------------------------------------------------

def limb(d, w, fill=P.SKIN, outline=OUT):
    """An arm or leg along a path: a plum stroke with the fill stroke over it, round at both ends."""
    return (path(d, fill="none", stroke=P.PLUM, stroke_width=w + 2 * outline, stroke_linecap="round",
                 stroke_linejoin="round")
            + path(d, fill="none", stroke=fill, stroke_width=w, stroke_linecap="round", stroke_linejoin="round"))


def line(d, w=OUT, colour=P.PLUM, **kw):
    return path(d, fill="none", stroke=colour, stroke_width=w, stroke_linecap="round", stroke_linejoin="round",
                **kw)


def shape(d, fill, w=OUT, **kw):
    return path(d, fill=fill, stroke=P.PLUM, stroke_width=w, stroke_linejoin="round", **kw)


def mirror(fn):
    """Both sides of a symmetric detail: fn(s) with s = -1 (the screen's left) and +1."""
    return fn(-1) + fn(1)


def _slot_layer(name, symbol, x, y, **kw):
    return layer(name, key(1, symbol=symbol, name=name, x=x, y=y, **kw))


def _symbol_of(fill, name, default="Slot"):
    return (fill or {}).get(name, default)


# ---- the little faces of the full figures ------------------------------------------------------------

def small_face(cy, lashes=True):
    """Eyes, brows, nose, smile and blush of a full figure, about a head centred on (0, cy)."""
    out = []

    def eye(s):
        x = 32 * s
        parts = [ellipse(x, cy + 4, 15, 18, fill=P.WHITE, stroke=P.PLUM, stroke_width=3),
                 circle(x, cy + 7, 12, fill=P.IRIS), circle(x, cy + 8, 6.5, fill=P.PLUM),
                 circle(x + 4, cy + 2, 4, fill=P.WHITE), circle(x - 4, cy + 12, 2, fill=P.WHITE),
                 line("M%s %s Q%s %s %s %s" % (f(x - 17), f(cy + 2), f(x), f(cy - 20), f(x + 17), f(cy + 2)), 5)]
        if lashes:
            ox = x + 16 * s
            parts.append(line("M%s %s L%s %s" % (f(ox), f(cy - 3), f(ox + 8 * s), f(cy - 10)), 3.5))
        parts.append(line("M%s %s Q%s %s %s %s" % (f(x - 14), f(cy - 28), f(x + 2 * s), f(cy - 36),
                                                  f(x + 15), f(cy - 28)), 4, P.HAIR_DARK))
        return "".join(parts)

    out.append(mirror(eye))
    out.append(mirror(lambda s: ellipse(52 * s, cy + 32, 15, 9, fill=P.BLUSH, opacity=0.75)))
    out.append(line("M-3 %s Q-8 %s 3 %s" % (f(cy + 22), f(cy + 34), f(cy + 36)), 3, P.PLUM_SOFT))
    out.append(shape("M-19 %s Q0 %s 19 %s Q0 %s -19 %s Z" % (f(cy + 46), f(cy + 70), f(cy + 46), f(cy + 54),
                                                            f(cy + 46)), P.ROSE, 3))
    out.append(line("M-22 %s Q0 %s 22 %s" % (f(cy + 44), f(cy + 56), f(cy + 44)), 3.5))
    return "".join(out)


def head_shape(cy, rx=80, top=90, chin=86):
    return ("M%s %s C%s %s %s %s 0 %s C%s %s %s %s %s %s C%s %s %s %s 0 %s C%s %s %s %s %s %s Z" % (
        f(-rx), f(cy - 8), f(-rx), f(cy - top * 0.7), f(-rx * 0.56), f(cy - top), f(cy - top),
        f(rx * 0.56), f(cy - top), f(rx), f(cy - top * 0.7), f(rx), f(cy - 8),
        f(rx), f(cy + chin * 0.55), f(rx * 0.56), f(cy + chin), f(cy + chin),
        f(-rx * 0.56), f(cy + chin), f(-rx), f(cy + chin * 0.55), f(-rx), f(cy - 8)))


def ears(cy, x=78):
    return mirror(lambda s: ellipse(x * s, cy + 4, 14, 19, fill=P.SKIN, stroke=P.PLUM, stroke_width=OUT)
                  + ellipse(x * s - 2 * s, cy + 5, 6, 10, fill=P.SKIN_SHADE))


# ---- the bride in full ------------------------------------------------------------------------------

HEAD_CY = -790


def bride_legs():
    s = Svg([-80, -440, 80, 8])
    s.add(mirror(lambda k: limb("M%s -420 Q%s -250 %s -40" % (f(27 * k), f(28 * k), f(22 * k)), 34)))
    s.add(mirror(lambda k: shape("M%s -30 Q%s -38 %s -22 Q%s -2 %s -2 Q%s -4 %s -30 Z" % (
        f(8 * k), f(30 * k), f(58 * k), f(62 * k), f(30 * k), f(4 * k), f(8 * k)), P.BLUSH_DARK)))
    s.add(mirror(lambda k: circle(26 * k, -26, 6, fill=P.ROSE, stroke=P.PLUM, stroke_width=2.5)))
    return s


def bride_body():
    """Torso in a short ivory slip, neck, head with ears and her face."""
    s = Svg([-110, -890, 110, -286])
    s.add(shape("M-17 -725 L-17 -655 L17 -655 L17 -725 Z", P.SKIN))
    s.add(ellipse(0, -708, 20, 10, fill=P.SKIN_SHADE))
    s.add(shape("M-20 -670 Q-68 -668 -80 -644 Q-88 -618 -60 -592 L60 -592 Q88 -618 80 -644 Q68 -668 20 -670 Z",
                P.SKIN))
    slip = s.linear([(0, P.IVORY), (1, P.BLUSH_LIGHT)])
    s.add(shape("M-58 -614 Q0 -598 58 -614 L52 -532 Q50 -522 56 -504 L100 -304 Q0 -286 -100 -304 "
                "L-56 -504 Q-50 -522 -52 -532 Z", slip))
    s.add(line("M-92 -318 Q0 -300 92 -318", 3, P.BLUSH_DARK, stroke_dasharray="8 7"))
    s.add(mirror(lambda k: line("M%s -610 L%s -664" % (f(40 * k), f(46 * k)), 4, P.BLUSH_DARK)))
    s.add(line("M-50 -524 Q0 -512 50 -524", 3, P.BLUSH, opacity=0.9))
    s.add(path(heart_d(0, -596, 9), fill=P.BLUSH_DARK, stroke=P.PLUM, stroke_width=2.5))
    s.add(ears(HEAD_CY))
    s.add(shape(head_shape(HEAD_CY), P.SKIN))
    s.add(small_face(HEAD_CY - 4))
    return s


def bride_hair_base():
    """Her own hair, pulled up in a neat bun: every hairstyle is drawn over it."""
    s = Svg([-96, -930, 96, -770])
    s.add(shape("M-26 -892 A32 30 0 1 1 26 -892 Z", P.HAIR))
    s.add(circle(0, -896, 32, fill=P.HAIR, stroke=P.PLUM, stroke_width=OUT))
    s.add(line("M-14 -910 Q0 -920 14 -910", 4, P.HAIR_LIGHT))
    s.add(shape("M-86 -780 C-94 -846 -52 -884 0 -884 C52 -884 94 -846 86 -780 C80 -802 72 -822 56 -834 "
                "C34 -848 4 -846 -12 -828 C-20 -842 -42 -846 -58 -834 C-74 -822 -82 -802 -86 -780 Z", P.HAIR))
    s.add(line("M-50 -866 Q-24 -878 2 -872", 5, P.HAIR_LIGHT, opacity=0.8))
    s.add(line("M28 -862 Q50 -850 62 -832", 4, P.HAIR_DARK, opacity=0.6))
    return s


def bride_arms():
    s = Svg([-140, -670, 140, -404])

    def arm(k):
        d = "M%s -634 Q%s -588 %s -540 Q%s -494 %s -452" % (f(68 * k), f(90 * k), f(98 * k), f(106 * k),
                                                              f(112 * k))
        hand = (shape("M%s -450 Q%s -446 %s -428 Q%s -410 %s -412 Q%s -418 %s -444 Z" % (
            f(100 * k), f(128 * k), f(128 * k), f(118 * k), f(106 * k), f(98 * k), f(100 * k)), P.SKIN)
                + line("M%s -444 Q%s -436 %s -428" % (f(100 * k), f(96 * k), f(102 * k)), 3))
        return limb(d, 28) + hand
    s.add(mirror(arm))
    return s


def bride_dress_layers(fill=None):
    """The gown clip: skirt under bodice, the belt over both, each on its anchor in screen units."""
    out = []
    for name in ("mcBottom", "mcTop", "mcBelt"):
        ax, ay = BRIDE_SLOTS[name]
        out.append(_slot_layer(name, _symbol_of(fill, name), BRIDE_X + ax, BRIDE_Y + ay))
    return out


def bride_figure_layers(fill=None):
    """The bride's layers for the gown screen, bottom first: long back hair, legs, body and face, her own
    hair, the gown (mcDress: skirt, bodice, belt), necklace, arms, gloves, hairstyle, tiara, bouquet.
    `fill` maps a slot's instance name to the symbol the level puts there; mcDress defaults to
    BrideDress (three empty slots)."""
    fill = fill or {}
    bx, by = BRIDE_X, BRIDE_Y

    def slot(name):
        ax, ay = BRIDE_SLOTS[name]
        return _slot_layer(name, _symbol_of(fill, name), bx + ax, by + ay)

    return [
        slot("hairUnder"),
        place("legs", graphic="bride_legs", x=bx, y=by),
        place("body", graphic="bride_body", x=bx, y=by),
        place("ownHair", graphic="bride_hair_base", x=bx, y=by),
        _slot_layer("mcDress", _symbol_of(fill, "mcDress", "BrideDress"), 0, 0),
        slot("mcColier"),
        place("arms", graphic="bride_arms", x=bx, y=by),
        slot("mcManusi"),
        slot("mcHair"),
        slot("mcTiara"),
        slot("mcBuchet"),
    ]


# ---- the groom in full ------------------------------------------------------------------------------

GROOM_HEAD_CY = -818


def groom_legs():
    """His plain trousers and shoes, under whatever the level dresses him in."""
    s = Svg([-84, -500, 84, 8])
    s.add(shape("M-60 -488 L60 -488 L56 -40 L10 -40 L4 -380 L-4 -380 L-10 -40 L-56 -40 Z", P.LAVENDER_DARK))
    s.add(line("M0 -470 L0 -390", 3, P.PLUM, opacity=0.5))
    s.add(mirror(lambda k: shape("M%s -44 L%s -44 Q%s -30 %s -14 Q%s 0 %s 0 Q%s -2 %s -44 Z" % (
        f(10 * k), f(54 * k), f(60 * k), f(68 * k), f(64 * k), f(28 * k), f(6 * k), f(10 * k)), P.PLUM_SOFT)))
    s.add(mirror(lambda k: line("M%s -34 Q%s -38 %s -30" % (f(22 * k), f(36 * k), f(50 * k)), 3, P.LAVENDER_LIGHT)))
    return s


def groom_body():
    """White shirt with a bow tie, arms in its sleeves, neck, head, face and short hair."""
    s = Svg([-140, -930, 140, -420])
    # Arms behind the torso's edge, so the shoulders read round.
    def arm(k):
        d = "M%s -664 Q%s -600 %s -548 Q%s -500 %s -470" % (f(80 * k), f(100 * k), f(106 * k), f(112 * k),
                                                              f(116 * k))
        hand = shape("M%s -474 Q%s -470 %s -448 Q%s -428 %s -430 Q%s -438 %s -466 Z" % (
            f(102 * k), f(134 * k), f(134 * k), f(124 * k), f(108 * k), f(100 * k), f(102 * k)), P.SKIN)
        cuff = rect(116 * k - 18, -486, 36, 14, 6, fill=P.IVORY, stroke=P.PLUM, stroke_width=3,
                    transform="rotate(%s %s -479)" % (f(-8 * k), f(116 * k)))
        return limb(d, 34, P.WHITE) + hand + cuff
    s.add(mirror(arm))
    s.add(shape("M-20 -752 L-20 -680 L20 -680 L20 -752 Z", P.SKIN))
    s.add(ellipse(0, -734, 22, 10, fill=P.SKIN_SHADE))
    s.add(shape("M-22 -694 Q-80 -690 -92 -662 Q-98 -640 -86 -600 L-62 -520 L-64 -470 L64 -470 L62 -520 "
                "L86 -600 Q98 -640 92 -662 Q80 -690 22 -694 Z", P.WHITE))
    s.add(line("M0 -664 L0 -474", 3, P.LAVENDER, opacity=0.9))
    for y in (-630, -590, -550, -510):
        s.add(circle(0, y, 4, fill=P.LAVENDER_DARK))
    s.add(mirror(lambda k: shape("M0 -690 L%s -694 L%s -664 Z" % (f(26 * k), f(20 * k)), P.IVORY, 3)))
    s.add(mirror(lambda k: shape("M0 -676 L%s -690 L%s -660 Z" % (f(22 * k), f(22 * k)), P.ROSE, 3)))
    s.add(circle(0, -676, 6, fill=P.BLUSH_DARK, stroke=P.PLUM, stroke_width=3))
    s.add(ears(GROOM_HEAD_CY, 80))
    s.add(shape(head_shape(GROOM_HEAD_CY, rx=82, top=88, chin=84), P.SKIN))
    s.add(small_face(GROOM_HEAD_CY - 2, lashes=False))
    # Short hair with a soft quiff over the brow.
    s.add(shape("M-88 -808 C-98 -870 -56 -912 4 -912 C60 -912 100 -874 88 -808 C84 -826 78 -840 66 -850 "
                "C40 -842 10 -846 -10 -864 C-24 -846 -52 -842 -72 -846 C-82 -834 -86 -822 -88 -808 Z",
                P.HAIR_DARK))
    s.add(line("M-40 -892 Q-10 -904 22 -898", 5, P.HAIR, opacity=0.9))
    s.add(line("M-10 -864 Q-2 -884 18 -890", 3, P.HAIR, opacity=0.8))
    return s


def groom_figure_layers(fill=None):
    """The groom's layers, bottom first: cape behind, legs, body and face, trousers, shoes, jacket, the
    cape's front, sword, crown."""
    gx, gy = GROOM_X, GROOM_Y

    def slot(name):
        ax, ay = GROOM_SLOTS[name]
        return _slot_layer(name, _symbol_of(fill, name), gx + ax, gy + ay)

    return [slot("pelerinaMC"),
            place("legs", graphic="groom_legs", x=gx, y=gy),
            place("body", graphic="groom_body", x=gx, y=gy),
            slot("pantsMC"), slot("papuciMC"), slot("sacouMC"), slot("pelerinaOverMC"), slot("swordMC"),
            slot("crownMC")]


# ---- the bride's face close up ----------------------------------------------------------------------

def face_hair_back():
    s = Svg([-260, -262, 260, 440])
    s.add(shape("M-186 -40 C-204 -196 -112 -252 0 -252 C112 -252 204 -196 186 -40 C200 100 232 250 254 420 "
                "C190 436 140 424 112 386 L-112 386 C-140 424 -190 436 -254 420 C-232 250 -200 100 -186 -40 Z",
                P.HAIR))
    s.add(mirror(lambda k: line("M%s 40 Q%s 220 %s 400" % (f(200 * k), f(216 * k), f(232 * k)), 5, P.HAIR_DARK,
                                opacity=0.55)))
    s.add(mirror(lambda k: line("M%s 120 Q%s 260 %s 380" % (f(172 * k), f(184 * k), f(196 * k)), 4, P.HAIR_LIGHT,
                                opacity=0.7)))
    return s


def face_shoulders():
    s = Svg([-300, 130, 300, 640])
    s.add(shape("M-50 140 L-50 290 L50 290 L50 140 Z", P.SKIN))
    s.add(ellipse(0, 176, 56, 26, fill=P.SKIN_SHADE))
    s.add(shape("M-54 262 Q-214 270 -268 360 Q-290 420 -292 640 L292 640 Q290 420 268 360 Q214 270 54 262 Z",
                P.SKIN))
    s.add(line("M-30 300 Q0 316 30 300", 3, P.SKIN_SHADE))
    slip = s.linear([(0, P.IVORY), (1, P.BLUSH_LIGHT)])
    s.add(shape("M-210 500 Q-110 452 0 476 Q110 452 210 500 L226 640 L-226 640 Z", slip))
    s.add(line("M-200 520 Q-104 474 0 498 Q104 474 200 520", 3, P.BLUSH_DARK, stroke_dasharray="10 8"))
    s.add(mirror(lambda k: line("M%s 488 L%s 300" % (f(150 * k), f(160 * k)), 7, P.BLUSH_DARK)))
    s.add(path(heart_d(0, 500, 14), fill=P.BLUSH_DARK, stroke=P.PLUM, stroke_width=3))
    return s


def face_head():
    """Ears, the face's skin, a little natural colour on the cheeks and the nose. No eyes, brows or mouth:
    those are the level's slots."""
    s = Svg([-196, -214, 196, 200])
    s.add(mirror(lambda k: ellipse(166 * k, 26, 28, 40, fill=P.SKIN, stroke=P.PLUM, stroke_width=OUT)
                 + ellipse(162 * k, 28, 12, 22, fill=P.SKIN_SHADE)))
    s.add(shape("M-170 -10 C-170 -150 -96 -206 0 -206 C96 -206 170 -150 170 -10 C170 106 96 190 0 190 "
                "C-96 190 -170 106 -170 -10 Z", P.SKIN))
    s.add(mirror(lambda k: ellipse(112 * k, 84, 34, 20, fill=P.BLUSH, opacity=0.28)))
    s.add(ellipse(0, 74, 22, 16, fill=P.SKIN_SHADE, opacity=0.55))
    s.add(line("M-14 80 Q-8 88 0 86 Q8 88 14 80", 4, P.PLUM_SOFT, opacity=0.85))
    s.add(ellipse(-4, 68, 7, 5, fill=P.WHITE, opacity=0.6))
    return s


def face_hair_front():
    """The fringe swept from a side parting and the locks that frame her cheeks."""
    s = Svg([-200, -254, 200, 210])
    s.add(shape("M-180 -10 C-196 -176 -104 -244 10 -242 C122 -240 196 -170 182 -10 C172 -76 150 -118 112 -144 "
                "C70 -100 -10 -86 -60 -116 C-96 -138 -128 -118 -150 -86 C-164 -64 -174 -40 -180 -10 Z", P.HAIR))
    s.add(line("M-60 -116 C-10 -150 40 -196 54 -226", 4, P.HAIR_DARK, opacity=0.6))
    s.add(line("M-120 -190 Q-70 -224 -10 -226", 7, P.HAIR_LIGHT, opacity=0.75))
    s.add(mirror(lambda k: shape("M%s -40 C%s 40 %s 130 %s 200 C%s 130 %s 40 %s -50 Z" % (
        f(178 * k), f(192 * k), f(184 * k), f(146 * k), f(166 * k), f(164 * k), f(146 * k)), P.HAIR)))
    return s


def brows_svg(colour=P.HAIR_DARK):
    """Her own brows about their anchor: soft arches."""
    s = Svg([-136, -32, 136, 22])
    s.add(mirror(lambda k: path("M%s 8 Q%s -24 %s 0 Q%s -10 %s 8 Z" % (
        f(118 * k), f(72 * k), f(26 * k), f(74 * k), f(118 * k)), fill=colour, stroke=colour, stroke_width=8,
        stroke_linejoin="round")))
    return s


def eyes_svg(state="open", iris=P.IRIS, iris_dark=P.IRIS_DARK):
    """Both eyes about their anchor: "open", "closed" (lids down, lashes resting) or "wince" (squeezed
    shut). The makeup level makes its iris colours with `iris`."""
    s = Svg([-136, -66, 136, 62])
    grad = s.linear([(0, iris_dark), (1, iris)])

    def eye(k):
        x = 70 * k
        outer = x + 44 * k
        if state == "open":
            return "".join([
                ellipse(x, 4, 42, 46, fill=P.WHITE, stroke=P.PLUM, stroke_width=3),
                circle(x, 10, 31, fill=grad), circle(x, 10, 31, fill="none", stroke=iris_dark, stroke_width=3),
                circle(x, 12, 15, fill=P.PLUM),
                circle(x + 11, -2, 9, fill=P.WHITE), circle(x - 11, 24, 4, fill=P.WHITE),
                line("M%s 0 C%s -52 %s -52 %s 0" % (f(x - 46), f(x - 40), f(x + 40), f(x + 46)), 9),
                line("M%s -4 Q%s -10 %s -20" % (f(outer - 4 * k), f(outer + 6 * k), f(outer + 14 * k)), 6),
                line("M%s -22 Q%s -32 %s -44" % (f(outer - 12 * k), f(outer - 4 * k), f(outer + 2 * k)), 6),
                line("M%s 40 Q%s 52 %s 40" % (f(x - 26), f(x), f(x + 26)), 3, P.PLUM, opacity=0.35),
            ])
        lid = ellipse(x, 4, 45, 49, fill=P.SKIN)
        if state == "closed":
            return "".join([
                lid,
                line("M%s 6 Q%s 36 %s 6" % (f(x - 44), f(x), f(x + 44)), 8),
                line("M%s 16 L%s 30 M%s 24 L%s 40 M%s 24 L%s 40" % (
                    f(x + 28 * k), f(x + 36 * k), f(x + 8 * k), f(x + 10 * k), f(x - 14 * k), f(x - 18 * k)), 5),
                line("M%s -22 Q%s -36 %s -22" % (f(x - 36), f(x), f(x + 36)), 3, P.SKIN_SHADE),
            ])
        # Wince: each eye squeezed into a chevron pointing at the nose.
        inner, far = x - 24 * k, x + 30 * k
        return "".join([
            lid,
            line("M%s -22 L%s 6 L%s 30" % (f(far), f(inner), f(far)), 9),
            line("M%s -34 Q%s -40 %s -30" % (f(x - 30), f(x), f(x + 30)), 3, P.SKIN_SHADE),
        ])
    s.add(mirror(eye))
    return s


def mouth_svg(state="rest", lips=P.LIPS):
    """The mouth about its anchor: "rest", a sweet closed smile, or "grimace", teeth clenched. The
    makeup level makes its lipsticks with `lips`."""
    s = Svg([-64, -30, 64, 40])
    if state == "rest":
        s.add(shape("M-52 -4 C-34 -22 -14 -20 0 -10 C14 -20 34 -22 52 -4 Q0 10 -52 -4 Z", lips, 3))
        s.add(shape("M-52 -4 Q0 10 52 -4 C40 30 -40 30 -52 -4 Z", lips, 3))
        s.add(line("M-56 -8 Q0 16 56 -8", OUT))
        s.add(ellipse(-12, 14, 12, 4, fill=P.WHITE, opacity=0.45))
    else:
        s.add(shape("M-50 -2 Q-26 -18 0 -8 Q26 -18 50 -2 Q26 22 0 14 Q-26 22 -50 -2 Z", P.WHITE, 5))
        s.add(line("M-44 3 L44 3 M-20 -10 L-20 16 M0 -8 L0 14 M20 -10 L20 16", 3, P.PLUM, opacity=0.6))
        s.add(line("M-50 -2 Q-26 -18 0 -8 Q26 -18 50 -2", 4, lips))
    return s


def face_layers(kind, fill=None, centre=None, scale=1.0, hidden=()):
    """The close-up face as screen layers, bottom first, in the order of FACE_ORDER[kind] ("makeup" or
    "spa"), centred on `centre` (the level's face position unless told). `fill` maps a slot's instance
    name to the symbol the level puts there; the slots in `hidden` are placed hidden, as the level starts."""
    cx, cy = centre or (MAKEUP_FACE if kind == "makeup" else SPA_FACE)
    fill = fill or {}
    out = []
    for item in FACE_ORDER[kind]:
        if item.startswith("<"):
            name = item[1:-1]
            if name == "brows":
                ax, ay = FACE_ANCHORS["brows"]
                out.append(place("brows", graphic="face_brows", x=cx + ax * scale, y=cy + ay * scale,
                                 sx=scale, sy=scale))
            else:
                out.append(place(name, graphic="face_" + name, x=cx, y=cy, sx=scale, sy=scale))
            continue
        ax, ay = FACE_ANCHORS.get(item, (0, 0))
        sym = fill.get(item, FACE_DEFAULTS.get(item, "Slot"))
        out.append(_slot_layer(item, sym, cx + ax * scale, cy + ay * scale, sx=scale, sy=scale,
                               alpha=0 if item in ZONE_SLOTS else 1, visible=item not in hidden))
    return out


# ---- the bride's hand -------------------------------------------------------------------------------

def _finger_frame(base, angle):
    a = math.radians(angle)
    return base, (math.sin(a), -math.cos(a))


def nail_anchors():
    """Each nail's centre on the hand (relative to the palm centre), its rotation and its scale."""
    out = []
    for base, angle, length, width in FINGERS:
        (bx, by), (dx, dy) = _finger_frame(base, angle)
        d = length - 0.1 * width - 0.45 * width
        out.append((bx + dx * d, by + dy * d, angle, width / float(NAIL_W)))
    return out


def hand_svg():
    """The back of her right hand, fingers spread, a lace cuff at the wrist. Outlines are drawn for every
    part first and the skin over them, so the hand has one clean silhouette."""
    s = Svg([-260, -440, 200, 440])
    palm = ("M-150 -118 C-166 -40 -172 80 -134 170 C-118 230 -108 300 -106 440 L106 440 C108 300 118 230 132 170 "
            "C162 80 160 -40 142 -104 C104 -150 -112 -152 -150 -118 Z")
    fingers = []
    for base, angle, length, width in FINGERS:
        tr = "translate(%s %s) rotate(%s)" % (f(base[0]), f(base[1]), f(angle))
        fingers.append((tr, length, width))

    def finger_rect(tr, length, width, **kw):
        return rect(-width / 2, -length, width, length + width / 2, width / 2, transform=tr, **kw)
    for tr, length, width in fingers:
        s.add(finger_rect(tr, length, width, fill=P.PLUM, stroke=P.PLUM, stroke_width=2 * OUT + 2))
    s.add(path(palm, fill=P.PLUM, stroke=P.PLUM, stroke_width=2 * OUT + 2))
    s.add(path(palm, fill=P.SKIN))
    for tr, length, width in fingers:
        s.add(finger_rect(tr, length, width, fill=P.SKIN))
        s.add(group([line("M%s %s Q0 %s %s %s" % (f(-width * 0.22), f(-length * 0.5), f(-length * 0.5 + 8),
                                                  f(width * 0.22), f(-length * 0.5)), 3.5, P.SKIN_SHADE),
                     line("M%s %s Q0 %s %s %s" % (f(-width * 0.18), f(-length * 0.18), f(-length * 0.18 + 6),
                                                  f(width * 0.18), f(-length * 0.18)), 3, P.SKIN_SHADE,
                          opacity=0.7)], transform=tr))
    # The thumb's root lies over the palm's edge: a soft crease shows where it joins.
    s.add(line("M-132 150 Q-110 100 -112 44", 4, P.SKIN_SHADE))
    s.add(line("M-60 40 Q0 70 60 30", 3, P.SKIN_SHADE, opacity=0.6))
    # Lace cuff of her robe over the wrist.
    s.add(rect(-132, 360, 264, 80, 18, fill=P.IVORY, stroke=P.PLUM, stroke_width=OUT))
    for i in range(6):
        s.add(circle(-100 + i * 40, 362, 16, fill=P.IVORY, stroke=P.PLUM, stroke_width=3))
    s.add(rect(-128, 362, 256, 20, fill=P.IVORY))
    s.add(line("M-120 400 L120 400", 3, P.BLUSH, stroke_dasharray="10 8"))
    for i in range(6):
        s.add(circle(-100 + i * 40, 368, 5, fill=P.BLUSH_LIGHT))
    return s


def nail_svg(colour=P.NAIL):
    """A bare nail, tip up, centred on its origin: the base of every shape the manicure paints."""
    s = Svg([-30, -42, 30, 42])
    x, y, w, h, r = NAIL_OUTLINE
    s.add(rect(x, y, w, h, r, fill=s.linear([(0, P.WHITE), (1, colour)]), stroke=P.PLUM, stroke_width=OUT))
    s.add(path("M-21 -22 Q0 -32 21 -22 Q20 -34 0 -34 Q-20 -34 -21 -22 Z", fill=P.WHITE, opacity=0.9))
    s.add(path("M-16 30 Q0 18 16 30", fill="none", stroke=P.BLUSH, stroke_width=3, opacity=0.8))
    s.add(rect(-14, -16, 7, 30, 3.5, fill=P.WHITE, opacity=0.6))
    return s


NAIL_OUTLINE = (-25, -37, 50, 74, 24)   # x, y, w, h, corner of the nail's shape in nail_svg


def nail_outline_svg(colour=P.NAIL):
    """The nail's shape filled, on the nail's own box: the polish's surface and the mask that keeps it in."""
    s = Svg([-30, -42, 30, 42])
    x, y, w, h, r = NAIL_OUTLINE
    s.add(rect(x, y, w, h, r, fill=colour))
    return s


def hand_layers(fill=None, extra=None):
    """The hand (bodyM) as layers: skin, then nail_1 (thumb) to nail_5 (little finger), each a BrideNail
    turned along its finger. `extra` layers (rings, hints) go on top."""
    fill = fill or {}
    out = [place("hand", graphic="bride_hand", x=HAND_X, y=HAND_Y)]
    for i, (x, y, rot, k) in enumerate(nail_anchors(), 1):
        name = "nail_%d" % i
        out.append(_slot_layer(name, fill.get(name, "BrideNail"), HAND_X + x, HAND_Y + y, rot=rot, sx=k, sy=k))
    return out + list(extra or [])


# ---- the library -------------------------------------------------------------------------------------

def _zone(lib, name, w, h):
    s = Svg([-w / 2, -h / 2, w / 2, h / 2])
    s.add(rect(-w / 2, -h / 2, w, h, fill=P.WHITE))
    lib.symbol(name, [place("zone", graphic=lib.graphic("zone_" + name[4:].lower(), s))])


def build(lib):
    # The empty slot: a clip with nothing in it, under the name a level will fill.
    lib.symbol("Slot", [layer("item", key(1))])

    lib.graphic("bride_legs", bride_legs())
    lib.graphic("bride_body", bride_body())
    lib.graphic("bride_hair_base", bride_hair_base())
    lib.graphic("bride_arms", bride_arms())
    lib.symbol("BrideDress", bride_dress_layers())
    lib.symbol("BrideFigure", bride_figure_layers())

    lib.graphic("groom_legs", groom_legs())
    lib.graphic("groom_body", groom_body())
    lib.symbol("GroomFigure", groom_figure_layers())

    for name, draw in (("hair_back", face_hair_back), ("shoulders", face_shoulders), ("head", face_head),
                       ("hair_front", face_hair_front)):
        lib.graphic("face_" + name, draw())
    lib.graphic("face_brows", brows_svg())
    lib.symbol("BrideBrows", [place("brows", graphic="face_brows")])
    eyes = [lib.graphic("face_eyes_" + st, eyes_svg(st)) for st in ("open", "closed", "wince")]
    lib.symbol("BrideEyes", [layer("eyes", *[key(i + 1, graphic=g) for i, g in enumerate(eyes)])], frames=3,
               labels={"open": 1, "closed": 2, "wince": 3}, actions={"1": "stop", "2": "stop", "3": "stop"})
    mouths = [lib.graphic("face_mouth_" + st, mouth_svg(st)) for st in ("rest", "grimace")]
    lib.symbol("BrideMouth", [layer("mouth", *[key(i + 1, graphic=g) for i, g in enumerate(mouths)])],
               frames=2, labels={"rest": 1, "grimace": 2}, actions={"1": "stop", "2": "stop"})
    _zone(lib, "ZoneFace", 300, 360)
    _zone(lib, "ZoneEyes", 260, 110)
    lib.symbol("BrideFace", face_layers("makeup"))
    lib.symbol("BrideFaceSpa", face_layers("spa"))

    lib.graphic("bride_hand", hand_svg())
    lib.graphic("bride_nail", nail_svg())
    # The polish: painted by finger into colorMC, whose invisible picture gives the paint its size;
    # nailShape is the mask that keeps the polish on the nail (the game does not draw it).
    lib.graphic("nail_paint_area", nail_outline_svg())
    lib.graphic("nail_shape", nail_outline_svg())
    lib.symbol("NailPaintSurface", [place("area", graphic="nail_paint_area", alpha=0)])
    lib.symbol("NailPaintHolder", [place("colorMC", symbol="NailPaintSurface", name="colorMC")])
    lib.symbol("NailShape", [place("shape", graphic="nail_shape")])
    lib.symbol("NailPaint", [place("colorHolder", symbol="NailPaintHolder", name="colorHolder"),
                             place("nailShape", symbol="NailShape", name="nailShape")], cls="NailColor")
    lib.symbol("BrideNail", [place("shape", graphic="bride_nail"),
                             place("paint", symbol="NailPaint", name="paint"),
                             place("patterns", symbol="Slot", name="patterns"),
                             place("sparkle", symbol="Slot", name="sparkle")])
    lib.symbol("BrideHand", hand_layers())
