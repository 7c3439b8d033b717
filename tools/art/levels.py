"""The five level screens: each is its room with its character waiting, the level's item columns beside
the character, its row of categories along the bottom, the sound and home buttons, and the pieces of
the finish (photo button, flash, balloons, congratulations) over everything. The levels' own modules
will add their tools and fill the characters' slots."""

from . import backgrounds as B
from . import bleed
from . import bride as BR
from . import characters as C
from . import groom as G
from . import makeup as MK
from . import manicure as MN
from . import pieces as PC
from . import spa as SPA
from .library import place

GROUP = "levels"

# Screen symbol (and class) -> its room.
ROOMS = {
    "Facial": ("spa", B.spa),
    "Makeup": ("makeup_room", B.makeup),
    "Nail": ("nail_salon", B.nails),
    "Dressup": ("bridal_boutique", B.boutique),
    "Wedding": ("groom_hall", B.groom_hall),
}

# Screen -> the character layers it shows.
CHARACTERS = {
    "Facial": lambda: C.face_layers("spa", dict(PC.MASK_SLOTS, **SPA.FACE_FILL), hidden=SPA.HIDDEN_AT_START),
    "Makeup": lambda: C.face_layers("makeup", MK.FACE_FILL, hidden=MK.HIDDEN_AT_START),
    "Nail": MN.screen_layers,
    "Dressup": lambda: C.bride_figure_layers(BR.FILL),
    "Wedding": lambda: C.groom_figure_layers(G.FILL),
}

# The round buttons stand in a column at the top left, clear of the item columns on the right; the
# manicure calls its home button "home".
HOME_XY = (80, 80)
MUSIC_XY = (80, 210)
HOME_NAMES = {"Nail": "home"}

# The item columns stand right of the character (their frames' top-left); the game slides them.
PANEL_XY = (570, 120)

# The paging arrows of the category row, smaller so they leave the row's end buttons clear.
PREV_XY, NEXT_XY, ARROW_K = (50, PC.ROW_Y), (750, PC.ROW_Y), 0.85

PHOTO_XY = (80, 340)
END_POP_XY = (400, 640)


def corner_buttons(screen):
    return [place("music", symbol="MusicButton", name="music_button", x=MUSIC_XY[0], y=MUSIC_XY[1]),
            place("home", symbol="RoundButtonHome", name=HOME_NAMES.get(screen, "mcBackMeniu"),
                  x=HOME_XY[0], y=HOME_XY[1])]


def category_row(screen):
    """The cream band, the row of categories (`buttons`, which the game pages sideways) and its arrows."""
    if screen not in PC.CATEGORIES:
        return []
    return [place("categoryBand", graphic="category_strip_band"),
            place("buttons", symbol=screen + "CategoryRow", name="buttons", y=PC.ROW_Y),
            place("prevButton", symbol="RoundButtonPrev", name="prevButton", x=PREV_XY[0], y=PREV_XY[1],
                  sx=ARROW_K, sy=ARROW_K),
            place("nextButton", symbol="RoundButtonNext", name="nextButton", x=NEXT_XY[0], y=NEXT_XY[1],
                  sx=ARROW_K, sy=ARROW_K)]


def panels(screen):
    out = []
    for cls, inst, room, _minim, _stem, _items in PC.PANELS:
        if room == screen:
            out.append(place(inst, symbol=cls, name=inst, x=PANEL_XY[0], y=PANEL_XY[1]))
    name, inst, room, _stem, _items = PC.BELT_PANEL
    if room == screen:
        out.append(place(inst, symbol=name, name=inst, x=PANEL_XY[0], y=PANEL_XY[1]))
    if screen == "Wedding":
        # The shoes and the crowns do not scroll; they stand where the columns do.
        for name, inst, _stem, _rows, _draw in G.PLAIN_PANELS:
            out.append(place(inst, symbol=name, name=inst, x=PANEL_XY[0], y=PANEL_XY[1]))
    if screen == "Makeup":
        # The short panels of brow shapes, irises and lash styles stand where the columns do; the brow
        # shapes, open from the start, go on top.
        for name, inst in MK.PLAIN_PANELS:
            out.append(place(inst, symbol=name, name=inst, x=PANEL_XY[0], y=PANEL_XY[1]))
    return out


def finish_pieces():
    return [place("photoBut", symbol="RoundButtonPhoto", name="photoBut", x=PHOTO_XY[0], y=PHOTO_XY[1]),
            place("flash", symbol="CameraFlash", name="flash"),
            place("endBalloons", symbol="EndBalloons", name="endBalloons"),
            place("endPop", symbol="EndPopup", name="endPop", x=END_POP_XY[0], y=END_POP_XY[1])]


def build(lib):
    for screen, (bg_name, draw) in ROOMS.items():
        draw().register(lib, "bg_" + bg_name)
        extra = {"Makeup": MK.screen_pieces, "Facial": SPA.screen_pieces}.get(screen, list)()
        lib.symbol(screen, bleed.layers("bg_" + bg_name) + CHARACTERS[screen]() + category_row(screen)
                   + panels(screen) + extra + corner_buttons(screen) + finish_pieces(), cls=screen)
