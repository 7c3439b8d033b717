"""Words as outlines, in every language of the game. A phrase is marked `_("...")` where a module writes it;
tools/update-po gathers the marked phrases into po/brindova.pot, and the art of each language is made with
the phrase looked up in po/LANG.po (a missing or fuzzy translation keeps the English words). The words are
shaped by HarfBuzz in the faces of their language and their glyphs turned into SVG paths here, so the game
needs no font when it runs.

Titles are Cherry Bomb and labels Quicksand Bold where they cover the language; Russian is set in Comfortaa
Bold, a rounded face of the same family of shapes; Japanese titles in Cherry Bomb where they are all kana,
and Japanese and Chinese otherwise in Noto Sans CJK Bold (the Japanese and the Simplified Chinese face of the
collection); Arabic in Noto Kufi Arabic Bold for titles and Noto Sans Arabic Bold for labels, joined and
running right to left."""

import gettext
import io
import os
import subprocess

import gi

gi.require_version("HarfBuzz", "0.0")
from gi.repository import GLib, HarfBuzz as hb  # noqa: E402
from fontTools.pens.boundsPen import BoundsPen  # noqa: E402
from fontTools.pens.svgPathPen import SVGPathPen  # noqa: E402
from fontTools.pens.transformPen import TransformPen  # noqa: E402
from fontTools.ttLib import TTFont  # noqa: E402

from .svg import f, attrs  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PO = os.path.join(ROOT, "po")

# The languages of the game, English first: the codes of po/ and of `--lang`.
LANGUAGES = ["en", "es", "pt_BR", "fr", "de", "it", "ru", "tr", "pl", "ja", "zh_CN", "ar"]

_CHERRY = ("/usr/share/fonts/opentype/cherrybomb/CherryBomb-Regular.otf", 0)
_QUICKSAND = ("/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf", 0)
_COMFORTAA = ("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", 0)
_CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"   # faces: 0 Japanese, 2 Simplified Chinese
_KUFI = ("/usr/share/fonts/truetype/noto/NotoKufiArabic-Bold.ttf", 0)
_ARABIC = ("/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf", 0)
# Each kind of words in each language: the faces to try in order, the first that has every character wins.
_LATIN = {"title": [_CHERRY], "label": [_QUICKSAND]}
FACES = {
    "ru": {"title": [_COMFORTAA], "label": [_COMFORTAA]},
    "ja": {"title": [_CHERRY, (_CJK, 0)], "label": [(_CJK, 0)]},   # Cherry Bomb has the kana, not the kanji
    "zh_CN": {"title": [(_CJK, 2)], "label": [(_CJK, 2)]},
    "ar": {"title": [_KUFI, _ARABIC], "label": [_ARABIC]},   # Kufi has no exclamation mark
}
# Where a line of these may break: between any two characters, but never before closing punctuation or a
# small kana, nor after an opening bracket.
_NO_SPACES = {"ja", "zh_CN"}
_NO_BREAK_BEFORE = set("、。，．・：；？！ー）」』】〕…!?,.:;)ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ")
_NO_BREAK_AFTER = set("（「『【〔“")

WRAP_BELOW = 0.8   # a phrase that allows more lines wraps rather than shrink below this share of its size
FLOOR = 0.6        # and never sets smaller than this share: below it the phrase is reported as too long


def _(s):
    """Marks a phrase for the catalogues; the lookup happens where it is set."""
    return s


class _State:
    lang = "en"
    words = {}     # msgid -> translation of the language in use
    fits = []      # (msgid, language, box, ink box) of every phrase set, for the fit check


def catalogue(lang):
    """The translations of po/LANG.po that are done (msgfmt leaves out the fuzzy and the empty ones)."""
    if lang == "en":
        return {}
    mo = subprocess.run(["msgfmt", "--check", "-o", "-", os.path.join(PO, lang + ".po")], check=True,
                        capture_output=True).stdout
    found = gettext.GNUTranslations(io.BytesIO(mo))._catalog
    return {k: v for k, v in found.items() if k and v}


def use(lang):
    """Set every later phrase in `lang`."""
    if lang not in LANGUAGES:
        raise ValueError("no language %s (the game has %s)" % (lang, ", ".join(LANGUAGES)))
    _State.lang = lang
    _State.words = catalogue(lang)
    _State.fits = []


def fits():
    return list(_State.fits)


class _Font:
    def __init__(self, file, index):
        self.tt = TTFont(file, fontNumber=index, lazy=True) if file.endswith(".ttc") else TTFont(file, lazy=True)
        self.name = os.path.basename(file)
        self.cmap = self.tt.getBestCmap()
        self.glyphs = self.tt.getGlyphSet()
        self.order = self.tt.getGlyphOrder()
        self.upm = self.tt["head"].unitsPerEm
        os2 = self.tt["OS/2"]
        self.cap = getattr(os2, "sCapHeight", 0) or self.upm * 0.7
        with open(file, "rb") as fh:
            self.hb = hb.font_create(hb.face_create(hb.glib_blob_create(GLib.Bytes.new(fh.read())), index))
        self.paths = {}

    def covers(self, s):
        return all(ord(ch) in self.cmap for ch in s)

    def shape(self, s, lang):
        """[(glyph name, x, y, character)] in font units and the advance of the run, left to right as it is
        seen. The languages of the Latin faces keep the plain glyphs and advances they have always been set
        with, so the English art stays as it was; every other gets its full shaping (joining, marks, kerning)."""
        buf = hb.buffer_create()
        hb.buffer_add_utf8(buf, s.encode("utf-8"), 0, -1)
        hb.buffer_set_language(buf, hb.language_from_string(lang.replace("_", "-").encode()))
        hb.buffer_guess_segment_properties(buf)
        hb.shape(self.hb, buf, None if lang in FACES else _PLAIN)
        out, x = [], 0
        for info, pos in zip(hb.buffer_get_glyph_infos(buf), hb.buffer_get_glyph_positions(buf)):
            out.append((self.order[info.codepoint], x + pos.x_offset, pos.y_offset, s[_char_at(s, info.cluster)]))
            x += pos.x_advance
        return out, x

    def outline(self, name, dx, dy=0):
        key = (name, dx, dy)
        if key not in self.paths:
            pen = SVGPathPen(self.glyphs, ntos=lambda v: f(round(v)))
            self.glyphs[name].draw(TransformPen(pen, (1, 0, 0, 1, dx, dy)))
            self.paths[key] = pen.getCommands()
        return self.paths[key]

    def bounds(self, name):
        pen = BoundsPen(self.glyphs)
        self.glyphs[name].draw(pen)
        return pen.bounds


def _feature(text):
    _ok, feat = hb.feature_from_string(text.encode())
    return feat


_PLAIN = [_feature(t) for t in ("-kern", "-liga", "-clig", "-calt")]


def _char_at(s, cluster):
    """The character of `s` at byte offset `cluster` of its UTF-8 text."""
    return len(s.encode("utf-8")[:cluster].decode("utf-8"))


_fonts = {}


def _font(lang, kind, s):
    """The first face of `kind` in `lang` that has every character of `s`."""
    faces = FACES.get(lang, _LATIN)[kind]
    for file, index in faces:
        if (file, index) not in _fonts:
            _fonts[(file, index)] = _Font(file, index)
        if _fonts[(file, index)].covers(s.replace("\u00a0", " ")):
            return _fonts[(file, index)]
    missing = "".join(sorted({ch for ch in s if not _fonts[faces[-1]].covers(ch)}))
    raise ValueError("%s: \"%s\" has characters its %s face lacks: %s" % (lang, s, kind, missing))


class _Run:
    """One line of words, shaped: its glyphs, its advance in units of the canvas at `size`."""

    def __init__(self, s, lang, kind, size, spacing=0.0):
        self.font = _font(lang, kind, s)
        ft = self.font
        glyphs, adv = ft.shape(s, lang)
        self.glyphs = []
        extra = spacing * ft.upm
        for i, (name, x, y, ch) in enumerate(glyphs):
            self.glyphs.append((name, x + i * extra, y, ch))
        units = adv + extra * max(len(glyphs) - 1, 0) if s else 0
        self.k = size / ft.upm
        self.width = units * self.k
        self.latin = lang not in FACES

    def middle(self):
        """How far above the baseline the letters' visual middle lies, in canvas units."""
        if self.latin:
            return self.font.cap * self.k / 2
        lo, hi = self._ink_y()
        return (lo + hi) / 2 * self.k

    def _ink_y(self):
        ys = [b for b in (self.font.bounds(n) for n, _x, _y, ch in self.glyphs if ch != " ") if b]
        if not ys:
            return 0, 0
        return min(b[1] for b in ys), max(b[3] for b in ys)

    def ink(self, x0, base):
        """The box the glyphs cover on the canvas when the run starts at x0 on baseline `base`."""
        boxes = []
        for name, x, y, ch in self.glyphs:
            b = self.font.bounds(name)
            if b and ch != " ":
                boxes.append((x0 + (x + b[0]) * self.k, base - (y + b[3]) * self.k,
                              x0 + (x + b[2]) * self.k, base - (y + b[1]) * self.k))
        if not boxes:
            return None
        return (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))

    def svg(self, x0, base, fill, stroke, stroke_width, extra):
        k = self.k
        d = " ".join(self.font.outline(name, x, y) for name, x, y, ch in self.glyphs if ch != " ")
        tr = "translate(%s %s) scale(%s %s)" % (f(x0), f(base), ("%.5f" % k).rstrip("0"), ("%.5f" % -k).rstrip("0"))
        out = []
        if stroke:
            out.append("<path%s/>" % attrs(d=d, transform=tr, fill=stroke, stroke=stroke,
                                            stroke_width=stroke_width / k, stroke_linejoin="round"))
        out.append("<path%s/>" % attrs(d=d, transform=tr, fill=fill, **(extra or {})))
        return "".join(out)


def _words(s):
    """The phrase as it is set in the language in use, and that language: English where it has no
    translation (the game's name and the digits are never translated)."""
    t = _State.words.get(s)
    return (t, _State.lang) if t else (s, "en")


def _start(x, width, anchor):
    if anchor == "middle":
        return x - width / 2
    if anchor == "end":
        return x - width
    return x


def text(s, x, y, size, kind="label", anchor="middle", fill="#000", stroke=None, stroke_width=0,
         spacing=0.0, extra=None):
    """An outlined run of words, never translated (the game's name, digits), with its baseline at y. With a
    stroke, the outline is drawn first and the fill over it, so the letters keep their full weight inside a
    rounded rim."""
    run = _Run(s, "en", kind, size, spacing)
    return run.svg(_start(x, run.width, anchor), y, fill, stroke, stroke_width, extra)


def centred(s, cx, cy, size, kind="label", **kw):
    """Untranslated words whose letters sit visually centred on (cx, cy): capital height centred."""
    run = _Run(s, "en", kind, size)
    return text(s, cx, cy + run.middle(), size, kind=kind, **kw)


def measure(s, size, kind="label"):
    """The advance of untranslated words (the sample feeds' titles)."""
    return _Run(s, "en", kind, size).width


def fit(s, size, max_width, kind="label"):
    """The largest size up to `size` at which untranslated words fit in `max_width`."""
    w = measure(s, size, kind)
    return size if w <= max_width else size * max_width / w


def _lines(t, lang, kind, size, width):
    """`t` broken greedily into lines no wider than `width` where it can be: between words, or in Japanese
    and Chinese between characters unless the translator parted the phrase with spaces."""
    if lang in _NO_SPACES and " " not in t:
        units, sep = [], ""
        for ch in t:
            if units and (ch in _NO_BREAK_BEFORE or ch == " " or units[-1][-1] in _NO_BREAK_AFTER):
                units[-1] += ch
            else:
                units.append(ch)
    else:
        units, sep = [u for u in t.split(" ") if u], " "
    lines, line = [], ""
    for u in units:
        cand = (line + sep + u) if line else u
        if line and _Run(cand.strip(), lang, kind, size).width > width:
            lines.append(line.strip())
            line = u
        else:
            line = cand
    return lines + ([line.strip()] if line else [])


def layout(s, size, width, kind="label", lines=1):
    """How phrase `s` is set in a box `width` wide with room for `lines` lines: (words, language, size,
    [lines]). One line shrinks to fit; where more lines are allowed it wraps rather than shrink below
    WRAP_BELOW, down to FLOOR at the last."""
    t, lang = _words(s)
    one = _Run(t, lang, kind, size).width
    single = size if one <= width else size * width / one
    if single >= size * WRAP_BELOW or lines == 1:
        return t, lang, max(single, size * FLOOR), [t]
    sz = size
    while True:
        ls = _lines(t, lang, kind, sz, width)
        widest = max(_Run(line, lang, kind, sz).width for line in ls)
        if len(ls) <= lines and widest <= width:
            return t, lang, sz, ls
        if sz <= size * FLOOR:
            return t, lang, sz, ls
        sz = max(sz * 0.95, size * FLOOR)


def words(s, cx, cy, size, width, kind="label", lines=1, leading=1.3, anchor="middle", box=None, **kw):
    """Phrase `s`, translated, centred on (cx, cy) (or starting at cx, by `anchor`) in a room `width` wide
    and `lines` lines high; see layout(). `box` (x0, y0, x1, y1) is what the letters, rim and all, must stay
    inside (the button's face, the ribbon), by default the room itself; the fit check reads where they fell."""
    t, lang, sz, ls = layout(s, size, width, kind, lines)
    if box is None:
        left = _start(cx, width, anchor)
        box = (left, cy - size * leading * lines / 2, left + width, cy + size * leading * lines / 2)
    if len(ls) == 1:
        # Scripts that reach higher and lower than Latin capitals (Arabic, the CJK faces) shrink to the
        # box's height too.
        run = _Run(t, lang, kind, sz)
        room = box[3] - box[1] - kw.get("stroke_width", 0)
        lo, hi = run._ink_y()
        tall = (hi - lo) * run.k
        if tall > room:
            sz = max(sz * room / tall, size * FLOOR)
    step = sz * leading
    runs = [_Run(line, lang, kind, sz) for line in ls]
    base0 = cy + runs[0].middle() - step * (len(runs) - 1) / 2
    return _set(s, lang, runs, cx, base0, step, anchor, box, size, kw)


def paragraph(s, x, top, size, width, max_height, kind="label", leading=None, **kw):
    """A paragraph in a box: its first baseline at `top`, lines `leading` apart, wrapped to `width` and
    made smaller (to FLOOR at the least) until it is no taller than `max_height`. Returns its SVG text and
    the baseline a line after its last."""
    t, lang = _words(s)
    leading = leading or size * 1.42
    sz = size
    while True:
        ls = _lines(t, lang, kind, sz, width)
        step = leading * sz / size
        if len(ls) * step <= max_height or sz <= size * FLOOR:
            break
        sz = max(sz * 0.95, size * FLOOR)
    runs = [_Run(line, lang, kind, sz) for line in ls]
    box = (x - width / 2, top - size, x + width / 2, top - size + max_height)
    return _set(s, lang, runs, x, top, step, "middle", box, size, kw), top + len(runs) * step


def _set(s, lang, runs, x, base0, step, anchor, box, size, kw):
    out, inks = [], []
    pad = kw.get("stroke_width", 0) / 2
    for i, run in enumerate(runs):
        base = base0 + i * step
        x0 = _start(x, run.width, anchor)
        ink = run.ink(x0, base)
        if ink and ink[2] - ink[0] + 2 * pad <= box[2] - box[0]:
            # A glyph that reaches past its advance (a final Arabic letter) is brought back inside the box.
            x0 += max(box[0] - ink[0] + pad, 0) + min(box[2] - ink[2] - pad, 0)
        out.append(run.svg(x0, base, kw.get("fill", "#000"), kw.get("stroke"), kw.get("stroke_width", 0),
                           {k: v for k, v in kw.items() if k not in ("fill", "stroke", "stroke_width")}))
        ink = run.ink(x0, base)
        if ink:
            inks.append(ink)
    if inks:
        ink = (min(b[0] for b in inks), min(b[1] for b in inks), max(b[2] for b in inks), max(b[3] for b in inks))
        _State.fits.append((s, _State.lang, box, (ink[0] - pad, ink[1] - pad, ink[2] + pad, ink[3] + pad),
                            runs[0].k * runs[0].font.upm / size if size else 1))
    return "".join(out)
