# Reproducible builds: the same commit gives the same bytes in any folder, at any time, under any
# umask or locale.
#   - SV_SOURCE_DATE_EPOCH: the time written wherever a file format wants one (PE headers that
#     objcopy rewrites, the package's archives, the man page's gzip has none). It is
#     $SOURCE_DATE_EPOCH when set, else the last commit's time, else the date of the newest entry
#     of the Debian changelog (a source tree without its history).
#   - Paths of the source tree are mapped away in debug information and __FILE__.
#   - The Windows linker writes no time stamp into the PE header.
# sv_with_epoch(<var> <command>...) puts the epoch into the environment of a build rule's command.

if(DEFINED ENV{SOURCE_DATE_EPOCH} AND "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
  find_package(Git QUIET)
  set(epoch "")
  if(GIT_EXECUTABLE AND EXISTS ${CMAKE_SOURCE_DIR}/.git)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_SOURCE_DIR} log -1 --format=%ct
      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT epoch MATCHES "^[0-9]+$")
    # " -- Name <mail>  Sat, 19 Dec 2026 08:00:00 +0000": the first trailer line is the newest.
    file(STRINGS ${CMAKE_SOURCE_DIR}/hack/package/changelog trailer REGEX "^ -- " LIMIT_COUNT 1)
    string(REGEX REPLACE "^.*>  " "" date "${trailer}")
    execute_process(COMMAND date -u -d "${date}" +%s
      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "No time for the build: set SOURCE_DATE_EPOCH (seconds since 1970)")
endif()
set(SV_SOURCE_DATE_EPOCH ${epoch})

# The tree's own paths (the build folders lie inside it) become relative ones.
if(NOT MSVC)
  add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=)
endif()
if(WIN32 AND NOT MSVC)
  add_link_options(-Wl,--no-insert-timestamp)
endif()

# sv_with_epoch(<var> <command>...): <var> = the command run with SOURCE_DATE_EPOCH set, for
# add_custom_command (objcopy and dpkg-deb write the time they find there, or else the clock's).
function(sv_with_epoch var)
  set(${var} ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${SV_SOURCE_DATE_EPOCH} ${ARGN} PARENT_SCOPE)
endfunction()
