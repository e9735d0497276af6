#pragma once
// The gallery's tables from "CGLIST.csv": CG entries (up to ten background
// pictures and a title) and replayable events. Row r matches row r of the
// seen flags in the configuration file.
#include <cstdint>
#include <string>

#include "framework/ConfigFile.h"

struct TCgEntry {
  std::string Pictures[kCgPictures];  // background numbers such as "00012", or "-1"
  std::string Title;
};

struct TEventEntry {
  std::string Name;
  std::string ScriptFile;
  std::string SerifFile;
  std::string StartLabel;
  std::string Caption;
};

constexpr std::size_t kCgFieldMax = 32;  // bytes of one field

extern TCgEntry CgList[kCgRows];
extern TEventEntry EventList[kEventRows];
extern int32_t CgCount;
extern int32_t EventCount;
extern int32_t CgPictureTotal;  // picture fields that are not "-1"

// Reads "CGLIST.csv" (text folder, then the text archive). Each section runs
// from the first line holding "#CGLIST" / "#EVELIST" (any case) to the next
// line holding "#END". Rows past the tables' sizes are dropped; missing
// fields read "-1" (pictures) or empty.
void LoadCGList();
