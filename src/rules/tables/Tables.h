#pragma once
// The strategy game's world as fixed-size rows: areas, camps, installation types,
// arms, and the area distances. The rows are a file format (saved games copy them
// whole), so they are packed and every offset is pinned below.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/FixedString.h"
#include "platform/Sjis.h"

using TName32 = TFixedString<32>;
static_assert(sizeof(TName32) == 33);

constexpr int kAreaCapacity = 100;
constexpr int kCampCapacity = 50;
constexpr int kInstTypeCapacity = 30;
constexpr int kArmsCapacity = 250;
constexpr int kSlotCount = 5;
constexpr int kLinkCount = 11;
constexpr int kProductCount = 53;
constexpr int kProductLoadMax = 52;  // entry 52 is never filled from the file
constexpr int kUpgradeCount = 5;
constexpr int kRefitCount = 5;
constexpr int kSeaZoneCount = 20;    // areas 0 to 19
constexpr int kFirstMajorCamp = 3;   // camps 0 to 2 are minor camps
constexpr int kTransportArms = 205;  // land troops at sea turn into this row
// The most that an installation type may hold.
constexpr int kMaxInstCapacity = 1000;

// Arms domains, and the domain mask bits built from them.
enum : int32_t { kDomainLand = 0, kDomainSea = 1, kDomainAir = 2 };
inline int32_t DomainBit(int32_t domain) { return domain >= 0 && domain <= 2 ? 1 << domain : 0; }
// Arms classes by position in the class letters.
enum : int32_t {
  kClassInfantry = 7,
  kClassCarrier = 10,
  kClassTransport = 12,
  kClassCarriedPlane = 13,
};
// Installation flags.
enum : int32_t { kInstCapital = 1, kInstPort = 2, kInstAirfield = 4, kInstLinkedPort = 3 };
constexpr int32_t kInstCategoryLab = 2;
// Troop status.
enum : int32_t { kStatusIdle = 0, kStatusRefit = 1, kStatusProducing = 3, kStatusOrdered = 4 };
// Installation jobs.
constexpr int32_t kJobDevelop = 65536;
constexpr int32_t kJobProduce = 131072;
// Arms development state.
enum : int32_t { kDevLocked = 0, kDevDone = 1, kDevRunning = 2 };

#pragma pack(push, 1)

struct AreaRow {
  TName32 Name;
  TName32 OwnerName;
  TName32 SlotText[kSlotCount];
  uint8_t Unused231;
  int32_t LinkCount;
  int32_t LinkValue;
  int32_t RandomLinkCount;
  TName32 LinkName[kLinkCount];
  uint8_t Unused607;
  int32_t LinkNumber[kLinkCount];
  TName32 LandLink[kLinkCount];
  uint8_t Unused1015;
  int32_t Reserved1016;
  int32_t LabelX, LabelY;
  int32_t MiniX, MiniY;
  int32_t PortX, PortY;
  int32_t Value8, Value9;
  int32_t OwnerIndex;
  int32_t ColdProne;
  int32_t DefenceBonus;
  uint8_t Unused1064[60];

  // The last valid link (a coastal area's sea zone); empty without links.
  std::string_view LastLink() const {
    return LinkCount >= 1 && LinkCount <= kLinkCount ? LinkName[LinkCount - 1].View() : std::string_view();
  }
};

struct CampRow {
  int32_t Index;
  TName32 Name;
  uint8_t Unused37[7];
  int32_t Money;
  int32_t Indus;
  int32_t Devel;
  int32_t DefenceShare;
  int32_t InvasionShare;
  int32_t YieldRatio[3];
  int32_t Color;
  int32_t Doumei;
  int32_t Fusen;
  TName32 Product[kProductCount];
  TName32 Capital;
  uint8_t Unused1870[2];
  int32_t Relation[kCampCapacity];
  uint8_t Emergency;
  uint8_t Unused2073[3];
  int32_t UnmetNeedTotal;
  uint8_t Unused2080[64];
};

// An installation type, and the same layout as every installation's record.
struct InstRow {
  int32_t Unused0;
  TName32 TypeName;
  TName32 InstName;
  uint8_t Unused70[2];
  int32_t MoneyYield;
  int32_t IndusYield;
  int32_t DevelYield;
  int32_t Capacity;
  int32_t Defence;
  int32_t Category;
  int32_t Flags;
  int32_t DomainBits;
  int32_t Unused104;
  int32_t BuildMoney;
  int32_t BuildIndus;
  int32_t BuildTurns;
  TName32 BaseType;
  TName32 TypeText13;
  TName32 Upgrade[kUpgradeCount];
  uint8_t Unused351;
  int32_t ComWeight;
  TFixedString<40> Description;
  uint8_t Unused397[3];
  int32_t Job;
  int32_t HP;
  int32_t MaxHP;
  int32_t Unused412;
  int32_t Fixed100;
  int32_t BuildTarget;
  int32_t BuildTurnsLeft;
  int32_t AreaIndex;
  int32_t SlotIndex;
  TName32 OwnerName;
  uint8_t Unused469[67];
};

struct ArmsRow {
  int32_t Index;
  TName32 Name;
  TFixedString<15> ShortName;
  uint8_t Unused53[3];
  int32_t Domain;
  int32_t Class;
  TName32 CampName;
  TName32 PictureKey;
  uint8_t Unused130[2];
  int32_t DevCost;
  int32_t PriceMoney;
  int32_t PriceIndus;
  int32_t MoveRange;
  int32_t Defence;
  int32_t Evasion;
  int32_t ProdTurns;
  int32_t DevTurns;
  int32_t AttackAir;
  int32_t AttackLand;
  int32_t AttackInst;
  int32_t AttackShip;
  int32_t AttackSub;
  int32_t FullStrength;
  TName32 Prerequisite;
  TName32 RefitTarget[kRefitCount];
  uint8_t Unused386[2];
  int32_t DevState;
  int32_t LabSlot;
  int32_t LabArea;
  int32_t DevTurnsLeft;
  int32_t IndirectFire;
  TName32 PlaneArms;
  uint8_t Unused441[163];
  int32_t Tier;

  int32_t AttackSum() const { return AttackAir + AttackLand + AttackInst + AttackShip + AttackSub; }
};

#pragma pack(pop)

static_assert(sizeof(AreaRow) == 1124);
static_assert(offsetof(AreaRow, SlotText) == 66 && offsetof(AreaRow, LinkCount) == 232);
static_assert(offsetof(AreaRow, LinkName) == 244 && offsetof(AreaRow, LinkNumber) == 608);
static_assert(offsetof(AreaRow, LandLink) == 652 && offsetof(AreaRow, Reserved1016) == 1016);
static_assert(offsetof(AreaRow, LabelX) == 1020 && offsetof(AreaRow, OwnerIndex) == 1052);
static_assert(offsetof(AreaRow, ColdProne) == 1056 && offsetof(AreaRow, DefenceBonus) == 1060);
static_assert(sizeof(CampRow) == 2144);
static_assert(offsetof(CampRow, Money) == 44 && offsetof(CampRow, Color) == 76);
static_assert(offsetof(CampRow, Doumei) == 80 && offsetof(CampRow, Product) == 88);
static_assert(offsetof(CampRow, Capital) == 1837 && offsetof(CampRow, Relation) == 1872);
static_assert(offsetof(CampRow, Emergency) == 2072 && offsetof(CampRow, UnmetNeedTotal) == 2076);
static_assert(sizeof(InstRow) == 536);
static_assert(offsetof(InstRow, InstName) == 37 && offsetof(InstRow, MoneyYield) == 72);
static_assert(offsetof(InstRow, Flags) == 96 && offsetof(InstRow, BuildMoney) == 108);
static_assert(offsetof(InstRow, BaseType) == 120 && offsetof(InstRow, Upgrade) == 186);
static_assert(offsetof(InstRow, ComWeight) == 352 && offsetof(InstRow, Description) == 356);
static_assert(offsetof(InstRow, Job) == 400 && offsetof(InstRow, MaxHP) == 408);
static_assert(offsetof(InstRow, Fixed100) == 416 && offsetof(InstRow, AreaIndex) == 428);
static_assert(offsetof(InstRow, OwnerName) == 436);
static_assert(sizeof(ArmsRow) == 608);
static_assert(offsetof(ArmsRow, ShortName) == 37 && offsetof(ArmsRow, Domain) == 56);
static_assert(offsetof(ArmsRow, CampName) == 64 && offsetof(ArmsRow, DevCost) == 132);
static_assert(offsetof(ArmsRow, AttackAir) == 164 && offsetof(ArmsRow, FullStrength) == 184);
static_assert(offsetof(ArmsRow, Prerequisite) == 188 && offsetof(ArmsRow, RefitTarget) == 221);
static_assert(offsetof(ArmsRow, DevState) == 388 && offsetof(ArmsRow, IndirectFire) == 404);
static_assert(offsetof(ArmsRow, PlaneArms) == 408 && offsetof(ArmsRow, Tier) == 604);

// Saved games copy rows whole.
static_assert(std::is_trivially_copyable_v<AreaRow> && std::is_trivially_copyable_v<CampRow> &&
              std::is_trivially_copyable_v<InstRow> && std::is_trivially_copyable_v<ArmsRow>);

// The tables (process-wide; saved games write the first three whole).
extern AreaRow AreaData[kAreaCapacity];
extern CampRow CampData[kCampCapacity];
extern InstRow InstData[kInstTypeCapacity];
extern ArmsRow ArmsData[kArmsCapacity];
extern uint16_t AreaDistance[kAreaCapacity][kAreaCapacity];
extern int AreaCount, CampCount, InstTypeCount, ArmsCount;

// Zeroes every table and count.
void ClearTables();

// First row whose name equals name byte for byte; -1 when none.
int AreaIndexByName(std::string_view name);
int CampIndexByName(std::string_view name);
int InstTypeIndexByName(std::string_view name);
int ArmsIndexByName(std::string_view name);

// The names the game fixes.
const std::string& kSeaType();     // "海"
const std::string& kVacantType();  // "空き地"
constexpr std::string_view kNoInstType = "-1";
constexpr std::string_view kNoneName = "-1";
constexpr std::string_view kExitArea = "A_EXIT";
const std::string& kIndependentName();   // "独立勢力"
const std::string& kUnaffiliatedName();  // "無所属"
const std::string& kAmericaName();       // "アメリカ"
const std::string& kDomainLetters();     // "陸海空"
const std::string& kClassLetters();      // "戦攻爆装突対砲兵駆艦母潜輸載"
const std::string& kIndirectLetters();   // "爆対砲駆艦母"

// Cell conversions of the arms table: position of the cell among the letters,
// 0 when absent or empty.
int32_t LetterIndex(std::string_view letters, std::string_view cell);
inline int32_t DomainOfCell(std::string_view cell) { return LetterIndex(kDomainLetters(), cell); }
inline int32_t ClassOfCell(std::string_view cell) { return LetterIndex(kClassLetters(), cell); }
int32_t IndirectFireOfCell(std::string_view cell);
// A decimal cell; 0 when it is no number, none when it is a number that does not
// fit 32 bits (the loader refuses it).
std::optional<int32_t> NumberOfCell(std::string_view cell);
// A hexadecimal colour cell ("$" + cell); 0 when it is no number, none past 32 bits.
std::optional<int32_t> HexOfCell(std::string_view cell);

// The 14 arms class names by class 0 to 13, each four full-width characters (Shift-JIS).
const std::array<std::string, 14>& ArmsClassNames();
// The name of one class; empty for a class of no name.
std::string_view ArmsClassName(int32_t Class);
