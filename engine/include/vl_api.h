// vl_api.h - export macro of the VELO engine library.
// VELO.dll exports its classes with __declspec(dllexport); users import them. libVELO.so is
// built with hidden symbols and exports the same names by visibility. The portable parts also
// build as a static library of their own (VELO_STATIC): no decoration.
#pragma once

#if defined(_WIN32) && !defined(VELO_STATIC)
#if defined(VELO_BUILDING)
#define VELO_API __declspec(dllexport)
#else
#define VELO_API __declspec(dllimport)
#endif
#elif defined(__GNUC__) && !defined(VELO_STATIC)
#define VELO_API __attribute__((visibility("default")))
#else
#define VELO_API
#endif
