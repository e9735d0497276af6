#include "platform/InstanceLock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Log.h"

TInstanceLock::TInstanceLock(const std::string& name) {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  path_ = std::string(dir && *dir ? dir : "/tmp") + "/" + name + ".lock";
  // the fallback folder is shared: follow no link planted there
  int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    Fail(std::strerror(errno));
    return;
  }
  fd_ = fd;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    Fail(std::strerror(errno));
    return;
  }
  // a lock in another user's file says nothing about this user's copies
  if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    Fail("not a file of this user's");
    return;
  }
  // The lock lasts only while this open descriptor does, so fd_ stays open for the object's life.
  // With LOCK_NB a held lock fails at once with EWOULDBLOCK instead of waiting.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    state_ = TState::Acquired;
    return;
  }
  if (errno == EWOULDBLOCK) {
    state_ = TState::HeldElsewhere;
    return;
  }
  Fail(std::strerror(errno));
}

void TInstanceLock::Fail(const std::string& why) {
  state_ = TState::Unavailable;
  const std::string line = "Err:No single-instance lock " + path_ + ": " + why;
  PlatformLog(line);
  // the lock is taken before the command line is read: no debug window shows
  // the log yet
  std::fprintf(stderr, "%s\n", line.c_str());
}

TInstanceLock::~TInstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}
