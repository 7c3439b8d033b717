"""The game's icon for the desktop menu and the web app: the bride's face under her veil and tiara on a
round blush badge. Written to assets/icons/ as one SVG and as PNG files at the sizes the menus ask for; the
install puts them in the hicolor theme. The web app takes besides a maskable copy (maskable-N.png), which
launchers cut to their own shape. It must read at 48 pixels, so it keeps to a few big shapes: the badge,
the veil, her hair, her face with large eyes and cheeks, and a gold tiara.

The PNGs are rasterised with librsvg and written by hand (fixed zlib level, no time stamps, straight
alpha), so the bytes are the same on every run."""

import struct
import zlib

from . import palette as P
from .svg import Svg, circle, ellipse, group, heart_d, path, rect, round_star_d, twinkle_d

ROOT = "icons"
NAME = "brindova"
SIZES = (48, 64, 128, 256, 512)
BOX = 512          # drawn in a 512 square centred on 0, 0
R = 236            # the badge; it leaves room for its shadow inside the square
OUT = 12           # outlines: heavy enough to stay a line at 48 pixels
# The maskable icon's badge: its shadow reaches 252 from the middle, inside the safe circle of 0.4 * BOX.
MASKABLE_SCALE = 0.8
MASKABLE_SIZES = (192, 512)


def _mirror(fn):
    return fn(-1) + fn(1)


def _icon_parts(s):
    """The round icon's shapes, their gradients and clip kept in `s`."""
    parts = []
    badge = s.radial([(0, P.BLUSH_LIGHT), (0.7, P.BLUSH), (1, P.BLUSH_DARK)], cx=0.5, cy=0.38, r=0.62)
    veil = s.linear([(0, P.WHITE, 0.95), (1, P.IVORY, 0.8)])
    clip = s.uid("c")
    s.defs.append('<clipPath id="%s"><circle cx="0" cy="0" r="%d"/></clipPath>' % (clip, R - OUT // 2))

    # The badge and its soft plum shadow.
    parts.append(circle(0, 14, R + 2, fill=P.SHADOW, opacity=P.SHADOW_ALPHA * 0.6))
    parts.append(circle(0, 7, R, fill=P.SHADOW, opacity=P.SHADOW_ALPHA * 0.8))
    parts.append(circle(0, 0, R, fill=badge))

    inside = []
    # Twinkles on the blush, where the veil leaves room.
    inside.append(path(twinkle_d(-160, -120, 30), fill=P.WHITE, opacity=0.9))
    inside.append(path(twinkle_d(168, -96, 22), fill=P.WHITE, opacity=0.9))
    # The veil, falling from the tiara past her shoulders to the badge's rim.
    inside.append(path("M0 -176 C-120 -176 -178 -60 -196 40 C-212 130 -214 200 -200 260 L200 260 "
                       "C214 200 212 130 196 40 C178 -60 120 -176 0 -176 Z",
                       fill=veil, stroke=P.PLUM, stroke_width=OUT * 0.7, stroke_linejoin="round"))
    inside.append(_mirror(lambda k: path("M%d -120 C%d -30 %d 90 %d 240" % (80 * k, 140 * k, 156 * k, 150 * k),
                                         fill="none", stroke=P.LAVENDER, stroke_width=6, stroke_linecap="round",
                                         opacity=0.8)))
    # Her hair behind her face, and her shoulders in the white gown.
    inside.append(path("M-130 -10 C-140 -130 -80 -170 0 -170 C80 -170 140 -130 130 -10 C136 60 140 120 124 170 "
                       "L-124 170 C-140 120 -136 60 -130 -10 Z",
                       fill=P.HAIR, stroke=P.PLUM, stroke_width=OUT, stroke_linejoin="round"))
    inside.append(path("M-40 150 C-110 156 -168 190 -186 260 L186 260 C168 190 110 156 40 150 Z",
                       fill=P.IVORY, stroke=P.PLUM, stroke_width=OUT, stroke_linejoin="round"))
    inside.append(path(heart_d(0, 206, 22), fill=P.BLUSH_DARK, stroke=P.PLUM, stroke_width=5))
    parts.append(group(inside, clip_path="url(#%s)" % clip))

    # Her face: big round eyes, blush, a smile; everything large enough for the smallest size.
    parts.append(path("M-108 10 C-108 -84 -62 -124 0 -124 C62 -124 108 -84 108 10 C108 92 60 146 0 146 "
               "C-60 146 -108 92 -108 10 Z", fill=P.SKIN, stroke=P.PLUM, stroke_width=OUT))
    parts.append(path("M-112 -6 C-118 -100 -60 -140 4 -138 C70 -136 118 -96 112 -6 C96 -52 70 -76 44 -88 "
               "C10 -58 -40 -56 -70 -78 C-88 -60 -102 -36 -112 -6 Z",
               fill=P.HAIR, stroke=P.PLUM, stroke_width=OUT * 0.7, stroke_linejoin="round"))
    parts.append(path("M-66 -104 Q-20 -128 30 -124", fill="none", stroke=P.HAIR_LIGHT, stroke_width=10,
               stroke_linecap="round", opacity=0.8))
    parts.append(_mirror(lambda k: ellipse(42 * k, 22, 24, 28, fill=P.WHITE, stroke=P.PLUM, stroke_width=6)
                  + circle(42 * k, 27, 18, fill=P.IRIS) + circle(42 * k, 29, 10, fill=P.PLUM)
                  + circle(42 * k + 7, 18, 7, fill=P.WHITE)
                  + path("M%d 4 L%d -6" % (62 * k, 74 * k), fill="none", stroke=P.PLUM, stroke_width=6,
                         stroke_linecap="round")))
    parts.append(_mirror(lambda k: ellipse(70 * k, 72, 22, 13, fill=P.BLUSH_DARK, opacity=0.55)))
    parts.append(path("M-30 86 Q0 120 30 86 Q0 98 -30 86 Z", fill=P.ROSE, stroke=P.PLUM, stroke_width=6,
               stroke_linejoin="round"))

    # The tiara on her hair: three soft gold points, a rose jewel in the middle.
    parts.append(path("M-72 -128 L-60 -178 L-30 -148 L0 -200 L30 -148 L60 -178 L72 -128 Q0 -146 -72 -128 Z",
               fill=P.GOLD, stroke=P.PLUM, stroke_width=OUT * 0.7, stroke_linejoin="round"))
    parts.append(circle(0, -154, 14, fill=P.ROSE, stroke=P.PLUM, stroke_width=5))
    parts.append(path(round_star_d(-8, -160, 6, 3, n=4), fill=P.WHITE, opacity=0.8))

    # The badge's rim over everything, and its gloss.
    parts.append(circle(0, 0, R, fill="none", stroke=P.PLUM, stroke_width=OUT))
    parts.append(path("M-150 -150 Q-60 -214 40 -212", fill="none", stroke=P.WHITE, stroke_width=14,
               stroke_linecap="round", opacity=0.55))
    return parts


def icon_svg():
    h = BOX / 2
    s = Svg([-h, -h, h, h])
    s.add(*_icon_parts(s))
    return s


def maskable_svg():
    """The web app's maskable icon: a launcher cuts it to its own shape (a circle, a squircle) and keeps for
    sure only the circle of 80 % of its side in the middle. So the badge, its shadow included, is drawn
    within that circle, on a square of its own blush that any cut leaves whole."""
    h = BOX / 2
    s = Svg([-h, -h, h, h])
    ground = s.radial([(0, P.BLUSH_LIGHT), (1, P.BLUSH)], cx=0.5, cy=0.4, r=0.75)
    s.add(rect(-h, -h, BOX, BOX, fill=ground))
    s.add(group(_icon_parts(s), transform="scale(%s)" % MASKABLE_SCALE))
    return s


def png(svg, size):
    """Rasterise the icon at size x size pixels and write PNG bytes (RGBA, straight alpha) that never change."""
    import cairo
    import gi
    gi.require_version("Rsvg", "2.0")
    from gi.repository import Rsvg

    handle = Rsvg.Handle.new_from_data(svg.text().encode("utf-8"))
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    cr = cairo.Context(surf)
    box = Rsvg.Rectangle()
    box.x, box.y, box.width, box.height = 0, 0, size, size
    handle.render_document(cr, box)
    surf.flush()
    data, stride = bytes(surf.get_data()), surf.get_stride()
    # Cairo keeps premultiplied native-endian ARGB words: B, G, R, A bytes on our little-endian machines.
    rows = []
    for y in range(size):
        line = data[y * stride:y * stride + 4 * size]
        out = bytearray(4 * size)
        for x in range(size):
            b, g, r, a = line[4 * x:4 * x + 4]
            if a:
                r, g, b = ((c * 255 + a // 2) // a for c in (r, g, b))
            out[4 * x:4 * x + 4] = bytes((r, g, b, a))
        rows.append(b"\x00" + bytes(out))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def files():
    svg = icon_svg()
    out = {"%s/%s.svg" % (ROOT, NAME): svg.text().encode("utf-8")}
    for size in SIZES:
        out["%s/%s-%d.png" % (ROOT, NAME, size)] = png(svg, size)
    maskable = maskable_svg()
    for size in MASKABLE_SIZES:
        out["%s/maskable-%d.png" % (ROOT, size)] = png(maskable, size)
    return out
