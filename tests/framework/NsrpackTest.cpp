// The archive tool as the build runs it.
#include <cstdio>

#include "TempDirTest.h"
#include "framework/YStorage.h"
#include "platform/Sjis.h"

namespace {

// The tool must already be built at this place when the tests run.
const std::string kTool = std::string(TAVRIN_BINARY_DIR) + "/tools/nsrpack/nsrpack";

// Exit status and what the command printed (stdout and stderr).
int RunTool(const std::string& args, std::string* out = nullptr) {
  // The arguments reach the shell unquoted, so names in them must be free of spaces. popen reads
  // only stdout, hence the redirection that brings error messages along.
  std::FILE* p = popen((kTool + " " + args + " 2>&1").c_str(), "r");
  // -1 differs from the 0 and 1 the tests expect, so a failed start never passes as a result.
  if (!p) return -1;
  std::string text;
  char buf[256];
  while (std::fgets(buf, sizeof buf, p)) text += buf;
  int rc = pclose(p);
  if (out) *out = text;
  return WEXITSTATUS(rc);
}

class NsrpackTest : public TempDirTest {};

TEST_F(NsrpackTest, CreateListExtractAndText) {
  std::filesystem::create_directory("in");
  Write("in/戦車.png", Bytes("PNGDATA"));
  Write("in/empty.bin", {});
  // Starts with a UTF-8 byte order mark; the entry read back below must be Shift-JIS without it.
  Write("table.csv", Bytes("\xEF\xBB\xBF" "名前,1\r\n"));
  ASSERT_EQ(RunTool("create a.nsr in"), 0);
  ASSERT_EQ(RunTool("create --text t.nsr table.csv"), 0);

  std::string listed;
  ASSERT_EQ(RunTool("list a.nsr", &listed), 0);
  // One line for each entry, with name, tab and size in bytes; the folder "in" is not part of the
  // name.
  EXPECT_EQ(listed, "empty.bin\t0\n" + std::string("戦車.png\t7\n"));

  TStorage s;
  ASSERT_TRUE(s.OpenArchive("a.nsr"));
  // Entry names are stored in Shift-JIS, and the lookup ignores the case of the extension.
  EXPECT_TRUE(s.LoadEntry(u8"戦車.PNG"_sj));
  ASSERT_TRUE(s.OpenArchive("t.nsr"));
  ASSERT_TRUE(s.LoadEntry("TABLE.csv"));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.Memory()), s.Size()), u8"名前,1\r\n"_sj);

  ASSERT_EQ(RunTool("extract a.nsr out"), 0);
  std::vector<uint8_t> back;
  ASSERT_TRUE(ReadWholeFile("out/戦車.png", back, 1 << 26));
  EXPECT_EQ(back, Bytes("PNGDATA"));
}

TEST_F(NsrpackTest, RefusesLongDuplicateAndUnconvertibleInput) {
  // With ".png" these come to 47 + 4 = 51 and 48 + 4 = 52 bytes, the longest name accepted and the
  // first refused.
  std::string name51(47, 'n'), name52(48, 'n');
  Write(name51 + ".png", Bytes("x"));
  Write(name52 + ".png", Bytes("x"));
  Write("Dup.png", Bytes("x"));
  Write("dup.PNG", Bytes("y"));
  // FF FE is not valid UTF-8, so the text cannot be converted.
  Write("bad.txt", Bytes("\xFF\xFE"));
  std::string msg;
  EXPECT_EQ(RunTool("create ok.nsr " + name51 + ".png", &msg), 0) << msg;
  EXPECT_EQ(RunTool("create long.nsr " + name52 + ".png", &msg), 1);
  EXPECT_NE(msg.find("52 Shift-JIS bytes; an entry name holds at most 51"), std::string::npos) << msg;
  EXPECT_EQ(RunTool("create dup.nsr Dup.png dup.PNG", &msg), 1);
  EXPECT_NE(msg.find("already packed"), std::string::npos) << msg;
  EXPECT_EQ(RunTool("create --text bad.nsr bad.txt", &msg), 1);
  EXPECT_EQ(RunTool("create missing.nsr nothing-here", &msg), 1);
  // A refused create must leave no archive behind.
  EXPECT_FALSE(std::filesystem::exists("long.nsr"));
  EXPECT_FALSE(std::filesystem::exists("dup.nsr"));
}

}  // namespace
