# Cross build for 64-bit Windows with Debian's mingw-w64 compilers (the posix
# thread model, which std::thread and Qt need). Programs built here run on
# this machine under wine, which is what ctest and try_run use to start them.
#
# Libraries are looked up only under the mingw sysroot (and folders a project
# adds to CMAKE_FIND_ROOT_PATH), never in the host's /usr, so a Linux build of
# a library (Qt, GoogleTest, ICU) can never end up in a Windows link.
# Programs link the compiler's runtime statically: they need no DLL but those
# every Windows has, on a user's machine and under wine here.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(dumol_mingw_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${dumol_mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${dumol_mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${dumol_mingw_prefix}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${dumol_mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# WINEDEBUG=-all keeps wine's own diagnostics out of the tests' output.
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all wine CACHE STRING
    "Runs a Windows program on this machine")
