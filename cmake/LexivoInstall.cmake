# What `cmake --install` puts where, and the Debian package `cpack -G DEB` makes of it:
#   bin/lexivo                                      (app/CMakeLists.txt)
#   share/lexivo/                                   the resources the program reads at run time
#   share/applications/lexivo.desktop               the menu entry
#   share/icons/hicolor/256x256/apps/lexivo.png     the icon, and its scalable copy
#   share/icons/hicolor/scalable/apps/lexivo.svg
#   share/metainfo/org.lexivo.Lexivo.metainfo.xml   the software-centre entry
# The program finds share/lexivo from its own place, so the prefix can be anywhere.

install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/lexivo
        PATTERN words.tsv EXCLUDE  # compiled into the program
        PATTERN lexivo.desktop EXCLUDE
        PATTERN lexivo.svg EXCLUDE
        PATTERN org.lexivo.Lexivo.metainfo.xml EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/resources/lexivo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/lexivo.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${PROJECT_SOURCE_DIR}/resources/lexivo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/resources/org.lexivo.Lexivo.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The Debian package: the libraries' packages are found by dpkg-shlibdeps from what the program
# links; SDL2 (loaded when a window opens), eSpeak NG and its voices (loaded when a word is first
# spoken) and the fonts it maps its faces to are named here, as nothing links them.
set(CPACK_PACKAGE_NAME lexivo)
set(CPACK_PACKAGE_VENDOR "Lexivo")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vocabulary trainer for English and Spanish")
set(CPACK_PACKAGE_DESCRIPTION "Lexivo teaches 2,999 common English words and their Spanish translations
in one phone-sized window: word look-up, flash cards, a typing quiz and a matching game.")
set(LEXIVO_PACKAGE_MAINTAINER "Lexivo developers <developers@lexivo.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${LEXIVO_PACKAGE_MAINTAINER}")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.26.0), libespeak-ng1, espeak-ng-data, fontconfig, fonts-lato, fonts-urw-base35, fonts-dejavu-core")
include(CPack)
