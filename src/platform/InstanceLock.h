#pragma once
// The single-instance guard: an exclusive lock on a file named after the
// mutex in the user's runtime folder.
#include <string>

class TInstanceLock {
 public:
  enum class TState { Acquired, HeldElsewhere, Unavailable };

  explicit TInstanceLock(const std::string& name);
  ~TInstanceLock();
  TInstanceLock(const TInstanceLock&) = delete;
  TInstanceLock& operator=(const TInstanceLock&) = delete;

  bool Acquired() const { return state_ == TState::Acquired; }
  // Another copy of this user's holds the lock: only then does the program end.
  bool HeldElsewhere() const { return state_ == TState::HeldElsewhere; }
  // Any other failure (no folder, a file of another user's, not a plain file)
  // leaves the lock unavailable; it is logged, also to stderr, and the program
  // runs unguarded.
  TState State() const { return state_; }
  const std::string& Path() const { return path_; }

 private:
  void Fail(const std::string& why);

  int fd_ = -1;
  TState state_ = TState::Unavailable;
  std::string path_;
};
