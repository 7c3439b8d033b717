"""The five level screens. For now each is its room with its character waiting, the sound button and the
home button; the levels' own modules will add the panels and tools and fill the characters' slots."""

from . import backgrounds as B
from . import characters as C
from .library import key, layer, place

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
    "Facial": lambda: C.face_layers("spa"),
    "Makeup": lambda: C.face_layers("makeup"),
    "Nail": lambda: C.hand_layers(),
    "Dressup": lambda: C.bride_figure_layers(),
    "Wedding": lambda: C.groom_figure_layers(),
}

# Where the two corner buttons sit on every level.
HOME_XY = (80, 80)
MUSIC_XY = (720, 80)


def corner_buttons():
    return [place("music", symbol="MusicButton", name="music_button", x=MUSIC_XY[0], y=MUSIC_XY[1]),
            place("home", symbol="RoundButtonHome", name="mcBackMeniu", x=HOME_XY[0], y=HOME_XY[1])]


def build(lib):
    for screen, (bg_name, draw) in ROOMS.items():
        g = lib.graphic("bg_" + bg_name, draw())
        lib.symbol(screen, [place("background", graphic=g)] + CHARACTERS[screen]() + corner_buttons(), cls=screen)
