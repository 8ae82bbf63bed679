# Native tests of the real SVan.so (included by module.cmake).
