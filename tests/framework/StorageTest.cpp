/*
 * Writes small archives to disk, opens them through TStorage and checks which entries survive,
 * what a load leaves in the stream and what gets logged. Damaged files start as a good archive
 * that is then cut short or has bytes patched. A name that is not found leaves the stream as it
 * was, while an entry that is listed but can no longer be read empties it. The last test covers
 * the global archives, which are opened and closed as a set.
 */
#include <cstring>

#include "TempDirTest.h"
#include "framework/DebugLog.h"
#include "framework/YStorage.h"

namespace {

class StorageTest : public TempDirTest {
 protected:
  // Takes the length from Size() and not from a zero byte, so the comparison covers exactly what
  // was loaded.
  std::string Loaded() const { return std::string(reinterpret_cast<const char*>(s.Memory()), s.Size()); }
  TStorage s;
};

TEST_F(StorageTest, LookupIgnoresCaseFirstWinsAndMissKeepsStream) {
  Write("a.nsr", Archive({{"Abc.txt", Bytes("first")}, {"ABC.TXT", Bytes("second")}, {"empty.bin", {}}}));
  ASSERT_TRUE(s.OpenArchive("a.nsr"));
  EXPECT_EQ(s.EntryCount(), 3);

  EXPECT_TRUE(s.EntryExists("abc.TXT"));
  ASSERT_TRUE(s.LoadEntry("abc.txt"));
  EXPECT_EQ(s.Found, 1);
  EXPECT_EQ(Loaded(), "first");
  // unscrambled exactly once per load
  ASSERT_TRUE(s.LoadEntry("ABC.txt"));
  EXPECT_EQ(Loaded(), "first");

  EXPECT_FALSE(s.LoadEntry("missing.txt"));
  EXPECT_EQ(s.Found, 0);
  // The miss clears Found but keeps the old bytes, so a caller has to look at the result and not
  // at the stream.
  EXPECT_EQ(Loaded(), "first");

  // An empty entry counts as found; size 0 alone does not mean failure.
  ASSERT_TRUE(s.LoadEntry("EMPTY.bin"));
  EXPECT_EQ(s.Found, 1);
  EXPECT_EQ(s.Size(), 0u);
}

TEST_F(StorageTest, NeverOpenedHasNoEntries) {
  EXPECT_FALSE(s.EntryExists("x"));
  EXPECT_FALSE(s.LoadEntry("x"));
  EXPECT_FALSE(s.OpenArchive("absent.nsr"));
  EXPECT_EQ(s.EntryCount(), 0);
}

TEST_F(StorageTest, TruncatedArchiveKeepsWholeEntries) {
  auto full = Archive({{"one", Bytes("1111")}, {"two", Bytes("2222")}, {"three", Bytes("3333")}});
  // Data follows the three records, 4 bytes per entry, so a whole file is dataStart + 12 long.
  // Cutting one byte leaves "three" with 3 of its 4 bytes, and it is dropped while the other two
  // stay.
  const std::size_t dataStart = kNsrHeaderSize + 3 * kNsrRecordSize;
  struct Case {
    std::size_t cut;
    int entries;
  } cases[] = {
      {full.size() - 1, 2},            // last entry's data cut
      {dataStart + 4, 1},              // only the first entry's data
      {dataStart, 0},                  // directory whole, no data
      {kNsrHeaderSize + 100, 0},       // directory cut inside record 1
      {kNsrHeaderSize + 64 + 10, 0},   // record 0 whole but its data absent
      {10, 0},                         // header cut
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cut);
    Write("t.nsr", std::vector<uint8_t>(full.begin(), full.begin() + static_cast<long>(c.cut)));
    TStorage t;
    // The result is not checked here, since the cases go down to a cut header; the entry count is
    // what matters.
    t.OpenArchive("t.nsr");
    EXPECT_EQ(t.EntryCount(), c.entries);
    if (c.entries > 0) {
      ASSERT_TRUE(t.LoadEntry("one"));
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.Memory()), t.Size()), "1111");
    }
    EXPECT_FALSE(t.LoadEntry("three"));
  }
}

TEST_F(StorageTest, BadRecordsAreSkippedWithALogLine) {
  auto bytes = Archive({{"good", Bytes("ok")}, {"noend", Bytes("x")}, {"past", Bytes("y")}, {"dots", Bytes("z")},
                        {"after", Bytes("fine")}});
  uint8_t* rec = bytes.data() + kNsrHeaderSize;
  // Fills the whole name field, leaving no room for a terminator.
  std::memset(rec + 1 * kNsrRecordSize, 'A', kNsrNameField);          // name without its zero byte
  // With its size of 1 the sum is 0xFFFFFFF1, far beyond this small file.
  NsrPut32(rec + 2 * kNsrRecordSize + kNsrDataOffset, 0xFFFFFFF0u);   // offset + size past the end
  // Five bytes: the four characters and their closing zero, so the name is well terminated and
  // refused for its path alone.
  std::memcpy(rec + 3 * kNsrRecordSize, "..\\x", 5);                   // not a bare name
  Write("b.nsr", bytes);
  ClearDebugLog();
  ASSERT_TRUE(s.OpenArchive("b.nsr"));
  // Three of five records are dropped and the rest close up, so "after" moves from index 4 to 1.
  ASSERT_EQ(s.EntryCount(), 2);
  EXPECT_EQ(s.EntryName(0), "good");
  EXPECT_EQ(s.EntryName(1), "after");
  EXPECT_TRUE(DebugLogContains("bad name"));
  EXPECT_TRUE(DebugLogContains("past the end"));
  ASSERT_TRUE(s.LoadEntry("after"));
  EXPECT_EQ(Loaded(), "fine");
}

TEST_F(StorageTest, AbsurdEntryCountReadsOnlyWhatTheFileHolds) {
  auto bytes = Archive({{"only", Bytes("data")}});
  // Claims 4294967295 records where the file holds one.
  NsrPut32(bytes.data() + kNsrCountOffset, 0xFFFFFFFFu);
  Write("c.nsr", bytes);
  ClearDebugLog();
  ASSERT_TRUE(s.OpenArchive("c.nsr"));
  // the data bytes read as a record cut short: only the real one stays
  EXPECT_EQ(s.EntryCount(), 1);
  EXPECT_TRUE(DebugLogContains("entries but holds"));
  EXPECT_TRUE(s.LoadEntry("ONLY"));
}

TEST_F(StorageTest, PathNamesAreRefused) {
  Write("d.nsr", Archive({{"x.txt", Bytes("x")}}));
  ASSERT_TRUE(s.OpenArchive("d.nsr"));
  ClearDebugLog();
  // Either kind of slash is refused, even where the last part names a real entry, and so is the
  // empty name.
  for (const char* name : {"../x.txt", "a/x.txt", "a\\x.txt", ""}) {
    EXPECT_FALSE(s.LoadEntry(name)) << name;
  }
  EXPECT_TRUE(DebugLogContains("Refused resource name ../x.txt"));
}

TEST_F(StorageTest, EntryGoneFromAReplacedFileEmptiesTheStream) {
  Write("e.nsr", Archive({{"a", Bytes("aaaa")}, {"b", Bytes("bbbb")}}));
  ASSERT_TRUE(s.OpenArchive("e.nsr"));
  ASSERT_TRUE(s.LoadEntry("a"));
  // The directory read at opening still lists "b", so the lookup succeeds and the failure comes
  // only when its data is read.
  Write("e.nsr", Archive({{"a", Bytes("A")}}));  // shorter now: "b" lies past its end
  EXPECT_FALSE(s.LoadEntry("b"));
  EXPECT_EQ(s.Found, 0);
  EXPECT_EQ(s.Size(), 0u);
}

}  // namespace

namespace {

class ArchivesTest : public TempDirTest {};

TEST_F(ArchivesTest, TheThreeArchivesAreFoundWhateverTheirLetterCase) {
  Write("graph_qv.NSR", Archive({{"a.png", Bytes("g")}}));
  Write("Text_QV.nsr", Archive({{"b.txt", Bytes("t")}}));
  ClearDebugLog();
  OpenArchives();
  EXPECT_TRUE(DebugLogContains("No archive Sound_QV.nsr"));
  EXPECT_FALSE(DebugLogContains("No archive Graph_QV.nsr"));
  ASSERT_NE(GraphStorage, nullptr);
  EXPECT_TRUE(GraphStorage->EntryExists("A.PNG"));
  EXPECT_TRUE(TextStorage->EntryExists("b.txt"));
  EXPECT_EQ(SoundStorage->EntryCount(), 0);  // absent: no entries, loose files only
  // Closing also resets the global pointer, so it must not be used after this without opening
  // again.
  CloseArchives();
  EXPECT_EQ(GraphStorage, nullptr);
}

}  // namespace
