#pragma once
// The pictures a mode owns, addressed by index; sheets are cut into cells.
#include <memory>
#include <string_view>
#include <vector>

#include "framework/ABitmap.h"

class TSprImageList {
 public:
  TABitmap* GetImage(int Index) const;
  int Count() const { return static_cast<int>(images_.size()); }
  // Appends an owned picture; returns its index.
  int Append(std::unique_ptr<TABitmap> Bitmap);
  int AddImage(std::string_view Name);
  int AddCells(std::string_view Name, int Cols, int Rows);
  int LoadCellAt(int Index, std::string_view Name, int Cols, int Rows, int Cell);
  int LoadCellsInto(int First, std::string_view Name, int Cols, int Rows);
  int CutCellsInto(int First, const TABitmap& Bitmap, int Cols, int Rows);
  void OverlayImage4(int Index, std::string_view Name);
  void Clear() { images_.clear(); }

 private:
  std::vector<std::unique_ptr<TABitmap>> images_;
};

// Loads a picture and copies cell `Cell` into Bitmap, resized to the cell size.
void LoadCellInto(std::string_view Name, TABitmap& Bitmap, int Cols, int Rows, int Cell);
// Copies cell `Cell` of Src into Dst (resized to the cell, 32-bit, alpha flag taken over).
void CopyCell(const TABitmap& Src, int Cols, int Rows, int Cell, TABitmap& Dst);
// The picture's alpha flag; pictures that are not loaded pictures have none.
bool BitmapHasAlpha(const TBitmap* Bitmap);
