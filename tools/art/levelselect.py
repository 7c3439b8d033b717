"""The level select screen."""

from . import backgrounds as B
from .library import place

GROUP = "levelselect"


def build(lib):
    g = lib.graphic("bg_level_select", B.level_select())
    lib.symbol("LevelSelect", [
        place("background", graphic=g),
        place("music", symbol="MusicButton", name="music_button", x=720, y=80),
    ], cls="LevelSelect")
