# A build for the Debian package (see DebianPackage.cmake) uses the flags Debian builds its own
# packages with. Included before any target is made.
option(NIXER_DEBIAN_PACKAGE
       "Build with dpkg-buildflags's hardened flags and make the Debian package (target package)" OFF)
if(NOT NIXER_DEBIAN_PACKAGE)
    return()
endif()

# Everything hardened that Debian can: bind-now on top of the default fortify, relro and PIE.
find_program(NIXER_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
foreach(flags IN ITEMS CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${NIXER_DPKG_BUILDFLAGS} --get ${flags}
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE dpkg_${flags} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endforeach()
string(APPEND CMAKE_C_FLAGS " ${dpkg_CPPFLAGS} ${dpkg_CFLAGS}")
string(APPEND CMAKE_CXX_FLAGS " ${dpkg_CPPFLAGS} ${dpkg_CXXFLAGS}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${dpkg_LDFLAGS}")
