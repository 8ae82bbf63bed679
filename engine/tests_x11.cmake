# Native tests of libVELO.so under Xvfb with Mesa (included by CMakeLists.txt).
