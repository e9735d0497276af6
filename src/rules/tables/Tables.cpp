/*
 * Holds the process-wide tables of areas, camps, installation types and arms, and turns cell text
 * into the numbers their rows keep. Name lookups scan only the rows below each table's count, so
 * the arrays and counts must change together. Letter cells become positions in fixed strings, and
 * number cells pass a digit check before conversion, so that malformed text gives 0 while an
 * oversized number gives no value.
 */
#include "rules/tables/Tables.h"

#include "platform/NumRules.h"
#include "platform/Sjis.h"

AreaRow AreaData[kAreaCapacity];
CampRow CampData[kCampCapacity];
InstRow InstData[kInstTypeCapacity];
ArmsRow ArmsData[kArmsCapacity];
uint16_t AreaDistance[kAreaCapacity][kAreaCapacity];
int AreaCount = 0, CampCount = 0, InstTypeCount = 0, ArmsCount = 0;

// Zeroing the bytes is enough because the rows are trivially copyable. With the counts at 0 too,
// every name lookup returns -1 until rows are counted again.
void ClearTables() {
  std::memset(AreaData, 0, sizeof(AreaData));
  std::memset(CampData, 0, sizeof(CampData));
  std::memset(InstData, 0, sizeof(InstData));
  std::memset(ArmsData, 0, sizeof(ArmsData));
  std::memset(AreaDistance, 0, sizeof(AreaDistance));
  AreaCount = CampCount = InstTypeCount = ArmsCount = 0;
}

namespace {
template <typename Row, typename Key>
int IndexByName(const Row* rows, int count, Key key, std::string_view name) {
  for (int i = 0; i < count; ++i)
    if ((rows[i].*key).View() == name) return i;
  return -1;
}
}  // namespace

int AreaIndexByName(std::string_view name) { return IndexByName(AreaData, AreaCount, &AreaRow::Name, name); }
int CampIndexByName(std::string_view name) { return IndexByName(CampData, CampCount, &CampRow::Name, name); }
int InstTypeIndexByName(std::string_view name) {
  return IndexByName(InstData, InstTypeCount, &InstRow::TypeName, name);
}
int ArmsIndexByName(std::string_view name) { return IndexByName(ArmsData, ArmsCount, &ArmsRow::Name, name); }

const std::string& kSeaType() { return u8"海"_sj; }
const std::string& kVacantType() { return u8"空き地"_sj; }
const std::string& kIndependentName() { return u8"独立勢力"_sj; }
const std::string& kUnaffiliatedName() { return u8"無所属"_sj; }
const std::string& kAmericaName() { return u8"アメリカ"_sj; }
const std::string& kDomainLetters() { return u8"陸海空"_sj; }
// The order is part of the rules: the kClass constants are positions in this string, so 兵 must
// stay at 7 and 母 at 10.
const std::string& kClassLetters() { return u8"戦攻爆装突対砲兵駆艦母潜輸載"_sj; }
const std::string& kIndirectLetters() { return u8"爆対砲駆艦母"_sj; }

// An absent cell gives the same 0 as the first letter, so callers cannot tell them apart. 海 in 陸海空
// is found at byte 2, giving 1.
int32_t LetterIndex(std::string_view letters, std::string_view cell) {
  if (cell.empty()) return 0;
  std::size_t p = SjisFind(letters, cell);
  if (p == std::string_view::npos) return 0;
  return static_cast<int32_t>(p / 2);  // two bytes a letter
}

int32_t IndirectFireOfCell(std::string_view cell) {
  // Only presence counts, not position: 爆 is found at offset 0 and still gives 1.
  return !cell.empty() && SjisFind(kIndirectLetters(), cell) != std::string_view::npos ? 1 : 0;
}

namespace {
// Digits only (decimal after an optional sign, or hexadecimal without one).
bool IsNumberText(std::string_view s, bool hex) {
  if (!hex && !s.empty() && (s[0] == '-' || s[0] == '+')) s.remove_prefix(1);
  if (s.empty()) return false;
  for (char c : s)
    if (!(c >= '0' && c <= '9') && !(hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))) return false;
  return true;
}

// The platform's conversion, which gives its default for a number too large too.
std::optional<int32_t> Convert(std::string_view text, std::string_view digits, bool hex) {
  if (!IsNumberText(digits, hex)) return 0;
  int32_t v = StrToIntDef(text, 0);
  // A 0 may be the value or the default, so a second call with default 1 decides: "0" gives 0
  // again, while "99999999999" gives 1 and so no value.
  if (v == 0 && StrToIntDef(text, 1) == 1) return std::nullopt;
  return v;
}
}  // namespace

std::optional<int32_t> NumberOfCell(std::string_view cell) { return Convert(cell, cell, false); }

std::optional<int32_t> HexOfCell(std::string_view cell) {
  // The prefix selects hexadecimal, so "FF" becomes "$FF", or 255. The digit check sees the bare
  // cell, so one already starting with "$" gives 0.
  std::string hex(1, '$');
  hex.append(cell);
  return Convert(hex, cell, true);
}

// The order must match kClassLetters, whose positions index this array.
const std::array<std::string, 14>& ArmsClassNames() {
  static const std::array<std::string, 14> names = {u8"戦闘機　"_sj, u8"攻撃機　"_sj, u8"爆撃機　"_sj, u8"戦車　　"_sj,
                                                    u8"駆逐戦車"_sj, u8"対空砲　"_sj, u8"砲　　　"_sj, u8"歩兵　　"_sj,
                                                    u8"駆逐艦　"_sj, u8"戦闘艦　"_sj, u8"航空母艦"_sj, u8"潜水艦　"_sj,
                                                    u8"輸送艦　"_sj, u8"艦載機　"_sj};
  return names;
}

std::string_view ArmsClassName(int32_t Class) {
  const auto& names = ArmsClassNames();
  return Class >= 0 && Class < static_cast<int32_t>(names.size())
             ? std::string_view(names[static_cast<std::size_t>(Class)])
             : std::string_view();
}
