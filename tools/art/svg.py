"""Small SVG building blocks in the house style: numbers written one fixed way, rounded shapes,
soft plum shadows, gradients. Every picture is a string, so the same input always gives the same bytes."""

import math

from . import palette as P


def f(v):
    """A number as the generator writes it everywhere: at most two decimals, no trailing zeros, no -0."""
    r = round(float(v), 2)
    if r == 0:
        return "0"
    if r == int(r):
        return str(int(r))
    return ("%.2f" % r).rstrip("0").rstrip(".")


def attrs(**kw):
    out = []
    for k in sorted(kw):
        v = kw[k]
        if v is None:
            continue
        name = k.rstrip("_").replace("_", "-")
        if isinstance(v, (int, float)) and not isinstance(v, bool):
            v = f(v)
        out.append('%s="%s"' % (name, v))
    return (" " + " ".join(out)) if out else ""


def _stops(stops):
    return "".join('<stop offset="%s" stop-color="%s"%s/>' % (
        f(st[0]), st[1], (' stop-opacity="%s"' % f(st[2])) if len(st) > 2 else "") for st in stops)


class Svg:
    """One picture. Its viewBox is the graphic's box, so the picture is drawn in the coordinates of the
    symbol that places it."""

    def __init__(self, box):
        self.box = [float(b) for b in box]
        self.defs = []
        self.body = []
        self._ids = 0

    def uid(self, stem):
        self._ids += 1
        return "%s%d" % (stem, self._ids)

    def add(self, *parts):
        self.body.extend(parts)
        return self

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        """A linear gradient (top to bottom unless told) from (offset, colour[, opacity]) stops; returns url()."""
        gid = self.uid("g")
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                         % (gid, f(x1), f(y1), f(x2), f(y2), _stops(stops)))
        return "url(#%s)" % gid

    def linear_at(self, stops, x1, y1, x2, y2):
        """A linear gradient from (x1, y1) to (x2, y2) in the picture's own coordinates, its end colours
        going on beyond: a shape may reach past the gradient and keep its colours where the gradient lies."""
        gid = self.uid("g")
        self.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">%s'
                         '</linearGradient>' % (gid, f(x1), f(y1), f(x2), f(y2), _stops(stops)))
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, over=None):
        """A radial gradient over its shape's box, or over the box `over` (x, y, w, h, in the picture's
        coordinates) whatever the shape it fills."""
        gid = self.uid("r")
        place = ""
        if over is not None:
            place = ' gradientUnits="userSpaceOnUse" gradientTransform="matrix(%s 0 0 %s %s %s)"' % (
                f(over[2]), f(over[3]), f(over[0]), f(over[1]))
        self.defs.append('<radialGradient id="%s"%s cx="%s" cy="%s" r="%s">%s</radialGradient>'
                         % (gid, place, f(cx), f(cy), f(r), _stops(stops)))
        return "url(#%s)" % gid

    def text(self):
        x0, y0, x1, y1 = self.box
        w, h = x1 - x0, y1 - y0
        head = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="%s %s %s %s" width="%s" height="%s">'
                % (f(x0), f(y0), f(w), f(h), f(w), f(h)))
        defs = ("<defs>" + "".join(self.defs) + "</defs>") if self.defs else ""
        return head + defs + "".join(self.body) + "</svg>\n"


# ---- shapes -------------------------------------------------------------------------------------

def rect(x, y, w, h, r=0, **kw):
    return "<rect%s/>" % attrs(x=x, y=y, width=w, height=h, rx=r if r else None, **kw)


def circle(cx, cy, r, **kw):
    return "<circle%s/>" % attrs(cx=cx, cy=cy, r=r, **kw)


def ellipse(cx, cy, rx, ry, **kw):
    return "<ellipse%s/>" % attrs(cx=cx, cy=cy, rx=rx, ry=ry, **kw)


def path(d, **kw):
    return "<path%s/>" % attrs(d=d, **kw)


def group(parts, **kw):
    return "<g%s>%s</g>" % (attrs(**kw), "".join(parts))


def poly(points, close=True):
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in points)
    return d + (" Z" if close else "")


def star_d(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        r = ro if i % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(pts)


def round_star_d(cx, cy, ro, ri, n=5, rot=-90):
    """A star with softened points: quadratic curves through the inner corners, for a friendlier sparkle."""
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        r = ro if i % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d = "M%s %s" % (f(pts[0][0]), f(pts[0][1]))
    for i in range(1, 2 * n + 1, 2):
        c = pts[i % (2 * n)]
        e = pts[(i + 1) % (2 * n)]
        d += " Q%s %s %s %s" % (f(c[0]), f(c[1]), f(e[0]), f(e[1]))
    return d + " Z"


def twinkle_d(cx, cy, r):
    """A four-pointed twinkle with concave sides."""
    k = r * 0.18
    return ("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        f(cx), f(cy - r), f(cx + k), f(cy - k), f(cx + r), f(cy), f(cx + k), f(cy + k), f(cx), f(cy + r),
        f(cx - k), f(cy + k), f(cx - r), f(cy), f(cx - k), f(cy - k), f(cx), f(cy - r)))


def heart_d(cx, cy, s):
    """A heart of width about 2s, centred on (cx, cy)."""
    return ("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
        f(cx), f(cy + s * 0.9),
        f(cx - s * 0.2), f(cy + s * 0.7), f(cx - s), f(cy + s * 0.2), f(cx - s), f(cy - s * 0.3),
        f(cx - s), f(cy - s * 0.85), f(cx - s * 0.3), f(cy - s), f(cx), f(cy - s * 0.5),
        f(cx + s * 0.3), f(cy - s), f(cx + s), f(cy - s * 0.85), f(cx + s), f(cy - s * 0.3),
        f(cx + s), f(cy + s * 0.2), f(cx + s * 0.2), f(cy + s * 0.7), f(cx), f(cy + s * 0.9)))


def flower(cx, cy, r, petal, centre=P.GOLD, n=5, rot=0, outline=None):
    """A five-petal blossom: the motif that decorates every screen."""
    parts = []
    for i in range(n):
        a = math.radians(rot + i * 360.0 / n)
        px, py = cx + r * 0.55 * math.cos(a), cy + r * 0.55 * math.sin(a)
        parts.append(circle(px, py, r * 0.5, fill=petal, stroke=outline, stroke_width=2 if outline else None))
    parts.append(circle(cx, cy, r * 0.3, fill=centre))
    return "".join(parts)


def shadow(shape_fn, dy=8, alpha=P.SHADOW_ALPHA, **kw):
    """A soft shadow: the same shape, plum, a little lower, drawn twice with falling opacity."""
    return (shape_fn(dy=dy, fill=P.SHADOW, opacity=alpha * 0.6, **kw)
            + shape_fn(dy=dy * 0.5, fill=P.SHADOW, opacity=alpha * 0.8, **kw))


def soft_circle_shadow(cx, cy, r, dy=8):
    return (circle(cx, cy + dy, r + 2, fill=P.SHADOW, opacity=P.SHADOW_ALPHA * 0.6)
            + circle(cx, cy + dy * 0.5, r, fill=P.SHADOW, opacity=P.SHADOW_ALPHA * 0.8))


def soft_rect_shadow(x, y, w, h, r, dy=10):
    return (rect(x - 2, y + dy, w + 4, h + 2, r + 2, fill=P.SHADOW, opacity=P.SHADOW_ALPHA * 0.6)
            + rect(x, y + dy * 0.5, w, h, r, fill=P.SHADOW, opacity=P.SHADOW_ALPHA * 0.8))


def gloss(cx, cy, rx, ry):
    """The white highlight that makes a button look round and pressable."""
    return ellipse(cx, cy, rx, ry, fill=P.WHITE, opacity=0.45)
