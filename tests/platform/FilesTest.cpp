#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "framework/ScopedTempDir.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {

// A file of `size` bytes that takes no disk space.
void Sparse(const fs::path& p, off_t size) {
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, size), 0);
  ::close(fd);
}

}  // namespace

// A file past its reader's maximum is refused from its size alone, however
// large: nothing is allocated for it.
TEST(WholeFiles, ReadUpToTheMaximumAndRefusedPastIt) {
  ScopedTempDir temp;
  std::vector<std::string> log;
  SetPlatformLogSink([&](const std::string& line) { log.push_back(line); });
  struct Case {
    off_t size;
    std::size_t max;
    bool read;
  } cases[] = {
      {0, 0, true},
      {4096, 4096, true},
      {4097, 4096, false},
      {off_t{64} << 30, std::size_t{1} << 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    Sparse("f.bin", c.size);
    std::vector<uint8_t> bytes{1, 2, 3};
    log.clear();
    EXPECT_EQ(ReadWholeFile("f.bin", bytes, c.max), c.read);
    if (c.read) {
      EXPECT_EQ(bytes.size(), static_cast<std::size_t>(c.size));
      EXPECT_TRUE(log.empty());
    } else {
      EXPECT_LE(bytes.capacity(), 3u);
      ASSERT_EQ(log.size(), 1u);
      EXPECT_NE(log[0].find("f.bin"), std::string::npos) << log[0];
    }
  }
  SetPlatformLogSink(nullptr);
}

// What a killed write leaves as the temporary file is replaced by a new file:
// never written through, never in the way.
TEST(WholeFiles, AStaleTemporaryGivesWayToTheNextWrite) {
  ScopedTempDir temp;
  const std::vector<uint8_t> data{'n', 'e', 'w'};
  struct Case {
    const char* what;
    std::function<void()> leave;
  } cases[] = {
      {"half a file", [] { std::ofstream("a.sav.tmp") << "half"; }},
      {"a link to another file", [] { fs::create_symlink("other", "a.sav.tmp"); }},
      {"an empty folder", [] { fs::create_directory("a.sav.tmp"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream("other") << "keep";
    c.leave();
    ASSERT_TRUE(WriteFileAtomic("a.sav", data.data(), data.size()));
    EXPECT_FALSE(fs::exists(fs::symlink_status("a.sav.tmp")));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("a.sav")));
    std::vector<uint8_t> back;
    ASSERT_TRUE(ReadWholeFile("a.sav", back, 16));
    EXPECT_EQ(back, data);
    ASSERT_TRUE(ReadWholeFile("other", back, 16));
    EXPECT_EQ(std::string(back.begin(), back.end()), "keep");
    fs::remove("a.sav");
  }
}
