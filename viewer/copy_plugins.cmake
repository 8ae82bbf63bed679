# Copies the plug-in libraries of FROM into TO, if FROM exists (cmake -P).
if(EXISTS "${FROM}")
  file(GLOB libraries "${FROM}/*.dii" "${FROM}/*.die" "${FROM}/*.dmi")
  file(MAKE_DIRECTORY "${TO}")
  foreach(library IN LISTS libraries)
    get_filename_component(name "${library}" NAME)
    file(COPY_FILE "${library}" "${TO}/${name}" ONLY_IF_DIFFERENT)
  endforeach()
endif()
