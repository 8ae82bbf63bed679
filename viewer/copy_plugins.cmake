# Copies the plug-in libraries of FROM into TO, if FROM exists (cmake -P).
if(EXISTS "${FROM}")
  file(GLOB libraries "${FROM}/*.dii" "${FROM}/*.die" "${FROM}/*.dmi")
  if(libraries)
    file(COPY ${libraries} DESTINATION "${TO}")
  endif()
endif()
