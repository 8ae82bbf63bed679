// run_program_win32.cpp - RunProgram with the C runtime's _spawnvp.
#include "run_program.h"

#include <process.h>

bool RunProgram(const char* const argv[]) { return _spawnvp(_P_WAIT, argv[0], argv) == 0; }
