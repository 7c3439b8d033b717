"""The sample promotion server: the feeds and pictures of assets/promo-sample/, laid out as the real server
is, so a person can watch the house ads, the promotion button and the more-games row work without it.
The games advertised are made up. Pictures are drawn as SVG, rasterised with librsvg and written as PNG
by hand (fixed zlib level, no time stamps), so the bytes are the same on every run."""

import struct
import zlib

from . import palette as P
from . import shapes as S
from . import text as T
from .svg import Svg, circle, ellipse, group, heart_d, path, poly, rect, round_star_d, twinkle_d, flower, f

ROOT = "promo-sample"
SERVER = "http://127.0.0.1:8765"

AD_SIZE = (560, 760)        # the house-ad and popup pictures fill their holders exactly
BUTTON_SIZE = (110, 100)    # the picture inside the level select's promotion button
THUMB_SIZE = (128, 128)     # a more-games slot


# The made-up games: title, slug, two background colours, emblem.
GAMES = [
    ("Princess Bakery", "princessbakery", P.BLUSH_LIGHT, P.BLUSH_DARK, "cake"),
    ("Kitty Cafe", "kittycafe", P.PEACH, P.WOOD, "kitty"),
    ("Fairy Garden", "fairygarden", P.MINT_LIGHT, P.MINT_DARK, "flower"),
    ("Star Ballet", "starballet", P.LAVENDER_LIGHT, P.LAVENDER_DARK, "star"),
    ("Candy Castle", "candycastle", P.BLUSH_LIGHT, P.ROSE, "castle"),
    ("Puppy Parlour", "puppyparlour", P.SKY, P.SKY_DARK, "puppy"),
    ("Mermaid Pearls", "mermaidpearls", P.MINT_LIGHT, P.SKY_DARK, "shell"),
    ("Snow Queen Ball", "snowqueenball", P.SKY, P.LAVENDER_DARK, "snow"),
    ("Pony Spa", "ponyspa", P.LAVENDER_LIGHT, P.BLUSH_DARK, "horseshoe"),
    ("Sweet Hearts", "sweethearts", P.GOLD_LIGHT, P.BLUSH_DARK, "hearts"),
]


# ---- emblems, each drawn in a box of about -100..100 ----------------------------------------------

def _o(**kw):
    kw.setdefault("stroke", P.PLUM)
    kw.setdefault("stroke_width", 6)
    kw.setdefault("stroke_linejoin", "round")
    return kw


def emblem_cake():
    return "".join([
        rect(-80, 10, 160, 70, 18, **_o(fill=P.BLUSH)),
        rect(-60, -50, 120, 64, 16, **_o(fill=P.IVORY)),
        path("M-60 -30 Q-45 -12 -30 -30 Q-15 -12 0 -30 Q15 -12 30 -30 Q45 -12 60 -30", fill="none",
             stroke=P.BLUSH_DARK, stroke_width=7, stroke_linecap="round"),
        path(poly([(-36, -56), (-36, -96), (-18, -74), (0, -100), (18, -74), (36, -96), (36, -56)]),
             **_o(fill=P.GOLD)),
        circle(0, -100, 7, fill=P.ROSE), circle(-20, 44, 9, fill=P.WHITE), circle(20, 50, 9, fill=P.ROSE),
    ])


def emblem_kitty():
    return "".join([
        path(poly([(-74, -30), (-62, -96), (-20, -62)]), **_o(fill=P.GOLD_LIGHT)),
        path(poly([(74, -30), (62, -96), (20, -62)]), **_o(fill=P.GOLD_LIGHT)),
        ellipse(0, 0, 84, 72, **_o(fill=P.GOLD_LIGHT)),
        circle(-30, -6, 11, fill=P.PLUM), circle(30, -6, 11, fill=P.PLUM),
        circle(-26, -10, 4, fill=P.WHITE), circle(34, -10, 4, fill=P.WHITE),
        path(heart_d(0, 18, 9), fill=P.ROSE),
        path("M-70 20 L-104 12 M-70 32 L-104 36 M70 20 L104 12 M70 32 L104 36", fill="none", stroke=P.PLUM,
             stroke_width=4, stroke_linecap="round"),
        ellipse(-52, 24, 12, 7, fill=P.BLUSH, opacity=0.8), ellipse(52, 24, 12, 7, fill=P.BLUSH, opacity=0.8),
    ])


def emblem_flower():
    return (flower(0, 0, 120, P.BLUSH, centre=P.GOLD, outline=P.PLUM)
            + path(twinkle_d(70, -76, 22), fill=P.WHITE) + path(twinkle_d(-80, 70, 16), fill=P.WHITE))


def emblem_star():
    return (path(round_star_d(0, 6, 100, 46), **_o(fill=P.GOLD))
            + path(round_star_d(-10, -4, 44, 22), fill=P.GOLD_LIGHT)
            + circle(-28, 4, 8, fill=P.PLUM) + circle(28, 4, 8, fill=P.PLUM)
            + path("M-16 30 Q0 44 16 30", fill="none", stroke=P.PLUM, stroke_width=6, stroke_linecap="round"))


def emblem_castle():
    out = [rect(-70, -20, 140, 100, 8, **_o(fill=P.IVORY))]
    for x in (-82, 52):
        out.append(rect(x, -50, 30, 130, 6, **_o(fill=P.BLUSH)))
        out.append(path(poly([(x - 8, -48), (x + 15, -96), (x + 38, -48)]), **_o(fill=P.ROSE)))
    out.append(rect(-22, -60, 44, 60, 6, **_o(fill=P.BLUSH_LIGHT)))
    out.append(path(poly([(-30, -58), (0, -104), (30, -58)]), **_o(fill=P.ROSE)))
    out.append(path("M-20 80 L-20 40 Q0 18 20 40 L20 80 Z", **_o(fill=P.GOLD)))
    out.append(path(heart_d(0, -30, 9), fill=P.ROSE))
    return "".join(out)


def emblem_puppy():
    return "".join([
        ellipse(-70, -10, 26, 52, **_o(fill=P.WOOD, transform="rotate(18 -70 -10)")),
        ellipse(70, -10, 26, 52, **_o(fill=P.WOOD, transform="rotate(-18 70 -10)")),
        ellipse(0, 0, 72, 76, **_o(fill=P.IVORY)),
        ellipse(0, 38, 34, 26, fill=P.CREAM),
        circle(-28, -12, 10, fill=P.PLUM), circle(28, -12, 10, fill=P.PLUM),
        circle(-24, -16, 4, fill=P.WHITE), circle(32, -16, 4, fill=P.WHITE),
        ellipse(0, 22, 14, 10, fill=P.PLUM),
        path("M-14 40 Q0 52 14 40", fill="none", stroke=P.PLUM, stroke_width=5, stroke_linecap="round"),
    ])


def emblem_shell():
    out = [path("M-90 40 Q-90 -80 0 -90 Q90 -80 90 40 Q0 70 -90 40 Z", **_o(fill=P.BLUSH_LIGHT))]
    for x in (-54, -18, 18, 54):
        out.append(path("M0 52 L%s -80" % f(x * 1.3), fill="none", stroke=P.BLUSH_DARK, stroke_width=5))
    out.append(circle(0, 50, 30, **_o(fill=P.WHITE)))
    out.append(circle(-10, 40, 9, fill=P.LAVENDER_LIGHT))
    return "".join(out)


def emblem_snow():
    arms = []
    for i in range(6):
        arms.append(group([path("M0 0 L0 -92 M0 -56 L-24 -76 M0 -56 L24 -76", fill="none", stroke=P.PLUM,
                                stroke_width=18, stroke_linecap="round")], transform="rotate(%d)" % (i * 60)))
    inner = []
    for i in range(6):
        inner.append(group([path("M0 0 L0 -92 M0 -56 L-24 -76 M0 -56 L24 -76", fill="none", stroke=P.WHITE,
                                 stroke_width=9, stroke_linecap="round")], transform="rotate(%d)" % (i * 60)))
    return "".join(arms + inner) + circle(0, 0, 18, **_o(fill=P.SKY))


def emblem_horseshoe():
    d = "M-60 70 L-60 -10 A60 60 0 0 1 60 -10 L60 70"
    return (path(d, fill="none", stroke=P.PLUM, stroke_width=46, stroke_linecap="round")
            + path(d, fill="none", stroke=P.GOLD, stroke_width=32, stroke_linecap="round")
            + "".join(circle(x, y, 5, fill=P.GOLD_DARK) for x, y in ((-60, 40), (-52, -40), (52, -40), (60, 40)))
            + circle(-84, -80, 18, **_o(fill=P.WHITE, stroke_width=4)) + circle(84, -60, 12, **_o(fill=P.WHITE, stroke_width=4))
            + circle(0, -96, 10, **_o(fill=P.WHITE, stroke_width=4)))


def emblem_hearts():
    return (path(heart_d(-30, 10, 62), **_o(fill=P.BLUSH_DARK))
            + path(heart_d(44, -24, 44), **_o(fill=P.BLUSH))
            + path(heart_d(-44, -6, 18), fill=P.WHITE, opacity=0.6))


EMBLEMS = {"cake": emblem_cake, "kitty": emblem_kitty, "flower": emblem_flower, "star": emblem_star,
           "castle": emblem_castle, "puppy": emblem_puppy, "shell": emblem_shell, "snow": emblem_snow,
           "horseshoe": emblem_horseshoe, "hearts": emblem_hearts}


# ---- pictures --------------------------------------------------------------------------------------

def _background(s, w, h, light, dark):
    s.add(rect(0, 0, w, h, fill=s.linear([(0, light), (1, dark)])))
    s.add(circle(w / 2, h * 0.42, min(w, h) * 0.46, fill=s.radial([(0, P.WHITE, 0.85), (1, P.WHITE, 0)])))


def _title(s, words, cx, cy, max_w, size):
    sz = T.fit(words, size, max_w, "title")
    s.add(T.centred(words, cx, cy + sz * 0.06, sz, "title", fill=P.PLUM, stroke=P.PLUM, stroke_width=sz * 0.22))
    s.add(T.centred(words, cx, cy, sz, "title", fill=P.WHITE, stroke=P.PLUM, stroke_width=sz * 0.12))


def ad_picture(game, tagline="Play now!"):
    """A house ad: the game's emblem large, its title on two lines, a ribbon asking to play."""
    title, _slug, light, dark, emblem = game
    w, h = AD_SIZE
    s = Svg([0, 0, w, h])
    _background(s, w, h, light, dark)
    for i in range(12):
        x, y = (i * 157) % (w - 40) + 20, (i * 263) % (h - 80) + 40
        s.add(path(twinkle_d(x, y, 10 + (i % 3) * 5), fill=P.WHITE, opacity=0.7))
    s.add(ellipse(w / 2, 430, 170, 26, fill=P.PLUM, opacity=P.SHADOW_ALPHA))
    s.add(group([EMBLEMS[emblem]()], transform="translate(%s 270) scale(1.7)" % f(w / 2)))
    words = title.split(" ")
    half = (len(words) + 1) // 2
    lines = [" ".join(words[:half]), " ".join(words[half:])] if len(words) > 1 else [title]
    for i, ln in enumerate(lines):
        _title(s, ln, w / 2, 520 + i * 84 + (42 if len(lines) == 1 else 0), w - 70, 80)
    s.add(S.ribbon(s, w / 2, 706, 300, tagline, h=70, kind="label"))
    s.add(rect(3, 3, w - 6, h - 6, 26, fill="none", stroke=P.PLUM, stroke_width=6))
    return s


def button_picture(game):
    title, _slug, light, dark, emblem = game
    w, h = BUTTON_SIZE
    s = Svg([0, 0, w, h])
    _background(s, w, h, light, dark)
    s.add(group([EMBLEMS[emblem]()], transform="translate(%s %s) scale(0.36)" % (f(w / 2), f(42))))
    s.add(T.centred("Free!", w / 2, 86, 24, "title", fill=P.WHITE, stroke=P.PLUM, stroke_width=6))
    return s


def thumb_picture(game):
    title, _slug, light, dark, emblem = game
    w, h = THUMB_SIZE
    s = Svg([0, 0, w, h])
    _background(s, w, h, light, dark)
    s.add(group([EMBLEMS[emblem]()], transform="translate(%s 44) scale(0.34)" % f(w / 2)))
    words = title.split(" ")
    lines = [" ".join(words[:-1]), words[-1]] if len(words) > 1 else [title]
    for i, ln in enumerate(lines):
        sz = T.fit(ln, 19, w - 14, "title")
        s.add(T.centred(ln, w / 2, (90 + i * 22) if len(lines) > 1 else 100, sz, "title", fill=P.WHITE,
                        stroke=P.PLUM, stroke_width=5))
    s.add(rect(1.5, 1.5, w - 3, h - 3, 14, fill="none", stroke=P.PLUM, stroke_width=3))
    return s


def png(svg):
    """Rasterise an opaque Svg at its own size and write it as PNG bytes that never change."""
    import cairo
    import gi
    gi.require_version("Rsvg", "2.0")
    from gi.repository import Rsvg

    x0, y0, x1, y1 = svg.box
    w, h = int(x1 - x0), int(y1 - y0)
    handle = Rsvg.Handle.new_from_data(svg.text().encode("utf-8"))
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    cr = cairo.Context(surf)
    cr.set_source_rgb(1, 1, 1)
    cr.paint()
    box = Rsvg.Rectangle()
    box.x, box.y, box.width, box.height = 0, 0, w, h
    handle.render_document(cr, box)
    surf.flush()
    data, stride = bytes(surf.get_data()), surf.get_stride()
    # Cairo keeps native-endian ARGB words: B, G, R, A bytes on the little-endian machines we build on.
    rows = []
    for y in range(h):
        line = data[y * stride:y * stride + 4 * w]
        rgb = bytearray(3 * w)
        rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
        rows.append(b"\x00" + bytes(rgb))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


# ---- feeds -----------------------------------------------------------------------------------------

def _feed(root, items):
    body = "".join("  <%s>%s</%s>\n" % (k, v, k) for k, v in items)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<%s>\n%s</%s>\n' % (root, body, root)).encode("utf-8")


def _picture_url(name):
    return "%s/pictures/%s.png" % (SERVER, name)


def _link(i, game):
    slug = game[1]
    if i % 2:
        return "market://details?id=org.example.%s" % slug
    return "https://games.quillfen.example/games/%s" % slug


def files():
    """Everything under assets/promo-sample/ that the generator owns: {path under assets/: bytes}."""
    by_slug = {g[1]: g for g in GAMES}
    out = {}

    def pic(name, svg):
        out["%s/pictures/%s.png" % (ROOT, name)] = png(svg)
        return _picture_url(name)

    bakery, cafe, castle = by_slug["princessbakery"], by_slug["kittycafe"], by_slug["candycastle"]
    out[ROOT + "/xml/9B.xml"] = _feed("houseAd", [
        ("ImageAd", pic("ad1", ad_picture(bakery))), ("LinkAd", "https://games.quillfen.example/games/princessbakery"),
        ("ShowAd", "Yes")])
    out[ROOT + "/xml/9Bx.xml"] = _feed("houseAd", [
        ("ImageAd", pic("ad2", ad_picture(cafe))), ("LinkAd", "market://details?id=org.example.kittycafe"),
        ("ShowAd", "Yes")])
    out[ROOT + "/xml/specialXML2.xml"] = _feed("specialAd", [
        ("ImageAd", pic("popup", ad_picture(castle, "Free to play!"))),
        ("ButtonImage", pic("button", button_picture(castle))),
        ("LinkAd", "market://details?id=org.example.candycastle"), ("ShowAd", "Yes")])
    thumbs, links = [], []
    for i, game in enumerate(GAMES, 1):
        thumbs.append(("Thumb%d" % i, pic("thumb%d" % i, thumb_picture(game))))
        links.append(("Link%d" % i, _link(i, game)))
    out[ROOT + "/GirlGamesXML/com.quillfen.brindova.xml"] = _feed("moreGames", thumbs + links + [("ShowIcons", "Yes")])
    return out
