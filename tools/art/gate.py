"""The parental gate: the challenge a grown-up passes before an address leaves the game. Three numbers
written in words, to be tapped in order on a keypad of round number buttons; a close button dismisses it.

`ParentalGate` is full screen (origin at the canvas' top-left) and is bound to the class ParentalGate:
`word_1`..`word_3` (`GateNumberWord`: frame N says the word of N, one to nine), `digit_1`..`digit_9`
(`GateDigit1`..`GateDigit9`, two-state buttons centred on their origin; the number behind the underscore
is the digit they stand for) and `close`."""

from . import bleed
from . import kit
from . import palette as P
from . import shapes as S
from . import text as T
from .text import _
from .library import key, layer, place
from .svg import Svg, circle, ellipse, group, heart_d, path, soft_circle_shadow, f

GROUP = "gate"

# TRANSLATORS: the numbers one to nine written in words, as a child reads them; a grown-up taps their digits.
WORDS = [_("one"), _("two"), _("three"), _("four"), _("five"), _("six"), _("seven"), _("eight"), _("nine")]
DIGIT_R = S.ROUND_R                      # 116 across, above the 96-unit touch minimum
FRAME_W, FRAME_H = 640, 860              # the popup, centred on the canvas
CENTRE_X, CENTRE_Y = 400, 650
WORDS_Y = 430                            # the three words, in a row
WORD_XS = (230, 400, 570)
KEYPAD_X, KEYPAD_Y, KEYPAD_STEP = 260, 570, 144   # the top-left key's centre, and the spacing of the grid
DIGIT_FACES = ["pink", "lavender", "mint"]        # one colour a row


def digit_button(digit, face, pressed=False):
    """A round button with a digit on it, in the round buttons' look."""
    r = DIGIT_R
    s = Svg([-r - 6, -r - 6, r + 6, r + 14])
    light, mid, dark = S.FACES[face]
    dy = S.PRESS_DY if pressed else 0
    if pressed:
        s.add(circle(0, S.PRESS_DY + 2, r, fill=P.SHADOW, opacity=P.SHADOW_ALPHA))
    else:
        s.add(soft_circle_shadow(0, 0, r, dy=10))
    grad = s.linear([(0, mid if pressed else light), (1, dark)])
    body = [circle(0, 0, r, fill=P.IVORY, stroke=P.PLUM, stroke_width=S.OUTLINE),
            circle(0, 0, r - 9, fill=grad, stroke=dark, stroke_width=2)]
    if not pressed:
        body.append(ellipse(-r * 0.25, -r * 0.5, r * 0.45, r * 0.2, fill=P.WHITE, opacity=0.5))
    body.append(T.centred(str(digit), 0, 2, 64, "label", fill=P.WHITE, stroke=P.PLUM, stroke_width=9))
    s.add(group(body, transform="translate(0 %s)" % f(dy)))
    return s


def word_svg(word):
    """A number in words on a soft gold tag, centred on the origin."""
    s = Svg([-80, -40, 80, 44])
    s.add(path("M-72 -30 Q-72 -36 -66 -36 L66 -36 Q72 -36 72 -30 L72 30 Q72 36 66 36 L-66 36 Q-72 36 -72 30 Z",
               fill=P.GOLD_LIGHT, stroke=P.PLUM, stroke_width=4))
    s.add(T.words(word, 0, 0, 46, 128, "label", box=(-72, -36, 72, 36), fill=P.PLUM))
    return s


def build(lib):
    words = [lib.graphic("gate_word_%s" % w, word_svg(w)) for w in WORDS]
    lib.symbol("GateNumberWord", [layer("word", *[key(i + 1, graphic=g) for i, g in enumerate(words)])],
               frames=len(WORDS), actions={str(i + 1): "stop" for i in range(len(WORDS))})
    for d in range(1, 10):
        face = DIGIT_FACES[(d - 1) // 3]
        kit.two_state_button(lib, "GateDigit%d" % d, digit_button(d, face), digit_button(d, face, pressed=True))

    s = kit.popup_svg(FRAME_W, FRAME_H, _("For grown-ups"), ribbon_w=420)
    top = -FRAME_H / 2
    s.add(T.words(_("Tap these numbers in order:"), 0, top + 110, 36, FRAME_W - 100, "label", lines=2, leading=1.15,
                  box=(-FRAME_W / 2 + 40, top + 60, FRAME_W / 2 - 40, WORDS_Y - CENTRE_Y - 44), fill=P.PLUM))
    s.add(path(heart_d(0, FRAME_H / 2 - 70, 20), fill=P.BLUSH, stroke=P.PLUM, stroke_width=4))
    s.add(T.words(_("Ask a grown-up to help"), 0, FRAME_H / 2 - 120, 30, FRAME_W - 100, "label", fill=P.PLUM_SOFT))
    frame = lib.graphic("gate_popup", s)

    layers = bleed.layers("prompt_dim", "dim", alpha=0.55) + [
        place("frame", graphic=frame, x=CENTRE_X, y=CENTRE_Y),
    ]
    for i, x in enumerate(WORD_XS):
        layers.append(place("word%d" % (i + 1), symbol="GateNumberWord", name="word_%d" % (i + 1), x=x, y=WORDS_Y))
    for d in range(1, 10):
        row, col = (d - 1) // 3, (d - 1) % 3
        layers.append(place("digit%d" % d, symbol="GateDigit%d" % d, name="digit_%d" % d,
                            x=KEYPAD_X + col * KEYPAD_STEP, y=KEYPAD_Y + row * KEYPAD_STEP))
    layers.append(place("close", symbol="CloseButton", name="close", x=CENTRE_X + FRAME_W / 2 - 10,
                        y=CENTRE_Y - FRAME_H / 2 + 10, sx=0.85, sy=0.85))
    lib.symbol("ParentalGate", layers, cls="ParentalGate")
