// stop_signals_posix.cpp - the stop signals through sigaction and a self-pipe.
#include "stop_signals.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t g_stop = 0;
volatile sig_atomic_t g_sceneStarting = 0;
int g_pipe[2] = {-1, -1};

void OnStopSignal(int) {
  if (!g_sceneStarting) _exit(0);
  const int saved = errno;
  g_stop = 1;
  const char byte = 1;
  (void)!write(g_pipe[1], &byte, 1);  // non-blocking: a full pipe already wakes the loop
  errno = saved;
}

}  // namespace

bool InstallStopSignals() {
  if (g_pipe[0] >= 0) return true;
  if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  struct sigaction sa = {};
  sa.sa_handler = OnStopSignal;
  // The scene's own calls (file reads, the audio device) go on as if nothing happened; the
  // loop's wait wakes through the pipe.
  sa.sa_flags = SA_RESTART;
  sigemptyset(&sa.sa_mask);
  const int signals[] = {SIGTERM, SIGINT, SIGHUP};
  for (int sig : signals) sigaction(sig, &sa, nullptr);
  // A closed pipe (a child's stderr reader gone) must not end the process without its destroy
  // path.
  signal(SIGPIPE, SIG_IGN);
  return true;
}

void SceneStarting() { g_sceneStarting = 1; }

bool StopRequested() { return g_stop != 0; }

int StopWakeFd() { return g_pipe[0]; }
