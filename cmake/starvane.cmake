# Shared build helpers: where deliverables go, how tests are declared.

# The install folder that the build writes: ready to copy, package or install into a Wine prefix.
set(SV_DIST_ROOT ${CMAKE_SOURCE_DIR}/build/dist CACHE PATH "Folder that receives the install folder")
set(SV_DIST_DIR ${SV_DIST_ROOT}/Starvane)
# Test executables and test-only DLLs (never shipped).
set(SV_TEST_BIN_DIR ${CMAKE_BINARY_DIR}/tests-bin)
file(MAKE_DIRECTORY ${SV_DIST_DIR} ${SV_TEST_BIN_DIR})
# The Wine harness folder (prefix, display, audio capture) used by this build's tests.
set(SV_WINE_DIR ${CMAKE_SOURCE_DIR}/build/wine CACHE PATH "Folder of the Wine harness (tools/wine-env)")

if(NOT SV_NATIVE)
  # ctest runs every test program through this build's own wrapper, which knows where the
  # install folder, the test binaries and the harness of this build are.
  file(WRITE ${CMAKE_BINARY_DIR}/wine-run
    "#!/bin/sh\n"
    "export SV_DIST_DIR='${SV_DIST_DIR}' SV_TEST_BIN_DIR='${SV_TEST_BIN_DIR}' SV_WINE_DIR='${SV_WINE_DIR}'\n"
    "exec '${CMAKE_SOURCE_DIR}/tools/wine-run' \"$@\"\n")
  file(CHMOD ${CMAKE_BINARY_DIR}/wine-run PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
endif()

if(SV_NATIVE)
  set(SV_SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  if(SV_FUZZ)
    # Coverage for libFuzzer in every portable library; the fuzz targets link the fuzzer itself.
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
  add_compile_options(${SV_SANITIZE})
  add_link_options(${SV_SANITIZE})
else()
  # Plain C exports keep their names; no lib prefix on DLLs; warnings on.
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
  add_compile_options(-Wall -Wextra -Wno-unused-parameter)
endif()

# sv_deliverable(<target> [DIR <sub folder of the install folder>] [SUFFIX <.ext>])
# Writes a shipped binary straight into the install folder under its own name.
function(sv_deliverable target)
  cmake_parse_arguments(ARG "" "DIR;SUFFIX" "" ${ARGN})
  set(out ${SV_DIST_DIR})
  if(ARG_DIR)
    set(out ${SV_DIST_DIR}/${ARG_DIR})
  endif()
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    RUNTIME_OUTPUT_DIRECTORY ${out}
    LIBRARY_OUTPUT_DIRECTORY ${out}
    ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
  if(ARG_SUFFIX)
    set_target_properties(${target} PROPERTIES SUFFIX ${ARG_SUFFIX})
  endif()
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

# sv_gtest(<name> SOURCES ... [LIBS ...] [DISPLAY] [REGISTRY] [SERIAL] [TIMEOUT s] [LABELS ...])
# A GoogleTest executable. Windows build: runs under Wine through the cross-compiling emulator
# (tools/wine-run); tests are discovered when ctest runs. DISPLAY: the test opens windows or a
# device on the shared X display, so such tests run one at a time. REGISTRY: the test changes
# HKCU\Software\Korvath (install folder, settings) of the shared prefix. SERIAL: runs alone.
function(sv_gtest name)
  cmake_parse_arguments(ARG "DISPLAY;REGISTRY;SERIAL" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SV_TEST_BIN_DIR})
  target_compile_definitions(${name} PRIVATE
    SV_SOURCE_DIR="${CMAKE_SOURCE_DIR}" SV_TEST_BIN_DIR="${SV_TEST_BIN_DIR}" SV_DIST_DIR="${SV_DIST_DIR}")
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(props TIMEOUT ${ARG_TIMEOUT})
  # One lock for both: the shared display and the shared registry keys of the prefix (a list of
  # locks does not survive test discovery).
  if(ARG_DISPLAY OR ARG_REGISTRY)
    list(APPEND props RESOURCE_LOCK sv_desktop)
  endif()
  if(ARG_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    TEST_PREFIX "${name}." PROPERTIES ${props})
endfunction()

# sv_script_test(<name> COMMAND ... [DISPLAY] [SERIAL] [TIMEOUT s]): an end-to-end test that is
# a command (usually a script under tests/ that starts the real saver in the Wine prefix).
function(sv_script_test name)
  cmake_parse_arguments(ARG "DISPLAY;REGISTRY;SERIAL" "TIMEOUT" "COMMAND;LABELS" ${ARGN})
  add_test(NAME ${name} COMMAND ${ARG_COMMAND})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 180)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "SV_SOURCE_DIR=${CMAKE_SOURCE_DIR};SV_TEST_BIN_DIR=${SV_TEST_BIN_DIR};SV_DIST_DIR=${SV_DIST_DIR};SV_WINE_DIR=${SV_WINE_DIR}")
  if(ARG_DISPLAY OR ARG_REGISTRY)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK sv_desktop)
  endif()
  if(ARG_SERIAL)
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()
