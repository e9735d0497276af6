/*
 * Loads pictures, cuts sheets into equal cells and keeps the results in an owning list. The Add
 * methods append new pictures, while the others redraw existing entries in place, so pointers from
 * GetImage stay valid and show the new content. CopyCell does the cutting for all of them and
 * numbers cells row by row from the top left.
 */
#include "framework/ImageList.h"

#include <cstring>

#include "framework/StgLoaders.h"

bool BitmapHasAlpha(const TBitmap* Bitmap) {
  // A null pointer or another bitmap class makes the cast null, which reads as no alpha.
  auto* stg = dynamic_cast<const TStgBitmap*>(Bitmap);
  return stg && stg->HasAlpha;
}

void CopyCell(const TABitmap& Src, int Cols, int Rows, int Cell, TABitmap& Dst) {
  if (Cols <= 0) Cols = 1;
  if (Rows <= 0) Rows = 1;
  if (Cell < 0 || Cell >= Cols * Rows) return;  // no such cell: Dst stays as it is
  int cw = Src.Width() / Cols, ch = Src.Height() / Rows;
  // In a 300 by 200 sheet of 3 columns and 2 rows, cell 4 has column 1 and row 1, so it starts at
  // (100, 100). The division drops pixels left over at the right and bottom.
  int sx = (Cell % Cols) * cw, sy = (Cell / Cols) * ch;
  Dst.SetSize(cw, ch);
  if (auto* d = dynamic_cast<TStgBitmap*>(&Dst)) d->HasAlpha = BitmapHasAlpha(&Src);
  if (cw <= 0 || ch <= 0) return;  // a sheet narrower or lower than its cell count
  for (int y = 0; y < ch; ++y)
    std::memcpy(Dst.ScanLine(y), Src.ScanLine(sy + y) + 4 * sx, static_cast<std::size_t>(cw) * 4);
}

TABitmap* TSprImageList::GetImage(int Index) const {
  // Callers rely on null for a bad index to skip missing entries.
  if (Index < 0 || Index >= Count()) return nullptr;
  return images_[static_cast<std::size_t>(Index)].get();
}

int TSprImageList::Append(std::unique_ptr<TABitmap> Bitmap) {
  images_.push_back(std::move(Bitmap));
  return Count() - 1;
}

int TSprImageList::AddImage(std::string_view Name) {
  auto bmp = std::make_unique<TStgBitmap>();
  bmp->LoadFromStg(Name);
  return Append(std::move(bmp));
}

int TSprImageList::AddCells(std::string_view Name, int Cols, int Rows) {
  TStgBitmap src;
  src.LoadFromStg(Name);
  if (Cols <= 0) Cols = 1;
  if (Rows <= 0) Rows = 1;
  int first = Count();
  // Appends Cols * Rows entries in cell order, so cell n is at the returned index plus n.
  for (int n = 0; n < Cols * Rows; ++n) {
    auto cell = std::make_unique<TStgBitmap>();
    CopyCell(src, Cols, Rows, n, *cell);
    Append(std::move(cell));
  }
  return first;
}

int TSprImageList::LoadCellAt(int Index, std::string_view Name, int Cols, int Rows, int Cell) {
  TStgBitmap src;
  src.LoadFromStg(Name);
  if (TABitmap* dst = GetImage(Index)) CopyCell(src, Cols, Rows, Cell, *dst);
  // Returns the list's size, not the index that was filled.
  return Count();
}

int TSprImageList::CutCellsInto(int First, const TABitmap& Bitmap, int Cols, int Rows) {
  int cells = (Cols <= 0 ? 1 : Cols) * (Rows <= 0 ? 1 : Rows);
  for (int n = 0; n < cells; ++n)
    if (TABitmap* dst = GetImage(First + n)) CopyCell(Bitmap, Cols, Rows, n, *dst);
  return Count();
}

int TSprImageList::LoadCellsInto(int First, std::string_view Name, int Cols, int Rows) {
  TStgBitmap src;
  src.LoadFromStg(Name);
  return CutCellsInto(First, src, Cols, Rows);
}

void TSprImageList::OverlayImage4(int Index, std::string_view Name) {
  TStgBitmap over;
  over.LoadFromStg(Name);
  // Draws the same picture over up to four consecutive entries; indexes outside the list are
  // skipped.
  for (int i = Index; i < Index + 4; ++i)
    if (TABitmap* dst = GetImage(i)) DrawAlpha(over, 0, 0, over.Width(), over.Height(), 0, 0, *dst);
}

void LoadCellInto(std::string_view Name, TABitmap& Bitmap, int Cols, int Rows, int Cell) {
  TStgBitmap src;
  src.LoadFromStg(Name);
  // the target keeps its own pixel format and alpha flag
  auto* stg = dynamic_cast<TStgBitmap*>(&Bitmap);
  uint8_t keep = stg ? stg->HasAlpha : 0;
  CopyCell(src, Cols, Rows, Cell, Bitmap);
  // CopyCell has just taken over the source's flag, so the target's own is put back.
  if (stg) stg->HasAlpha = keep;
}
