// vl_api.h - export macro of the VELO engine library.
// VELO.dll exports its classes with __declspec(dllexport); users import them. The native
// sanitizer build compiles the portable parts as a static library (VELO_STATIC): no decoration.
#pragma once

#if defined(_WIN32) && !defined(VELO_STATIC)
#if defined(VELO_BUILDING)
#define VELO_API __declspec(dllexport)
#else
#define VELO_API __declspec(dllimport)
#endif
#else
#define VELO_API
#endif
