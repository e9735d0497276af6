/*
 * Loads the gallery tables from CGLIST.csv. LoadCGList clears them, reads the file once and runs
 * ReadSection over the same lines for each of two tags, with a lambda storing the split fields in
 * the row it is given. Missing sections, short lines and surplus rows are logged and loading goes
 * on.
 */
#include "framework/CGList.h"

#include "framework/DebugLog.h"
#include "framework/StgLoaders.h"
#include "framework/SysMes.h"
#include "platform/Sjis.h"

TCgEntry CgList[kCgRows];
TEventEntry EventList[kEventRows];
int32_t CgCount = 0;
int32_t EventCount = 0;
int32_t CgPictureTotal = 0;

namespace {

// The line is upper-cased but the tag is not, so tags must be passed in capitals; a match anywhere
// in the line counts.
bool Holds(const std::string& line, std::string_view tag) {
  return SjisFind(SjisUpper(line), tag) != std::string::npos;
}

// `missing` stands in only for a column the line lacks; an empty one comes back empty.
std::string Field(const TStringList& f, int i, const char* missing) {
  if (i >= f.Count()) return missing;
  return f[i].substr(0, SjisCutPoint(f[i], kCgFieldMax));
}

// Calls row(fields) for each line of the section, at most `limit` times.
template <typename Row>
int ReadSection(const TStringList& lines, std::string_view tag, int limit, int width, Row row) {
  int start = -1;
  for (int i = 0; i < lines.Count() && start < 0; ++i)
    if (Holds(lines[i], tag)) start = i;
  if (start < 0) {
    DebugLog("Err:CGLIST.csv has no " + std::string(tag));
    return 0;
  }
  int rows = 0, dropped = 0;
  for (int i = start + 1; i < lines.Count() && !Holds(lines[i], "#END"); ++i) {
    // The row callbacks index fixed tables without a check, so this test keeps them in bounds;
    // surplus lines are only counted for the log.
    if (rows == limit) {
      ++dropped;
      continue;
    }
    TStringList fields;
    SplitToList(lines[i], ',', fields);
    if (fields.Count() < width)
      DebugLog("Err:CGLIST.csv line " + std::to_string(i + 1) + " has " + std::to_string(fields.Count()) + " of " +
               std::to_string(width) + " fields");
    row(rows++, fields);
  }
  if (dropped)
    DebugLog("Err:CGLIST.csv " + std::string(tag) + " holds " + std::to_string(dropped) + " rows past " +
             std::to_string(limit));
  return rows;
}

}  // namespace

void LoadCGList() {
  CgPictureTotal = 0;
  for (auto& e : CgList) e = TCgEntry{};
  for (auto& e : EventList) e = TEventEntry{};
  TStgStringList lines;
  lines.LoadFromStg("CGLIST.csv");
  if (lines.Count() == 0) {
    DebugLog("Err:No CGLIST.csv; the gallery is empty");
    CgCount = EventCount = 0;
    return;
  }

  CgCount = ReadSection(lines, "#CGLIST", kCgRows, kCgPictures + 1, [](int r, const TStringList& f) {
    TCgEntry& e = CgList[r];
    for (int j = 0; j < kCgPictures; ++j) {
      e.Pictures[j] = Field(f, j, "-1");
      if (e.Pictures[j] != "-1") ++CgPictureTotal;
    }
    e.Title = Field(f, kCgPictures, "");
  });
  EventCount = ReadSection(lines, "#EVELIST", kEventRows, 5, [](int r, const TStringList& f) {
    TEventEntry& e = EventList[r];
    // The pointers stand in the file's column order, so moving one changes which column fills it.
    std::string* dst[] = {&e.Name, &e.ScriptFile, &e.SerifFile, &e.StartLabel, &e.Caption};
    for (int k = 0; k < 5; ++k) *dst[k] = Field(f, k, "");
  });
}
