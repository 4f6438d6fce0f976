# Writes the menu entry with the launcher's installed path and installs it (run by `cmake --install`).
set(launcher "${CMAKE_INSTALL_PREFIX}/${NIXER_BINDIR}/nixer")

# Exec takes a quoted argument: inside the quotes \ " ` $ are escaped, then the value's own
# string escaping doubles every backslash, and % is doubled for field codes.
string(REPLACE "\\" "\\\\" quoted "${launcher}")
string(REGEX REPLACE "([\"`$])" "\\\\\\1" quoted "${quoted}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
set(NIXER_DESKTOP_EXEC "\"${quoted}\"")
string(REPLACE "\\" "\\\\" NIXER_DESKTOP_TRYEXEC "${launcher}")

configure_file("${NIXER_DESKTOP_TEMPLATE}" "${NIXER_DESKTOP_STAGE}/${NIXER_DESKTOP_FILE}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${NIXER_APPLICATIONSDIR}" TYPE FILE
     FILES "${NIXER_DESKTOP_STAGE}/${NIXER_DESKTOP_FILE}")
