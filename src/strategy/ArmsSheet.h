#pragma once
// The faces of the arms sheets: the read-only sheet of the arms chart, and the
// pieces the development, refit and production sheets are drawn from (the
// illustration, the outlined name, the column of eight combat values plain or
// compared with another arms).
#include <array>
#include <cstdint>

#include "framework/ABitmap.h"
#include "platform/Font.h"
#include "rules/tables/Tables.h"

// The eight combat values in the order the sheets list them: attack against
// air, land, installations, ships, submarines, defence, evasion, move range.
std::array<int32_t, 8> ArmsSheetValues(const ArmsRow& A);

// "Il_A" + picture key + ".jpg" drawn whole at (X, Y).
void DrawArmsIllustration(TABitmap& Sheet, const ArmsRow& A, int X, int Y);
// The arms name (unescaped) in white at height 20 with a black one-pixel outline.
void DrawArmsTitle(TABitmap& Sheet, const ArmsRow& A, int X, int Y);
// The eight values one under the other from Y in steps of Step: "%3d" at
// PlainX, or, against Old, "old ⇒ new (diff)" lines at ChangeX (Font draws the
// arrow).
void DrawArmsValueColumn(TABitmap& Sheet, const TFont& Font, const ArmsRow& A, const ArmsRow* Old,
                         const TABitmap& Strip, int PlainX, int ChangeX, int Y, int Step);

// The arms chart's read-only sheet, drawn on a fresh "Dlg_Detail.jpg": the
// illustration, name and class, the values, costs and turns, all in the one
// strip.
void DrawArmsSheet(TABitmap& Sheet, const ArmsRow& A, const TABitmap& Strip);
