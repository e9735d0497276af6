// Loading the five data files into the tables, with the initial troops. The files
// are checked as they are read: a row that would reach outside a table or name
// nothing is refused with a debug-log line, and a data set that lacks what the
// game fixes by number or name is refused as a whole.
#include <functional>
#include <vector>

#include "adventure/ScriptRecords.h"
#include "framework/DebugLog.h"
#include "framework/StgLoaders.h"
#include "framework/SysMes.h"
#include "platform/NumRules.h"
#include "strategy/SLGState.h"

namespace {

// One line of a section cut at its commas. The cell access by index does no range check here, so
// callers test Count() first or go through CellOr. Cell 0 needs no test: Section drops lines that
// split into no cells.
struct TDataRow {
  int Line = 0;  // from 1
  TStringList Cells;
  const std::string& operator[](int i) const { return Cells[i]; }
  int Count() const { return Cells.Count(); }
  // Cell i, or def past the end of a row whose tail may be left out.
  std::string CellOr(int i, std::string_view def) const { return i < Count() ? Cells[i] : std::string(def); }
};

class TDataFile {
 public:
  // A list that stays empty is only logged. Each later Section call then logs its missing tag and
  // returns no rows, so it is CheckFixedNames that stops a load without areas, camps,
  // installations or arms.
  explicit TDataFile(std::string name) : name_(std::move(name)) {
    list_.LoadFromStg(name_);
    if (list_.Count() == 0) DebugLog("Err:File Not Found @ LoadGameData " + name_);
  }

  // The lines after the tag's line up to "#END", cut into cells; empty lines are skipped.
  std::vector<TDataRow> Section(const std::string& tag) const {
    // The header is the first line that contains the tag anywhere in it. Only the file's line is
    // raised to upper case, so callers must pass the tag in upper case. The rows themselves are
    // split from the unchanged line.
    std::vector<TDataRow> rows;
    int header = -1;
    for (int i = 0; i < list_.Count() && header < 0; ++i)
      if (SjisUpper(list_[i]).find(tag) != std::string::npos) header = i;
    if (header < 0) {
      DebugLog("Err:Section Not Found @ LoadGameData " + name_ + " " + tag);
      return rows;
    }
    int i = header + 1;
    for (; i < list_.Count(); ++i) {
      if (SjisUpper(list_[i]).find("#END") != std::string::npos) break;
      TDataRow row;
      row.Line = i + 1;
      if (SplitToList(list_[i], ',', row.Cells) == 0) continue;
      rows.push_back(std::move(row));
    }
    // A missing "#END" is not fatal: the rows read up to the end of the file are kept.
    if (i == list_.Count()) DebugLog("Err:No #END @ LoadGameData " + name_ + " " + tag);
    return rows;
  }

  // Only writes the log line. The caller has to skip or repair the row itself.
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
  // Refuse serves here just for its message; the row is still used. The length is in bytes, so a
  // double-byte character counts as two.
  if (cell.size() > N) file.Refuse(tag, row, "Name Too Long (cut) " + cell);
  field.Assign(cell);
}

// kNoneName passes as well, since it stands for "no area" in the link and capital columns.
bool NamesArea(std::string_view name) { return name == kNoneName || AreaIndexByName(name) >= 0; }

}  // namespace

// The loader's work, kept apart from the state it fills.
class TDataLoader {
 public:
  explicit TDataLoader(TSLGState& state) : s_(state) {}

  // The load methods look names up in tables filled by earlier ones, so LoadGameData's order of
  // calls matters: capitals need the areas, product lists need the arms, and troops need all of
  // them.
  void LoadAreas();
  void LoadCamps();
  void LoadInsts();
  void LoadArms();
  void LoadProducts();
  void CheckOwners();
  std::string CheckFixedNames();
  void LoadButai();

 private:
  // Rows of a section that name their table row in column 0 and have at least
  // minCells cells; the others are refused.
  void ForNamedRows(const TDataFile& file, const std::string& tag, int minCells, int (*lookup)(std::string_view),
                    const std::function<void(const TDataRow&, int)>& fill);
  // Rows of a main section, numbered from 0 into a table of that capacity.
  void ForTableRows(const TDataFile& file, const std::string& tag, int minCells, int& count, int capacity,
                    const std::function<bool(const TDataRow&)>& accept,
                    const std::function<void(const TDataRow&, int)>& fill);
  bool CheckStrength(const TDataFile& file, const std::string& tag, const TDataRow& row, int strengthCol,
                     int defenceCol, bool overrides);
  void ReadArms(ArmsRow& a, const TDataRow& row, const TDataFile& file, const std::string& tag);
  void ApplyOverrides(ArmsRow& a, const TDataRow& row, const TDataFile& file, const std::string& tag);

  TSLGState& s_;
  // The file line of each area, in step with AreaData. CheckOwners reports bad owners long after
  // the rows themselves are gone.
  std::vector<int> areaLines_;
  // Set by LoadCamps and kept for LoadProducts, which reads one more section of the same file and
  // must not run before it.
  std::unique_ptr<TDataFile> campFile_;
};

// The rows may stand in any order, and a name that occurs twice is filled twice, the later row
// last. fill can still refuse a row for reasons of its own.
void TDataLoader::ForNamedRows(const TDataFile& file, const std::string& tag, int minCells,
                               int (*lookup)(std::string_view), const std::function<void(const TDataRow&, int)>& fill) {
  for (const TDataRow& row : file.Section(tag)) {
    int index = lookup(row[0]);
    if (index < 0)
      file.Refuse(tag, row, "Not Match Name " + row[0]);
    else if (row.Count() < minCells)
      file.Refuse(tag, row, "Short Row");
    else
      fill(row, index);
  }
}

// count is the table's own counter. A row's number comes from the rows accepted so far, not from
// its place in the file: if the third row is refused, the fourth becomes number 2. Such a shift
// can move entries the game knows by number, which CheckFixedNames looks for afterwards. accept
// runs before a number is given out.
void TDataLoader::ForTableRows(const TDataFile& file, const std::string& tag, int minCells, int& count, int capacity,
                               const std::function<bool(const TDataRow&)>& accept,
                               const std::function<void(const TDataRow&, int)>& fill) {
  for (const TDataRow& row : file.Section(tag)) {
    if (row.Count() < minCells)
      file.Refuse(tag, row, "Short Row");
    else if (count == capacity)
      file.Refuse(tag, row, "Too Many Rows");
    else if (!accept || accept(row))
      fill(row, count++);
  }
}

// "#AREAINFO" has to come first: it gives the areas their numbers and names, and the other
// sections find their areas, and the neighbours they list, by those names.
void TDataLoader::LoadAreas() {
  TDataFile file("AreaData.csv");
  const std::string info = "#AREAINFO";
  ForTableRows(file, info, 16, AreaCount, kAreaCapacity, nullptr, [&](const TDataRow& row, int i) {
    AreaRow& a = AreaData[i];
    areaLines_.push_back(row.Line);
    PutText(a.Name, row[0], file, info, row);
    PutText(a.OwnerName, row[1], file, info, row);
    int32_t* numbers[] = {&a.LabelX, &a.LabelY, &a.MiniX,  &a.MiniY,    &a.PortX,
                          &a.PortY,  &a.Value8, &a.Value9, &a.ColdProne};
    // The order of the pointers above is the order of the columns, 2 to 10. The slot texts follow
    // from column 11.
    for (int c = 0; c < 9; ++c) *numbers[c] = NumberOfCell(row[2 + c]);
    for (int k = 0; k < kSlotCount; ++k) PutText(a.SlotText[k], row[11 + k], file, info, row);
  });

  const std::string connect = "#AREACONNECT";
  ForNamedRows(file, connect, 4, AreaIndexByName, [&](const TDataRow& row, int i) {
    // Each link takes two cells from column 4 on, a name and a number. A count of 2 therefore
    // needs 8 cells, with names in 4 and 6 and numbers in 5 and 7. All checks come before the
    // first write, so a refused row leaves the area as it was.
    int32_t count = NumberOfCell(row[1]);
    if (count < 0 || count > kLinkCount) return file.Refuse(connect, row, "Bad Link Count");
    if (row.Count() < 4 + 2 * count) return file.Refuse(connect, row, "Short Row");
    for (int k = 0; k < count; ++k)
      if (!NamesArea(row[4 + 2 * k])) return file.Refuse(connect, row, "Not Match Name " + row[4 + 2 * k]);
    AreaRow& a = AreaData[i];
    a.LinkCount = count;
    a.LinkValue = NumberOfCell(row[2]);
    a.RandomLinkCount = NumberOfCell(row[3]);
    // Goes through the whole link array, not just up to count; where the row has no cell left, the
    // entry becomes kNoneName and 0.
    for (int k = 0; k < kLinkCount; ++k) {
      PutText(a.LinkName[k], row.CellOr(4 + 2 * k, kNoneName), file, connect, row);
      a.LinkNumber[k] = NumberOfCell(row.CellOr(5 + 2 * k, "0"));
    }
  });

  const std::string dist = "#AREADIST";
  // Row i, column b + 1 holds the distance from area i to area b. Columns are matched by area
  // number, not by a heading, and each row must cover all loaded areas. Nothing here makes the two
  // directions equal.
  ForNamedRows(file, dist, AreaCount + 1, AreaIndexByName, [&](const TDataRow& row, int i) {
    for (int b = 0; b < AreaCount; ++b) AreaDistance[i][b] = static_cast<uint16_t>(NumberOfCell(row[b + 1]));
  });

  const std::string land = "#LANDCONNECT";
  ForNamedRows(file, land, 1, AreaIndexByName, [&](const TDataRow& row, int i) {
    // Checked in full before anything is stored. The message may use row[1 + k] directly, because
    // a missing cell reads as kNoneName and passes, so a name that fails is really in the row.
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
  ForTableRows(file, info, 11, CampCount, kCampCapacity, nullptr, [&](const TDataRow& row, int i) {
    CampRow& c = CampData[i];
    c.Index = i;
    PutText(c.Name, row[0], file, info, row);
    int32_t* numbers[] = {&c.Money,         &c.Indus,         &c.Devel,         &c.DefenceShare,
                          &c.InvasionShare, &c.YieldRatio[0], &c.YieldRatio[1], &c.YieldRatio[2]};
    for (int k = 0; k < 8; ++k) *numbers[k] = NumberOfCell(row[1 + k]);
    c.Color = HexOfCell(row[9]);
    // An unknown capital does not cost the camp its row, which would renumber the camps after it.
    // The camp stays, with kNoneName as its capital.
    if (NamesArea(row[10])) {
      PutText(c.Capital, row[10], file, info, row);
    } else {
      file.Refuse(info, row, "Not Match Name (no capital) " + row[10]);
      c.Capital.Assign(kNoneName);
    }
  });

  ForNamedRows(file, "#CAMPNEGO", 3, CampIndexByName, [&](const TDataRow& row, int i) {
    CampData[i].Doumei = NumberOfCell(row[1]);
    CampData[i].Fusen = NumberOfCell(row[2]);
  });
  // Column b + 1 is the relation to camp b, in the order of "#CAMPINFO", so the row needs one cell
  // more than there are camps.
  ForNamedRows(file, "#CAMPRELATION", CampCount + 1, CampIndexByName, [&](const TDataRow& row, int i) {
    for (int b = 0; b < CampCount; ++b) CampData[i].Relation[b] = NumberOfCell(row[b + 1]);
  });
}

// Production lists name arms, so they are read once the arms are known.
void TDataLoader::LoadProducts() {
  const std::string tag = "#CAMPPRODUCT";
  const TDataFile& file = *campFile_;
  ForNamedRows(file, tag, 1, CampIndexByName, [&](const TDataRow& row, int i) {
    // entry moves on only when a name is stored, so an unknown arms name leaves no gap. The cells
    // A, unknown, B, kNoneName give Product[0] = A, Product[1] = B and Product[2] = kNoneName. The
    // first kNoneName is stored and ends the list; cells after it are not read.
    int entry = 0;
    for (int c = 1; c < row.Count() && entry < kProductLoadMax; ++c) {
      const std::string& name = row[c];
      if (name != kNoneName && ArmsIndexByName(name) < 0) {
        file.Refuse(tag, row, "Not Match Name " + name);
        continue;
      }
      PutText(CampData[i].Product[entry++], name, file, tag, row);
      if (name == kNoneName) break;
    }
  });
}

void TDataLoader::LoadInsts() {
  TDataFile file("InstData.csv");
  const std::string info = "#INSTINFO";
  ForTableRows(file, info, 17, InstTypeCount, kInstTypeCapacity, nullptr, [&](const TDataRow& row, int i) {
    InstRow& t = InstData[i];
    PutText(t.TypeName, row[0], file, info, row);
    t.Category = NumberOfCell(row[1]);
    int32_t* numbers[] = {&t.MoneyYield, &t.IndusYield, &t.DevelYield, &t.Capacity,   &t.Defence,
                          &t.Flags,      &t.DomainBits, &t.BuildMoney, &t.BuildIndus, &t.BuildTurns};
    for (int k = 0; k < 10; ++k) *numbers[k] = NumberOfCell(row[2 + k]);
    PutText(t.BaseType, row[12], file, info, row);
    PutText(t.TypeText13, row[13], file, info, row);
    t.MaxHP = NumberOfCell(row[14]);
    t.ComWeight = NumberOfCell(row[15]);
    PutText(t.Description, row[16], file, info, row);
    t.HP = t.MaxHP;
    t.Fixed100 = 100;
  });
  // Turns the BaseType references round: each type collects the types that name it as their base.
  // This needs a second pass because such a type may stand later in the file. If types 4 and 7 are
  // based on type 2, type 2 gets 4 and then 7; those beyond kUpgradeCount are left out.
  for (int t = 0; t < InstTypeCount; ++t) {
    int next = 0;
    for (int u = 0; u < InstTypeCount && next < kUpgradeCount; ++u)
      if (InstData[u].BaseType.View() == InstData[t].TypeName.View())
        InstData[t].Upgrade[next++] = InstData[u].TypeName;
  }
}

// Shared by the arms table and the troop rows, which keep these columns in different places. With
// overrides set, a kNoneName cell means "keep the arms table's value" and is not tested.
bool TDataLoader::CheckStrength(const TDataFile& file, const std::string& tag, const TDataRow& row, int strengthCol,
                                int defenceCol, bool overrides) {
  // strength divides and log2 takes defence + 1
  bool strengthGiven = !overrides || row[strengthCol] != kNoneName;
  bool defenceGiven = !overrides || row[defenceCol] != kNoneName;
  if (strengthGiven && NumberOfCell(row[strengthCol]) <= 0) {
    file.Refuse(tag, row, "Bad Full Strength " + row[strengthCol]);
    return false;
  }
  if (defenceGiven && NumberOfCell(row[defenceCol]) < (overrides ? -1 : 0)) {
    file.Refuse(tag, row, "Bad Defence " + row[defenceCol]);
    return false;
  }
  return true;
}

// Reads cells up to column 27 without testing the row's length; the 28 cells LoadArms demands
// cover that. Column 2 gives both the class and whether the fire is indirect.
void TDataLoader::ReadArms(ArmsRow& a, const TDataRow& row, const TDataFile& file, const std::string& tag) {
  PutText(a.CampName, row[0], file, tag, row);
  a.Domain = DomainOfCell(row[1]);
  a.Class = ClassOfCell(row[2]);
  a.IndirectFire = IndirectFireOfCell(row[2]);
  PutText(a.Name, row[3], file, tag, row);
  PutText(a.ShortName, row[4], file, tag, row);
  PutText(a.PictureKey, row[5], file, tag, row);
  int32_t* numbers[] = {&a.DevCost,   &a.PriceMoney,   &a.PriceIndus, &a.MoveRange,  &a.Defence,
                        &a.Evasion,   &a.AttackAir,    &a.AttackLand, &a.AttackInst, &a.AttackShip,
                        &a.AttackSub, &a.FullStrength, &a.ProdTurns,  &a.DevTurns};
  for (int k = 0; k < 14; ++k) *numbers[k] = NumberOfCell(row[6 + k]);
  PutText(a.PlaneArms, row[20], file, tag, row);
  PutText(a.Prerequisite, row[21], file, tag, row);
  for (int k = 0; k < kRefitCount; ++k) PutText(a.RefitTarget[k], row[22 + k], file, tag, row);
  a.Tier = NumberOfCell(row[27]);
  // Arms that cost nothing to develop are available from the start; the others begin locked.
  a.DevState = a.DevCost == 0 ? kDevDone : kDevLocked;
}

void TDataLoader::LoadArms() {
  TDataFile file("ArmsData.csv");
  const std::string info = "#ARMINFO";
  // Columns 17 and 10 are FullStrength and Defence as ReadArms lays them out: number columns start
  // at 6, and these are entries 11 and 4. Keep them in step if the columns move.
  auto sound = [&](const TDataRow& row) { return CheckStrength(file, info, row, 17, 10, false); };
  ForTableRows(file, info, 28, ArmsCount, kArmsCapacity, sound, [&](const TDataRow& row, int i) {
    ArmsRow& a = ArmsData[i];
    a.Index = i;
    ReadArms(a, row, file, info);
  });
}

// Owners can't be checked while the areas are read, as the camps are loaded later. An unknown
// owner is replaced by the unaffiliated camp, which CheckFixedNames must already have found.
void TDataLoader::CheckOwners() {
  for (int i = 0; i < AreaCount; ++i) {
    if (CampIndexByName(AreaData[i].OwnerName.View()) >= 0) continue;
    DebugLog("Err:Not Match Name (owner " + AreaData[i].OwnerName.Str() +
             ") @ LoadGameData AreaData.csv #AREAINFO line " + IntToStr(areaLines_[static_cast<std::size_t>(i)]));
    AreaData[i].OwnerName.Assign(kUnaffiliatedName());
  }
}

// Gathers all problems instead of stopping at the first, so that one message can show them
// together. An empty result means the data set is accepted.
std::string TDataLoader::CheckFixedNames() {
  std::string problems;
  auto problem = [&](const std::string& text) {
    DebugLog("Err:" + text + " @ LoadGameData");
    problems += text + "\r\n";
  };
  bool seaKnown = InstTypeIndexByName(kSeaType()) >= 0;
  // Starts false when there are too few areas, which also keeps the loop below inside the loaded
  // rows.
  bool seaRows = AreaCount >= kSeaZoneCount && seaKnown;
  for (int i = 0; i < kSeaZoneCount && seaRows; ++i) {
    std::string text = AreaData[i].SlotText[0].Str();
    // A slot text may carry more after a colon; only the part before it is the installation type,
    // so "X:50" is compared as "X".
    seaRows = (text.find(':') != std::string::npos ? StrBefore(":", text) : text) == kSeaType();
  }
  if (!seaRows) problem(u8"AreaData.csv：エリア0～19が海ではありません"_sj);
  if (ArmsCount <= kTransportArms || ArmsData[kTransportArms].Class != kClassTransport)
    problem(u8"ArmsData.csv：兵器205が輸送船ではありません"_sj);
  if (InstTypeCount < 1 || InstData[0].TypeName != kVacantType())
    problem(u8"InstData.csv：施設0が空き地ではありません"_sj);
  for (const std::string* camp : {&kIndependentName(), &kUnaffiliatedName()})
    if (CampIndexByName(*camp) < 0) problem(u8"CampData.csv：勢力がありません："_sj + *camp);
  return problems;
}

// Changes the arms row it is given. LoadButai passes the shared row in ArmsData, so a value given
// for one troop also holds for later troops of the same arms. Column 3 is left out because it is
// the name the arms were found by.
void TDataLoader::ApplyOverrides(ArmsRow& a, const TDataRow& row, const TDataFile& file, const std::string& tag) {
  auto given = [&](int c) { return row[c] != kNoneName; };
  if (given(0)) PutText(a.CampName, row[0], file, tag, row);
  if (given(1)) a.Domain = DomainOfCell(row[1]);
  if (given(2)) a.Class = ClassOfCell(row[2]);
  if (given(4)) PutText(a.PictureKey, row[4], file, tag, row);
  int32_t* numbers[] = {&a.DevCost,   &a.PriceMoney, &a.PriceIndus, &a.MoveRange,  &a.Defence,   &a.Evasion,
                        &a.AttackAir, &a.AttackLand, &a.AttackInst, &a.AttackShip, &a.AttackSub, &a.FullStrength};
  for (int k = 0; k < 12; ++k)
    if (given(5 + k)) *numbers[k] = NumberOfCell(row[5 + k]);
}

void TDataLoader::LoadButai() {
  TDataFile file("ButaiData.csv");
  const std::string info = "#BUTAIINFO";
  // Must run after ApplyOverrides, since the full strength may have just been changed. The -1
  // values mean no destination, target or ordered area yet.
  auto startTroop = [](TButai* b) {
    b->Rec.Strength = b->Rec.MaxStrength = b->Arms->FullStrength;
    b->Rec.MoveArea = b->Rec.MoveSlot = b->Rec.AITarget = b->Rec.OrderedArea = -1;
    b->Rec.Serial = GameState.NextTroopSerial++;
  };
  for (const TDataRow& row : file.Section(info)) {
    if (row.Count() < 22) {
      file.Refuse(info, row, "Short Row");
      continue;
    }
    int arms = ArmsIndexByName(row[3]);
    const std::string& camp = row[18];
    const std::string& area = row[19];
    int slot = NumberOfCell(row[20]);
    int areaIndex = AreaIndexByName(area);
    if (arms < 0) {
      file.Refuse(info, row, "Not Match Name " + row[3]);
      continue;
    }
    if (camp != kUnaffiliatedName() && CampIndexByName(camp) < 0) {
      file.Refuse(info, row, "Not Match Name " + camp);
      continue;
    }
    // kExitArea is accepted though it need not be in the area table; areaIndex is then -1 and the
    // slot check below is passed over.
    if (area != kExitArea && areaIndex < 0) {
      file.Refuse(info, row, "Not Match Name " + area);
      continue;
    }
    // A slot of -1 is allowed and puts the troop in none of the area's slots.
    if (slot < -1 || slot >= kSlotCount) {
      file.Refuse(info, row, "Bad Slot " + row[20]);
      continue;
    }
    // A troop placed in a slot needs a known installation type there, again taken from the text
    // before the colon.
    if (areaIndex >= 0 && slot >= 0) {
      std::string text = AreaData[areaIndex].SlotText[slot].Str();
      if (InstTypeIndexByName(text.find(':') != std::string::npos ? StrBefore(":", text) : text) < 0) {
        file.Refuse(info, row, "No Installation In Slot " + row[20]);
        continue;
      }
    }
    // The last check that can refuse the row, so a refused row has not touched the arms table.
    // Columns 16 and 9 are FullStrength and Defence in the layout of ApplyOverrides.
    if (!CheckStrength(file, info, row, 16, 9, true)) continue;
    ApplyOverrides(ArmsData[arms], row, file, info);

    TButai* b = s_.AppendButai(arms);
    PutText(b->Rec.Name, row[17], file, info, row);
    PutText(b->Rec.CampName, camp, file, info, row);
    PutText(b->Rec.AreaName, area, file, info, row);
    b->Rec.SlotIndex = slot;
    b->Rec.Value21 = NumberOfCell(row[21]);
    startTroop(b);
    // A carrier brings its plane as a second troop, made from the arms named in PlaneArms. If that
    // name is unknown, the carrier stays in the game without a plane.
    if (b->Class() != kClassCarrier) continue;
    int planeArms = ArmsIndexByName(b->Arms->PlaneArms.View());
    if (planeArms < 0) {
      file.Refuse(info, row, "Not Match Name (plane) " + b->Arms->PlaneArms.Str());
      continue;
    }
    TButai* plane = s_.AppendButai(planeArms);
    // The plane is named after the carrier's arms, not after the carrier troop itself.
    plane->Rec.Name = b->Arms->Name;
    plane->Rec.CampName = b->Rec.CampName;
    plane->Rec.AreaName = b->Rec.AreaName;
    plane->Rec.SlotIndex = b->Rec.SlotIndex;
    plane->Rec.Value21 = b->Rec.Value21;
    startTroop(plane);
    // The pair is tied by serial and by pointers both ways. The carrier needs its serial before
    // this: a carrier numbered 7 gets plane 8, whose CarrierSerial is 7.
    plane->Rec.CarrierSerial = b->Rec.Serial;
    plane->Carrier = b;
    b->Plane = plane;
  }
}

// Returns false with the reasons in LoadErrorText if the fixed entries are wrong; the tables then
// keep what was read, but no troops are created. Refused single rows do not make it fail.
bool TSLGState::LoadGameData() {
  // nothing of the last game may leak into this one
  ClearTables();
  LoadErrorText.clear();
  TDataLoader loader(*this);
  loader.LoadAreas();
  loader.LoadCamps();
  loader.LoadInsts();
  loader.LoadArms();
  loader.LoadProducts();
  std::string problems = loader.CheckFixedNames();
  if (!problems.empty()) {
    LoadErrorText = u8"データファイルに誤りがあります。\r\n"_sj + problems;
    return false;
  }
  loader.CheckOwners();
  loader.LoadButai();
  return true;
}
