// music_lock_posix.cpp - the music lock on a file in the user's runtime folder.
#include "music_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Without $XDG_RUNTIME_DIR: /tmp/starvane-<uid>, made private to this user. A name anyone can
// guess in a shared folder is only used when it is a real folder of ours, mode 0700.
bool PrivateTmpFolder(std::string& folder) {
  folder = "/tmp/starvane-" + std::to_string(static_cast<unsigned long>(getuid()));
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  if (lstat(folder.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 0077) == 0;
}

}  // namespace

MusicLock::~MusicLock() {
  if (fd_ >= 0) close(fd_);  // releases the lock
}

bool MusicLock::Take(const char* runtimeDir) {
  if (fd_ >= 0) return true;
  problem_.clear();
  std::string folder;
  if (runtimeDir && *runtimeDir) {
    folder = runtimeDir;
  } else if (!PrivateTmpFolder(folder)) {
    problem_ = "no $XDG_RUNTIME_DIR, and " + folder + " is no private folder of this user";
    return false;
  }
  path_ = folder + "/starvane-music.lock";
  const int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    problem_ = path_ + ": " + strerror(errno);
    return false;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(fd);
    if (error != EWOULDBLOCK) problem_ = path_ + ": " + strerror(error);
    return false;
  }
  fd_ = fd;
  return true;
}
