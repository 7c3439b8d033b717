"""House-style pieces that many screens share: round icon buttons, pill buttons with a word, popup
frames, ribbons, picture frames. Each returns SVG text drawn about the origin unless told otherwise."""

from . import palette as P
from . import text as T
from .bleed import FullScreen, flat
from .svg import (Svg, circle, ellipse, group, heart_d, path, poly, rect, round_star_d, soft_circle_shadow,
                  soft_rect_shadow, flower, star_d, f)

OUTLINE = 5          # plum outline of every button and panel
ROUND_R = 58         # round buttons: 116 across, above the 96-unit touch minimum
PRESS_DY = 6         # how far a pressed button sinks onto its shadow

# Face colours of the round buttons, each (light, mid, dark).
FACES = {
    "pink": (P.BLUSH_LIGHT, P.BLUSH, P.BLUSH_DARK),
    "mint": (P.MINT_LIGHT, P.MINT, P.MINT_DARK),
    "gold": (P.GOLD_LIGHT, P.GOLD, P.GOLD_DARK),
    "lavender": (P.LAVENDER_LIGHT, P.LAVENDER, P.LAVENDER_DARK),
    "rose": (P.BLUSH, P.BLUSH_DARK, P.ROSE),
}


def icon_stroke(d, fill=P.IVORY, width=5):
    return path(d, fill=fill, stroke=P.PLUM, stroke_width=width, stroke_linejoin="round", stroke_linecap="round")


# ---- icons, drawn inside a circle of radius about 32 ------------------------------------------------

def icon_home():
    roof = poly([(-34, -2), (0, -32), (34, -2)])
    body = "M-24 -6 L-24 28 L24 28 L24 -6 Z"
    door = "M-8 28 L-8 10 Q0 2 8 10 L8 28 Z"
    return (icon_stroke(body) + icon_stroke(roof, fill=P.BLUSH_DARK) + icon_stroke(door, fill=P.GOLD, width=4)
            + path(heart_d(0, -8, 5), fill=P.ROSE))


def icon_replay():
    arc = "M22 -16 A28 28 0 1 0 28 8"
    head = poly([(10, -24), (30, -30), (28, -8)])
    return (path(arc, fill="none", stroke=P.PLUM, stroke_width=17, stroke_linecap="round")
            + path(arc, fill="none", stroke=P.IVORY, stroke_width=8, stroke_linecap="round")
            + icon_stroke(head, width=4))


def icon_photo():
    body = "M-34 -14 Q-34 -20 -28 -20 L-16 -20 L-10 -30 L10 -30 L16 -20 L28 -20 Q34 -20 34 -14 L34 22 Q34 28 28 28 L-28 28 Q-34 28 -34 22 Z"
    return (icon_stroke(body) + circle(0, 4, 15, fill=P.LAVENDER_DARK, stroke=P.PLUM, stroke_width=5)
            + circle(-5, -1, 5, fill=P.WHITE, opacity=0.8) + circle(24, -10, 4, fill=P.ROSE))


def icon_arrow(direction):
    """A fat rounded arrow: 'right', 'left', 'up' or 'down'."""
    pts = [(-26, -12), (2, -12), (2, -28), (32, 0), (2, 28), (2, 12), (-26, 12)]
    rot = {"right": 0, "down": 90, "left": 180, "up": 270}[direction]
    return group([icon_stroke(poly(pts))], transform="rotate(%d)" % rot)


def icon_close():
    d = "M-18 -18 L18 18 M18 -18 L-18 18"
    return (path(d, fill="none", stroke=P.PLUM, stroke_width=19, stroke_linecap="round")
            + path(d, fill="none", stroke=P.IVORY, stroke_width=9, stroke_linecap="round"))


def _speaker():
    return icon_stroke("M-30 -10 L-16 -10 L2 -26 L2 26 L-16 10 L-30 10 Z")


def icon_music_on():
    waves = "M12 -12 Q20 0 12 12 M20 -22 Q34 0 20 22"
    return (_speaker() + path(waves, fill="none", stroke=P.PLUM, stroke_width=13, stroke_linecap="round")
            + path(waves, fill="none", stroke=P.IVORY, stroke_width=5, stroke_linecap="round"))


def icon_music_off():
    cross = "M12 -12 L32 12 M32 -12 L12 12"
    slash = "M-30 -28 L32 30"
    return (_speaker() + path(cross, fill="none", stroke=P.PLUM, stroke_width=13, stroke_linecap="round")
            + path(cross, fill="none", stroke=P.IVORY, stroke_width=5, stroke_linecap="round")
            + path(slash, fill="none", stroke=P.PLUM, stroke_width=12, stroke_linecap="round")
            + path(slash, fill="none", stroke=P.ROSE, stroke_width=5, stroke_linecap="round"))


def icon_star():
    return icon_stroke(round_star_d(0, 2, 34, 16), fill=P.GOLD_LIGHT)


ICONS = {
    "home": icon_home, "replay": icon_replay, "photo": icon_photo, "close": icon_close,
    "next": lambda: icon_arrow("right"), "prev": lambda: icon_arrow("left"),
    "up": lambda: icon_arrow("up"), "down": lambda: icon_arrow("down"),
    "music_on": icon_music_on, "music_off": icon_music_off, "star": icon_star,
}


def round_button(icon, face="pink", pressed=False, r=ROUND_R):
    """A round button, its centre at the origin: soft shadow, plum rim, ivory ring, a domed face, the icon.
    Pressed, it sinks onto its shadow and its face darkens, so a finger sees it give."""
    s = Svg([-r - 6, -r - 6, r + 6, r + 14])
    light, mid, dark = FACES[face]
    dy = PRESS_DY if pressed else 0
    if not pressed:
        s.add(soft_circle_shadow(0, 0, r, dy=10))
    else:
        s.add(circle(0, PRESS_DY + 2, r, fill=P.SHADOW, opacity=P.SHADOW_ALPHA))
    grad = s.linear([(0, mid if pressed else light), (1, dark)])
    body = [circle(0, 0, r, fill=P.IVORY, stroke=P.PLUM, stroke_width=OUTLINE),
            circle(0, 0, r - 9, fill=grad, stroke=dark, stroke_width=2)]
    if not pressed:
        body.append(ellipse(-r * 0.25, -r * 0.5, r * 0.45, r * 0.2, fill=P.WHITE, opacity=0.5))
    body.append(ICONS[icon]())
    s.add(group(body, transform="translate(0 %s)" % f(dy)))
    return s


def pill_button(label, face="pink", w=260, h=104, pressed=False, size=None, icon=None):
    """A wide rounded button with a word on it, centred on the origin."""
    s = Svg([-w / 2 - 6, -h / 2 - 6, w / 2 + 6, h / 2 + 14])
    light, mid, dark = FACES[face]
    dy = PRESS_DY if pressed else 0
    r = h / 2
    if not pressed:
        s.add(soft_rect_shadow(-w / 2, -h / 2, w, h, r, dy=10))
    else:
        s.add(rect(-w / 2, -h / 2 + PRESS_DY + 2, w, h, r, fill=P.SHADOW, opacity=P.SHADOW_ALPHA))
    grad = s.linear([(0, mid if pressed else light), (1, dark)])
    parts = [rect(-w / 2, -h / 2, w, h, r, fill=P.IVORY, stroke=P.PLUM, stroke_width=OUTLINE),
             rect(-w / 2 + 8, -h / 2 + 8, w - 16, h - 16, r - 8, fill=grad, stroke=dark, stroke_width=2)]
    if not pressed:
        parts.append(rect(-w / 2 + 24, -h / 2 + 14, w - 48, h * 0.22, h * 0.11, fill=P.WHITE, opacity=0.45))
    room = w - 56
    tx = 0
    if icon:
        parts.append(group([ICONS[icon]()], transform="translate(%s 0) scale(0.7)" % f(-w / 2 + 50)))
        room -= 60
        tx = 30
    face = (-w / 2 + 8 + (60 if icon else 0), -h / 2 + 8, w / 2 - 8, h / 2 - 8)
    parts.append(T.words(label, tx, 0, size or h * 0.44, room, "label", box=face, fill=P.WHITE, stroke=P.PLUM,
                         stroke_width=7))
    s.add(group(parts, transform="translate(0 %s)" % f(dy)))
    return s


def ribbon(s, cx, cy, w, label, h=92, colour=P.BLUSH_DARK, dark=P.ROSE, size=None, kind="title"):
    """A banner with folded tails carrying a title; returns SVG text (uses s for its gradient)."""
    tail = h * 0.45
    x0, x1 = cx - w / 2, cx + w / 2
    y0, y1 = cy - h / 2, cy + h / 2
    grad = s.linear([(0, colour), (1, dark)])
    out = [
        path(poly([(x0 + 30, y0 + 18), (x0 - tail, y0 + 18), (x0 - tail + 26, cy + 14), (x0 - tail, y1 + 14),
                   (x0 + 30, y1 + 14)]), fill=dark, stroke=P.PLUM, stroke_width=OUTLINE, stroke_linejoin="round"),
        path(poly([(x1 - 30, y0 + 18), (x1 + tail, y0 + 18), (x1 + tail - 26, cy + 14), (x1 + tail, y1 + 14),
                   (x1 - 30, y1 + 14)]), fill=dark, stroke=P.PLUM, stroke_width=OUTLINE, stroke_linejoin="round"),
        rect(x0, y0 + 8, w, h, 22, fill=P.SHADOW, opacity=P.SHADOW_ALPHA),
        rect(x0, y0, w, h, 22, fill=grad, stroke=P.PLUM, stroke_width=OUTLINE),
        rect(x0 + 10, y0 + 9, w - 20, h - 18, 16, fill="none", stroke=P.GOLD_LIGHT, stroke_width=3,
             stroke_dasharray="10 8", opacity=0.9),
    ]
    out.append(T.words(label, cx, cy, size or h * 0.52, w - 50, kind, box=(x0, y0, x1, y1), fill=P.IVORY,
                       stroke=P.PLUM, stroke_width=8))
    return "".join(out)


def panel(s, x, y, w, h, r=44, fill=P.IVORY, border=P.BLUSH, corners=True):
    """The popup and panel frame: shadow, plum outline, ivory face, a dashed gold seam, blossoms on the
    corners. Returns SVG text; (x, y) is the top-left."""
    out = [soft_rect_shadow(x, y, w, h, r, dy=14),
           rect(x, y, w, h, r, fill=border, stroke=P.PLUM, stroke_width=OUTLINE),
           rect(x + 14, y + 14, w - 28, h - 28, r - 12, fill=s.linear([(0, P.WHITE), (1, fill)]),
                stroke=P.BLUSH_DARK, stroke_width=3),
           rect(x + 26, y + 26, w - 52, h - 52, r - 20, fill="none", stroke=P.GOLD, stroke_width=3,
                stroke_dasharray="12 9")]
    if corners:
        for cx, cy in ((x + 18, y + 18), (x + w - 18, y + 18), (x + 18, y + h - 18), (x + w - 18, y + h - 18)):
            out.append(flower(cx, cy, 26, P.BLUSH_LIGHT, centre=P.GOLD, outline=P.PLUM))
    return "".join(out)


def picture_frame(s, x, y, w, h, r=18, label=None, rim=12):
    """The frame around a promotion picture that arrives from the network: a gold rim and a soft
    placeholder inside, so an empty holder still looks intended."""
    out = [rect(x - rim, y - rim, w + 2 * rim, h + 2 * rim, r + rim - 2, fill=P.GOLD, stroke=P.PLUM,
                stroke_width=OUTLINE if rim >= 10 else 4),
           rect(x - rim * 0.4, y - rim * 0.4, w + rim * 0.8, h + rim * 0.8, r + 4, fill=P.GOLD_LIGHT),
           rect(x, y, w, h, r, fill=s.linear([(0, P.LAVENDER_LIGHT), (1, P.BLUSH_LIGHT)]))]
    cx, cy = x + w / 2, y + h / 2
    k = min(w, h) / 128.0
    out.append(path(heart_d(cx, cy - 6 * k, 26 * k), fill=P.WHITE, opacity=0.7))
    out.append(path(star_d(cx + 30 * k, cy - 30 * k, 10 * k, 4 * k), fill=P.WHITE, opacity=0.7))
    if label:
        out.append(T.centred(label, cx, cy + 44 * k, min(28, 20 * k), "label", fill=P.WHITE, opacity=0.9))
    return "".join(out)


def backdrop():
    """The dim behind a prompt: the whole screen, plum, partly clear; it also catches the taps meant for
    what lies beneath."""
    return FullScreen(flat(P.PLUM))
