# `cmake --build <dir> --target package` makes Nixer-1.20-win64.zip (or -win32): whatever is
# installed to the top of the install tree (Nixer.exe and the short text on use), nothing else.
set(NIXER_WINDOWS_SUFFIX win32)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(NIXER_WINDOWS_SUFFIX win64)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/cmake/ReadMe-Windows.txt DESTINATION . RENAME ReadMe.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Nixer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Nixer-${PROJECT_VERSION}-${NIXER_WINDOWS_SUFFIX})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
include(CPack)
