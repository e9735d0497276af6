// Loading the five data files into the tables, with the initial troops. The files
// are checked as they are read: a row that names nothing is refused with a
// debug-log line. A data set is refused as a whole when a row of a main table
// cannot be used (rows are numbered by position, and arms indices are stored in
// saved games), when a number does not fit its column, or when it lacks what the
// game fixes by number or name.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "framework/DebugLog.h"
#include "framework/StgLoaders.h"
#include "framework/SysMes.h"
#include "platform/NumRules.h"
#include "rules/objects/SLGState.h"
#include "rules/records/ScriptRecords.h"
#include "rules/tables/DataRanges.h"

namespace {

// One line of a section with its position in the file, which the log lines quote. The index
// operator needs a cell that exists, so rows are checked for length before their cells are read;
// CellOr serves optional tails.
struct TDataRow {
  int Line = 0;  // from 1
  TStringList Cells;
  const std::string& operator[](int i) const { return Cells[i]; }
  int Count() const { return Cells.Count(); }
  // Cell i, or def past the end of a row whose tail may be left out.
  std::string CellOr(int i, std::string_view def) const { return i < Count() ? Cells[i] : std::string(def); }
};

// Reads a file once and hands out its sections on request, so several loaders can share one
// object.
class TDataFile {
 public:
  explicit TDataFile(std::string name) : name_(std::move(name)) {
    list_.LoadFromStg(name_);
    // A missing file is only logged here, and its sections come out empty. For the area, camp,
    // installation and arms files CheckFixedNames then refuses the data set; without the troop
    // file the game merely starts with no initial troops.
    if (list_.Count() == 0) DebugLog("Err:File Not Found @ LoadGameData " + name_);
  }

  // The lines after the tag's line up to "#END", cut into cells; empty lines are skipped.
  std::vector<TDataRow> Section(const std::string& tag) const {
    std::vector<TDataRow> rows;
    int header = -1;
    // The line is put in upper case before the search, so case in the file does not matter, but
    // the tag passed in has to be upper case. The first line that contains it wins.
    for (int i = 0; i < list_.Count() && header < 0; ++i)
      if (SjisUpper(list_[i]).find(tag) != std::string::npos) header = i;
    if (header < 0) {
      DebugLog("Err:Section Not Found @ LoadGameData " + name_ + " " + tag);
      return rows;
    }
    // Declared outside the loop so that its final value tells whether "#END" was met or the file
    // ran out.
    int i = header + 1;
    for (; i < list_.Count(); ++i) {
      if (SjisUpper(list_[i]).find("#END") != std::string::npos) break;
      TDataRow row;
      // Counted over the whole file, skipped lines included, so that it matches what an editor
      // shows.
      row.Line = i + 1;
      // Because rows without cells are dropped, every row returned has a cell 0, which
      // ForNamedRows reads before it checks the length.
      if (SplitToList(list_[i], ',', row.Cells) == 0) continue;
      rows.push_back(std::move(row));
    }
    // A missing end mark is logged, but the rows read up to the end of the file are still used.
    if (i == list_.Count()) DebugLog("Err:No #END @ LoadGameData " + name_ + " " + tag);
    return rows;
  }

  // Only writes the log line. Skipping the row is up to the caller, and the data set stays usable;
  // RefuseDataSet is the stricter form.
  void Refuse(const std::string& tag, const TDataRow& row, std::string_view why) const {
    DebugLog("Err:" + std::string(why) + " @ LoadGameData " + name_ + " " + tag + " line " + IntToStr(row.Line));
  }

  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  TStgStringList list_;
};

// A text cell into a fixed-width field; an over-long one is cut and logged.
template <std::size_t N>
void PutText(TFixedString<N>& field, const std::string& cell, const TDataFile& file, const std::string& tag,
             const TDataRow& row) {
  // The length is compared in bytes, not characters, so a Japanese name in Shift_JIS reaches the
  // limit sooner.
  if (cell.size() > N) file.Refuse(tag, row, "Name Too Long (cut) " + cell);
  field.Assign(cell);
}

// The "none" name passes as well, since a link or capital may be left open on purpose.
bool NamesArea(std::string_view name) { return name == kNoneName || AreaIndexByName(name) >= 0; }

constexpr int kLastOverridden = 17;  // the last "#ARMINFO" column a "#BUTAIINFO" row overrides

// Ties a field to the cell it is read from and the range it has to keep. ReadNumbers writes
// through the pointer, so the field has to outlive the call.
struct TNumberColumn {
  int32_t* Field;
  int Col;
  TRange Range;
};

}  // namespace

// The loader's work, kept apart from the state it fills.
class TDataLoader {
 public:
  explicit TDataLoader(TSLGState& state) : s_(state) {}

  void LoadAreas();
  void LoadCamps();
  void LoadInsts();
  void LoadArms();
  void LoadProducts();
  void CheckOwners();
  std::string CheckFixedNames();
  void LoadButai();
  // Lines, one for each row that refused the data set.
  const std::string& Unusable() const { return unusable_; }

 private:
  // Rows of a section that name their table row in column 0 and have at least
  // minCells cells; the others are refused.
  void ForNamedRows(const TDataFile& file, const std::string& tag, int minCells, int (*lookup)(std::string_view),
                    const std::function<void(const TDataRow&, int)>& fill);
  // Rows of a main section, numbered from 0 into a table of that capacity. Every
  // row keeps its position; one that cannot be used refuses the data set.
  void ForTableRows(const TDataFile& file, const std::string& tag, int minCells, int& count, int capacity,
                    const std::function<void(const TDataRow&, int)>& fill);
  // A row the game cannot use: logged, and the data set is refused.
  void RefuseDataSet(const TDataFile& file, const std::string& tag, const TDataRow& row, const std::string& why);
  // Cell col as a number within range; otherwise the data set is refused and 0 given.
  int32_t Number(const TDataFile& file, const std::string& tag, const TDataRow& row, int col, TRange range,
                 bool hex = false);
  void ReadNumbers(const TDataFile& file, const std::string& tag, const TDataRow& row,
                   std::initializer_list<TNumberColumn> columns);
  void ReadArms(ArmsRow& a, const TDataRow& row, const TDataFile& file, const std::string& tag);
  bool CheckOverrides(const TDataRow& row, const TDataFile& file, const std::string& tag);
  void ApplyOverrides(ArmsRow& a, const TDataRow& row, const TDataFile& file, const std::string& tag);

  // Used for making troops; the state must outlive the loader.
  TSLGState& s_;
  // Empty means that no row has refused the data set so far. It only grows, which CheckOverrides
  // relies on when it compares sizes.
  std::string unusable_;
  // The file line of each area by index, kept because CheckOwners reports owners after the area
  // file object is gone.
  std::vector<int> areaLines_;
  // Opened by LoadCamps and kept for LoadProducts, which reads a further section of it later;
  // LoadCamps therefore has to run first.
  std::unique_ptr<TDataFile> campFile_;
};

void TDataLoader::ForNamedRows(const TDataFile& file, const std::string& tag, int minCells,
                               int (*lookup)(std::string_view), const std::function<void(const TDataRow&, int)>& fill) {
  for (const TDataRow& row : file.Section(tag)) {
    // An unknown name or a short row costs only that row. The table entry keeps what it had, and
    // the remaining rows are still read.
    int index = lookup(row[0]);
    if (index < 0)
      file.Refuse(tag, row, "Not Match Name " + row[0]);
    else if (row.Count() < minCells)
      file.Refuse(tag, row, "Short Row");
    else
      fill(row, index);
  }
}

// The count is advanced in the caller's table counter, so it has to be 0 at the start. If the
// third row is short, index 2 stays unfilled and the fourth row still becomes index 3.
void TDataLoader::ForTableRows(const TDataFile& file, const std::string& tag, int minCells, int& count, int capacity,
                               const std::function<void(const TDataRow&, int)>& fill) {
  for (const TDataRow& row : file.Section(tag)) {
    // Rows beyond the capacity do not raise the count, so it never passes the table's end, and
    // each surplus row is reported.
    if (count == capacity) {
      RefuseDataSet(file, tag, row, "Too Many Rows");
    } else if (row.Count() < minCells) {
      RefuseDataSet(file, tag, row, "Short Row");
      ++count;  // it keeps its place, so the later rows keep theirs
    } else {
      fill(row, count++);
    }
  }
}

void TDataLoader::RefuseDataSet(const TDataFile& file, const std::string& tag, const TDataRow& row,
                                const std::string& why) {
  file.Refuse(tag, row, why);
  // Besides the log line, this text is what LoadGameData puts into LoadErrorText.
  unusable_ += file.Name() + u8"："_sj + tag + " " + IntToStr(row.Line) + u8"行目："_sj + why + "\r\n";
}

// The cell has to exist, which the callers ensure by their minimum cell counts. A bad cell gives 0
// rather than stopping the load, so one run can report all the bad numbers it meets.
int32_t TDataLoader::Number(const TDataFile& file, const std::string& tag, const TDataRow& row, int col, TRange range,
                            bool hex) {
  const std::string& cell = row[col];
  std::optional<int32_t> v = hex ? HexOfCell(cell) : NumberOfCell(cell);
  if (!v) {
    RefuseDataSet(file, tag, row, "Number Too Large (column " + IntToStr(col) + ") " + cell);
    return 0;
  }
  // Tested only after the conversion succeeded, so a cell gets one message, either for its size or
  // for its range.
  if (!range.Holds(*v)) {
    RefuseDataSet(file, tag, row,
                  "Out Of Range (column " + IntToStr(col) + ", " + IntToStr(range.Lo) + " to " + IntToStr(range.Hi) +
                      ") " + cell);
    return 0;
  }
  return *v;
}

void TDataLoader::ReadNumbers(const TDataFile& file, const std::string& tag, const TDataRow& row,
                              std::initializer_list<TNumberColumn> columns) {
  for (const TNumberColumn& c : columns) *c.Field = Number(file, tag, row, c.Col, c.Range);
}

void TDataLoader::LoadAreas() {
  TDataFile file("AreaData.csv");
  const std::string info = "#AREAINFO";
  ForTableRows(file, info, 16, AreaCount, kAreaCapacity, [&](const TDataRow& row, int i) {
    AreaRow& a = AreaData[i];
    // Sized by index rather than by appending, because a short row never gets here. If row 4 was
    // short, row 5 makes the size 6 and leaves a 0 at index 4.
    areaLines_.resize(static_cast<std::size_t>(i) + 1);
    areaLines_[static_cast<std::size_t>(i)] = row.Line;
    PutText(a.Name, row[0], file, info, row);
    PutText(a.OwnerName, row[1], file, info, row);
    for (const auto& n : kAreaNumbers) a.*n.Field = Number(file, info, row, n.Col, n.Range);
    for (int k = 0; k < kSlotCount; ++k) PutText(a.SlotText[k], row[11 + k], file, info, row);
  });

  const std::string connect = "#AREACONNECT";
  // A row holds the area, the link count, two numbers and then pairs of name and number from
  // column 4 on. Returning from the lambda skips just this row.
  ForNamedRows(file, connect, 4, AreaIndexByName, [&](const TDataRow& row, int i) {
    int32_t count = Number(file, connect, row, 1, kAny);
    if (count < 0 || count > kLinkCount) return file.Refuse(connect, row, "Bad Link Count");
    // Each link takes two cells, so a count of 3 needs 4 + 2 * 3 = 10 cells.
    if (row.Count() < 4 + 2 * count) return file.Refuse(connect, row, "Short Row");
    // The names are checked before the area row is written, so a refused row leaves no half-filled
    // links behind.
    for (int k = 0; k < count; ++k)
      if (!NamesArea(row[4 + 2 * k])) return file.Refuse(connect, row, "Not Match Name " + row[4 + 2 * k]);
    AreaRow& a = AreaData[i];
    a.LinkCount = count;
    ReadNumbers(file, connect, row, {{&a.LinkValue, 2, kAny}, {&a.RandomLinkCount, 3, kLinks}});
    // Goes through all link places, not just the counted ones, so that places beyond the row's end
    // get the "none" name and the number 0.
    for (int k = 0; k < kLinkCount; ++k) {
      PutText(a.LinkName[k], row.CellOr(4 + 2 * k, kNoneName), file, connect, row);
      a.LinkNumber[k] = 5 + 2 * k < row.Count() ? Number(file, connect, row, 5 + 2 * k, kAny) : 0;
    }
  });

  const std::string dist = "#AREADIST";
  // The table is square: a name and then one distance for each area. The width depends on
  // AreaCount, so this section can be read only after the area rows.
  ForNamedRows(file, dist, AreaCount + 1, AreaIndexByName, [&](const TDataRow& row, int i) {
    for (int b = 0; b < AreaCount; ++b)
      AreaDistance[i][b] = static_cast<uint16_t>(Number(file, dist, row, b + 1, kDistance));
  });

  const std::string land = "#LANDCONNECT";
  ForNamedRows(file, land, 1, AreaIndexByName, [&](const TDataRow& row, int i) {
    // A first pass checks and a second one writes, so a bad name leaves the links as they were. A
    // missing cell reads as "none" and passes, so the cell quoted in the message always exists.
    for (int k = 0; k < kLinkCount; ++k)
      if (!NamesArea(row.CellOr(1 + k, kNoneName))) return file.Refuse(land, row, "Not Match Name " + row[1 + k]);
    for (int k = 0; k < kLinkCount; ++k)
      PutText(AreaData[i].LandLink[k], row.CellOr(1 + k, kNoneName), file, land, row);
  });
}

void TDataLoader::LoadCamps() {
  campFile_ = std::make_unique<TDataFile>("CampData.csv");
  const TDataFile& file = *campFile_;
  const std::string info = "#CAMPINFO";
  ForTableRows(file, info, 11, CampCount, kCampCapacity, [&](const TDataRow& row, int i) {
    CampRow& c = CampData[i];
    c.Index = i;
    PutText(c.Name, row[0], file, info, row);
    for (const auto& n : kCampNumbers) c.*n.Field = Number(file, info, row, n.Col, n.Range);
    ReadNumbers(file, info, row,
                {{&c.YieldRatio[0], 6, kAny},
                 {&c.YieldRatio[1], 7, kAny},
                 {&c.YieldRatio[2], 8, kAny}});
    // The one column here that is read as hexadecimal.
    c.Color = Number(file, info, row, 9, kAny, true);
    // An unknown capital does not refuse the camp, which goes on with none. The test needs the
    // area names, so the areas have to be loaded before the camps.
    if (NamesArea(row[10])) {
      PutText(c.Capital, row[10], file, info, row);
    } else {
      file.Refuse(info, row, "Not Match Name (no capital) " + row[10]);
      c.Capital.Assign(kNoneName);
    }
  });

  const std::string nego = "#CAMPNEGO";
  ForNamedRows(file, nego, 3, CampIndexByName, [&](const TDataRow& row, int i) {
    ReadNumbers(file, nego, row, {{&CampData[i].Doumei, 1, kAny}, {&CampData[i].Fusen, 2, kAny}});
  });
  const std::string relation = "#CAMPRELATION";
  // Needs a cell for every camp besides the name, so it can be read only once CampCount is final.
  ForNamedRows(file, relation, CampCount + 1, CampIndexByName, [&](const TDataRow& row, int i) {
    for (int b = 0; b < CampCount; ++b) CampData[i].Relation[b] = Number(file, relation, row, b + 1, kPercent);
  });
}

// Production lists name arms, so they are read once the arms are known.
void TDataLoader::LoadProducts() {
  const std::string tag = "#CAMPPRODUCT";
  const TDataFile& file = *campFile_;
  ForNamedRows(file, tag, 1, CampIndexByName, [&](const TDataRow& row, int i) {
    // Advances only for accepted names, so the list has no gaps: A, an unknown name and B are
    // stored as A and B.
    int entry = 0;
    for (int c = 1; c < row.Count() && entry < kProductLoadMax; ++c) {
      const std::string& name = row[c];
      if (name != kNoneName && ArmsIndexByName(name) < 0) {
        file.Refuse(tag, row, "Not Match Name " + name);
        continue;
      }
      PutText(CampData[i].Product[entry++], name, file, tag, row);
      // The "none" name is stored first and then ends the list; cells after it are ignored.
      if (name == kNoneName) break;
    }
  });
}

void TDataLoader::LoadInsts() {
  TDataFile file("InstData.csv");
  const std::string info = "#INSTINFO";
  ForTableRows(file, info, 17, InstTypeCount, kInstTypeCapacity, [&](const TDataRow& row, int i) {
    InstRow& t = InstData[i];
    PutText(t.TypeName, row[0], file, info, row);
    for (const auto& n : kInstNumbers) t.*n.Field = Number(file, info, row, n.Col, n.Range);
    PutText(t.BaseType, row[12], file, info, row);
    PutText(t.TypeText13, row[13], file, info, row);
    PutText(t.Description, row[16], file, info, row);
    // Not a column of its own: an installation type starts undamaged, so this has to follow the
    // loop that reads the numbers.
    t.HP = t.MaxHP;
    t.Fixed100 = 100;
  });
  // Turns the file's "built from" names round into a list of upgrades for each type. It waits for
  // all rows because a type may stand above the one it is based on. When more than kUpgradeCount
  // types share a base, the first ones in table order are kept.
  for (int t = 0; t < InstTypeCount; ++t) {
    int next = 0;
    for (int u = 0; u < InstTypeCount && next < kUpgradeCount; ++u)
      if (InstData[u].BaseType.View() == InstData[t].TypeName.View())
        InstData[t].Upgrade[next++] = InstData[u].TypeName;
  }
}

void TDataLoader::ReadArms(ArmsRow& a, const TDataRow& row, const TDataFile& file, const std::string& tag) {
  PutText(a.CampName, row[0], file, tag, row);
  a.Domain = DomainOfCell(row[1]);
  // Column 2 supplies two fields: the class here and the indirect fire mark in the next line.
  a.Class = ClassOfCell(row[2]);
  a.IndirectFire = IndirectFireOfCell(row[2]);
  PutText(a.Name, row[3], file, tag, row);
  PutText(a.ShortName, row[4], file, tag, row);
  PutText(a.PictureKey, row[5], file, tag, row);
  for (const auto& n : kArmsNumbers) a.*n.Field = Number(file, tag, row, n.Col, n.Range);
  PutText(a.PlaneArms, row[20], file, tag, row);
  PutText(a.Prerequisite, row[21], file, tag, row);
  for (int k = 0; k < kRefitCount; ++k) PutText(a.RefitTarget[k], row[22 + k], file, tag, row);
  // Arms that cost nothing to develop are available from the start; all others begin locked.
  a.DevState = a.DevCost == 0 ? kDevDone : kDevLocked;
}

void TDataLoader::LoadArms() {
  TDataFile file("ArmsData.csv");
  const std::string info = "#ARMINFO";
  ForTableRows(file, info, 28, ArmsCount, kArmsCapacity, [&](const TDataRow& row, int i) {
    ArmsRow& a = ArmsData[i];
    a.Index = i;
    ReadArms(a, row, file, info);
  });
}

void TDataLoader::CheckOwners() {
  for (int i = 0; i < AreaCount; ++i) {
    // An unknown owner is no reason to refuse the data set; the area becomes unaffiliated instead.
    // CheckFixedNames has to pass first, as it makes sure that the unaffiliated camp exists.
    if (CampIndexByName(AreaData[i].OwnerName.View()) >= 0) continue;
    DebugLog("Err:Not Match Name (owner " + AreaData[i].OwnerName.Str() +
             ") @ LoadGameData AreaData.csv #AREAINFO line " + IntToStr(areaLines_[static_cast<std::size_t>(i)]));
    AreaData[i].OwnerName.Assign(kUnaffiliatedName());
  }
}

// Checks the rows that the code addresses by fixed number or name, such as the transport arms
// ToTransport switches to. It collects every problem instead of stopping at the first, and an
// empty result means that all are in place.
std::string TDataLoader::CheckFixedNames() {
  std::string problems;
  auto problem = [&](const std::string& text) {
    DebugLog("Err:" + text + " @ LoadGameData");
    problems += text + "\r\n";
  };
  bool seaKnown = InstTypeIndexByName(kSeaType()) >= 0;
  bool seaRows = AreaCount >= kSeaZoneCount && seaKnown;
  for (int i = 0; i < kSeaZoneCount && seaRows; ++i) {
    std::string text = AreaData[i].SlotText[0].Str();
    // A slot text may carry more after a colon, and only the part before it is the type. The loop
    // stops at the first area that is not sea.
    seaRows = (text.find(':') != std::string::npos ? StrBefore(":", text) : text) == kSeaType();
  }
  if (!seaRows) problem(u8"AreaData.csv：エリア0～19が海ではありません"_sj);
  // The count is tested first, so a short table is not read beyond its loaded rows.
  if (ArmsCount <= kTransportArms || ArmsData[kTransportArms].Class != kClassTransport)
    problem(u8"ArmsData.csv：兵器205が輸送船ではありません"_sj);
  if (InstTypeCount < 1 || InstData[0].TypeName != kVacantType())
    problem(u8"InstData.csv：施設0が空き地ではありません"_sj);
  for (const std::string* camp : {&kIndependentName(), &kUnaffiliatedName()})
    if (CampIndexByName(*camp) < 0) problem(u8"CampData.csv：勢力がありません："_sj + *camp);
  return problems;
}

// Writes into the shared arms row, so the change reaches every troop with these arms, not only the
// one in this row. A cell with the "none" name keeps the present value.
void TDataLoader::ApplyOverrides(ArmsRow& a, const TDataRow& row, const TDataFile& file, const std::string& tag) {
  auto given = [&](int c) { return row[c] != kNoneName; };
  if (given(0)) PutText(a.CampName, row[0], file, tag, row);
  if (given(1)) a.Domain = DomainOfCell(row[1]);
  if (given(2)) a.Class = ClassOfCell(row[2]);
  if (given(4)) PutText(a.PictureKey, row[4], file, tag, row);
  // Troop rows have no short name column, so everything after the name sits one cell further left
  // than in "#ARMINFO": its column 17 is cell 16 here. The bound stops before cell 17, which holds
  // the troop's own name.
  for (const auto& n : kArmsNumbers)
    if (n.Col <= kLastOverridden && given(n.Col - 1)) a.*n.Field = Number(file, tag, row, n.Col - 1, n.Range);
}

// Calls Number for its refusals alone and drops the values. Growth of the refusal text shows that
// a cell failed. The cells tested have to match those that ApplyOverrides and LoadButai read
// later.
bool TDataLoader::CheckOverrides(const TDataRow& row, const TDataFile& file, const std::string& tag) {
  std::size_t before = unusable_.size();
  for (const auto& n : kArmsNumbers)
    if (n.Col <= kLastOverridden && row[n.Col - 1] != kNoneName) Number(file, tag, row, n.Col - 1, n.Range);
  Number(file, tag, row, 20, kAny);
  Number(file, tag, row, 21, kAny);
  return unusable_.size() == before;
}

void TDataLoader::LoadButai() {
  TDataFile file("ButaiData.csv");
  const std::string info = "#BUTAIINFO";
  // Gives a troop full strength, no orders and a new serial. It reads the strength from Arms, so
  // overrides have to be applied before it runs.
  auto startTroop = [](TButai* b) {
    b->Rec.Strength = b->Rec.MaxStrength = b->Arms->FullStrength;
    b->Rec.MoveArea = b->Rec.MoveSlot = b->Rec.AITarget = b->Rec.OrderedArea = -1;
    b->Rec.Serial = GameState.NextTroopSerial++;
  };
  std::vector<TDataRow> rows = file.Section(info);
  // an override changes its arms row for good, so every row's numbers are
  // checked before any troop is made
  bool usable = true;
  // The check stands before "&& usable" so that it runs for each row, even after a failure, and
  // all bad rows are reported. Short rows pass here and are skipped in the second loop.
  for (const TDataRow& row : rows) usable = (row.Count() < 22 || CheckOverrides(row, file, info)) && usable;
  if (!usable) return;
  for (const TDataRow& row : rows) {
    if (row.Count() < 22) {
      file.Refuse(info, row, "Short Row");
      continue;
    }
    int arms = ArmsIndexByName(row[3]);
    const std::string& camp = row[18];
    const std::string& area = row[19];
    int slot = Number(file, info, row, 20, kAny);
    int areaIndex = AreaIndexByName(area);
    if (arms < 0) {
      file.Refuse(info, row, "Not Match Name " + row[3]);
      continue;
    }
    // The unaffiliated camp and, below, the exit area are accepted by name, without a table
    // lookup.
    if (camp != kUnaffiliatedName() && CampIndexByName(camp) < 0) {
      file.Refuse(info, row, "Not Match Name " + camp);
      continue;
    }
    if (area != kExitArea && areaIndex < 0) {
      file.Refuse(info, row, "Not Match Name " + area);
      continue;
    }
    // -1 is allowed and stands for no slot; the installation test below is then skipped.
    if (slot < -1 || slot >= kSlotCount) {
      file.Refuse(info, row, "Bad Slot " + row[20]);
      continue;
    }
    if (areaIndex >= 0 && slot >= 0) {
      std::string text = AreaData[areaIndex].SlotText[slot].Str();
      if (InstTypeIndexByName(text.find(':') != std::string::npos ? StrBefore(":", text) : text) < 0) {
        file.Refuse(info, row, "No Installation In Slot " + row[20]);
        continue;
      }
    }
    // Comes after the last test, so a skipped row leaves the arms table alone, and before the
    // troop is made, so its strength and class already follow the overrides.
    ApplyOverrides(ArmsData[arms], row, file, info);

    TButai* b = s_.AppendButai(arms);
    PutText(b->Rec.Name, row[17], file, info, row);
    // The place is recorded by name and slot only; no area or installation pointer is set in this
    // loop.
    PutText(b->Rec.CampName, camp, file, info, row);
    PutText(b->Rec.AreaName, area, file, info, row);
    b->Rec.SlotIndex = slot;
    b->Rec.Value21 = Number(file, info, row, 21, kAny);
    startTroop(b);
    if (b->Class() != kClassCarrier) continue;
    int planeArms = ArmsIndexByName(b->Arms->PlaneArms.View());
    // The carrier has already been made and stays, just without a plane troop.
    if (planeArms < 0) {
      file.Refuse(info, row, "Not Match Name (plane) " + b->Arms->PlaneArms.Str());
      continue;
    }
    TButai* plane = s_.AppendButai(planeArms);
    // The plane troop is named after the carrier's arms, not after the carrier troop.
    plane->Rec.Name = b->Arms->Name;
    plane->Rec.CampName = b->Rec.CampName;
    plane->Rec.AreaName = b->Rec.AreaName;
    plane->Rec.SlotIndex = b->Rec.SlotIndex;
    plane->Rec.Value21 = b->Rec.Value21;
    startTroop(plane);
    // The carrier got its serial in startTroop above. The number repeats the pointer link in a
    // form that a saved record can keep.
    plane->Rec.CarrierSerial = b->Rec.Serial;
    plane->Carrier = b;
    b->Plane = plane;
  }
}

bool TSLGState::LoadGameData() {
  // nothing of the last game may leak into this one
  ClearTables();
  LoadErrorText.clear();
  TDataLoader loader(*this);
  // The order matters: capitals are checked against the areas, and production lists against the
  // camps and arms.
  loader.LoadAreas();
  loader.LoadCamps();
  loader.LoadInsts();
  loader.LoadArms();
  loader.LoadProducts();
  std::string problems = loader.CheckFixedNames();
  // Troops are made only from tables that passed every check so far, because their rows refer to
  // areas, slots and arms.
  if (problems.empty() && loader.Unusable().empty()) {
    loader.CheckOwners();
    loader.LoadButai();
  }
  // Asked for again because LoadButai may have added refusals of its own.
  problems = loader.Unusable() + problems;
  if (problems.empty()) return true;
  LoadErrorText = u8"データファイルに誤りがあります。\r\n"_sj + problems;
  // The tables keep whatever was read before the refusal; the next call clears them at its start.
  return false;
}
