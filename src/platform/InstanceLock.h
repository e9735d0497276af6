#pragma once
// The single-instance guard: an exclusive lock on a file named after the
// mutex in the user's runtime folder.
#include <string>

class TInstanceLock {
 public:
  explicit TInstanceLock(const std::string& name);
  ~TInstanceLock();
  // False when another process holds the lock.
  bool Acquired() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};
