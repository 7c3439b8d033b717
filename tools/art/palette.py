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
