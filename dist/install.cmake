# What `cmake --install` puts under the prefix, and the Debian package CPack makes of it (tools/package).
# Included from CMakeLists.txt once the brindova executable is defined.

set(BRINDOVA_APP_ID com.quillfen.brindova)
set(BRINDOVA_ICON_SIZES 48 64 128 256 512)

install(TARGETS brindova RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The installed copy loses the compilers' banners (.comment) as Debian's own strip does; the package strips
# the rest (CPACK_STRIP_FILES).
if(CMAKE_OBJCOPY)
  install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/brindova\" COMMAND_ERROR_IS_FATAL ANY)")
endif()
# What the game reads at run time; the sample promotion server, the icons' own folder and the sounds'
# MP3 copies (for browsers without Ogg Vorbis) stay behind.
install(DIRECTORY assets/library assets/art assets/sounds DESTINATION ${CMAKE_INSTALL_DATADIR}/brindova
        PATTERN "README.md" EXCLUDE PATTERN "*.mp3" EXCLUDE)

# The menu entry, its icon in every size the menus ask for, and the software centres' description.
install(FILES dist/brindova.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/${BRINDOVA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS BRINDOVA_ICON_SIZES)
  install(FILES assets/icons/brindova-${size}.png RENAME brindova.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES assets/icons/brindova.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The man page names the folders of this prefix; it and the changelog go in compressed as Debian has
# them, with gzip -9n so the bytes carry no name or time.
configure_file(dist/brindova.6.in ${CMAKE_CURRENT_BINARY_DIR}/dist/brindova.6 @ONLY)
foreach(page brindova.6 changelog)
  if(page STREQUAL "changelog")
    set(from ${CMAKE_CURRENT_SOURCE_DIR}/dist/changelog)
  else()
    set(from ${CMAKE_CURRENT_BINARY_DIR}/dist/${page})
  endif()
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/dist/${page}.gz
                     COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${from} ${CMAKE_CURRENT_BINARY_DIR}/dist/${page}.gz
                     DEPENDS ${from} VERBATIM)
endforeach()
add_custom_target(brindova_dist ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/dist/brindova.6.gz
                  ${CMAKE_CURRENT_BINARY_DIR}/dist/changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/dist/brindova.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/dist/changelog.gz dist/copyright docs/command-line.md docs/scripts.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/examples DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package. Its dependencies are read by dpkg-shlibdeps from the libraries the game links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brindova)
set(CPACK_PACKAGE_VENDOR Quillfen)
set(CPACK_PACKAGE_CONTACT "Quillfen <games@quillfen.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "wedding dress-up game for children")
# One paragraph, its lines kept short as dpkg shows them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "A touch-screen game in which the player prepares a bride for her wedding day,"
       "one room at a time: a spa facial with nine treatments, makeup in eight"
       "categories, a manicure with polish painted by finger, the bride's gown,"
       "hair and jewellery, and the groom's suit, cape, sword and crown. Each"
       "level ends with a photo saved to the pictures folder."
       "."
       "The game is laid out for a portrait screen and played with the mouse or a"
       "finger. It keeps the player's records in ~/.local/share/brindova; the"
       "photos stay in the pictures folder when the game is removed.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.quillfen.example/brindova)
# dpkg-shlibdeps sees only what the game links; librsvg and libcurl are opened when first needed
# (svg_library.h, curl_library.h), so they are named here, at the versions the game is built against.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "librsvg2-2 (>= 2.54), libcurl4 (>= 7.88)")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
