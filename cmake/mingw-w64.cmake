# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the posix thread
# model, so std::thread and std::mutex work):
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DHERON_PLATFORM=win32
# The programs link libgcc and libstdc++ statically, so the .exe files need
# no DLL beside them; zlib comes from libz-mingw-w64-dev. Programs the build
# runs itself, and the tests, run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(HERON_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${HERON_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HERON_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${HERON_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${HERON_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Header-only stb lives in the build machine's /usr/include; it is plain C.
set(STB_INCLUDE_DIR /usr/include/stb CACHE PATH "stb's headers")

# The static zlib, so no zlib1.dll has to travel with the game.
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")

find_program(HERON_WINE wine)
if(HERON_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${HERON_WINE})
endif()
