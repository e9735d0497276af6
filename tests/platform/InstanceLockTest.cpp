#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

#include "platform/InstanceLock.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {
// A runtime folder of the test's own, and the platform's log lines.
class InstanceLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    if (old) old_ = old;
    hadOld_ = old != nullptr;
    dir_ = fs::temp_directory_path() / ("tavrin-lock-test-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    SetPlatformLogSink([this](const std::string& line) { log_.push_back(line); });
  }
  void TearDown() override {
    SetPlatformLogSink(nullptr);
    if (hadOld_) setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
    fs::remove_all(dir_);
  }
  fs::path LockPath() const { return dir_ / "hTest.lock"; }

  fs::path dir_;
  std::string old_;
  bool hadOld_ = false;
  std::vector<std::string> log_;
};
}  // namespace

// Only a lock that another holder really has ends the program, silently.
TEST_F(InstanceLockTest, HeldByAnotherHolderIsTheOnlySilentRefusal) {
  testing::internal::CaptureStderr();
  {
    TInstanceLock first("hTest");
    ASSERT_TRUE(first.Acquired());
    TInstanceLock second("hTest");  // an open file of its own, as another copy has
    EXPECT_TRUE(second.HeldElsewhere());
    EXPECT_FALSE(second.Acquired());
  }
  int fd = ::open(LockPath().c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  {
    TInstanceLock other("hTest");
    EXPECT_TRUE(other.HeldElsewhere());
  }
  ::close(fd);
  TInstanceLock again("hTest");
  EXPECT_TRUE(again.Acquired());
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A lock that cannot be had at all says why and lets the game run.
TEST_F(InstanceLockTest, OtherFailuresAreLoggedAndNotTakenForAnotherCopy) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
  } cases[] = {
      {"runtime folder missing", [&] { setenv("XDG_RUNTIME_DIR", (dir_ / "gone").c_str(), 1); }},
      {"lock path is a folder", [&] { fs::create_directory(LockPath()); }},
      {"lock path is a link", [&] { fs::create_symlink(dir_ / "elsewhere", LockPath()); }},
      {"another user's file",
       [&] {
         // only the superuser can hand a file to another user; others cannot even open one
         int fd = ::open(LockPath().c_str(), O_RDWR | O_CREAT, 0666);
         ASSERT_GE(fd, 0);
         if (geteuid() == 0) ASSERT_EQ(::fchown(fd, 65534, 65534), 0);
         else ::fchmod(fd, 0);
         ::close(fd);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    c.prepare();
    log_.clear();
    testing::internal::CaptureStderr();
    TInstanceLock lock("hTest");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(lock.Acquired());
    EXPECT_FALSE(lock.HeldElsewhere());
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("hTest.lock"), std::string::npos) << log_[0];
    EXPECT_EQ(err, log_[0] + "\n");  // read before the debug log can be shown
  }
}
