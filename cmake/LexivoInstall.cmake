# What `cmake --install` puts where, and the Debian package `cpack -G DEB` makes of it:
#   bin/lexivo                                      (app/CMakeLists.txt)
#   share/lexivo/                                   the resources the program reads at run time
#   share/applications/lexivo.desktop               the menu entry
#   share/icons/hicolor/256x256/apps/lexivo.png     the icon, and its scalable copy
#   share/icons/hicolor/scalable/apps/lexivo.svg
#   share/metainfo/org.lexivo.Lexivo.metainfo.xml   the software-centre entry
#   share/doc/lexivo/copyright, changelog.gz        the licences of what is shipped, the history
#   share/man/man1/lexivo.1.gz                      the manual page, made from `lexivo --help`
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

# The documents a Debian package carries. The changelog and the manual page are compressed as
# Debian wants them (gzip -9n: the best compression, no time stamp, so a rebuild is identical).
# The manual page is made by help2man from the program's own --help and --version, so it shows
# every option the program has; without help2man there is none (scripts/install-deps.sh
# installs it).
set(LEXIVO_PACKAGE_MAINTAINER "Lexivo developers <developers@lexivo.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")
set(lexivo_doc_dir ${PROJECT_BINARY_DIR}/doc)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${lexivo_doc_dir}/changelog @ONLY)
add_custom_command(OUTPUT ${lexivo_doc_dir}/changelog.gz
  COMMAND gzip -9n -c changelog > changelog.gz
  DEPENDS ${lexivo_doc_dir}/changelog
  WORKING_DIRECTORY ${lexivo_doc_dir}
  COMMENT "Compressing the changelog")
set(lexivo_docs ${lexivo_doc_dir}/changelog.gz)
find_program(LEXIVO_HELP2MAN help2man)
if(LEXIVO_HELP2MAN)
  # A sanitizer build's program would report the parser's static objects at exit.
  add_custom_command(OUTPUT ${lexivo_doc_dir}/lexivo.1 ${lexivo_doc_dir}/lexivo.1.gz
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            ${LEXIVO_HELP2MAN} --no-info --section=1
            "--name=vocabulary trainer for English and Spanish"
            --output=lexivo.1 $<TARGET_FILE:lexivo>
    COMMAND gzip -9n -c lexivo.1 > lexivo.1.gz
    DEPENDS lexivo
    WORKING_DIRECTORY ${lexivo_doc_dir}
    COMMENT "Making the manual page lexivo.1 from lexivo --help")
  list(APPEND lexivo_docs ${lexivo_doc_dir}/lexivo.1.gz)
  install(FILES ${lexivo_doc_dir}/lexivo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(STATUS "No manual page: help2man is not installed")
endif()
add_custom_target(lexivo_docs ALL DEPENDS ${lexivo_docs})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${lexivo_doc_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lexivo)

# The Debian package: the libraries' packages are found by dpkg-shlibdeps from what the program
# links; SDL2 (loaded when a window opens), eSpeak NG and its voices (loaded when a word is first
# spoken) and the fonts it maps its faces to are named here, as nothing links them.
set(CPACK_PACKAGE_NAME lexivo)
set(CPACK_PACKAGE_VENDOR "Lexivo")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vocabulary trainer for English and Spanish")
# Debian wants the lines of the description no longer than 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "Lexivo teaches 2,999 common English words and their Spanish
translations in one phone-sized window: word look-up, flash cards, a typing
quiz and a matching game.")
set(CPACK_PACKAGE_CONTACT "${LEXIVO_PACKAGE_MAINTAINER}")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.26.0), libespeak-ng1, espeak-ng-data, fontconfig, fonts-lato, fonts-urw-base35, fonts-dejavu-core")
include(CPack)
