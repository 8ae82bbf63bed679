// init_dialog_posix.cpp - VL_Init's notice on the standard error stream.
#include "init_dialog.h"

#include <cstdio>

void vl::ShowInitDialog() { std::fputs("VELO: DIALOG\n", stderr); }
