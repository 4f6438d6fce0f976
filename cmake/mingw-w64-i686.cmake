# Cross-building for Windows (i686) with mingw-w64's posix-thread-model compilers, which give
# std::thread and std::mutex; the executables run under Wine or on Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(NIXER_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_C_COMPILER ${NIXER_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NIXER_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${NIXER_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${NIXER_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
