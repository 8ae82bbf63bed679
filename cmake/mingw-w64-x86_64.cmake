# Cross toolchain: Debian's mingw-w64, posix threads variant, 64-bit Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(SV_MINGW_PREFIX x86_64-w64-mingw32)

set(CMAKE_C_COMPILER   ${SV_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SV_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER  ${SV_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${SV_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test executables run under Wine; the wrapper sets the prefix, display and DLL path.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run)
