# Cross-building for Windows with mingw-w64's posix-thread-model compilers, which give
# std::thread and std::mutex; the executables run under Wine or on Windows. The including
# toolchain file sets CMAKE_SYSTEM_PROCESSOR first.
set(CMAKE_SYSTEM_NAME Windows)

set(NIXER_MINGW_TRIPLET ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
set(CMAKE_C_COMPILER ${NIXER_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NIXER_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${NIXER_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${NIXER_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every function and datum in a section of its own, so that the linker leaves out what nothing
# uses: mingw's static run-time and libstdc++ otherwise bring whole objects along.
set(CMAKE_C_FLAGS_INIT "-ffunction-sections -fdata-sections")
set(CMAKE_CXX_FLAGS_INIT "-ffunction-sections -fdata-sections")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--gc-sections")
