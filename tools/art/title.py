"""The title screen."""

from . import backgrounds as B
from .library import place

GROUP = "title"


def build(lib):
    g = lib.graphic("bg_title", B.title())
    lib.symbol("TitleScreen", [
        place("background", graphic=g),
        place("music", symbol="MusicButton", name="music_button", x=720, y=80),
    ], cls="TitleScreen")
