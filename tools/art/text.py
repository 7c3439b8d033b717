"""Words as outlines. Titles are set in Cherry Bomb, labels in Quicksand Bold; the glyphs are turned into
SVG paths here, so the game needs no font when it runs."""

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

from .svg import f, attrs

FONTS = {
    "title": "/usr/share/fonts/opentype/cherrybomb/CherryBomb-Regular.otf",
    "label": "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
}

_cache = {}


class _Font:
    def __init__(self, file):
        self.tt = TTFont(file, lazy=True)
        self.glyphs = self.tt.getGlyphSet()
        self.cmap = self.tt.getBestCmap()
        self.upm = self.tt["head"].unitsPerEm
        hhea = self.tt["hhea"]
        self.ascent, self.descent = hhea.ascent, hhea.descent
        self.paths = {}

    def glyph(self, ch):
        name = self.cmap.get(ord(ch), ".notdef")
        return name, self.glyphs[name].width

    def outline(self, name, dx):
        key = (name, dx)
        if key not in self.paths:
            pen = SVGPathPen(self.glyphs, ntos=lambda v: f(round(v)))
            self.glyphs[name].draw(TransformPen(pen, (1, 0, 0, 1, dx, 0)))
            self.paths[key] = pen.getCommands()
        return self.paths[key]


def font(kind):
    if kind not in _cache:
        _cache[kind] = _Font(FONTS[kind])
    return _cache[kind]


def measure(s, size, kind="label", spacing=0.0):
    ft = font(kind)
    units = sum(ft.glyph(ch)[1] for ch in s) + spacing * ft.upm * max(len(s) - 1, 0)
    return units * size / ft.upm


def fit(s, size, max_width, kind="label"):
    """The largest size up to `size` at which the words fit in `max_width`."""
    w = measure(s, size, kind)
    return size if w <= max_width else size * max_width / w


def text(s, x, y, size, kind="label", anchor="middle", fill="#000", stroke=None, stroke_width=0,
         spacing=0.0, extra=None):
    """An outlined run of text with its baseline at y. With a stroke, the outline is drawn first and the fill
    over it, so the letters keep their full weight inside a rounded rim."""
    ft = font(kind)
    k = size / ft.upm
    d = []
    pen_x = 0
    for ch in s:
        name, adv = ft.glyph(ch)
        if ch != " ":
            d.append(ft.outline(name, pen_x))
        pen_x += adv + spacing * ft.upm
    width = (pen_x - spacing * ft.upm) * k if s else 0
    if anchor == "middle":
        x0 = x - width / 2
    elif anchor == "end":
        x0 = x - width
    else:
        x0 = x
    tr = "translate(%s %s) scale(%s %s)" % (f(x0), f(y), ("%.5f" % k).rstrip("0"), ("%.5f" % -k).rstrip("0"))
    dd = " ".join(d)
    out = []
    if stroke:
        out.append("<path%s/>" % attrs(d=dd, transform=tr, fill=stroke, stroke=stroke,
                                        stroke_width=stroke_width / k, stroke_linejoin="round"))
    out.append("<path%s/>" % attrs(d=dd, transform=tr, fill=fill, **(extra or {})))
    return "".join(out)


def centred(s, cx, cy, size, kind="label", **kw):
    """Text whose letters sit visually centred on (cx, cy): capital height centred, not the baseline."""
    ft = font(kind)
    cap = ft.tt["OS/2"].sCapHeight if hasattr(ft.tt["OS/2"], "sCapHeight") and ft.tt["OS/2"].sCapHeight else ft.upm * 0.7
    base = cy + cap * size / ft.upm / 2
    return text(s, cx, base, size, kind=kind, **kw)
