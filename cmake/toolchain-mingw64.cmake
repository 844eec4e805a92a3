# Cross-compiling the plug-ins for 64-bit Windows on Debian with mingw-w64.
#
#   cmake -S . -B build-windows -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake \
#         -DKARVEX_WINDOWS_DEPS=<prefix of the target's libpng and libjpeg> \
#         -DJUCE_DIR=/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5
#
# scripts/build-windows.sh does all of this. Libraries are searched only in the
# target's own trees (mingw-w64's and KARVEX_WINDOWS_DEPS), so nothing of the
# host's Linux libraries can end up in a Windows binary. JUCE's CMake package is
# the one exception: it is CMake code and sources, the same for every target,
# and lives in the host tree, so it is named directly through JUCE_DIR.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KARVEX_MINGW_TRIPLE x86_64-w64-mingw32)

# The posix-threads flavour of the compiler: JUCE needs std::thread and
# std::mutex, which the win32-threads flavour of GCC 12 lacks.
set(CMAKE_C_COMPILER   ${KARVEX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KARVEX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${KARVEX_MINGW_TRIPLE}-windres)

# Carried into try_compile projects, which read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KARVEX_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${KARVEX_MINGW_TRIPLE})
if(KARVEX_WINDOWS_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH "${KARVEX_WINDOWS_DEPS}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Plain static archives for the target's own libraries (zlib comes with both an
# import library and an archive; the DLL is not shipped with a plug-in).
set(ZLIB_USE_STATIC_LIBS ON)

# A plug-in is loaded into a host that has no MinGW runtime: the C++ runtime,
# libgcc and winpthreads go into every binary rather than beside it. -static
# also makes the plain -lz that Debian's JUCE adds to juce_core pick zlib's
# archive; without it the link meets zlib both as a DLL import and as code.
set(KARVEX_MINGW_STATIC_RUNTIME "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT    "${KARVEX_MINGW_STATIC_RUNTIME}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${KARVEX_MINGW_STATIC_RUNTIME}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${KARVEX_MINGW_STATIC_RUNTIME}")
