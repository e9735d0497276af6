// The gallery's pictures: its background with six frames and the footer for
// the completion and page texts, the two tabs, the grey ground of a
// thumbnail, and the event thumbnails, each made from the thumbnail of the
// background its scene opens on (so the scene pictures are drawn first).
#include <string>
#include <vector>

#include "Paint.h"
#include "SampleGen.h"
#include "framework/ABitmapEtcs.h"
#include "platform/Files.h"
#include "platform/ImageDecode.h"
#include "platform/Sjis.h"

namespace fs = std::filesystem;
using namespace paint;

namespace {

const Rgb kGold{214, 190, 120};
constexpr int kThumbW = 206, kThumbH = 186;

TABitmap Background() {
  TABitmap pic(800, 600);
  for (int y = 0; y < 600; ++y) Fill(pic, 0, y, 800, 1, Mix({40, 34, 30}, {12, 10, 14}, y / 599.0));
  Label(pic, 32, 24, Font(30, {255, 236, 170}, fsBold), Utf8ToSjis("ギャラリー"), {0, 0, 0});
  // a sunken frame behind each of the six thumbnails
  for (int j = 0; j < 6; ++j) {
    const int x = 86 + 214 * (j % 3) - 4, y = 96 + 242 * (j / 3) - 4;
    Fill(pic, x, y, kThumbW + 8, kThumbH + 8, {20, 16, 14});
    Bevel(pic, x, y, kThumbW + 8, kThumbH + 8, Scale(kGold, 0.35), kGold);
  }
  // the footer: the completion figure goes at (392, 561), the page between the arrows
  Fill(pic, 0, 548, 800, 52, {16, 14, 20});
  Fill(pic, 0, 548, 800, 2, Scale(kGold, 0.6));
  Label(pic, 320, 561, Font(16, {236, 214, 150}), Utf8ToSjis("達成率"), {0, 0, 0});
  Label(pic, 20, 562, Font(12, {170, 160, 140}), Utf8ToSjis("右クリックで戻る"), {0, 0, 0});
  return pic;
}

// Normal, hover, pressed (the current tab) and disabled.
TABitmap TabSheet(const char* label) {
  constexpr int cw = 200, ch = 44;
  TABitmap sheet = ButtonSheet(cw, ch, Utf8ToSjis(label), {92, 70, 50}, 20);
  // the pressed cell glows gold, so the current tab stands out
  Fill(sheet, 2 * cw + 4, ch - 6, cw - 8, 3, kGold);
  return sheet;
}

// The ground every thumbnail starts from: a grey card with a recessed picture
// area (6, 6) to (200, 150) and a light strip for the caption at y 166.
TABitmap Ground() {
  TABitmap pic(kThumbW, kThumbH);
  Fill(pic, 0, 0, kThumbW, kThumbH, {150, 150, 146});
  Bevel(pic, 0, 0, kThumbW, kThumbH, {210, 210, 204}, {70, 70, 66}, 2);
  Fill(pic, 6, 6, 194, 144, {96, 96, 100});
  Bevel(pic, 5, 5, 196, 146, {70, 70, 66}, {210, 210, 204});
  const std::string q = Utf8ToSjis("？");
  const TFont f = Font(48, {150, 150, 156}, fsBold);
  Label(pic, 103 - TextWidth(f, q) / 2, 52, f, q, {60, 60, 64});
  Fill(pic, 4, 160, kThumbW - 8, 22, {196, 196, 190});
  return pic;
}

bool LoadJpeg(const fs::path& path, TABitmap& out) {
  std::vector<uint8_t> bytes;
  // the pictures this tool made itself
  if (!ReadWholeFile(path, bytes, std::size_t{16} << 20) || !DecodeJpeg(bytes.data(), bytes.size(), out)) return false;
  out.Force32();
  return true;
}

// The background's thumbnail with a film strip along its top and bottom.
bool EventThumbnail(const fs::path& out, const std::string& event, int background) {
  char name[32];
  std::snprintf(name, sizeof name, "Thm%05d.jpg", background);
  TABitmap pic;
  if (!LoadJpeg(out / "graph" / name, pic)) return false;
  for (int band : {0, pic.Height() - 12}) {
    Fill(pic, 0, band, pic.Width(), 12, {14, 12, 12});
    for (int x = 4; x + 6 < pic.Width(); x += 14) Fill(pic, x, band + 3, 7, 6, {200, 196, 186});
  }
  return Save(out, "Thm" + event + ".jpg", pic);
}

}  // namespace

bool MakeGalleryPictures(const fs::path& out) {
  bool ok = Save(out, "Glry.jpg", Background());
  ok = ok && Save(out, "Glry_Tag01.jpg", TabSheet("CG"));
  ok = ok && Save(out, "Glry_Tag02.jpg", TabSheet("イベント"));
  ok = ok && Save(out, "GrlyNull.jpg", Ground());
  // the events' thumbnails by the background each opens on; the entry into the
  // American war has none, so the gallery shows the screenshot its scene takes
  const struct {
    const char* event;
    int background;
  } events[] = {{"OPENING_GER", 1},    {"OPENING_GBR", 2}, {"OPENING_SOV", 6},
                {"WEST_OFFENSIVE", 7}, {"BRITAIN_AIR", 4}, {"BARBAROSSA", 11}};
  for (const auto& e : events) ok = ok && EventThumbnail(out, e.event, e.background);
  return ok;
}
