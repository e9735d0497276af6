// A program whose folder lacks the decoder library says so and ends before its window.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/ScopedTempDir.h"

namespace {
namespace fs = std::filesystem;

// Runs the built program in a child process from a fresh folder holding nothing but its binary,
// then checks three things: exit status 1, the message with the library's path on stderr, and no
// Save folder.
TEST(Startup, WithoutTheDecoderLibraryTheGameShowsItsPathAndEnds) {
  ScopedTempDir dir;
  fs::copy_file(fs::path(TAVRIN_BINARY_DIR) / "tavrin", dir.dir / "tavrin");
  const fs::path err = dir.dir / "stderr.txt";
  pid_t pid = fork();
  if (pid == 0) {
    setenv("XDG_RUNTIME_DIR", dir.dir.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) _exit(126);
    dup2(fd, 2);
    execl((dir.dir / "tavrin").c_str(), "tavrin", static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit keeps the forked copy from running on into the test
    // framework, and 127, like 126 above, cannot be mistaken for the expected status 1.
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::stringstream text;
  text << std::ifstream(err).rdbuf();
  EXPECT_NE(text.str().find("wuvorbis.dllが存在しません。\r\n(" + (dir.dir / "libwuvorbis.so").string() + ")"),
            std::string::npos)
      << text.str();
  EXPECT_FALSE(fs::exists(dir.dir / "Save")) << "nothing after the message ran";
}
}  // namespace
