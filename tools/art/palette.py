"""The one palette of Brindova. Change a colour here and run tools/make-assets: every picture follows."""

# Outlines and dark text: a soft plum instead of black keeps the cartoon warm.
PLUM = "#4A2545"
PLUM_SOFT = "#7A4A72"

# Blush pink: the bride's colour, main buttons.
BLUSH_LIGHT = "#FFD3DE"
BLUSH = "#F7A8B8"
BLUSH_DARK = "#E07A96"
ROSE = "#C9557A"

# Ivory: panels, popups, button faces.
IVORY = "#FFF8EC"
CREAM = "#F8E9D2"

# Gold: ornaments, stars, rings, the "Play" button rim.
GOLD_LIGHT = "#FFE29A"
GOLD = "#F2C14E"
GOLD_DARK = "#C9962B"

# Lavender: secondary buttons, evening skies.
LAVENDER_LIGHT = "#E6DCF5"
LAVENDER = "#C8B6E2"
LAVENDER_DARK = "#9C84C6"

# Mint: "yes" and "go" buttons, leaves, the spa.
MINT_LIGHT = "#D4F5E5"
MINT = "#A8E6CF"
MINT_DARK = "#5FBF98"

# A few supporting tones for backgrounds; keep them rare.
SKY = "#CDEBF7"
SKY_DARK = "#8FC9E3"
PEACH = "#FFC9A8"
WOOD = "#D9A67A"
WOOD_DARK = "#A8734E"
WHITE = "#FFFFFF"

# Shadows are plum at low opacity, never grey or black.
SHADOW = PLUM
SHADOW_ALPHA = 0.18

# Balloon and sparkle colours, in the order they are handed out.
FESTIVE = [BLUSH_DARK, GOLD, LAVENDER_DARK, MINT_DARK, ROSE, SKY_DARK]

# The people: a warm skin with its shade, chestnut hair, blue-green eyes, soft lips. Characters only.
SKIN = "#FFDCC4"
SKIN_SHADE = "#F4B99C"
HAIR = "#9A5B3A"
HAIR_DARK = "#6E3B25"
HAIR_LIGHT = "#C4825A"
IRIS = "#4F9BB8"
IRIS_DARK = "#2F6F8F"
LIPS = "#E8828F"
NAIL = "#FBE3E4"

# Jewels and metals: tiaras, necklaces, crowns, hilts, buckles.
SILVER_LIGHT = "#EEF2F7"
SILVER = "#CFD6E0"
SILVER_DARK = "#98A3B3"
PEARL = "#F6EEF2"
RUBY = "#D62839"
SAPPHIRE = "#3F7FCF"
EMERALD = "#3FA874"
AMETHYST = "#9B5BC8"

# Cloth tones of the gowns and the groom's suits, beside the house colours.
CHAMPAGNE = "#F3D9A4"
NAVY = "#3C5A99"
WINE = "#8E1B3A"
TEAL = "#3E9EA6"
CHARCOAL = "#5A5066"

# The spa's masks and remedies: green clay, honey, cucumber, ice.
CLAY_LIGHT = "#C7E6B5"
CLAY = "#9CC98A"
CLAY_DARK = "#6FA562"
HONEY_LIGHT = "#F9CF6A"
HONEY = "#E8A52A"
HONEY_DARK = "#B97A12"
CUCUMBER = "#7CC46A"
CUCUMBER_DARK = "#3E8A44"
ICE = "#E3F4FB"

# Blonde hair, for a hairstyle or two.
HAIR_BLONDE = "#E3B872"

# The makeup table's colours, in the order of their panels (item 1 first).
LIP_NUDE = "#D99A8A"
LIP_PEACH = "#F49A7E"
LIP_CORAL = "#F26B5B"
LIP_RED = "#D62839"
LIP_CHERRY = "#A81C34"
LIP_WINE = "#7E1A38"
LIP_PINK = "#F06292"
LIP_BUBBLEGUM = "#FF8FC0"
LIP_FUCHSIA = "#D6336C"
LIP_BERRY = "#A3245A"
LIP_PLUM = "#7D2E5E"
LIP_MAUVE = "#B07A92"
LIP_ORCHID = "#B56CC4"
LIP_BROWN = "#9A5545"
LIPSTICKS = [LIP_NUDE, LIP_PEACH, LIP_CORAL, LIP_RED, LIP_CHERRY, LIP_WINE, ROSE, LIP_PINK, LIP_BUBBLEGUM,
             LIP_FUCHSIA, LIP_BERRY, LIP_PLUM, LIP_MAUVE, LIP_ORCHID, LIP_BROWN]

CHEEK_PETAL = "#F9B4C4"
CHEEK_PEACH = "#FFB59A"
CHEEK_CORAL = "#FF9078"
CHEEK_APRICOT = "#F8A968"
CHEEK_ROSE = "#EE7FA0"
CHEEK_BERRY = "#CC5C84"
CHEEK_MAUVE = "#C98FA8"
CHEEK_LILAC = "#D3A2DA"
CHEEK_BRONZE = "#C98B62"
CHEEK_POPPY = "#F2646E"
BLUSHES = [CHEEK_PETAL, CHEEK_PEACH, CHEEK_CORAL, CHEEK_APRICOT, CHEEK_ROSE, CHEEK_BERRY, CHEEK_MAUVE,
           CHEEK_LILAC, CHEEK_BRONZE, CHEEK_POPPY]

LID_COPPER = "#D0673F"
LID_BRONZE = "#B5763F"
LID_PEACH = "#F7B48C"
LID_PINK = "#E98BA8"
LID_PLUM = "#8C4A82"
LID_LILAC = "#B795D6"
LID_VIOLET = "#7B5AC0"
LID_SKY = "#7FBDE0"
LID_OLIVE = "#9AA254"
LID_SMOKE = "#6D6475"
EYESHADOWS = [CHAMPAGNE, GOLD, LID_PEACH, LID_COPPER, LID_BRONZE, LID_PINK, LID_PLUM, LID_LILAC, LID_VIOLET,
              NAVY, LID_SKY, TEAL, EMERALD, LID_OLIVE, LID_SMOKE]

BROW_BLONDE = "#C9A265"
BROW_AUBURN = "#A9492E"
BROW_TAUPE = "#8A7466"
BROW_ESPRESSO = "#3F2A2A"
BROW_COLOURS = [HAIR, HAIR_DARK, BROW_BLONDE, BROW_AUBURN, BROW_TAUPE, BROW_ESPRESSO]

# The five iris colours of the makeup level's eyes, item 1 (her own blue) first, each with its rim.
IRIS_GREEN = "#5FAE62"
IRIS_GREEN_DARK = "#35773F"
IRIS_BROWN = "#A66A3C"
IRIS_BROWN_DARK = "#6B3F22"
IRIS_VIOLET = "#9272D4"
IRIS_VIOLET_DARK = "#5C3F9C"
IRIS_GREY = "#9AAABB"
IRIS_GREY_DARK = "#5E6E80"
IRISES = [(IRIS, IRIS_DARK), (IRIS_GREEN, IRIS_GREEN_DARK), (IRIS_BROWN, IRIS_BROWN_DARK),
          (IRIS_VIOLET, IRIS_VIOLET_DARK), (IRIS_GREY, IRIS_GREY_DARK)]

LASH_BLACK = "#2E2233"
LASH_BROWN = "#5C3A2A"
LASH_PLUM = "#6B2D63"
LASH_NAVY = "#27407A"
LASH_BLUE = "#3F7FCF"
LASH_GREEN = "#2F7D5B"
LASH_VIOLET = "#6A45B0"
LASH_BURGUNDY = "#7A1F3A"
LASH_TEAL = "#1F7A86"
LASH_PINK = "#D64F8A"
MASCARAS = [LASH_BLACK, LASH_BROWN, LASH_PLUM, LASH_NAVY, LASH_BLUE, LASH_GREEN, LASH_VIOLET, LASH_BURGUNDY,
            LASH_TEAL, LASH_PINK]
