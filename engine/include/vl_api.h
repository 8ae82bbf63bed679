// vl_api.h - export macro of the VELO engine library (VELO_API, defined with the platform's
// types in vl_platform.h).
#pragma once

#include "vl_platform.h"
