"""The symbol library as the game loads it: graphics (an SVG with its box) and symbols (timelines of
layers of keyframes). Each art module fills one Library; build.py writes it to assets/library/<group>.json
and its pictures to assets/art/<group>/."""

from .svg import Svg


def _num(v):
    r = round(float(v), 3)
    return int(r) if r == int(r) else r


def key(frame, graphic=None, symbol=None, name=None, x=0, y=0, sx=1, sy=1, rot=0, alpha=1,
        visible=True, tween=False):
    """One keyframe. Only what differs from the defaults is written, so the files stay short."""
    k = {"frame": int(frame)}
    if graphic is not None:
        k["graphic"] = graphic
    if symbol is not None:
        k["symbol"] = symbol
    if name is not None:
        k["name"] = name
    for field, v, dflt in (("x", x, 0), ("y", y, 0), ("scaleX", sx, 1), ("scaleY", sy, 1),
                           ("rotation", rot, 0), ("alpha", alpha, 1)):
        if round(float(v), 3) != dflt:
            k[field] = _num(v)
    if not visible:
        k["visible"] = False
    if tween:
        k["tween"] = True
    return k


def layer(name, *keys):
    return {"name": name, "keys": list(keys)}


def place(layer_name, /, graphic=None, symbol=None, **kw):
    """A layer holding one thing for the whole timeline."""
    return layer(layer_name, key(1, graphic=graphic, symbol=symbol, **kw))


class Library:
    def __init__(self, group):
        self.group = group
        self.graphics = {}
        self.symbols = {}
        self.svgs = {}   # path under assets/art -> text

    def graphic(self, name, svg, box=None, bleed=False):
        """Register a picture. `svg` is an Svg (its box is the graphic's box) or its text with `box`; `bleed`
        marks a strip of a full-screen picture's bleed, drawn only where the screen shows past the canvas."""
        if name in self.graphics:
            raise ValueError("graphic %s made twice" % name)
        if isinstance(svg, Svg):
            box = svg.box
            svg = svg.text()
        rel = "%s/%s.svg" % (self.group, name)
        self.graphics[name] = {"svg": rel, "box": [_num(b) for b in box]}
        if bleed:
            self.graphics[name]["bleed"] = True
        self.svgs[rel] = svg
        return name

    def symbol(self, name, layers, frames=1, cls="", labels=None, actions=None):
        if name in self.symbols:
            raise ValueError("symbol %s made twice" % name)
        s = {"frames": int(frames), "layers": layers}
        if cls:
            s["class"] = cls
        if labels:
            s["labels"] = {k: int(v) for k, v in labels.items()}
        if actions:
            s["actions"] = {str(k): v for k, v in actions.items()}
        self.symbols[name] = s
        return name

    def document(self):
        doc = {}
        if self.graphics:
            doc["graphics"] = self.graphics
        if self.symbols:
            doc["symbols"] = self.symbols
        return doc
