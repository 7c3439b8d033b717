"""Brindova's art generator: every SVG picture and symbol library file under assets/ comes from here."""
