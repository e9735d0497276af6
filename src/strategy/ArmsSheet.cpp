/*
 * Draws an arms row onto a sheet picture the caller supplies. ArmsSheetValues fixes the order of
 * the eight combat values for the column drawing, while DrawArmsSheet places its thirteen numbers
 * from a table of its own. Nothing is erased first, so the caller must pass a clean picture.
 */
#include "strategy/ArmsSheet.h"

#include <string>

#include "framework/ABitmapEtcs.h"
#include "framework/DrawHelpers.h"
#include "framework/StgLoaders.h"
#include "framework/SysMes.h"
#include "strategy/MsgDlg.h"

// DrawArmsValueColumn pairs new and old values by position, so a change of order here moves the
// lines of both column styles.
std::array<int32_t, 8> ArmsSheetValues(const ArmsRow& A) {
  return {A.AttackAir, A.AttackLand, A.AttackInst, A.AttackShip, A.AttackSub, A.Defence, A.Evasion, A.MoveRange};
}

void DrawArmsIllustration(TABitmap& Sheet, const ArmsRow& A, int X, int Y) {
  DrawImageFile(Sheet, X, Y, "Il_A" + std::string(A.PictureKey.View()) + ".jpg");
}

void DrawArmsTitle(TABitmap& Sheet, const ArmsRow& A, int X, int Y) {
  DrawTextFx(1, X, Y, UnescapeCsvText(A.Name.View()), DialogFont(20, clWhite), clBlack, Sheet);
}

void DrawArmsValueColumn(TABitmap& Sheet, const TFont& Font, const ArmsRow& A, const ArmsRow* Old,
                         const TABitmap& Strip, int PlainX, int ChangeX, int Y, int Step) {
  const std::array<int32_t, 8> now = ArmsSheetValues(A);
  // Without Old the plain numbers are drawn and the function ends; Font and ChangeX serve the
  // comparison alone. With Y 60 and Step 18 the third value stands at 96 in either style.
  if (!Old) {
    for (std::size_t i = 0; i < now.size(); ++i)
      DrawNumber(Sheet, PlainX, Y + Step * static_cast<int>(i), "%3d", now[i], Strip);
    return;
  }
  const std::array<int32_t, 8> before = ArmsSheetValues(*Old);
  for (std::size_t i = 0; i < now.size(); ++i)
    DrawStatChange(Sheet, Font, ChangeX, Y + Step * static_cast<int>(i), now[i], before[i], Strip);
}

void DrawArmsSheet(TABitmap& Sheet, const ArmsRow& A, const TABitmap& Strip) {
  DrawArmsIllustration(Sheet, A, 6, 64);
  DrawArmsTitle(Sheet, A, 8, 6);
  // A class with an empty name leaves its line blank.
  if (const std::string_view name = ArmsClassName(A.Class); !name.empty())
    DrawTextFx(1, 8, 30, name, DialogFont(20, clWhite), clBlack, Sheet);
  struct TField {
    int32_t value;
    const char* format;
    int x, y;
  };
  // A combat value added to ArmsSheetValues does not appear here by itself; it needs its own entry
  // and position.
  const TField fields[] = {
      {A.AttackAir, "%3d", 172, 66},  {A.AttackLand, "%3d", 252, 66}, {A.AttackInst, "%3d", 172, 84},
      {A.AttackShip, "%3d", 252, 84}, {A.AttackSub, "%3d", 172, 102}, {A.Defence, "%3d", 172, 120},
      {A.Evasion, "%3d", 252, 120},   {A.MoveRange, "%3d", 172, 138}, {A.PriceMoney, "%6d", 50, 198},
      {A.DevCost, "%6d", 50, 216},    {A.PriceIndus, "%6d", 50, 234}, {A.DevTurns, "%6d", 190, 214},
      {A.ProdTurns, "%6d", 190, 232},
  };
  for (const TField& f : fields) DrawNumber(Sheet, f.x, f.y, f.format, f.value, Strip);
}
