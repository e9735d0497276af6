// One composed frame of a busy screen, against the same blits called bare;
// the strategy map screen as the sample scenario builds it, and its repaint.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "SampleScenario.h"
#include "SpriteFill.h"
#include "adventure/AdvMode.h"
#include "adventure/MsgRender.h"
#include "framework/Compositor.h"
#include "framework/Globals.h"
#include "framework/Mode.h"
#include "framework/ModeForm.h"
#include "framework/ModeSprite.h"
#include "framework/StgLoaders.h"
#include "framework/YStorage.h"
#include "platform/Sjis.h"
#include "rules/records/ScriptRecords.h"
#include "strategy/SLGMode.h"

namespace {

// Random colours; with alpha, the transparency of a sprite (SpriteFill.h).
void Fill(TABitmap& b, uint32_t seed, bool withAlpha) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      uint32_t v = ((x * 2654435761u) ^ (y * 40503u) ^ seed) & 0x00FFFFFFu;
      if (withAlpha) v |= static_cast<uint32_t>(SpriteAlpha(x, y)) << 24;
      if ((v & 0xFFFFFFu) == 0x0000FF00u) v ^= 1;
      b.Row32(y)[x] = v;
    }
  if (!withAlpha) return;
  for (int y = 0; y < b.Height(); y += 3) b.Row32(y)[y % b.Width()] = 0x0000FF00u;
}

// 40 sprites: a faded 800x600 background, 13 per-pixel-alpha 400x300, 26 keyed 200x200.
struct Scene {
  TModeForm form{nullptr};
  TMode* mode = new TMode(form.RootMode);
  std::vector<std::unique_ptr<TABitmap>> pics;

  Scene() {
    auto bg = std::make_unique<TABitmap>(800, 600);
    Fill(*bg, 1, false);
    mode->NewSprite(bg.get(), 0, 0, 0, 200, false, true);
    pics.push_back(std::move(bg));
    for (int i = 0; i < 13; ++i) {
      auto p = std::make_unique<TStgBitmap>();
      p->SetSize(400, 300);
      p->HasAlpha = 1;
      Fill(*p, 7 + i, true);
      mode->NewSprite(p.get(), (i * 37) % 500 - 50, (i * 53) % 400 - 30, 1 + i, 255, false, true);
      pics.push_back(std::move(p));
    }
    for (int i = 0; i < 26; ++i) {
      auto p = std::make_unique<TABitmap>(200, 200);
      Fill(*p, 99 + i, false);
      for (int y = 0; y < 200; y += 2)
        for (int x = 0; x < 200; x += 5) p->Row32(y)[x] = 0x0000FF00u;
      mode->NewSprite(p.get(), (i * 71) % 700 - 40, (i * 29) % 500, 20 + i, 255, true, true);
      pics.push_back(std::move(p));
    }
  }
};

void BM_ComposeFrame(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    s.form.Screen.Compose();
    benchmark::DoNotOptimize(s.form.Screen.Buffer.Bits());
  }
}
BENCHMARK(BM_ComposeFrame)->Unit(benchmark::kMicrosecond);

void BM_ClearOnly(benchmark::State& state) {
  Scene s;
  s.form.Screen.Frozen = 1;
  for (auto _ : state) {
    s.form.Screen.Compose();
    benchmark::DoNotOptimize(s.form.Screen.Buffer.Bits());
  }
}
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMicrosecond);

// Each shown sprite's blit, called directly, as the compositor picks it.
void BareBlits(const TMode& mode, TABitmap& dst) {
  for (TModeSprite* sp : mode.Sprites) {
    if (!sp->Visible || !sp->Image || !HasPixels(*sp->Image)) continue;
    const TABitmap& img = *sp->Image;
    const uint8_t a = static_cast<uint8_t>(std::clamp(sp->Opacity, 0, 255));
    if (BitmapHasAlpha(&img))
      DrawAlphaFade(img, sp->DrawX, sp->DrawY, sp->DrawW, sp->DrawH, sp->SrcX, sp->SrcY, dst, a);
    else if (sp->Opacity != 255 && sp->Transparent)
      BlendKeyed(img, sp->DrawX, sp->DrawY, sp->DrawW, sp->DrawH, sp->SrcX, sp->SrcY, dst, sp->KeyColour, a);
    else if (sp->Opacity != 255)
      BlendConst(img, sp->DrawX, sp->DrawY, sp->DrawW, sp->DrawH, sp->SrcX, sp->SrcY, dst, sp->Opacity);
    else if (sp->Transparent)
      CopyKeyed(img, sp->DrawX, sp->DrawY, sp->DrawW, sp->DrawH, sp->SrcX, sp->SrcY, dst, sp->KeyColour);
    else
      CopyRect(img, sp->DrawX, sp->DrawY, sp->DrawW, sp->DrawH, sp->SrcX, sp->SrcY, dst);
  }
}

void BM_BareBlits(benchmark::State& state) {
  Scene s;
  TABitmap& dst = s.form.Screen.Buffer;
  for (auto _ : state) {
    BareBlits(*s.mode, dst);
    benchmark::DoNotOptimize(dst.Bits());
  }
}
BENCHMARK(BM_BareBlits)->Unit(benchmark::kMicrosecond);

// The strategy screen of a new game on the sample scenario: the map scrolled
// to the player's capital, the panels, the bar with the player's resources.
struct MapScreen {
  TModeForm form{nullptr};
  TSLGMode* slg = nullptr;
  bool ok = false;

  explicit MapScreen(benchmark::State& state) {
    slg = new TSLGMode(form.RootMode);
    if (!StartSampleScenario(state, *slg)) return;
    PlayerCamp = slg->Camps[3].get();
    slg->BuildMapScreen();
    slg->CentreOnCapital(true);
    slg->DrawMap();
    slg->DrawStatusBar();
    ok = slg->MapSprite && slg->MapSprite->Image && HasPixels(*slg->MapSprite->Image);
    if (!ok) state.SkipWithError("no map picture");
  }
  ~MapScreen() { CloseArchives(); }
};

void BM_MapScreenFrame(benchmark::State& state) {
  MapScreen m(state);
  if (!m.ok) return;
  for (auto _ : state) {
    m.form.Screen.Compose();
    benchmark::DoNotOptimize(m.form.Screen.Buffer.Bits());
  }
}
BENCHMARK(BM_MapScreenFrame)->Unit(benchmark::kMicrosecond);

void BM_MapScreenBareBlits(benchmark::State& state) {
  MapScreen m(state);
  if (!m.ok) return;
  TABitmap& dst = m.form.Screen.Buffer;
  for (auto _ : state) {
    BareBlits(*m.slg, dst);
    benchmark::DoNotOptimize(dst.Bits());
  }
}
BENCHMARK(BM_MapScreenBareBlits)->Unit(benchmark::kMicrosecond);

// One repaint of the whole map: reloads, a fill per land area and hatched
// area, the combines and the ports; the allocations counted per repaint.
void BM_DrawMap(benchmark::State& state) {
  MapScreen m(state);
  if (!m.ok) return;
  long allocations = 0;
  for (auto _ : state) {
    m.slg->ForgetShownMap();  // a repaint of a changed map, not the skip of an unchanged one
    const long before = Allocations.load();
    m.slg->DrawMap();
    allocations += Allocations.load() - before;
  }
  state.counters["allocs_per_repaint"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["areas"] = AreaCount;
}
BENCHMARK(BM_DrawMap)->Unit(benchmark::kMillisecond);

// The repaint after a battle: one area changes hands (and back, the next time).
void BM_DrawMapOneArea(benchmark::State& state) {
  MapScreen m(state);
  if (!m.ok) return;
  TArea* area = m.slg->AreaAt(AreaCount - 1);
  if (!area) return state.SkipWithError("no area");
  TCamp* owners[2] = {area->Owner, m.slg->Camps[1].get()};
  long allocations = 0;
  int n = 0;
  for (auto _ : state) {
    area->Owner = owners[++n % 2];
    const long before = Allocations.load();
    m.slg->DrawMap();
    allocations += Allocations.load() - before;
  }
  area->Owner = owners[0];
  state.counters["allocs_per_repaint"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DrawMapOneArea)->Unit(benchmark::kMillisecond);

// A full page of the message window: three lines of outlined text with ruby,
// laid out and drawn at once (text speed 2, or a click while typing).
const std::string& MessagePage() {
  static const std::string page = Utf8ToSjis(
      "エルザ「ポーランド戦線は順調です。ですが西には英仏、東には&{ソヴィエト}ソ連&]……&N"
      "我が国は三方を囲まれています。まずはワルシャワを落とし、西の守りを固めるべきでしょう。"
      "同盟国イタリアは、まだ参戦をためらっています」");
  return page;
}

// The frame's font at the start of a page.
void StartPage(TMsgCanvas& c) {
  c.Font.Name = u8"ＭＳ ゴシック"_sj;
  c.Font.Height = 20;
  c.Font.Color = clWhite;
  MsgCursor = {};
  MsgCursor.X = 38;
  MsgCursor.Y = 18;
  MsgCursor.LineHeight = 24;
}

void BM_MessagePageLayout(benchmark::State& state) {
  TABitmap frame(800, 128);
  TMsgCanvas c;
  c.Bitmap = &frame;
  const std::string& page = MessagePage();
  for (auto _ : state) {
    StartPage(c);
    while (MessageHasMore(page)) DrawMessageChar(c, page);
    benchmark::DoNotOptimize(frame.Bits());
  }
}
BENCHMARK(BM_MessagePageLayout)->Unit(benchmark::kMicrosecond);

// One typed character, as each frame of text speed 1 draws.
void BM_MessageCharTyped(benchmark::State& state) {
  TABitmap frame(800, 128);
  TMsgCanvas c;
  c.Bitmap = &frame;
  const std::string& page = MessagePage();
  StartPage(c);
  for (auto _ : state) {
    if (!MessageHasMore(page)) StartPage(c);
    DrawMessageChar(c, page);
    benchmark::DoNotOptimize(frame.Bits());
  }
}
BENCHMARK(BM_MessageCharTyped)->Unit(benchmark::kMicrosecond);

// The adventure scene of the sample game: a background, three standing
// pictures with masks, the message frame with its buttons, and one character
// of a page typed onto the frame each frame by the message renderer.
void BM_SceneFrame(benchmark::State& state) {
  if (chdir(TAVRIN_GAME_DIR) != 0) {
    state.SkipWithError("no game folder");
    return;
  }
  OpenArchives();
  {
    TModeForm form{nullptr};
    ScriptFile = "mainscr.txt";
    SerifFile = "mainsrf.txt";
    auto* adv = new TAdvMode(form.RootMode);
    adv->InitScreen();
    adv->ReloadSprite(adv->BackgroundSprite, "pic00001.jpg", 0, 0, -1, 255, false, true);
    const char* standing[3] = {"std01000.jpg", "std02001.jpg", "std03002.jpg"};
    for (int k = 0; k < 3; ++k) adv->ReloadSprite(adv->StandingSprites[k], standing[k], -1, -1, -1, 255, true, true);
    adv->ShowMessageWindow(true);
    TMsgCanvas& canvas = *adv->MsgCanvas;
    canvas.Bitmap = adv->FrameSprite->Image;
    const std::string& page = MessagePage();
    StartPage(canvas);
    for (auto _ : state) {
      // a full page with ruby, typed one character or escape a frame, again and again
      if (!MessageHasMore(page)) StartPage(canvas);
      DrawMessageChar(canvas, page);
      form.Screen.Dirty = 1;
      form.Screen.Compose();
      benchmark::DoNotOptimize(form.Screen.Buffer.Bits());
    }
  }
  CloseArchives();
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
