// music_lock.h - one music stream per user: the hack that holds the lock file
// "starvane-music.lock" in $XDG_RUNTIME_DIR plays the music, the others draw silently (one
// hack per monitor). The lock is the kernel's (flock): it goes away with the process, however
// the process ends.
#pragma once
#include <string>

class MusicLock {
 public:
  MusicLock() = default;
  MusicLock(const MusicLock&) = delete;
  MusicLock& operator=(const MusicLock&) = delete;
  ~MusicLock();

  // Tries to take the lock without waiting. runtimeDir: $XDG_RUNTIME_DIR (null or empty: a
  // private folder of this user under /tmp). True: this process plays the music. False with
  // Problem() empty: another process holds it; with a text: there is no lock to be had.
  bool Take(const char* runtimeDir);
  // Why Take found no lock file to take (the folder or file and the system's words).
  const std::string& Problem() const { return problem_; }
  // The lock file Take used (for messages).
  const std::string& Path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
  std::string problem_;
};
