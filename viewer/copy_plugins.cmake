# Copies the plug-in libraries of FROM into TO (cmake -P). The build makes them first: none
# there is an error, not a viewer without plug-ins.
file(GLOB libraries "${FROM}/*.dii" "${FROM}/*.die" "${FROM}/*.dmi")
if(NOT libraries)
  message(FATAL_ERROR "no plug-ins in ${FROM}")
endif()
file(MAKE_DIRECTORY "${TO}")
foreach(library IN LISTS libraries)
  get_filename_component(name "${library}" NAME)
  file(COPY_FILE "${library}" "${TO}/${name}" ONLY_IF_DIFFERENT)
endforeach()
