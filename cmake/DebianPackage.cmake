# The Debian package: `cmake --preset deb && cmake --build --preset deb` makes
# build-deb/nixer_<version>-<release>_<architecture>.deb, installing under /usr. Included last,
# once the texts it takes are set.
include(GNUInstallDirs)
set(CPACK_GENERATOR DEB)
# The texts reach cpack as written, quotes and all.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME nixer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
# Read here: CPack would escape the file's quotes for XML.
file(READ ${PROJECT_SOURCE_DIR}/app/description.txt CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGE_CONTACT "${NIXER_COPYRIGHT_HOLDER} <${NIXER_CONTACT_MAIL}>")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${NIXER_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Nixer's own window as a Wayland client, and its Japanese captions.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-ipafont-gothic, qt6-translations-l10n")
# Installed with the prefix /usr itself (the staging folder as DESTDIR), so that the desktop
# entry written at install time names /usr/bin/nixer.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(NIXER_DEBIAN_VERSION ${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})

# The changelog's date in RFC 2822 form, from the release date; its weekday by Sakamoto's rule.
string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" date ${NIXER_RELEASE_DATE})
math(EXPR year "${CMAKE_MATCH_1}")
math(EXPR month "${CMAKE_MATCH_2}")
math(EXPR day "${CMAKE_MATCH_3}")
set(monthOffsets 0 3 2 5 0 3 5 1 4 6 2 4)
set(monthNames Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(dayNames Sun Mon Tue Wed Thu Fri Sat)
math(EXPR index "${month} - 1")
list(GET monthOffsets ${index} offset)
list(GET monthNames ${index} monthName)
set(y ${year})
if(month LESS 3)
    math(EXPR y "${y} - 1")
endif()
math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
list(GET dayNames ${weekday} dayName)
set(NIXER_DEBIAN_DATE "${dayName}, ${day} ${monthName} ${year} 12:00:00 +0000")

set(debian ${CMAKE_BINARY_DIR}/debian)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${debian}/changelog @ONLY)
find_program(NIXER_GZIP gzip REQUIRED)
execute_process(COMMAND ${NIXER_GZIP} -9 -n -c ${debian}/changelog OUTPUT_FILE ${debian}/changelog.Debian.gz
                COMMAND_ERROR_IS_FATAL ANY)

# The copyright file in Debian's machine-readable form, from LICENSE: its notice and its text.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
if(NOT licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n(.*)$")
    message(FATAL_ERROR "LICENSE has no line \"Copyright (c) ...\"")
endif()
set(notice ${CMAKE_MATCH_1})
string(STRIP "${CMAKE_MATCH_2}" licenceText)
# Continuation lines start with a space; an empty one is a lone full stop.
string(REPLACE "\n" "\n " licenceText " ${licenceText}")
string(REPLACE "\n \n" "\n .\n" licenceText "${licenceText}")
file(WRITE ${debian}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}
Upstream-Contact: ${CPACK_PACKAGE_CONTACT}
Source: ${NIXER_HOMEPAGE_URL}

Files: *
Copyright: ${notice}
License: Expat
${licenceText}
")
install(FILES ${debian}/copyright ${debian}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})

# Stripped as Debian strips its executables, without the compiler's notes either.
install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${NIXER_INSTALL_PROGRAMDIR}/$<TARGET_FILE_NAME:nixer>\"
    COMMAND_ERROR_IS_FATAL ANY)")

# Built for this project's users, not uploaded to Debian: there is no request for packaging
# (ITP) among Debian's bugs for the first entry of the changelog to close.
file(WRITE ${debian}/nixer.lintian-overrides
     "nixer: initial-upload-closes-no-bugs [usr/share/doc/nixer/changelog.Debian.gz:1]\n")
install(FILES ${debian}/nixer.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME nixer)

include(CPack)
