# The game's build settings, the same for the desktop's build and the web's.
set(BRINDOVA_PROMO_SERVER "https://games.quillfen.example" CACHE STRING "Default address of the cross-promotion server")
# A build folder configured while the default was plain http still holds that address: move it on.
if(BRINDOVA_PROMO_SERVER STREQUAL "http://games.quillfen.example")
  set(BRINDOVA_PROMO_SERVER "https://games.quillfen.example" CACHE STRING "Default address of the cross-promotion server" FORCE)
endif()
set(BRINDOVA_PRIVACY_URL "https://www.quillfen.example/privacy" CACHE STRING "Default address of the privacy-policy page")
option(BRINDOVA_PARENTAL_GATE "Ask a grown-up's challenge before any address leaves the game" OFF)
option(BRINDOVA_STRETCH "Stretch the canvas over the screen on each axis, rather than fit it whole and centred" OFF)
# The web hosts a link may open (comma-separated): the store's web pages and the built-in promotion
# server's own host. The hosts of the promotion server and privacy page the game is started with are
# trusted besides, where the player gave them (on the desktop's command line).
string(REGEX REPLACE "^[a-zA-Z]+://([^/:]+).*$" "\\1" BRINDOVA_PROMO_HOST "${BRINDOVA_PROMO_SERVER}")
set(BRINDOVA_LINK_HOSTS "play.google.com,${BRINDOVA_PROMO_HOST}" CACHE STRING "Web hosts the game's links may open")
