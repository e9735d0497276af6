// The flow, sound and system commands: waits, the frame timer's stop, sound
// effects, voices and music through the main form, and the system flags that
// the configuration keeps from game to game.
#include "adventure/AdvMode.h"
#include "adventure/AdvSceneParts.h"
#include "framework/ConfigFile.h"
#include "framework/DebugLog.h"
#include "framework/MainFormBase.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "platform/Tick.h"

namespace {

constexpr int kSysFlagCount = 12;

// The system flag a token names, or -1 (logged) outside the system flags, so
// that no script reaches the gallery marks behind them.
int SysFlagIndex(std::string_view Token, std::string_view Command) {
  const int32_t m = ScriptNumber(Token, -1);
  if (IsScriptNumber(Token) && m >= 0 && m < kSysFlagCount) return m;
  DebugLog("Err:" + std::string(Command) + " system flag \"" + std::string(Token) + "\" is not 0 to 11; refused");
  return -1;
}

}  // namespace

void TAdvMode::Wait(TYcriptOperation& Op, const TYcriptLine& Line) {
  if (SkippedScene(Op)) return;
  if (Op.StepNo == 0) {
    ScriptDuration(Line.Token(1), 0);  // logged once, when cut
    TickStamp = GetTickCount();
    Op.StepNo = 1;
    return;
  }
  const int32_t ms = ScriptDuration(Line.Token(1), 0, false);
  if (ms < 0 || TicksSince(TickStamp, GetTickCount()) > static_cast<uint32_t>(ms)) Op.Finish();
}

void TAdvMode::Stop(TYcriptOperation& Op, const TYcriptLine&) {
  if (MainForm) MainForm->FrameTimerEnabled = 0;
  DebugLog("ADV STOP: no further frame runs");
  Op.Finish();
}

void TAdvMode::PlaySe(TYcriptOperation& Op, const TYcriptLine& Line) {
  Op.Finish();
  if (SkipScene || !IsScriptNumber(Line.Token(1))) return;
  const int32_t n = ScriptNumber(Line.Token(1), -1);
  if (n == -1) return;
  if (MainForm) MainForm->PlaySE(n, SjisSameText(Line.Token(2), "TRUE"));
}

void TAdvMode::PlayVoiceCmd(TYcriptOperation& Op, const TYcriptLine&) {
  // voices of dialogue come with their lines: this only stops the one playing,
  // and then the script goes on
  StopVoice();
  Op.Finish();
}

void TAdvMode::PlayBgm(TYcriptOperation& Op, const TYcriptLine& Line) {
  Op.Finish();
  if (SkipScene) return;
  const int32_t n = ScriptNumber(Line.Token(1), 0);
  if (MainForm) MainForm->PlayBGMEx(n, Line.Token(2) != "false");
  AdvScene.Bgm = static_cast<uint16_t>(n);
}

void TAdvMode::ChangeTickSound(TYcriptOperation& Op, const TYcriptLine& Line) {
  // kept for the scripts that set it; the typing plays no tick
  tickSound_ = ScriptNumber(Line.Token(1), 1);
  Op.Finish();
}

void TAdvMode::GetSysFlag(TYcriptOperation& Op, const TYcriptLine& Line) {
  Op.Finish();
  const int m = SysFlagIndex(Line.Token(2), "GETSYSFLAG");
  if (m < 0) return;
  if (SjisFind(Line.Token(1), "#") == std::string::npos) {
    DebugLog("Err:GETSYSFLAG needs a variable, not \"" + std::string(Line.Token(1)) + "\"");
    return;
  }
  TYcript::SetValue(Line.Token(1), ConfigData.SysFlags[m]);
}

void TAdvMode::SetSysFlag(TYcriptOperation& Op, const TYcriptLine& Line) {
  Op.Finish();
  // a gallery replay leaves the flags of the games alone
  if (!SlgParent) return;
  const int m = SysFlagIndex(Line.Token(1), "SETSYSFLAG");
  if (m >= 0) ConfigData.SysFlags[m] = TYcript::GetValue(Line.Token(2));
}
