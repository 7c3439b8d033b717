"""Full-screen pictures and their bleed.

Once the 800 x 1280 canvas is scaled to fit a screen and centred, a screen of another shape shows more than
the canvas: the bleed, BLEED_X beyond its left and right edges and BLEED_Y above and below, enough for
portrait screens from 9:21 (tall) to 3:4 (wide). A full-screen picture goes on there: the room's wall, its
pattern, the floor, the bands, the dim of a prompt; nothing to touch, no words, no one standing.

A `FullScreen` is drawn by one function, `draw(scene)`, run once over the canvas and once over the whole
box with the bleed. The canvas picture is the graphic the screen always had; the bleed is four more graphics,
the strips round the canvas (top and bottom the whole width, left and right the canvas' height), each showing
its part of the whole box. A window of the canvas' own shape shows none of the strips, so it draws, and keeps
in memory, exactly what it did before the bleed; a taller screen draws the top and bottom, a wider the sides."""

from .library import place
from .svg import Svg, rect

CANVAS_W, CANVAS_H = 800, 1280
BLEED_X, BLEED_Y = 80, 294
FULL_SCREEN = (-BLEED_X, -BLEED_Y, CANVAS_W + BLEED_X, CANVAS_H + BLEED_Y)

_X0, _Y0, _X1, _Y1 = FULL_SCREEN
STRIPS = (("Top", (_X0, _Y0, _X1, 0)), ("Bottom", (_X0, CANVAS_H, _X1, _Y1)),
          ("Left", (_X0, 0, 0, CANVAS_H)), ("Right", (CANVAS_W, 0, _X1, CANVAS_H)))


class Scene:
    """One pass of a full-screen picture: the area it covers (x0, y0, x1, y1: the canvas, or the whole box
    with the bleed) and the picture it draws into. What runs from edge to edge (walls, floors, patterns,
    bands) reads the edges; the few lines that only go on past the canvas ask `bleed`."""

    def __init__(self, svg, box, bleed):
        self.svg = svg
        self.x0, self.y0, self.x1, self.y1 = box
        self.bleed = bleed

    @property
    def w(self):
        return self.x1 - self.x0

    @property
    def h(self):
        return self.y1 - self.y0

    def add(self, *parts):
        self.svg.add(*parts)
        return self

    def linear(self, *args, **kw):
        return self.svg.linear(*args, **kw)

    def down(self, stops, y0, y1):
        """A gradient from y0 down to y1 for a shape that spans y0 to y1 on the canvas and reaches past it in
        the bleed, where its end colours go on."""
        if self.bleed:
            return self.svg.linear_at(stops, 0, y0, 0, y1)
        return self.svg.linear(stops)

    def radial(self, *args, **kw):
        return self.svg.radial(*args, **kw)


def _moved(box, dx, dy):
    return (box[0] + dx, box[1] + dy, box[2] + dx, box[3] + dy)


class FullScreen:
    """The canvas picture (`canvas`, an Svg a module may still draw on, words and all) and the four strips of
    its bleed. (dx, dy) moves it all for a picture centred elsewhere than the canvas' top-left."""

    def __init__(self, draw, dx=0, dy=0):
        self.canvas = Svg(_moved((0, 0, CANVAS_W, CANVAS_H), dx, dy))
        draw(Scene(self.canvas, self.canvas.box, False))
        self.strips = []
        for side, box in STRIPS:
            svg = Svg(_moved(box, dx, dy))
            draw(Scene(svg, _moved(FULL_SCREEN, dx, dy), True))
            self.strips.append((side, svg))

    def register(self, lib, name):
        """Registers the canvas picture as `name` and the strips as `name_top` ...; returns `name`."""
        for side, svg in self.strips:
            lib.graphic("%s_%s" % (name, side.lower()), svg, bleed=True)
        return lib.graphic(name, self.canvas)


def pictures(name):
    """The graphics of the full-screen picture `name`, bottom first, each with the ending of its layer's name:
    the strips, then the canvas over their seams."""
    return [(side, "%s_%s" % (name, side.lower())) for side, _box in STRIPS] + [("", name)]


def layers(name, layer="background", **kw):
    """The layers placing the full-screen picture `name` for the whole timeline."""
    return [place(layer + side, graphic=g, **kw) for side, g in pictures(name)]


def flat(colour):
    """A full-screen picture of one colour, such as the dim behind a prompt."""
    return lambda s: s.add(rect(s.x0, s.y0, s.w, s.h, fill=colour))
