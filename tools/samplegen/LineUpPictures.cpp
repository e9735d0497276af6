// The pictures of the battle line-up: the three domain tabs stacked at one
// place, the target installations' panel, the empty slot, the current slot's
// frame and the candidates' scroll track.
#include <string>

#include "Paint.h"
#include "SampleGen.h"
#include "framework/ABitmapEtcs.h"

namespace fs = std::filesystem;
using namespace paint;

namespace {

const Rgb kFrame{200, 180, 120};

// A tab is the field behind the candidates (x 66 to 322) and a head on the
// right edge, past the scroll bar (x 323 to 348); the heads of the three tabs lie one under
// the other, and each mask leaves the other tabs' heads see-through so all
// three can be seen and clicked.
constexpr int kTabW = 396, kTabH = 330;
constexpr int kBodyX = 66, kBodyW = 256;
constexpr int kHeadX = 351, kHeadW = 44, kHeadH = 92;

bool Tab(const fs::path& out, int k, const char* word, Rgb colour) {
  TABitmap pic(kTabW, kTabH), mask(kTabW, kTabH);
  Fill(pic, 0, 0, kTabW, kTabH, Scale(colour, 0.3));
  Fill(mask, 0, 0, kTabW, kTabH, {255, 255, 255});
  const int headY = 6 + (kHeadH + 8) * k;
  // the field and the head
  Fill(pic, kBodyX, 0, kBodyW, kTabH, Scale(colour, 0.45));
  Bevel(pic, kBodyX, 0, kBodyW, kTabH, Scale(colour, 0.9), Scale(colour, 0.2), 2);
  Fill(mask, kBodyX, 0, kBodyW, kTabH, {0, 0, 0});
  for (int y = 0; y < kHeadH; ++y)
    for (int x = 0; x < kHeadW; ++x)
      if (Inside(x, y, kHeadW, kHeadH, 0, 8)) {
        Put(pic, kHeadX + x, headY + y, Mix(colour, Scale(colour, 0.55), double(y) / kHeadH));
        Put(mask, kHeadX + x, headY + y, {0, 0, 0});
      }
  Bevel(pic, kHeadX, headY, kHeadW, kHeadH, Mix(colour, {255, 255, 255}, 0.5), Scale(colour, 0.3));
  // the word down the head, one character under the other
  TFont f = Font(16, {255, 255, 255}, fsBold);
  const std::string s = Utf8ToSjis(word);
  for (std::size_t c = 0; c + 1 < s.size(); c += 2)
    Label(pic, kHeadX + 14, headY + 22 + 26 * static_cast<int>(c / 2), f, s.substr(c, 2), Scale(colour, 0.2));
  return SaveMasked(out, "Pnl_cp_tag" + std::to_string(k) + ".jpg", pic, mask);
}

// The panel behind the five target buttons (at 3 + 46k, 12 on it) and their
// hit points below them; the caption sits inside the frame, above the buttons.
bool TargetPanel(const fs::path& out) {
  constexpr int w = 236, h = 94;
  TABitmap pic(w, h), mask;
  Panel(pic, mask, {96, 70, 54}, {54, 38, 30}, kFrame, 6);
  TFont f = Font(9, {255, 230, 180}, fsBold);
  Label(pic, 8, 2, f, Utf8ToSjis("攻撃目標"), {40, 20, 10});
  for (int k = 0; k < 5; ++k) Fill(pic, 2 + 46 * k, 11, 42, 42, {30, 22, 18});
  return SaveMasked(out, "Pnl_cp_TGI.jpg", pic, mask);
}

// An empty slot, of the line-up and of the production dialog: four 40 by 40
// cells (normal, hover, pressed, disabled), key-green corners.
bool EmptySlot(const fs::path& out) {
  TABitmap pic(160, 40), mask(160, 40);
  Fill(pic, 0, 0, 160, 40, kKey);
  Fill(mask, 0, 0, 160, 40, {255, 255, 255});
  const Rgb faces[4] = {{46, 52, 60}, {70, 80, 96}, {36, 40, 46}, {40, 40, 40}};
  for (int c = 0; c < 4; ++c) {
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x)
        if (Inside(x, y, 40, 40, 0, 4)) Put(pic, 40 * c + x, y, faces[c]), Put(mask, 40 * c + x, y, {0, 0, 0});
    // a dashed outline says the slot waits for a troop
    for (int i = 4; i < 36; ++i)
      if ((i / 3) % 2 == 0) {
        const Rgb dash = c == 1 ? Rgb{200, 210, 230} : Rgb{120, 130, 140};
        Put(pic, 40 * c + i, 3, dash), Put(pic, 40 * c + i, 36, dash);
        Put(pic, 40 * c + 3, i, dash), Put(pic, 40 * c + 36, i, dash);
      }
  }
  // keyed in the line-up, drawn through its mask in the production slots
  return SaveMasked(out, "Ic_ANull.png", pic, mask);
}

// The current slot's frame: white is its key colour, only the border shows.
// It hugs the slot a pixel closer above and below than at the sides, so it
// stays off the row labels in the gaps between the rows.
bool SlotFrame(const fs::path& out) {
  TABitmap pic(44, 44);
  Fill(pic, 0, 0, 44, 44, {255, 255, 255});
  Bevel(pic, 0, 1, 44, 42, {255, 220, 60}, {230, 150, 20}, 2);
  return Save(out, "DlPnl_BuFrm.png", pic);
}

}  // namespace

bool MakeLineUpPictures(const fs::path& out) {
  bool ok =
      Tab(out, 0, "空軍", {60, 110, 170}) && Tab(out, 1, "海軍", {40, 80, 130}) && Tab(out, 2, "陸軍", {90, 110, 60});
  ok = ok && TargetPanel(out) && EmptySlot(out) && SlotFrame(out);
  TABitmap track(5, 268);
  Fill(track, 0, 0, 5, 268, {20, 24, 36});
  Fill(track, 1, 0, 3, 268, {70, 80, 110});
  return ok && Save(out, "ScBtn_Line_CP.png", track);
}
