# The per-user Windows installer, Nixer-<version>-x64.msi (or -x86), built with wixl from
# Debian's msitools: `cmake --build --preset windows-x64 --target msi`. It is part of every
# Windows build, so the tests always meet the MSI of the Nixer.exe they run.
find_program(NIXER_WIXL wixl)
# From Debian's msitools: the package's tables, read and rewritten.
find_program(NIXER_MSIINFO msiinfo)
find_program(NIXER_MSIBUILD msibuild)
set(NIXER_MSI_ARCH x86)
set(NIXER_MSI_WIN64 no)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(NIXER_MSI_ARCH x64)
    set(NIXER_MSI_WIN64 yes)
endif()
set(NIXER_MSI ${CMAKE_BINARY_DIR}/Nixer-${PROJECT_VERSION}-${NIXER_MSI_ARCH}.msi)

# nixer_add_msi(<target> VERSION <version> OUTPUT <file> [ALL])
# An MSI of the built Nixer.exe under the version given: the release's own, or (for the upgrade
# test) a later one.
function(nixer_add_msi target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "ALL" "VERSION;OUTPUT" "")
    if(NOT NIXER_WIXL OR NOT NIXER_MSIINFO OR NOT NIXER_MSIBUILD)
        message(WARNING "wixl, msiinfo or msibuild (Debian's wixl and msitools) was not found: no ${ARG_OUTPUT}")
        return()
    endif()
    set(all)
    if(ARG_ALL)
        set(all ALL)
    endif()
    # wixl takes only paths relative to where it runs: the files are gathered there first,
    # under the names they are installed by.
    set(files ${CMAKE_CURRENT_BINARY_DIR}/${target}-files)
    file(MAKE_DIRECTORY ${files})
    add_custom_command(OUTPUT ${ARG_OUTPUT}
        COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:nixer> Nixer.exe
        COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:nixer_console> Nixer.com
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE License.txt
        COMMAND ${CMAKE_COMMAND} -E copy ${NIXER_ICON_DIR}/nixer.ico nixer.ico
        COMMAND ${NIXER_WIXL} --arch ${NIXER_MSI_ARCH} -D Version=${ARG_VERSION} -D Win64=${NIXER_MSI_WIN64}
                -D Publisher=${NIXER_PUBLISHER} -D Description=${NIXER_DESCRIPTION}
                -D HomePage=${NIXER_HOMEPAGE_URL} -D Contact=${NIXER_CONTACT_MAIL}
                -o ${ARG_OUTPUT} ${PROJECT_SOURCE_DIR}/cmake/Nixer.wxs
        COMMAND ${CMAKE_COMMAND} -D MSI=${ARG_OUTPUT} -D MSIINFO=${NIXER_MSIINFO} -D MSIBUILD=${NIXER_MSIBUILD}
                -D WORK=${files}/tables -P ${PROJECT_SOURCE_DIR}/cmake/MsiUpgradeSameVersion.cmake
        WORKING_DIRECTORY ${files}
        DEPENDS nixer nixer_console ${PROJECT_SOURCE_DIR}/cmake/Nixer.wxs ${PROJECT_SOURCE_DIR}/cmake/MsiUpgradeSameVersion.cmake
                ${PROJECT_SOURCE_DIR}/LICENSE
                nixer_icons ${NIXER_ICON_DIR}/nixer.ico
        COMMENT "Building ${ARG_OUTPUT}"
        VERBATIM)
    add_custom_target(${target} ${all} DEPENDS ${ARG_OUTPUT})
endfunction()

nixer_add_msi(msi VERSION ${PROJECT_VERSION} OUTPUT ${NIXER_MSI} ALL)

# The MSI's tables, read here with msiinfo: no Windows program runs, so the 32-bit build, whose
# other tests need a 32-bit Wine, has this one too (`ctest --preset windows-x86`).
enable_testing()
add_test(NAME nixer_msi_tables
         COMMAND sh ${PROJECT_SOURCE_DIR}/tests/win32/msi-tables.sh ${NIXER_MSI} ${NIXER_MSI_ARCH}
                 ${PROJECT_VERSION} ${NIXER_PUBLISHER} ${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_OBJDUMP}
                 ${CMAKE_BINARY_DIR}/msi-tables-test)
set_tests_properties(nixer_msi_tables PROPERTIES LABELS windows TIMEOUT 60)
