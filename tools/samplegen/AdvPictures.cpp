// The pictures of the adventure scenes: the empty first pictures of the
// background and standing layers, the message frame and its four buttons.
#include "Paint.h"
#include "SampleGen.h"
#include "platform/Sjis.h"

namespace fs = std::filesystem;
using namespace paint;

namespace {

// The message frame: a dark plate with a gold rule along its top; the text
// runs from (38, 18) over three lines, the buttons sit on the plate at the
// right (x 679 to 761).
TABitmap MessageFrame() {
  constexpr int w = 800, h = 128;
  const Rgb gold{200, 172, 104};
  TABitmap pic(w, h);
  for (int y = 0; y < h; ++y) Fill(pic, 0, y, w, 1, Mix({26, 34, 66}, {8, 10, 24}, static_cast<double>(y) / (h - 1)));
  Fill(pic, 0, 0, w, 2, gold);
  Fill(pic, 0, 2, w, 1, Scale(gold, 0.4));
  Bevel(pic, 12, 8, 656, h - 16, Scale(gold, 0.35), {40, 52, 92});
  // the button plate
  Fill(pic, 672, 3, 96, h - 6, {14, 18, 38});
  Bevel(pic, 672, 3, 96, h - 6, {4, 6, 14}, Scale(gold, 0.5));
  return pic;
}

}  // namespace

bool MakeAdvPictures(const fs::path& out) {
  TABitmap black(800, 600);
  Fill(black, 0, 0, 800, 600, {0, 0, 0});
  TABitmap clear(800, 600);
  Fill(clear, 0, 0, 800, 600, {255, 255, 255});  // a white mask: nothing shows
  bool ok = Save(out, "pic00999.jpg", black);
  ok = ok && SaveMasked(out, "Std00000.jpg", black, clear);
  ok = ok && Save(out, "MWFrm.jpg", MessageFrame());
  const Rgb base{58, 78, 128};
  ok = ok && Save(out, "msg_Btn_x.jpg", ButtonSheet(32, 32, u8"×"_sj, {128, 58, 58}, 18));
  ok = ok && Save(out, "msg_Btn_f.jpg", ButtonSheet(32, 32, u8"≫"_sj, base, 18));
  ok = ok && Save(out, "msg_Btn_b.jpg", ButtonSheet(32, 32, u8"履"_sj, base, 16));
  ok = ok && Save(out, "msg_Btn_c.jpg", ButtonSheet(32, 32, u8"設"_sj, base, 16));
  return ok;
}
