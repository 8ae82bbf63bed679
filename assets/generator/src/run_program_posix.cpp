// run_program_posix.cpp - RunProgram with posix_spawnp and waitpid.
#include "run_program.h"

#include <spawn.h>
#include <sys/wait.h>

// Starts the program with the parent's environment, then blocks until it ends.
extern char** environ;

bool RunProgram(const char* const argv[]) {
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
    return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  // A child ended by a signal has no exit code and counts as failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
