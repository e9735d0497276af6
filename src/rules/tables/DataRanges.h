#pragma once
// The values the number columns of the data tables may hold: what the rules can
// compute with in 32-bit integers. Price times strength (replenishment), attack
// times evasion summed over a full slot, strength times attack (power), funds
// less a cost and a capital's yield + 10 all stay well inside. "Any" columns are
// only kept, compared or used as bit masks. A saved game's records are held to
// the same ranges.
#include <algorithm>
#include <cstdint>

#include "rules/tables/Tables.h"

struct TRange {
  int32_t Lo, Hi;
  constexpr bool Holds(int32_t v) const { return v >= Lo && v <= Hi; }
};
constexpr TRange kAny{INT32_MIN, INT32_MAX};
constexpr TRange kPoint{-1'000'000, 1'000'000};  // map points; -1 no marker
constexpr TRange kStock{0, 100'000'000};         // a camp's funds, industry, points
constexpr TRange kPercent{0, 100};               // shares and relations
constexpr TRange kYield{0, 1'000'000};
constexpr TRange kCost{0, 1'000'000};  // prices, development and construction costs
constexpr TRange kTurns{0, 1000};
constexpr TRange kCapacity{0, kMaxInstCapacity};
constexpr TRange kDefence{0, 10'000};
constexpr TRange kHitPoints{0, 1'000'000};
constexpr TRange kWeight{0, 10'000};
constexpr TRange kAttack{0, 1000};
constexpr TRange kEvasion{0, 1000};
constexpr TRange kStrength{1, 1000};  // divides
constexpr TRange kMove{0, 1000};
constexpr TRange kDistance{0, UINT16_MAX};
constexpr TRange kLinks{0, kLinkCount};
// A stock in play: a script's construction is paid unchecked and a script may
// subtract, so a camp can fall into debt, as deep as the ceiling is high.
constexpr TRange kStockInPlay{-kStock.Hi, kStock.Hi};

// a + b held inside r: stocks and counters that only grow stop at their ceiling
// rather than wrap, and a sum of them never overflows on the way.
constexpr int32_t AddWithin(int32_t a, int64_t b, TRange r) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, r.Lo, r.Hi));
}

// a script's bonus to an area's defence: no more than an installation's own
constexpr TRange kDefenceBonus{-kDefence.Hi, kDefence.Hi};

// A number column of a table row: the field, its column in the data file and
// its range.
template <class Row>
struct TNumberField {
  int32_t Row::*Field;
  int Col;
  TRange Range;
};

// "#AREAINFO".
inline constexpr TNumberField<AreaRow> kAreaNumbers[] = {
    {&AreaRow::LabelX, 2, kPoint}, {&AreaRow::LabelY, 3, kPoint}, {&AreaRow::MiniX, 4, kPoint},
    {&AreaRow::MiniY, 5, kPoint},  {&AreaRow::PortX, 6, kPoint},  {&AreaRow::PortY, 7, kPoint},
    {&AreaRow::Value8, 8, kAny},   {&AreaRow::Value9, 9, kAny},   {&AreaRow::ColdProne, 10, kAny},
};

// "#CAMPINFO", but for the yield ratios (any) and the colour (hexadecimal).
inline constexpr TNumberField<CampRow> kCampNumbers[] = {
    {&CampRow::Money, 1, kStock},         {&CampRow::Indus, 2, kStock},
    {&CampRow::Devel, 3, kStock},         {&CampRow::DefenceShare, 4, kPercent},
    {&CampRow::InvasionShare, 5, kPercent},
};

// "#ARMINFO"; a "#BUTAIINFO" row overrides columns 6 to 17 in its columns 5 to 16.
inline constexpr TNumberField<ArmsRow> kArmsNumbers[] = {
    {&ArmsRow::DevCost, 6, kCost},       {&ArmsRow::PriceMoney, 7, kCost},    {&ArmsRow::PriceIndus, 8, kCost},
    {&ArmsRow::MoveRange, 9, kMove},     {&ArmsRow::Defence, 10, kDefence},   {&ArmsRow::Evasion, 11, kEvasion},
    {&ArmsRow::AttackAir, 12, kAttack},  {&ArmsRow::AttackLand, 13, kAttack}, {&ArmsRow::AttackInst, 14, kAttack},
    {&ArmsRow::AttackShip, 15, kAttack}, {&ArmsRow::AttackSub, 16, kAttack},  {&ArmsRow::FullStrength, 17, kStrength},
    {&ArmsRow::ProdTurns, 18, kTurns},   {&ArmsRow::DevTurns, 19, kTurns},    {&ArmsRow::Tier, 27, kAny},
};

// "#INSTINFO".
inline constexpr TNumberField<InstRow> kInstNumbers[] = {
    {&InstRow::Category, 1, kAny},      {&InstRow::MoneyYield, 2, kYield},  {&InstRow::IndusYield, 3, kYield},
    {&InstRow::DevelYield, 4, kYield},  {&InstRow::Capacity, 5, kCapacity}, {&InstRow::Defence, 6, kDefence},
    {&InstRow::Flags, 7, kAny},         {&InstRow::DomainBits, 8, kAny},    {&InstRow::BuildMoney, 9, kCost},
    {&InstRow::BuildIndus, 10, kCost},  {&InstRow::BuildTurns, 11, kTurns}, {&InstRow::MaxHP, 14, kHitPoints},
    {&InstRow::ComWeight, 15, kWeight},
};
