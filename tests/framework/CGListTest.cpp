/*
 * Checks LoadCGList by writing a small CGLIST.csv, loading it and reading back the global tables,
 * counts and debug log. The tables outlive a load, so a later load in the same test also shows
 * that old results are dropped. The log is cleared before each load, so that a message found must
 * come from that load.
 */
#include "TempDirTest.h"
#include "framework/CGList.h"
#include "framework/DebugLog.h"
#include "platform/Sjis.h"

namespace {

class CGListTest : public TempDirTest {
 protected:
  void WriteList(const std::string& text) {
    // A directory that already exists is no error, so one test can call this repeatedly.
    std::filesystem::create_directory("text");
    Write("text/CGLIST.csv", Bytes(text));
  }
};

TEST_F(CGListTest, SectionsAnyOrderAnyCaseShortRowsAndCutFields) {
  const std::string longSjis = "a" + u8"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰ"_sj;  // 33 bytes, a character at 31..32
  WriteList("gallery\r\n"
            "#evelist\r\n"
            "EV01,ev01.txt,ev01srf.txt,:START," + u8"はじまり"_sj + "\r\n"
            "EV02,ev02.txt\r\n"  // short row
            "#end\r\n"
            "some text between\r\n"
            "#CgList\r\n"
            "00012,00013,-1,-1,-1,-1,-1,-1,-1,-1," + u8"開戦"_sj + "\r\n"
            "00020 , 00021,,-1,-1,-1,-1,-1,-1,-1,t\r\n"  // blanks end fields; an empty field is a picture field
            "00030\r\n"  // short row
            "123456789012345678901234567890123,-1,-1,-1,-1,-1,-1,-1,-1,-1," + longSjis + "\r\n"
            "#END\r\n"
            "00099,-1,-1,-1,-1,-1,-1,-1,-1,-1,after the end\r\n");
  ClearDebugLog();
  LoadCGList();

  ASSERT_EQ(CgCount, 4);
  EXPECT_EQ(CgList[0].Pictures[0], "00012");
  EXPECT_EQ(CgList[0].Pictures[1], "00013");
  EXPECT_EQ(CgList[0].Title, u8"開戦"_sj);
  EXPECT_EQ(CgList[1].Pictures[1], "00021");
  EXPECT_EQ(CgList[1].Pictures[2], "");
  EXPECT_EQ(CgList[1].Title, "t");
  EXPECT_EQ(CgList[2].Pictures[0], "00030");
  // Picture fields missing from a short row read as "-1", unlike the empty field written out in
  // the row above.
  EXPECT_EQ(CgList[2].Pictures[9], "-1");
  EXPECT_EQ(CgList[2].Title, "");
  EXPECT_EQ(CgList[3].Pictures[0], "12345678901234567890123456789012");
  // A cut at 32 bytes would split the last character, so the title stops at 31: "a" and 15 whole
  // characters.
  EXPECT_EQ(CgList[3].Title, longSjis.substr(0, 31));
  // Each field other than "-1" counts, even an empty one: the second row gives 00020, 00021 and
  // the blank.
  EXPECT_EQ(CgPictureTotal, 2 + 3 + 1 + 1);
  EXPECT_TRUE(DebugLogContains("has 1 of 11 fields"));

  ASSERT_EQ(EventCount, 2);
  EXPECT_EQ(EventList[0].Name, "EV01");
  EXPECT_EQ(EventList[0].ScriptFile, "ev01.txt");
  EXPECT_EQ(EventList[0].SerifFile, "ev01srf.txt");
  EXPECT_EQ(EventList[0].StartLabel, ":START");
  EXPECT_EQ(EventList[0].Caption, u8"はじまり"_sj);
  EXPECT_EQ(EventList[1].ScriptFile, "ev02.txt");
  // Missing event fields stay empty; there is no "-1" filler here.
  EXPECT_EQ(EventList[1].SerifFile, "");
  EXPECT_EQ(EventList[1].Caption, "");
}

TEST_F(CGListTest, RowsPastTheTablesAreDroppedAndAMissingFileOrTagIsLogged) {
  std::string text = "#CGLIST\n";
  for (int i = 0; i < kCgRows + 2; ++i) text += std::to_string(i) + ",-1,-1,-1,-1,-1,-1,-1,-1,-1,c\n";
  text += "#END\n#EVELIST\n";
  for (int i = 0; i < kEventRows + 1; ++i) text += "E" + std::to_string(i) + ",s,d,:l,c\n";
  WriteList(text);  // no "#END" after the events: the file's end closes them
  ClearDebugLog();
  LoadCGList();
  EXPECT_EQ(CgCount, kCgRows);
  // Rows 0 to 41 were written, so the first 40 are kept and the last two dropped.
  EXPECT_EQ(CgList[kCgRows - 1].Pictures[0], "39");
  EXPECT_EQ(CgPictureTotal, kCgRows);
  EXPECT_EQ(EventCount, kEventRows);
  EXPECT_EQ(EventList[kEventRows - 1].Name, "E99");
  EXPECT_TRUE(DebugLogContains("#CGLIST holds 2 rows past 40"));
  EXPECT_TRUE(DebugLogContains("#EVELIST holds 1 rows past 100"));

  WriteList("00012,-1,-1,-1,-1,-1,-1,-1,-1,-1,no tag\n");
  ClearDebugLog();
  LoadCGList();
  // Without its tag the row is not read, and the 40 rows of the load before are gone.
  EXPECT_EQ(CgCount, 0);
  EXPECT_TRUE(DebugLogContains("CGLIST.csv has no #CGLIST"));
  EXPECT_TRUE(DebugLogContains("CGLIST.csv has no #EVELIST"));

  std::filesystem::remove("text/CGLIST.csv");
  ClearDebugLog();
  LoadCGList();
  EXPECT_EQ(CgCount, 0);
  EXPECT_EQ(EventCount, 0);
  EXPECT_EQ(CgPictureTotal, 0);
  EXPECT_EQ(CgList[0].Pictures[0], "");
  EXPECT_TRUE(DebugLogContains("No CGLIST.csv"));
}

}  // namespace
