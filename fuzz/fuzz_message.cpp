// A serif line of any bytes: split into its fields, then its text typed into
// a message frame with the real font; neither may overread or crash, whatever
// its escapes, braces, lead bytes and sizes.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "adventure/AdvMessage.h"
#include "adventure/MsgRender.h"
#include "platform/Sjis.h"
#include "rules/records/ScriptRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TABitmap frame(800, 128);
  static TMsgCanvas canvas;
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const TSerifFields f = SplitSerifLine(line);
  canvas.Bitmap = &frame;
  canvas.Font = {};
  canvas.Font.Name = u8"ＭＳ ゴシック"_sj;
  canvas.Font.Height = 20;
  MsgCursor = {};
  MsgCursor.X = 38;
  MsgCursor.Y = 18;
  MsgCursor.LineHeight = 24;
  BacklogMode = size & 1;
  for (int i = 0; i < 1000 && MessageHasMore(f.Text); ++i) DrawMessageChar(canvas, f.Text);
  return 0;
}
