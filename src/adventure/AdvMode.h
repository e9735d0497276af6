#pragma once
// The adventure mode: plays the scenario scripts as visual-novel scenes over a
// copy of the screen it started on. The strategy mode keeps one for the whole
// game and resumes it at every scenario hook; the gallery makes one per
// replayed event.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "adventure/MsgRender.h"
#include "adventure/VuskYcript.h"
#include "framework/ABitmap.h"
#include "framework/Mode.h"
#include "framework/StgLoaders.h"
#include "platform/StringList.h"

class TStrategyLink;
class TModeSprite;
class TButtonSprite;
struct TSerifFields;

// What a returning adventure mode hands its parent.
constexpr int32_t kAdvBackResult = 0x400000;
// ShownScene holds this to make the next comparison differ.
constexpr int32_t kSceneUnknown = 30000;

class TAdvMode : public TMode {
 public:
  explicit TAdvMode(TMode* AOwner);
  ~TAdvMode() override;

  std::unique_ptr<TVuskYcript> Engine;
  TStringList ScriptLines;
  TStringList SerifLines;
  // the id of every serif line, by line index
  std::vector<int32_t> SerifIds;
  // The parent when it is the strategy mode; none in a gallery replay.
  TStrategyLink* SlgParent = nullptr;

  std::vector<int32_t> BacklogItems;
  TStringList BacklogLines;
  int32_t BacklogCursor = 0;
  int32_t BacklogSize = 0;
  uint8_t BacklogRequest = 0;

  int32_t TypeCounter = 0;
  struct TShownScene {
    int32_t Background = kSceneUnknown;
    int32_t Standing[3] = {kSceneUnknown, kSceneUnknown, kSceneUnknown};
    uint16_t Bgm = kSceneUnknown;
  } ShownScene;
  uint32_t TickStamp = 0;
  std::unique_ptr<TABitmap> WorkBitmap;
  std::unique_ptr<TBitmap> RuleBitmap;

  // The sprites scripts name by number (99, 0 to 3, 19 to 23).
  TModeSprite* BottomSprite = nullptr;
  TModeSprite* BackgroundSprite = nullptr;
  TModeSprite* StandingSprites[3] = {};
  TModeSprite* FrameSprite = nullptr;
  TButtonSprite* HideButton = nullptr;
  TButtonSprite* SkipButton = nullptr;
  TButtonSprite* BacklogButton = nullptr;
  TButtonSprite* OptionsButton = nullptr;
  TModeSprite* SpriteByNumber(int Number) const;
  // The message frame and its four buttons.
  std::array<TModeSprite*, 5> WindowSprites() const;

  void DoTimer(TObject* Sender, int LagCount) override;
  void KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) override;
  void KeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift) override;
  void SpriteClick(TModeSprite* Sprite) override;
  void SpriteRightClick(TModeSprite* Sprite) override;

  // The strategy mode's map goes under the next scene.
  void CopyToBottomLayer(const TABitmap& Picture);
  const TABitmap& BottomLayer() const { return *bottomPicture_; }

  void InitScreen();
  void StartScript();
  void ScriptEnd();
  void ResetAdvState();
  bool AddScriptFile(std::string_view Name);
  void Reactivated();
  void ShowMessageWindow(bool Show);
  void RestoreScene(const TAdvScene& Scene);

  void ScreenClick();
  void ScreenRightClick();
  void HideClick();
  void SkipClick();
  void ConfigClick();
  void BacklogBack();

  // Engine steps one frame may take: a script that loops without a command
  // that waits goes on in the next frame instead of hanging the game.
  static constexpr int kMaxStepsPerFrame = 20000;
  // --- message window, serif messages and backlog (AdvMessage.cpp, Backlog.cpp)
  // The frame picture and the message font the renderer writes with; a test
  // may put a canvas of its own here.
  std::unique_ptr<TMsgCanvas> MsgCanvas = std::make_unique<TMsgCanvas>();
  // The first line of the message with this id; -1 when the file has none
  // (the end line "-1" stops the search).
  int FindSerifLine(int32_t Id) const;
  // Empty past the end of the file.
  std::string_view SerifLineAt(int64_t Index) const;
  // -1 (the end line's id) past the end of the file.
  int32_t SerifIdAt(int64_t Index) const;
  void LoadSerifFile(std::string_view Name);
  // A serif or plain message is on screen, typing or waiting for a click.
  bool MessageShown() const;
  // A finished page enters the backlog with the scene it was shown over.
  void EnterBacklog(std::string_view SerifLine);
  // A saved game chosen over the scene starts the backlog afresh.
  void ClearBacklog();
  // --- end of the message block

  // The registered command names, in their order.
  static std::vector<std::string_view> CommandNames();

 private:
  // Creation steps that a load from the title repeats once the saved game
  // has been read.
  void LoadMainScript();
  void AppendSavedScripts();
  void LoadSerifLines();
  void CopySavedIfData();
  void ApplySavedScriptState();
  void FillSerifIds();
  void RunScript();
  void Leave();
  void ForgetStrategyParent();
  TButtonSprite* AddFrameButton(std::string_view Picture, int DX, int DY);
  // The 61 commands (AdvCommands.cpp); the strategy commands have no body
  // of the mode's own.
  struct TCommand {
    using TBody = void (TAdvMode::*)(TYcriptOperation&, const TYcriptLine&);
    std::string_view Name;
    TBody Body;
  };
  static const std::array<TCommand, 61>& CommandTable();
  void RegisterCommands();
  void RunCommand(int Index, TYcriptOperation& Op, const TYcriptLine& Line);
  void Return2Title(TYcriptOperation& Op, const TYcriptLine& Line);
  void ExitAdv(TYcriptOperation& Op, const TYcriptLine& Line);
  void Ending(TYcriptOperation& Op, const TYcriptLine& Line);
  void GalleryEnd(TYcriptOperation& Op, const TYcriptLine& Line);
  // --- message commands (AdvMessage.cpp, Backlog.cpp)
  void DisplayMsgG(TYcriptOperation& Op, const TYcriptLine& Line);
  void DisplayMsg(TYcriptOperation& Op, const TYcriptLine& Line);
  void LoadSerif(TYcriptOperation& Op, const TYcriptLine& Line);
  void EraseMsg(TYcriptOperation& Op, const TYcriptLine& Line);
  void HideFrame(TYcriptOperation& Op, const TYcriptLine& Line);
  void ShowFrame(TYcriptOperation& Op, const TYcriptLine& Line);
  void SetMesFrmXY(TYcriptOperation& Op, const TYcriptLine& Line);
  void StartSerifPage(TYcriptOperation& Op, const TSerifFields& F);
  void TypeSerifPage(TYcriptOperation& Op, std::string_view Voice, std::string_view Text);
  void WaitForPlayer(TYcriptOperation& Op);
  void ShowBacklogEntry(TYcriptOperation& Op);
  void PageBacklogForward(TYcriptOperation& Op);
  // Font, pen and clicks as at the start of every page.
  void BackToThePresent();
  void StartMessagePage();
  void ReloadFrame(bool Transparent);
  TModeSprite* StandingSprite(int Slot) const;
  bool voiceStarted_ = false;
  // the saved page has been taken since the game was loaded
  bool savedPageTaken_ = false;
  std::string plainText_;
  // --- end of the message commands

  // --- scene, flow, sound and system commands (AdvScene*.cpp, AdvFlow.cpp) ---
  void DrawBg(TYcriptOperation& Op, const TYcriptLine& Line);
  void DrawTransBg(TYcriptOperation& Op, const TYcriptLine& Line);
  void DrawFadeBg(TYcriptOperation& Op, const TYcriptLine& Line);
  void DrawFadeSs(TYcriptOperation& Op, const TYcriptLine& Line);
  void CrossFadeBg(TYcriptOperation& Op, const TYcriptLine& Line);
  void Trans2Off(TYcriptOperation& Op, const TYcriptLine& Line);
  void DrawFadeStd(TYcriptOperation& Op, const TYcriptLine& Line);
  void EraseSpr(TYcriptOperation& Op, const TYcriptLine& Line);
  void EraseSprStdAll(TYcriptOperation& Op, const TYcriptLine& Line);
  void FadeEraseStdAll(TYcriptOperation& Op, const TYcriptLine& Line);
  void Fade(TYcriptOperation& Op, const TYcriptLine& Line);
  void MoveSpr(TYcriptOperation& Op, const TYcriptLine& Line);
  void SetSpriteXY(TYcriptOperation& Op, const TYcriptLine& Line);
  void DrawText(TYcriptOperation& Op, const TYcriptLine& Line);
  void ScreenShake(TYcriptOperation& Op, const TYcriptLine& Line);
  void ScreenFlash(TYcriptOperation& Op, const TYcriptLine& Line);
  void SaveScreenshot(TYcriptOperation& Op, const TYcriptLine& Line);
  void Wait(TYcriptOperation& Op, const TYcriptLine& Line);
  void Stop(TYcriptOperation& Op, const TYcriptLine& Line);
  void PlaySe(TYcriptOperation& Op, const TYcriptLine& Line);
  void PlayVoiceCmd(TYcriptOperation& Op, const TYcriptLine& Line);
  void PlayBgm(TYcriptOperation& Op, const TYcriptLine& Line);
  void ChangeTickSound(TYcriptOperation& Op, const TYcriptLine& Line);
  void GetSysFlag(TYcriptOperation& Op, const TYcriptLine& Line);
  void SetSysFlag(TYcriptOperation& Op, const TYcriptLine& Line);
  // Finishes the command when a seen scene is being skipped.
  static bool SkippedScene(TYcriptOperation& Op);
  // Starts a cross-fade of the background into WorkBitmap, which then holds Picture.
  void CrossFadeBackgroundTo(const TABitmap& Picture, int From, int To, uint32_t Ms);
  // When the background shows WorkBitmap, it shows a copy in its own picture instead.
  void KeepShownBackground();
  // The skip and the later steps of DRAWFADEBG and DRAWFADESS (the wait, then
  // WorkBitmap shown after a cross-fade); false at step 0.
  bool BackgroundFadeLaterStep(TYcriptOperation& Op, const TYcriptLine& Line);
  // The background and standing pictures that are hidden or fully transparent
  // are recorded as empty.
  void RecordEmptySprites();
  // A shake or flash cut short leaves the screen as it was.
  void EndScreenEffects();
  // The screen is painted in the next frame: a tween advances only on painted
  // frames, and one that ends elsewhere on the screen can clear the animation
  // flag while another still runs.
  void KeepPainting();
  // The background sprite's second picture, target of rule transitions.
  TABitmap* backgroundSecond_ = nullptr;
  int32_t tickSound_ = 1;
  // --- end of the scene, flow, sound and system commands ---
  // The options screen and the voice are other layers' (AdvElsewhere.cpp).
  TMode* OpenOptionsScreen();
  static void StopVoice();
  static void StopVoiceAndEffect();
  static int32_t CurrentMusic();

  TStgBitmap* bottomPicture_ = nullptr;
  // The screen buffer's version the bottom layer's picture is a copy of (0: none);
  // only CopyToBottomLayer and the screen's set-up write that picture.
  uint64_t bottomFrom_ = 0;
  bool stepCapLogged_ = false;
};
