"""The levels' play pieces: the item columns that slide in beside the character, the rows of category
buttons along the bottom, and the spa's three face masks. levels.py places them on the screens.

A column (`PANELS`) is a frame with `holder`, the only part the game scrolls, between the arrows; the
holder rests at y 75 and goes down to y -minim, a step per tap, and `holderMask` keeps its items inside
the frame. Its items stand one under the other so that the first shows whole at rest and the last
shows whole at the end of the scroll."""

from . import itemart as A
from . import makeup as MK
from . import palette as P
from . import shapes as S
from . import spa as SPA
from .kit import category_frame_svg, item_slot_svg, two_state_button
from .library import place
from .svg import Svg, path, rect, ellipse, circle, f

GROUP = "pieces"

# A column's frame, in its own coordinates (origin at the frame's top-left).
PANEL_W, PANEL_H = 210, 960
HOLDER_X, HOLDER_Y = 105, 75          # where the holder rests; the game scrolls it from here to -minim
FIRST_ITEM_Y = 75                     # item_1 in the holder: at rest it stands at the frame's y 150
LAST_ITEM_FRAME_Y = 850               # where the last item stands in the frame at the end of the scroll
WINDOW = (14, 14, 182, 932)           # x, y, w, h of the frame's inside: the holder's mask
SLOT_SPAN = 146                       # a slot from the top of its ring to the foot of its shadow
ITEM_K = 0.95                         # an item's picture in its slot


def _m(fn, colours):
    return [lambda s, c=c: fn(s, c) for c in colours]


def _each(fn, rows):
    return [lambda s, r=r: fn(s, *r) for r in rows]


# The columns: class (also the symbol's name), instance, screen, minim, stem of the item names, items.
SKIRTS = [(P.WHITE, P.BLUSH, "ballgown", "lace"), (P.IVORY, P.GOLD_DARK, "aline", "pleats"),
          (P.BLUSH_LIGHT, P.ROSE, "mermaid", "lace"), (P.CHAMPAGNE, P.GOLD_DARK, "ballgown", "tiers"),
          (P.LAVENDER_LIGHT, P.LAVENDER_DARK, "aline", "dots"), (P.PEARL, P.BLUSH_DARK, "train", "flowers"),
          (P.SKY, P.WHITE, "ballgown", "dots"), (P.MINT_LIGHT, P.MINT_DARK, "mermaid", "tiers"),
          (P.BLUSH, P.WHITE, "aline", "lace"), (P.GOLD_LIGHT, P.GOLD_DARK, "train", "pleats"),
          (P.WHITE, P.SILVER_DARK, "mermaid", "flowers"), (P.LAVENDER, P.PEARL, "ballgown", "flowers")]
BODICES = [(P.WHITE, P.BLUSH, "sweetheart", "lace", False, False),
           (P.IVORY, P.GOLD, "straight", "gem", True, False),
           (P.BLUSH_LIGHT, P.ROSE, "vneck", "bow", False, False),
           (P.CHAMPAGNE, P.GOLD_DARK, "scoop", "seams", False, True),
           (P.LAVENDER_LIGHT, P.LAVENDER_DARK, "sweetheart", "dots", False, False),
           (P.PEARL, P.BLUSH_DARK, "straight", "sash", False, True),
           (P.SKY, P.WHITE, "vneck", "lace", True, False),
           (P.MINT_LIGHT, P.MINT_DARK, "sweetheart", "gem", False, False),
           (P.BLUSH, P.WHITE, "scoop", "dots", True, False),
           (P.GOLD_LIGHT, P.GOLD_DARK, "straight", "bow", False, False),
           (P.WHITE, P.SILVER_DARK, "vneck", "sash", False, True),
           (P.LAVENDER, P.PEARL, "sweetheart", "seams", True, False)]
BOUQUETS = [([P.BLUSH, P.WHITE, P.BLUSH_DARK], P.MINT_DARK, "round", P.BLUSH_DARK),
            ([P.WHITE, P.GOLD_LIGHT], P.MINT_DARK, "cascade", P.GOLD),
            ([P.ROSE, P.LIP_RED, P.BLUSH], P.CUCUMBER_DARK, "round", P.IVORY),
            ([P.LAVENDER, P.LAVENDER_DARK, P.WHITE], P.MINT_DARK, "cascade", P.LAVENDER_DARK),
            ([P.PEACH, P.GOLD, P.WHITE], P.CUCUMBER, "round", P.SKY_DARK)]
NECKLACES = [(P.GOLD, P.ROSE, "pendant"), (P.SILVER, P.SAPPHIRE, "pendant"), (P.GOLD, P.PEARL, "pearls"),
             (P.GOLD, P.RUBY, "heart"), (P.SILVER, P.BLUSH, "heart"), (P.GOLD, P.GOLD_LIGHT, "star"),
             (P.SILVER, P.AMETHYST, "gems"), (P.GOLD, P.EMERALD, "gems"), (P.SILVER, P.BLUSH, "double"),
             (P.SILVER, P.SKY, "star"), (P.GOLD, P.LAVENDER_DARK, "double"), (P.SILVER, P.EMERALD, "pendant")]
HAIRSTYLES = [(P.HAIR, "bun", None), (P.HAIR_DARK, "updo", "pearls"), (P.HAIR_LIGHT, "side_bun", "flower"),
              (P.HAIR_BLONDE, "bob", None), (P.HAIR, "ponytail", "ribbon"), (P.HAIR_DARK, "braid", None),
              (P.HAIR_LIGHT, "curls", None), (P.HAIR_BLONDE, "bun", "flower"), (P.HAIR_BLONDE, "braid", "flower"),
              (P.HAIR_DARK, "bob", "pearls"), (P.HAIR_BLONDE, "waves", "flower"), (P.HAIR, "long", "ribbon")]
GLOVES = [(P.WHITE, P.BLUSH, "long", "lace"), (P.IVORY, P.GOLD, "short", "pearls"),
          (P.BLUSH_LIGHT, P.ROSE, "long", "bow"), (P.CHAMPAGNE, P.GOLD_DARK, "short", "band"),
          (P.LAVENDER_LIGHT, P.LAVENDER_DARK, "long", "pearls"), (P.PEARL, P.BLUSH_DARK, "short", "lace"),
          (P.SKY, P.WHITE, "long", "band"), (P.BLUSH, P.WHITE, "short", "bow")]
TIARAS = [(P.GOLD, P.RUBY, 5, "gem"), (P.SILVER, P.SAPPHIRE, 5, "round"), (P.GOLD, P.BLUSH, 3, "heart"),
          (P.SILVER, P.AMETHYST, 7, "gem"), (P.GOLD, P.EMERALD, 7, "star"), (P.SILVER, P.BLUSH_DARK, 3, "heart"),
          (P.GOLD, P.SKY_DARK, 5, "star"), (P.SILVER, P.PEARL, 7, "round")]
BELTS = [(P.BLUSH, P.BLUSH_DARK, "bow"), (P.GOLD_LIGHT, P.RUBY, "brooch"), (P.IVORY, P.BLUSH, "flower"),
         (P.LAVENDER, P.GOLD, "buckle"), (P.MINT_LIGHT, P.MINT_DARK, "bow"), (P.SILVER_LIGHT, P.SAPPHIRE, "brooch"),
         (P.ROSE, P.GOLD_LIGHT, "flower")]
TROUSERS = [(P.NAVY, None), (P.CHARCOAL, P.SILVER), (P.IVORY, P.GOLD), (P.WINE, P.GOLD),
            (P.LAVENDER_DARK, P.LAVENDER_LIGHT), (P.TEAL, None)]
CAPES = [(P.WINE, P.GOLD_LIGHT, P.GOLD), (P.NAVY, P.SILVER, P.SILVER), (P.IVORY, P.BLUSH, P.GOLD),
         (P.LAVENDER_DARK, P.LAVENDER_LIGHT, P.GOLD), (P.EMERALD, P.GOLD_LIGHT, P.GOLD_DARK),
         (P.PLUM, P.ROSE, P.GOLD)]
SWORDS = [(P.GOLD, P.RUBY, P.SILVER, "cross"), (P.SILVER, P.SAPPHIRE, P.SILVER, "cross"),
          (P.GOLD_DARK, P.EMERALD, P.SILVER, "shell"), (P.GOLD, P.AMETHYST, P.SILVER_LIGHT, "shell"),
          (P.SILVER_DARK, P.RUBY, P.SILVER, "shell"), (P.ROSE, P.GOLD, P.SILVER, "cross"),
          (P.NAVY, P.GOLD_LIGHT, P.SILVER_LIGHT, "cross"), (P.GOLD, P.PEARL, P.SILVER, "shell")]
JACKETS = [(P.NAVY, P.NAVY, P.GOLD, False), (P.CHARCOAL, P.PLUM, P.SILVER, True),
           (P.IVORY, P.GOLD_LIGHT, P.GOLD, False), (P.WINE, P.PLUM, P.GOLD, True),
           (P.LAVENDER_DARK, P.LAVENDER, P.SILVER, False), (P.TEAL, P.NAVY, P.GOLD_LIGHT, True)]

PANELS = [
    ("i8nterfataruj_459", "mcPanelRuj", "Makeup", 1500, "Lipstick", _m(A.lipstick, P.LIPSTICKS)),
    ("interfatablush_411", "mcPanelBlush", "Makeup", 690, "Blush", _m(A.blush_pan, P.BLUSHES)),
    ("interfataculoripleoape_423", "mcPanelFard", "Makeup", 1260, "Eyeshadow", _m(A.shadow_pan, P.EYESHADOWS)),
    ("interfataspranceneculori_401", "mcPanelCuloriSparence", "Makeup", 200, "BrowColour",
     _m(A.brow_pencil, P.BROW_COLOURS)),
    ("interftaarimelculori_440", "mcPanelCuloriRiemel", "Makeup", 730, "Mascara", _m(A.mascara, P.MASCARAS)),
    ("interfacebottom_650", "mcPanelBottom", "Dressup", 1220, "Skirt", _each(A.skirt, SKIRTS)),
    ("interfacetop_673", "mcPanelTop", "Dressup", 1070, "Bodice", _each(A.bodice, BODICES)),
    ("interfatabuchetdeflori_595", "mcPanelBuchet", "Dressup", 240, "Bouquet", _each(A.bouquet, BOUQUETS)),
    ("interfatacoliere_612", "mcPanelColier", "Dressup", 550, "Necklace", _each(A.necklace, NECKLACES)),
    ("interfatafreze_636", "mcPanelHair", "Dressup", 1090, "Hairstyle", _each(A.hairstyle, HAIRSTYLES)),
    ("interfatamanusi_602", "mcPanelManusi", "Dressup", 490, "Gloves", _each(A.glove, GLOVES)),
    ("interfatatiara_626", "mcPanelTiara", "Dressup", 280, "Tiara", _each(A.tiara, TIARAS)),
    ("interfatapantaloni_800", "mcPanelPants", "Wedding", 600, "Trousers", _each(A.trousers, TROUSERS)),
    ("interfatapelerina_792", "mcPanelPelerina", "Wedding", 890, "Cape", _each(A.cape, CAPES)),
    ("interfatasabie_774", "mcPanelSwords", "Wedding", 1460, "Sword", _each(A.sword, SWORDS)),
    ("interfatasacouri_808", "mcPanelSacouri", "Wedding", 350, "Jacket", _each(A.jacket, JACKETS)),
]

# The gown's belts: a column that does not scroll, its seven belts spread over the frame's height.
BELT_PANEL = ("BeltPanel", "mcPanelBelt", "Dressup", "Belt", _each(A.belt, BELTS))
BELT_PANEL_H = PANEL_H

# The rows of categories: screen -> (page width, buttons a page, [(symbol stem, icon)]) in cat_1.. order.
CATEGORIES = {
    # Facial, in the order of its treatments: pink clay mask, foam mask, black dots, strawberry mask,
    # pimples, eyebrow hairs, moustache, cucumbers (a symbol of spa.py: it stays in the row and shows
    # its frame 2 when done), icy face.
    "Facial": (700, 3, [("PinkClay", SPA.pink_clay_icon), ("Foam", SPA.foam_icon), ("BlackDots", SPA.black_dots_icon),
                        ("Strawberry", SPA.strawberry_icon), ("SpotCream", A.cream_tube), ("Tweezers", A.tweezers),
                        ("WaxStrip", A.wax_strip), ("Cucumber", SPA.CUCUMBER_BUTTON), ("Ice", A.ice_cubes)]),
    # Makeup: brow shape, brow colour, iris, eyeshadow, mascara style, mascara colour, blush, lipstick. The
    # cleanser is a button of its own on the screen, not a category.
    "Makeup": (650, 2, [("BrowShape", A.brow_shape), ("BrowColour", lambda s: A.brow_pencil(s, P.HAIR_DARK)),
                        ("EyeColour", A.eye_colour), ("Eyeshadow", A.shadow_palette),
                        ("LashStyle", MK.lash_style_icon), ("Mascara", lambda s: A.mascara(s, P.LASH_BLACK)),
                        ("Blush", A.blush_brush), ("Lipstick", lambda s: A.lipstick(s, P.ROSE))]),
    "Dressup": (700, 3, [("Bodice", lambda s: A.bodice(s, *BODICES[0])), ("Belt", lambda s: A.belt(s, *BELTS[0])),
                         ("Skirt", lambda s: A.skirt(s, *SKIRTS[0])), ("Hairstyle", lambda s: A.hairstyle(s, *HAIRSTYLES[2])),
                         ("Tiara", lambda s: A.tiara(s, *TIARAS[0])), ("Necklace", lambda s: A.necklace(s, *NECKLACES[3])),
                         ("Gloves", lambda s: A.glove(s, *GLOVES[0])), ("Bouquet", lambda s: A.bouquet(s, *BOUQUETS[0]))]),
    "Wedding": (700, 3, [("Jacket", lambda s: A.jacket(s, *JACKETS[0])), ("Trousers", lambda s: A.trousers(s, *TROUSERS[0])),
                         ("Shoes", A.shoes), ("Cape", lambda s: A.cape(s, *CAPES[0])), ("Crown", A.crown),
                         ("Sword", lambda s: A.sword(s, *SWORDS[0]))]),
}
ROW_LEFT = 50          # the left edge of the row's first page on the screen
ROW_Y = 1190           # the row's centre line
ICON_K = 0.8           # an icon on the face of a category button

# The spa's masks: symbol -> (class MaskColor) picture; each picture is MASK_W x MASK_H from its top-left.
MASK_W, MASK_H = 300, 380
MASKS = ["MaskPinkClay", "MaskFoam", "MaskStrawberry"]
MASK_SLOTS = {"Mask_cat_1": "MaskPinkClay", "Mask_cat_2": "MaskFoam", "Mask_cat_4": "MaskStrawberry"}


def spacing(minim, n):
    """The step between items: the first whole at rest, the last whole at the end of the scroll."""
    return (minim + LAST_ITEM_FRAME_Y - HOLDER_Y - FIRST_ITEM_Y) / float(n - 1)


def item_scale(step):
    """Items shrink only where a short scroll must still bring many into view."""
    return min(1.0, (step - 2) / float(SLOT_SPAN))


def category_x(i, page_w, per_page):
    """cat_(i+1) on the screen: its page, then its place on the page."""
    page, slot = divmod(i, per_page)
    return ROW_LEFT + page * page_w + (slot + 0.5) * page_w / per_page


def _item_button(lib, name, draw):
    def content(s):
        return A.tr(draw(s), 0, 0, ITEM_K)
    return two_state_button(lib, name, item_slot_svg(False, content), item_slot_svg(True, content))


def _panel_frame(lib):
    s = Svg([-20, -20, PANEL_W + 20, PANEL_H + 40])
    s.add(S.panel(s, 0, 0, PANEL_W, PANEL_H, r=60, fill=P.CREAM, border=P.LAVENDER, corners=False))
    lib.graphic("scroll_panel_frame", s)
    x, y, w, h = WINDOW
    m = Svg([x, y, x + w, y + h])
    m.add(rect(x, y, w, h, 40, fill=P.CREAM))
    lib.graphic("scroll_panel_window", m)
    b = Svg([-20, -20, PANEL_W + 20, BELT_PANEL_H + 40])
    b.add(S.panel(b, 0, 0, PANEL_W, BELT_PANEL_H, r=60, fill=P.CREAM, border=P.LAVENDER, corners=False))
    lib.graphic("belt_panel_frame", b)


def _items(lib, stem, draws, step):
    k = item_scale(step)
    keys = []
    for i, draw in enumerate(draws, 1):
        sym = _item_button(lib, "Item%s%d" % (stem, i), draw)
        keys.append(place("item_%d" % i, symbol=sym, name="item_%d" % i, y=FIRST_ITEM_Y + (i - 1) * step, sx=k, sy=k))
    return keys


def _panels(lib):
    _panel_frame(lib)
    for cls, _inst, _screen, minim, stem, draws in PANELS:
        step = spacing(minim, len(draws))
        holder = lib.symbol(stem + "Column", _items(lib, stem, draws, step))
        lib.symbol(cls, [
            place("holderMask", graphic="scroll_panel_window", name="holderMask"),
            place("frame", graphic="scroll_panel_frame"),
            place("holder", symbol=holder, name="holder", x=HOLDER_X, y=HOLDER_Y),
            place("arrows", symbol="ArrowUpButton", name="arrowUp", x=HOLDER_X, y=-10, sx=0.8, sy=0.8),
            place("arrowsDown", symbol="ArrowDownButton", name="arrowDown", x=HOLDER_X, y=PANEL_H + 10,
                  sx=0.8, sy=0.8),
        ], cls=cls)
    name, _inst, _screen, stem, draws = BELT_PANEL
    holder = lib.symbol(stem + "Column", _items(lib, stem, draws, spacing(0, len(draws))))
    lib.symbol(name, [place("frame", graphic="belt_panel_frame"),
                      place("holder", symbol=holder, name="holder", x=HOLDER_X, y=HOLDER_Y)])


def _categories(lib):
    for screen, (page_w, per_page, cats) in CATEGORIES.items():
        layers = []
        for i, (stem, icon) in enumerate(cats):
            name = "Cat%s%s" % (screen, stem)
            if isinstance(icon, str):
                name = icon  # a button its level's module draws itself
            else:
                def face(s, icon=icon):
                    return A.tr(icon(s), 0, 0, ICON_K)
                two_state_button(lib, name, category_frame_svg(False, face), category_frame_svg(True, face))
            layers.append(place("cat_%d" % (i + 1), symbol=name, name="cat_%d" % (i + 1),
                                x=category_x(i, page_w, per_page)))
        lib.symbol(screen + "CategoryRow", layers)
    band = Svg([0, ROW_Y - 84, 800, ROW_Y + 84])
    band.add(S.soft_rect_shadow(14, ROW_Y - 70, 772, 140, 64, dy=8))
    band.add(rect(14, ROW_Y - 70, 772, 140, 64, fill=band.linear([(0, P.IVORY), (1, P.CREAM)]),
                  stroke=P.LAVENDER, stroke_width=4, opacity=0.92))
    band.add(rect(30, ROW_Y - 56, 740, 112, 50, fill="none", stroke=P.GOLD_LIGHT, stroke_width=3,
                  stroke_dasharray="12 9"))
    lib.graphic("category_strip_band", band)


# ---- the spa's masks ---------------------------------------------------------------------------------

def _oval(cx, cy, rx, ry):
    return "M%s %s A%s %s 0 1 0 %s %s A%s %s 0 1 0 %s %s Z" % (
        f(cx - rx), f(cy), f(rx), f(ry), f(cx + rx), f(cy), f(rx), f(ry), f(cx - rx), f(cy))


# The mask over the face, in the picture's coordinates (face centre at 150, 190): forehead, cheeks and
# chin, with the eyes and the mouth left open.
CX, CY = MASK_W / 2, MASK_H / 2
MASK_OUTLINE = ("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % tuple(
    f(v) for v in (CX - 140, CY - 20, CX - 140, CY - 146, CX - 80, CY - 182, CX, CY - 182,
                   CX + 80, CY - 182, CX + 140, CY - 146, CX + 140, CY - 20,
                   CX + 140, CY + 92, CX + 80, CY + 176, CX, CY + 176,
                   CX - 80, CY + 176, CX - 140, CY + 92, CX - 140, CY - 20)))
MASK_HOLES = _oval(CX - 70, CY + 8, 52, 50) + " " + _oval(CX + 70, CY + 8, 52, 50) + " " + _oval(CX, CY + 130, 64, 36)
MASK_D = MASK_OUTLINE + " " + MASK_HOLES


def _mask_svg(kind):
    s = Svg([0, 0, MASK_W, MASK_H])
    if kind == "MaskPinkClay":
        fill, edge = s.linear([(0, P.BLUSH_LIGHT), (1, P.BLUSH)]), P.BLUSH_DARK
    elif kind == "MaskFoam":
        fill, edge = s.linear([(0, P.WHITE), (1, P.LAVENDER_LIGHT)]), P.SKY_DARK
    else:
        fill, edge = s.linear([(0, P.CHEEK_POPPY), (1, P.LIP_RED)]), P.LIP_CHERRY
    s.add(path(MASK_D, fill=fill, fill_rule="evenodd", stroke=edge, stroke_width=4, stroke_linejoin="round"))
    # The nose under the mask still shows its shape.
    s.add(path("M%s %s Q%s %s %s %s" % (f(CX - 14), f(CY + 80), f(CX), f(CY + 90), f(CX + 14), f(CY + 80)),
               fill="none", stroke=edge, stroke_width=4, stroke_linecap="round", opacity=0.6))
    if kind == "MaskPinkClay":
        # A matte pink clay: speckles and a few fine cracks as it dries.
        for x, y, r in ((60, 80, 4), (110, 50, 3), (190, 60, 4), (240, 100, 3), (150, 110, 3), (44, 240, 4),
                        (250, 250, 4), (90, 300, 3), (210, 300, 3), (150, 360, 3), (72, 150, 3), (228, 160, 3)):
            s.add(circle(x, y, r, fill=P.ROSE, opacity=0.35))
        for d in ("M40 200 l14 10 l-4 14", "M260 196 l-14 12 l6 12", "M130 40 l10 12 l14 -4"):
            s.add(path(d, fill="none", stroke=P.ROSE, stroke_width=2.5, stroke_linecap="round", opacity=0.45))
    elif kind == "MaskFoam":
        # A bubbly foam: heaps of bubbles all over, bigger towards the edges.
        for x, y, k in ((60, 70, 1.1), (150, 34, 1), (240, 80, 1.1), (34, 170, 0.9), (266, 170, 0.9), (80, 250, 1),
                        (220, 250, 1), (150, 120, 0.7), (110, 340, 0.8), (190, 340, 0.8), (40, 300, 0.7),
                        (260, 300, 0.7)):
            s.add(SPA.foam(s, x, y, k))
    else:
        # Mashed strawberry: seeds, pulp and a few slices of berry on the cheeks and the brow.
        for i in range(40):
            x = 30 + (i * 67) % 240
            y = 30 + (i * 131) % 330
            s.add(ellipse(x, y, 2, 3.2, fill=P.GOLD_LIGHT, opacity=0.9))
        for x, y, r in ((90, 110, 10), (210, 120, 12), (60, 230, 9), (240, 230, 10), (150, 350, 8)):
            s.add(circle(x, y, r, fill=P.CHEEK_POPPY, opacity=0.7))
        for x, y, rot in ((70, 190, -20), (230, 190, 20), (150, 50, 0)):
            s.add(SPA.strawberry(s, x, y, 0.8, rot))
        s.add(path("M50 120 Q64 50 140 34", fill="none", stroke=P.WHITE, stroke_width=8, stroke_linecap="round",
                   opacity=0.5))
    return s


def _masks(lib):
    for name in MASKS:
        g = lib.graphic("mask_" + name[4:].lower(), _mask_svg(name))
        picture = lib.symbol(name + "Picture", [place("picture", graphic=g)])
        lib.symbol(name, [place("pShape", symbol=picture, name="pShape", x=-MASK_W / 2, y=-MASK_H / 2)],
                   cls="MaskColor")


def build(lib):
    _panels(lib)
    _categories(lib)
    _masks(lib)
