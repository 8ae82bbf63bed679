# Shared build helpers: where deliverables go, how tests are declared.

# The install folder that the build writes: ready to copy, package or install into a Wine prefix.
# The native build writes its own beside its build tree, laid out the same way (libraries side by
# side, plug-ins in PlugIns): build/native/dist/starvane.
if(SV_NATIVE)
  set(SV_DIST_ROOT ${CMAKE_BINARY_DIR}/dist)
  set(SV_DIST_DIR ${SV_DIST_ROOT}/starvane)
else()
  set(SV_DIST_ROOT ${CMAKE_SOURCE_DIR}/build/dist CACHE PATH "Folder that receives the install folder")
  set(SV_DIST_DIR ${SV_DIST_ROOT}/Starvane)
endif()
# Test executables and test-only DLLs (never shipped).
set(SV_TEST_BIN_DIR ${CMAKE_BINARY_DIR}/tests-bin)
file(MAKE_DIRECTORY ${SV_TEST_BIN_DIR})
# The Wine harness folder (prefix, display, audio capture) used by this build's tests.
set(SV_WINE_DIR ${CMAKE_SOURCE_DIR}/build/wine CACHE PATH "Folder of the Wine harness (tools/wine-env)")

if(NOT SV_NATIVE)
  # ctest runs every test program through this build's own wrapper, which knows where the
  # install folder, the test binaries and the harness of this build are. Called from a script
  # that already runs on one desktop of the harness (its env.sh loaded), it stays on that one.
  file(WRITE ${CMAKE_BINARY_DIR}/wine-run
    "#!/bin/sh\n"
    "export SV_DIST_DIR='${SV_DIST_DIR}' SV_TEST_BIN_DIR='${SV_TEST_BIN_DIR}'\n"
    "[ -n \"\${SV_DESKTOP_RESOLVED:-}\" ] || export SV_WINE_DIR='${SV_WINE_DIR}'\n"
    "exec '${CMAKE_SOURCE_DIR}/tools/wine-run' \"$@\"\n")
  file(CHMOD ${CMAKE_BINARY_DIR}/wine-run PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
endif()

# The native builds: the sanitizer build of the tests (native-asan, fuzz) and the release build
# of the Linux package (linux, SV_SANITIZERS OFF).
option(SV_SANITIZERS "With SV_NATIVE: build everything with ASan and UBSan" ON)
if(SV_NATIVE AND SV_SANITIZERS)
  set(SV_SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  if(SV_FUZZ)
    # Coverage for libFuzzer in every portable library; the fuzz targets link the fuzzer itself.
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
  add_compile_options(${SV_SANITIZE})
  add_link_options(${SV_SANITIZE})
elseif(SV_NATIVE)
  # Debian's hardening flags (dpkg-buildflags): the package's binaries carry them.
  add_compile_options(-fstack-protector-strong -D_FORTIFY_SOURCE=2 -Wformat -Werror=format-security)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
else()
  # Plain C exports keep their names; no lib prefix on DLLs; warnings on.
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
  add_compile_options(-Wall -Wextra -Wno-unused-parameter)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/version.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/reproducible.cmake)

# sv_deliverable(<target> [DIR <sub folder of the install folder>] [SUFFIX <.ext>] [ICON])
# Writes a shipped binary straight into the install folder under its own name, with the version
# resource (and with ICON the product icon). Natively a library that others link keeps the usual
# "lib" prefix (libKorPlugInC.so); one with its own SUFFIX is loaded by name and has none.
function(sv_deliverable target)
  cmake_parse_arguments(ARG "ICON" "DIR;SUFFIX" "" ${ARGN})
  set(out ${SV_DIST_DIR})
  if(ARG_DIR)
    set(out ${SV_DIST_DIR}/${ARG_DIR})
  endif()
  if(NOT SV_NATIVE OR ARG_SUFFIX)
    set_target_properties(${target} PROPERTIES PREFIX "")
  endif()
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${out}
    LIBRARY_OUTPUT_DIRECTORY ${out}
    ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
  if(ARG_SUFFIX)
    set_target_properties(${target} PROPERTIES SUFFIX ${ARG_SUFFIX})
  endif()
  set_property(GLOBAL APPEND PROPERTY SV_DIST_TARGETS ${target})
  if(NOT SV_NATIVE)
    get_target_property(type ${target} TYPE)
    if(ARG_SUFFIX)
      set(file_name ${target}${ARG_SUFFIX})
    elseif(type STREQUAL "EXECUTABLE")
      set(file_name ${target}.exe)
    else()
      set(file_name ${target}.dll)
    endif()
    if(ARG_ICON)
      sv_version_resource(${target} ${file_name} ICON)
    else()
      sv_version_resource(${target} ${file_name})
    endif()
    sv_ship_without_debug_sections(${target} ${file_name})
    if(NOT type STREQUAL "EXECUTABLE" AND MINGW)
      sv_image_base(${target} ${file_name})
    endif()
    # The shared C++ runtime sits beside every shipped binary before any of them is run.
    add_dependencies(${target} sv_runtime_dlls)
  endif()
endfunction()

# The shipped binary loses its debug sections, which go to build/<preset>/symbols/<file>.debug
# (linked by name, for gdb). Wine reads every section of a native DLL when it loads it (their
# file alignment is under a page, so they cannot be mapped), and the debug sections were most
# of the bytes: the saver started about 15 ms sooner without them.
function(sv_ship_without_debug_sections target file_name)
  set(symbols ${CMAKE_BINARY_DIR}/symbols/${file_name}.debug)
  sv_with_epoch(objcopy ${CMAKE_OBJCOPY})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/symbols
    COMMAND ${objcopy} --only-keep-debug $<TARGET_FILE:${target}> ${symbols}
    COMMAND ${objcopy} --strip-debug --add-gnu-debuglink=${symbols} $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()

# sv_image_base(<target> <file name>): the DLL's preferred load address, from a hash of its file
# name. The linker's own choice (auto image base) hashes the output's path, so a build in another
# folder would make other bytes; distinct addresses per DLL keep the loader from relocating them.
function(sv_image_base target file_name)
  string(MD5 hash ${file_name})
  string(SUBSTRING ${hash} 0 4 bits)
  math(EXPR base "0x200000000 + 0x${bits} * 0x20000" OUTPUT_FORMAT HEXADECIMAL)
  target_link_options(${target} PRIVATE -Wl,--image-base=${base})
endfunction()

# sv_test_dll(<target>): a DLL built only for tests (test plug-ins, test scene modules).
function(sv_test_dll target)
  cmake_parse_arguments(ARG "" "DIR;SUFFIX" "" ${ARGN})
  set(out ${SV_TEST_BIN_DIR})
  if(ARG_DIR)
    set(out ${SV_TEST_BIN_DIR}/${ARG_DIR})
  endif()
  set_target_properties(${target} PROPERTIES PREFIX ""
    RUNTIME_OUTPUT_DIRECTORY ${out} LIBRARY_OUTPUT_DIRECTORY ${out}
    ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
  if(ARG_SUFFIX)
    set_target_properties(${target} PROPERTIES SUFFIX ${ARG_SUFFIX})
  endif()
endfunction()

# Tests that need a desktop (a display, or the registry of a prefix) take one slot of the ctest
# resource "desktop": each slot is its own Xvfb display, Wine prefix and audio capture file
# (tools/wine-env desktops writes the resource file, tools/wine-run picks the slot's harness).
# Tests without either flag take no slot and run beside everything else.
set(SV_DESKTOP_SLOT RESOURCE_GROUPS desktop:1)

# sv_x11_test_program(<target>): a native test program that opens X windows: ctest runs it (and
# every test of it) on a private Xvfb display of its own (tools/x11-run), so native display
# tests run side by side without a shared screen.
function(sv_x11_test_program target)
  set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tools/x11-run)
endfunction()

# sv_gtest(<name> SOURCES ... [LIBS ...] [DISPLAY] [REGISTRY] [X11] [DESKTOP_FILTER pattern]
#          [SERIAL] [TIMEOUT s] [COST s] [LABELS ...] [ENVIRONMENT NAME=value])
# A GoogleTest executable. Windows build: runs under Wine through the cross-compiling emulator
# (tools/wine-run); tests are discovered when ctest runs. DISPLAY: the test opens windows or a
# device; REGISTRY: the test changes HKCU\Software\Korvath (install folder, settings) of its
# prefix; either takes a desktop slot. X11 (native build): the test opens X windows and gets
# a private Xvfb display (sv_x11_test_program). DESKTOP_FILTER: only the tests matching this gtest filter
# need a desktop slot, the others of the executable take none. SERIAL: runs alone (only for a
# test that needs the whole machine). COST: about how many seconds each test takes, for the long
# ones: ctest starts them first, so that they do not finish a parallel run alone.
function(sv_gtest name)
  cmake_parse_arguments(ARG "DISPLAY;REGISTRY;SERIAL;X11" "TIMEOUT;DESKTOP_FILTER;COST"
    "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_X11 AND SV_NATIVE)
    sv_x11_test_program(${name})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} sv_test_support GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SV_TEST_BIN_DIR})
  target_compile_definitions(${name} PRIVATE
    SV_SOURCE_DIR="${CMAKE_SOURCE_DIR}" SV_TEST_BIN_DIR="${SV_TEST_BIN_DIR}" SV_DIST_DIR="${SV_DIST_DIR}")
  sv_test_compile_options(${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  # tools/wine-run's own limit follows the test's.
  set(props TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT SV_TIMEOUT=${ARG_TIMEOUT})
  # One variable more, as a modification: gtest_discover_tests would split a list of them.
  if(ARG_ENVIRONMENT)
    list(LENGTH ARG_ENVIRONMENT count)
    if(count GREATER 1)
      message(FATAL_ERROR "sv_gtest(${name}): ENVIRONMENT takes one NAME=value")
    endif()
    string(REGEX REPLACE "^([^=]+)=(.*)$" "\\1=set:\\2" modification "${ARG_ENVIRONMENT}")
    list(APPEND props ENVIRONMENT_MODIFICATION ${modification})
  endif()
  if(ARG_COST)
    list(APPEND props COST ${ARG_COST})
  endif()
  if(ARG_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  include(GoogleTest)
  if(ARG_DESKTOP_FILTER)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
      TEST_PREFIX "${name}." TEST_FILTER "${ARG_DESKTOP_FILTER}"
      PROPERTIES ${props} ${SV_DESKTOP_SLOT})
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
      TEST_PREFIX "${name}." TEST_FILTER "-${ARG_DESKTOP_FILTER}"
      PROPERTIES ${props})
    return()
  endif()
  if(ARG_DISPLAY OR ARG_REGISTRY)
    list(APPEND props ${SV_DESKTOP_SLOT})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    TEST_PREFIX "${name}." PROPERTIES ${props})
endfunction()

# sv_test_compile_options(<target>): test code is compiled for debugging, not for speed (the
# product's RelWithDebInfo flags would make the tests' own code slow to build).
function(sv_test_compile_options target)
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU,Clang>:-Og> $<$<CXX_COMPILER_ID:MSVC>:/Od>)
endfunction()

# sv_script_test(<name> COMMAND ... [DISPLAY] [REGISTRY] [SERIAL] [TIMEOUT s] [COST s]): a test
# that is a command (usually a script under tests/ that starts the real saver in the Wine
# prefix). With DISPLAY or REGISTRY it takes a desktop slot and runs with that desktop's harness
# environment (SV_WINE_DIR, DISPLAY, WINEPREFIX of the slot). COST as for sv_gtest.
function(sv_script_test name)
  cmake_parse_arguments(ARG "DISPLAY;REGISTRY;SERIAL" "TIMEOUT;COST" "COMMAND;LABELS" ${ARGN})
  set(command ${ARG_COMMAND})
  if(ARG_DISPLAY OR ARG_REGISTRY)
    set(command ${CMAKE_SOURCE_DIR}/tools/wine-env exec ${ARG_COMMAND})
  endif()
  add_test(NAME ${name} COMMAND ${command})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 180)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "SV_SOURCE_DIR=${CMAKE_SOURCE_DIR};SV_TEST_BIN_DIR=${SV_TEST_BIN_DIR};SV_DIST_DIR=${SV_DIST_DIR};SV_WINE_DIR=${SV_WINE_DIR}")
  if(ARG_DISPLAY OR ARG_REGISTRY)
    set_tests_properties(${name} PROPERTIES ${SV_DESKTOP_SLOT})
  endif()
  if(ARG_SERIAL)
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
  if(ARG_COST)
    set_tests_properties(${name} PROPERTIES COST ${ARG_COST})
  endif()
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# sv_check_links(): run at the end of the configure step (top level). Every library that a
# target of this tree links must be a target of the tree or a library the toolchain has: a
# target that is missing, renamed or no longer added is a configure error here, not a silent
# "-lname" that fails to link (or a deliverable that quietly drops out).
function(sv_tree_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${sub}" NORMALIZE inside)
    if(inside)
      sv_tree_targets(${sub} more)
      list(APPEND targets ${more})
    endif()
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(sv_check_links)
  sv_tree_targets(${CMAKE_SOURCE_DIR} targets)
  set(errors "")
  # What the build must make (SV_REQUIRED_TARGETS, set by the top level): none may drop out.
  foreach(required IN LISTS SV_REQUIRED_TARGETS)
    if(NOT TARGET ${required})
      string(APPEND errors "\n  '${required}' is not built: its folder is not part of the build")
    endif()
  endforeach()
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    set(props INTERFACE_LINK_LIBRARIES)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      list(APPEND props LINK_LIBRARIES)
    endif()
    foreach(prop IN LISTS props)
      get_target_property(libs ${target} ${prop})
      if(NOT libs)
        continue()
      endif()
      foreach(lib IN LISTS libs)
        # Generator expressions, imported targets, flags and paths are CMake's to check.
        if(lib MATCHES "^\\$<|::|^-|/" OR TARGET "${lib}")
          continue()
        endif()
        string(MAKE_C_IDENTIFIER "SV_SYSTEM_LIB_${lib}" var)
        find_library(${var} ${lib})
        if(NOT ${var})
          string(APPEND errors "\n  ${target} links '${lib}': no such target in this tree, no such system library")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(errors)
    message(FATAL_ERROR "Missing targets:${errors}")
  endif()
endfunction()
