// The map repaint: owners' colours ORed into the drawn map through the area
// picture, the allies' and pact partners' hatching, the ports; and the
// overlays drawn from the same pictures.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "framework/ABitmapEtcs.h"
#include "framework/ABitmapFilters32.h"
#include "framework/Compositor.h"
#include "framework/DebugLog.h"
#include "framework/DrawHelpers.h"
#include "framework/ModeSprite.h"
#include "platform/Canvas.h"
#include "platform/Color.h"
#include "platform/Sjis.h"
#include "platform/Tick.h"
#include "rules/objects/LogLine.h"
#include "strategy/SLGMode.h"

namespace {
constexpr int kFirstLandArea = kSeaZoneCount;  // the sea zones come first
constexpr uint32_t kWhite = 0xFFFFFF;
// PixelOf leaves the top byte 0, so this value can't collide with a real fill colour. A pick
// returns it to leave an area as the area picture has it.
constexpr uint32_t kNoFill = 0xFFFFFFFFu;
constexpr int kCaptionY = 433;  // the thinking display's caption on the mini-map

// Areas drawn in two parts: their further seed points on the map and the mini-map.
struct TExtraSeed {
  int area, x, y;
  bool mini;
};
constexpr TExtraSeed kExtraSeeds[] = {
    {53, 648, 832, false}, {68, 1088, 896, false}, {53, 232, 302, true}, {53, 392, 324, true}};

// An area without an owner gets colour 0, black, so callers that must leave such areas unpainted
// test the owner themselves and return kNoFill.
TColor CampColour(const TCamp* c) { return c ? c->Row->Color : 0; }

// The picture a sprite shows, as the bitmap the mode loaded it into.
TABitmap* SpriteBitmap(TModeSprite* s) { return s ? s->Image : nullptr; }

void Reload(TModeSprite* s, const TABitmap& source) {
  if (TABitmap* b = SpriteBitmap(s)) CopyPixels(source, *b);
}
}  // namespace

// Must run before the first paint, since the paint methods return at once without MapSources. The
// new object also drops what was remembered about the pictures shown, so the next paint is a whole
// one.
void TSLGMode::LoadMapSources() {
  MapSources = std::make_unique<TMapSources>();
  TMapSources& m = *MapSources;
  m.Map.LoadFromStg("EuropeMap.bmp");
  m.Areas.LoadFromStg("EuropeMap_I.bmp");
  m.Mini.LoadFromStg("EuropeMapMini_o.bmp");
  m.Tile01.LoadFromStg("tile01.png");
  m.Tile02.LoadFromStg("tile02.png");
  m.Port.LoadFromStg("MK_port.png");
  // the tiles never change, so the hatches are laid once over the map's size
  for (auto [tile, hatch] : {std::pair{&m.Tile01, &m.Hatch01}, std::pair{&m.Tile02, &m.Hatch02}}) {
    // The hatches take the map's size because RepaintChangedCells reads them with the same pixel
    // index as the map and turns down any picture of another size.
    hatch->SetSize(m.Map.Width(), m.Map.Height());
    if (HasPixels(*tile)) TileBitmap(*hatch, *tile);
  }
  m.Second.Assign(m.Areas);
}

// Calls seed(x, y, colour) for the areas from `first` on that pick gives a colour, in rising index
// order and the label point before the further parts. The real fills and the fills played on cells
// both come through here, so they see the same seeds in the same order.
template <typename Pick, typename Seed>
void TSLGMode::ForEachAreaSeed(int first, bool mini, Pick pick, Seed seed) {
  for (int i = first; i < AreaCount; ++i) {
    const TArea* a = AreaAt(i);
    if (!a) continue;
    const uint32_t c = pick(*a);
    if (c == kNoFill) continue;
    seed(mini ? a->Row->MiniX : a->Row->LabelX, mini ? a->Row->MiniY : a->Row->LabelY, c);
    // the further parts only of areas the table has; on the mini-map only the
    // area thought about shows its further parts
    if (mini && i != ThinkingArea) continue;
    for (const TExtraSeed& e : kExtraSeeds)
      if (e.area == i && e.mini == mini) seed(e.x, e.y, c);
  }
}

template <typename Pick>
void TSLGMode::FillAreas(TABitmap& bmp, int first, bool mini, Pick pick) {
  TAreaFill& fill = MapSources->Fill;
  ForEachAreaSeed(first, mini, pick, [&](int x, int y, uint32_t c) { fill.Fill(bmp, x, y, c); });
}

// Brings the mini-map to the colours pick gives and returns whether it drew anything. On true the
// old caption is gone and the caller has to write it again; on false picture and caption are
// already right.
template <typename Pick>
bool TSLGMode::PaintMiniMap(TABitmap& mini, int areaIndex, Pick pick) {
  TMapSources& m = *MapSources;
  TAreaCells& cells = m.MiniCells;
  if (!cells.Built()) {
    cells.Build(m.Mini);
    m.MiniColours.reserve(static_cast<std::size_t>(cells.Count()));
    m.MiniShownColours.reserve(static_cast<std::size_t>(cells.Count()));
  }
  // the fills played on the cells: a cell of one colour takes the fill's
  // colour whole; any other cell is filled as it stands, after the pass
  m.MiniColours.clear();
  // Each pass starts again from the source colours, so the result depends on the picks alone and
  // not on what was shown before.
  for (int c = 0; c < cells.Count(); ++c) m.MiniColours.push_back(cells.Source(c));
  m.MiniFills.clear();
  ForEachAreaSeed(kFirstLandArea, true, pick, [&](int x, int y, uint32_t colour) {
    if (!cells.PlayFill(x, y, colour, m.MiniColours)) m.MiniFills.push_back({x, y, colour});
  });
  // The area index is compared as well as the colours because the caption names the area. Two
  // areas without an owner give the same colours, all black against white, and differ in the
  // caption alone.
  if (m.MiniShownImage == &mini && m.MiniShownArea == areaIndex && m.MiniShownColours == m.MiniColours &&
      m.MiniShownFills == m.MiniFills)
    return false;
  // MiniClean is the mini-map without its caption. It can be recoloured cell by cell only while
  // the leftover fills are the same, because their pixels lie in cells that have no single colour
  // to exchange.
  const bool clean = m.MiniShownImage == &mini && m.MiniShownFills == m.MiniFills &&
                     m.MiniClean.Width() == mini.Width() && m.MiniClean.Height() == mini.Height();
  if (clean) {
    // only the cells whose colour changed, and the rows under the caption
    cells.Recolour(m.MiniColours, m.MiniShownColours, m.MiniClean);
    cells.Recolour(m.MiniColours, m.MiniShownColours, mini);
    // The caption was drawn over the picture but not into MiniClean, so its rows are copied back.
    // Both ends are cut to the picture's height, and with no caption the two are equal and nothing
    // is copied.
    const int from = std::min(kCaptionY, mini.Height()), to = std::min(m.MiniCaptionBottom, mini.Height());
    for (int y = from; y < to; ++y) std::copy_n(m.MiniClean.Row32(y), mini.Width(), mini.Row32(y));
  } else {
    cells.Paint(m.Mini, m.MiniColours, m.MiniClean);
    for (const TMapSources::TSeedFill& f : m.MiniFills) m.Fill.Fill(m.MiniClean, f.x, f.y, f.colour);
    CopyPixels(m.MiniClean, mini);
  }
  // No caption is on the picture at this point. CaptionMiniMap moves this down when it writes one,
  // so it has to run after this method.
  m.MiniCaptionBottom = kCaptionY;
  m.MiniShownImage = &mini;
  m.MiniShownArea = areaIndex;
  m.MiniShownColours = m.MiniColours;
  m.MiniShownFills = m.MiniFills;
  return true;
}

// To be called when the pictures no longer hold what was last painted: the next DrawMap and the
// next mini-map paint then start from the sources instead of changing single cells.
void TSLGMode::ForgetShownMap() {
  if (!MapSources) return;
  MapSources->ShownValid = false;
  MapSources->MiniShownImage = nullptr;
}

// Works out, without drawing, the colour each map cell would have after the owner, alliance and
// pact fills. Fills that cannot be played on a cell go to masks.fills, which serves only to
// compare this state with the one shown.
template <typename Owner, typename Allied, typename Pact>
void TSLGMode::NoteMapMasks(Owner owner, Allied allied, Pact pact) {
  TMapSources& m = *MapSources;
  TAreaCells& cells = m.MapCells;
  if (!cells.Built()) {
    cells.Build(m.Areas);
    m.Written.reserve(static_cast<std::size_t>(cells.Count()));
  }
  TMapSources::TCellMasks& masks = m.MapMasks;
  masks.fills.clear();
  uint32_t mask = 0;
  auto play = [&](std::vector<uint32_t>& colours, auto pick) {
    colours.clear();
    for (int c = 0; c < cells.Count(); ++c) colours.push_back(cells.Source(c));
    ForEachAreaSeed(kFirstLandArea, false, pick, [&](int x, int y, uint32_t colour) {
      // The pass number goes into the unused top byte, so equal seeds of different passes stay
      // apart: white is kept as 0x00FFFFFF, 0x01FFFFFF or 0x02FFFFFF for passes 0, 1 and 2.
      if (!cells.PlayFill(x, y, colour, colours)) masks.fills.push_back({x, y, colour | mask << 24});
    });
    ++mask;
  };
  play(masks.owner, owner);
  play(masks.allied, allied);
  play(masks.pact, pact);
}

// Redraws the cells whose masks differ from those last shown. Each refusal comes before the first
// write, so on false the map is untouched and DrawMap can do the whole repaint.
bool TSLGMode::RepaintChangedCells(TABitmap& map) {
  TMapSources& m = *MapSources;
  const TAreaCells& cells = m.MapCells;
  const TMapSources::TCellMasks &now = m.MapMasks, &was = m.MapShownMasks;
  const int w = map.Width(), h = map.Height();
  auto fits = [&](const TABitmap& b) {
    return b.Width() == w && b.Height() == h && b.PixelFormat() == TPixelFormat::pf32bit;
  };
  if (m.ShownImage != &map || w <= 0 || h <= 0 || !cells.Built() || AreaCount > kAreaCapacity) return false;
  // One index k runs through all these pictures, counted from the top left pixel across the rows:
  // at width 1000, k = 2005 is x 5 in row 2. A picture of another size or format would be read at
  // the wrong place.
  if (!fits(m.Map) || !fits(m.Areas) || !fits(m.Hatch01) || !fits(m.Hatch02) || !fits(m.Unported) || !fits(map))
    return false;
  if (was.owner.size() != now.owner.size() || was.fills != now.fills) return false;
  // what the whole repaint makes of a plain cell's pixel: the drawn map ORed
  // with the owner's mask, then the hatch lines of the alliance and pact
  // masks cleared from it (transparency bytes the drawn map's)
  // read through const pictures: the sources may share their pixels (the map with the picture cache)
  const uint32_t *base = std::as_const(m.Map).Row32(0), *hatch1 = std::as_const(m.Hatch01).Row32(0),
                 *hatch2 = std::as_const(m.Hatch02).Row32(0);
  uint32_t *unported = m.Unported.Row32(0), *out = map.Row32(0);
  m.Written.clear();
  for (int c = 0; c < cells.Count(); ++c) {
    const std::size_t i = static_cast<std::size_t>(c);
    // For a drawn pixel 0x202020, an owner 0x800000 and a white alliance mask, a hatch pixel of 0
    // gives 0xA02020, and a white one clears the colour to 0.
    const uint32_t owner = now.owner[i], allied = now.allied[i], pact = now.pact[i];
    if (owner == was.owner[i] && allied == was.allied[i] && pact == was.pact[i]) continue;
    cells.ForEachSpan(c, [&](uint32_t from, uint32_t to) {
      for (uint32_t k = from; k < to; ++k)
        unported[k] = out[k] = (base[k] | owner) & ~(((allied & hatch1[k]) | (pact & hatch2[k])) & 0x00FFFFFFu);
    });
    m.Written.push_back(cells.Bounds(c));
  }
  // The spans above have overwritten any port lying on them, so the ports come last, once all
  // changed cells are in both pictures.
  RedrawPortsOver(map);
  return true;
}

void TSLGMode::RedrawPortsOver(TABitmap& map) {
  TMapSources& m = *MapSources;
  if (!HasPixels(m.Port) || m.Written.empty()) return;
  // a port over a written cell, and every port over such a port, is drawn
  // again from the picture before the ports, in the repaint's order
  TAreaCells::TBounds rect[kAreaCapacity] = {};
  bool redraw[kAreaCapacity] = {};
  // The sums are made in 64 bits so that a port position near the integer's end cannot overflow.
  // Clipping keeps the row copies below inside the picture.
  auto clip = [](int64_t v, int64_t end) { return static_cast<int>(std::clamp<int64_t>(v, 0, end)); };
  // An area without a port keeps the empty rectangle at (0, 0), which meets nothing and so is
  // never redrawn.
  for (int i = kFirstLandArea; i < AreaCount; ++i)
    if (const TArea* a = AreaAt(i); a && a->Row->PortX != -1) {
      const int64_t x = a->Row->PortX, y = a->Row->PortY;
      rect[i] = {clip(x, map.Width()), clip(y, map.Height()), clip(x + m.Port.Width(), map.Width()),
                 clip(y + m.Port.Height(), map.Height())};
    }
  // The right and bottom ends are exclusive: rectangles from 0 to 32 and from 32 to 64 touch but
  // don't meet.
  auto meets = [](const TAreaCells::TBounds& a, const TAreaCells::TBounds& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
  };
  // Repeated until a pass adds no port, because a port can be reached through one of higher index.
  // If C lies on a written cell, B overlaps C and A overlaps only B, with A before B before C, the
  // passes add C, then B, then A.
  for (bool grew = true; grew;) {
    grew = false;
    for (int i = kFirstLandArea; i < AreaCount; ++i) {
      if (redraw[i]) continue;
      bool over = std::any_of(m.Written.begin(), m.Written.end(), [&](const auto& b) { return meets(b, rect[i]); });
      for (int j = kFirstLandArea; j < AreaCount && !over; ++j) over = redraw[j] && meets(rect[j], rect[i]);
      redraw[i] = over;
      grew = grew || over;
    }
  }
  // All rectangles are restored before any port is drawn. In a single loop, restoring one port's
  // ground would wipe out the part of an overlapping port drawn just before.
  for (int i = kFirstLandArea; i < AreaCount; ++i)
    if (redraw[i])
      for (int y = rect[i].y0; y < rect[i].y1; ++y)
        std::copy(std::as_const(m.Unported).Row32(y) + rect[i].x0, std::as_const(m.Unported).Row32(y) + rect[i].x1,
                  map.Row32(y) + rect[i].x0);
  for (int i = kFirstLandArea; i < AreaCount; ++i)
    if (redraw[i]) DrawBitmapAt(map, AreaAt(i)->Row->PortX, AreaAt(i)->Row->PortY, m.Port);
}

// Compares owners' colours and relations with those last painted and stops if they are equal.
// Otherwise it tries the changed cells alone, and repaints everything from the sources if that is
// refused.
void TSLGMode::DrawMap() {
  if (!MapSources || !MapSprite || !MapSprite->Image) return;
  const uint32_t start = GetTickCount();
  TMapSources& m = *MapSources;
  TABitmap& map = *MapSprite->Image;
  auto relation = [this](const TArea& a) { return a.Owner && PlayerCamp ? GetRelation(a.Owner, PlayerCamp) : 0; };
  // the engagement flow repaints after every engagement: most change nothing
  uint32_t shown[2 * kAreaCapacity] = {};
  for (int i = kFirstLandArea; i < AreaCount && i < kAreaCapacity; ++i)
    if (const TArea* a = AreaAt(i)) {
      // Two entries for an area, the owner's colour and then the relation; together they decide
      // all that the paint below makes of it.
      shown[2 * i] = a->Owner ? PixelOf(CampColour(a->Owner)) : kNoFill;
      shown[2 * i + 1] = static_cast<uint32_t>(relation(*a));
    }
  const bool same = m.ShownValid && std::equal(std::begin(shown), std::end(shown), std::begin(m.Shown));
  // Read before the three settings below overwrite it, or a map that was hidden or faded would not
  // be sent to the screen again.
  const bool shownAs = MapSprite->Opacity == 255 && MapSprite->Transparent == 1 && MapSprite->Visible == 1;
  MapSprite->Opacity = 255;
  MapSprite->Transparent = 1;
  MapSprite->Visible = 1;
  if (same) {
    // the same picture shown as before leaves the screen as it is
    if (Screen && !shownAs) Screen->Dirty = 1;
    return;
  }
  // Kept from before the flag is set. When it is false the picture may hold something else, such
  // as the distance map, and changing single cells would leave the rest of that standing.
  const bool wasShown = m.ShownValid;
  std::copy(std::begin(shown), std::end(shown), std::begin(m.Shown));
  m.ShownValid = true;
  auto owner = [](const TArea& a) { return a.Owner ? PixelOf(CampColour(a.Owner)) : kNoFill; };
  // Bit 0 of the relation marks the alliance hatch, and a value of exactly 2 the pact hatch, so a
  // relation of 3 gets the first hatch only.
  auto allied = [&](const TArea& a) { return relation(a) & 1 ? kWhite : kNoFill; };
  auto pact = [&](const TArea& a) { return relation(a) == 2 ? kWhite : kNoFill; };
  // Needed even when the whole repaint follows, since these masks are stored below as the ones
  // shown and the next call compares with them.
  NoteMapMasks(owner, allied, pact);
  if (!wasShown || !RepaintChangedCells(map)) {
    Reload(MapSprite, m.Map);
    CopyPixels(m.Areas, AreaMask);
    FillAreas(AreaMask, kFirstLandArea, false, owner);
    OrColours(AreaMask, map);

    CopyPixels(m.Areas, AreaMask);
    CopyPixels(m.Areas, m.Second);
    FillAreas(AreaMask, kFirstLandArea, false, allied);
    AndColours(m.Hatch01, AreaMask);
    FillAreas(m.Second, kFirstLandArea, false, pact);
    AndColours(m.Hatch02, m.Second);
    OrColours(m.Second, AreaMask);
    // After the inversion a white hatch pixel is 0 and blacks out the map pixel under it, while a
    // mask pixel of 0 becomes white and lets the map through the AND.
    InvertRect(0, 0, AreaMask.Width(), AreaMask.Height(), AreaMask);
    AndColours(AreaMask, map);

    // Taken after the hatches and before the ports: RedrawPortsOver restores the ground under a
    // port from it.
    CopyPixels(map, m.Unported);
    if (HasPixels(m.Port))
      for (int i = kFirstLandArea; i < AreaCount; ++i)
        if (const TArea* a = AreaAt(i); a && a->Row->PortX != -1) DrawBitmapAt(map, a->Row->PortX, a->Row->PortY, m.Port);
  }
  m.MapShownMasks = m.MapMasks;
  m.ShownImage = &map;
  char line[48];
  std::snprintf(line, sizeof line, "time[MapCl] :%u", TicksSince(start, GetTickCount()));
  DebugLog(line);
  if (Screen) Screen->Dirty = 1;
}

// Whitens the areas the selected troops can reach from `from`, sea zones included, and writes the
// distances on the overlay, black on reached areas and white on the others.
void TSLGMode::ShowReachableAreas(int from) {
  if (!MapSources || !OverlaySprite || !OverlaySprite->Image) return;
  CopyPixels(MapSources->Areas, AreaMask);
  bool reached[kAreaCapacity] = {};
  for (int i = 0; i < AreaCount; ++i) {
    const TArea* a = AreaAt(i);
    if (!a || !CanMoveTo(from, i, SelMoveRange, SelDomainMask)) continue;
    LogLine(u8"進攻可能："_sj, a->Name());
    reached[i] = true;
    MapSources->Fill.Fill(AreaMask, a->Row->LabelX, a->Row->LabelY, kWhite);
  }
  TABitmap& overlay = *OverlaySprite->Image;
  CopyPixels(AreaMask, overlay);
  // `from` is a row of the distance table. Out of range, the overlay is still shown but without
  // numbers.
  const bool fromValid = from >= 0 && from < kAreaCapacity;
  TFont font;
  char digits[16];
  for (int i = 0; i < AreaCount && fromValid; ++i) {
    const TArea* a = AreaAt(i);
    if (!a || a->Row->LabelX == -1) continue;
    // A distance of 120 is written as 120, and one of 400 as 400 / 150 + 1 = 3.
    std::snprintf(digits, sizeof digits, "%d", ReachLabel(AreaDistance[from][i]));
    font.Color = reached[i] ? clBlack : clWhite;
    DrawTextSolid(overlay, a->Row->LabelX, a->Row->LabelY, font, digits);
  }
  if (Screen) Screen->Dirty = 1;
  OverlaySprite->SetVisible(true);
}

void TSLGMode::ShowThinkingArea(int areaIndex) {
  if (!MapSources || !MiniMapSprite || !MiniMapSprite->Image) return;
  // the engagement flow shows every engagement's area: most show the same again
  bool changed = !Screen || Screen->BackColour != clBlack || MiniMapSprite->Opacity != 255 ||
                 MiniMapSprite->Transparent != 0 || !MiniMapSprite->Visible;
  if (Screen) Screen->BackColour = clBlack;
  MiniMapSprite->Opacity = 255;
  MiniMapSprite->Transparent = 0;
  if (!MiniMapSprite->Visible) MiniMapSprite->SetVisible(true);
  TABitmap& mini = *MiniMapSprite->Image;
  const TArea* shown = AreaAt(areaIndex);
  // Set before painting, because ForEachAreaSeed reads it to decide whose further parts are filled
  // on the mini-map.
  ThinkingArea = shown ? areaIndex : -1;
  if (!shown) {
    DebugLog("Err:ShowThinkingArea no area " + std::to_string(areaIndex));
    // the bare mini-map
    if (PaintMiniMap(mini, -1, [](const TArea&) { return kNoFill; })) MarkChanged();
    return;
  }
  const TColorBytes c = SplitColor(CampColour(shown->Owner));
  // Four fifths of each colour byte, rounded: 200 becomes 160 and 255 becomes 204.
  auto shade = [](uint8_t v) { return static_cast<uint8_t>(std::lround(v * 0.8)); };
  const uint32_t own = PixelOf(RGB(c.r, c.g, c.b)), shaded = PixelOf(RGB(shade(c.r), shade(c.g), shade(c.b)));
  // The area itself takes its owner's full colour, the owner's other areas the darker one, and the
  // rest white.
  const bool painted = PaintMiniMap(mini, areaIndex, [&](const TArea& a) {
    if (&a == shown) return own;
    return a.Owner == shown->Owner ? shaded : kWhite;
  });
  if (painted) CaptionMiniMap(mini, *shown);
  if (painted || changed) MarkChanged();
}

void TSLGMode::CaptionMiniMap(TABitmap& mini, const TArea& shown) {
  TCanvas canvas(mini);
  canvas.Brush.Color = clBlack;
  canvas.FillRect(0, kCaptionY, 120, kCaptionY + 15);
  TFont font;
  font.Color = clWhite;
  char text[64];
  const std::string_view name = shown.Name();
  std::snprintf(text, sizeof text, "%.*s%s", static_cast<int>(name.size()), name.data(), u8"思考中"_sj.c_str());
  DrawTextSolid(mini, 0, kCaptionY, font, text);
  // the rows the next repaint puts back: twice the line's height, for what hangs below it
  canvas.Font = font;
  MapSources->MiniCaptionBottom = kCaptionY + 2 * std::max(15, canvas.TextExtent(text).cy);
}

void TSLGMode::DrawDistanceMap(int from) {
  if (!MapSources || !MapSprite || !MapSprite->Image || from < 0 || from >= kAreaCapacity) return;
  TMapSources& m = *MapSources;
  TABitmap& map = *MapSprite->Image;
  m.ShownValid = false;  // the map picture shows distances now
  Reload(MapSprite, m.Map);
  CopyPixels(m.Areas, AreaMask);
  // Starts one index before the land areas, so the last sea zone is coloured too if it has an
  // owner.
  FillAreas(AreaMask, kFirstLandArea - 1, false,
            [](const TArea& a) { return a.Owner ? PixelOf(CampColour(a.Owner)) : kNoFill; });
  OrColours(AreaMask, map);
  CopyPixels(m.Areas, AreaMask);
  const int32_t playerMask = PlayerCamp ? PlayerCamp->Row->Doumei : 0;
  FillAreas(AreaMask, kFirstLandArea - 1, false, [&](const TArea& a) {
    // The owner must have all of the player's bits: with 0110 for the player, 1110 passes and 0100
    // does not.
    return a.Owner && (a.Owner->Row->Doumei & playerMask) == playerMask ? kWhite : kNoFill;
  });
  AndColours(m.Hatch01, AreaMask);
  // ORed in, so the hatch lines brighten the map here, where DrawMap clears them to black.
  OrColours(AreaMask, map);
  TFont font;
  char digits[16];
  for (int i = 0; i < AreaCount; ++i)
    if (const TArea* a = AreaAt(i)) {
      std::snprintf(digits, sizeof digits, "%d", AreaDistance[from][i]);
      DrawTextSolid(map, a->Row->LabelX, a->Row->LabelY, font, digits);
    }
  if (Screen) Screen->Dirty = 1;
}
