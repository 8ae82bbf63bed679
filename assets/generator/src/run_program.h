// run_program.h - runs a helper program of the generator (the MP3 encoder) and waits for it.
// The one platform call of the generator: run_program_posix.cpp, run_program_win32.cpp.
#pragma once

// argv[0] is the program, looked up on the PATH; the list ends with a null. Each argument goes
// to the program as it is: nothing reaches a shell. True when it ran and exited with 0.
bool RunProgram(const char* const argv[]);
