// The script commands of the adventure mode, registered in the order the
// scripts have always seen them: each has a body here or is a strategy
// command.
#include <array>
#include <string_view>

#include "adventure/AdvMode.h"
#include "adventure/StrategyCommands.h"
#include "adventure/StrategyLink.h"
#include "framework/CGList.h"
#include "framework/ConfigFile.h"
#include "framework/MainFormBase.h"
#include "platform/NumRules.h"

// One table, so that the registration order cannot drift from the dispatch.
const std::array<TAdvMode::TCommand, 61>& TAdvMode::CommandTable() {
  static const std::array<TCommand, 61> table = {{
      {"DRAWBG", &TAdvMode::DrawBg},
      {"DRAWTRANSBG", &TAdvMode::DrawTransBg},
      {"DRAWFADEBG", &TAdvMode::DrawFadeBg},
      {"DRAWFADESS", &TAdvMode::DrawFadeSs},
      {"DRAWFADESTD", &TAdvMode::DrawFadeStd},
      {"DISPLAYMSG", &TAdvMode::DisplayMsg},
      {"DRAWTEXT", &TAdvMode::DrawText},
      {"TRANS2OFF", &TAdvMode::Trans2Off},
      {"ERASESPR", &TAdvMode::EraseSpr},
      {"ERASEMSG", &TAdvMode::EraseMsg},
      {"FADE", &TAdvMode::Fade},
      {"MOVESPR", &TAdvMode::MoveSpr},
      {"SETSPRITEXY", &TAdvMode::SetSpriteXY},
      {"SETMESFRMXY", &TAdvMode::SetMesFrmXY},
      {"LOADSERIF", &TAdvMode::LoadSerif},
      {"CREATEBUTAI", nullptr},
      {"CHANGEAREA", nullptr},
      {"SETALLIANCE", nullptr},
      {"SETANTIWAR", nullptr},
      {"SETINSTHP", nullptr},
      {"RESETCAPITAL", nullptr},
      {"BUILDINST", nullptr},
      {"ADDPRODUCT", nullptr},
      {"DELPRODUCT", nullptr},
      {"CHECKINSTISEXISTS", nullptr},
      {"CHECKAREAISALLIED", nullptr},
      {"ENFORCEDBUTAI", nullptr},
      {"CHECKIFF", nullptr},
      {"GETPOWER", nullptr},
      {"COMMANDBUTAI", nullptr},
      {"COUNTBUTAI", nullptr},
      {"COUNTAREA", nullptr},
      {"CREATEBUTAICAT", nullptr},
      {"CHECKINVADED", nullptr},
      {"RESETCAPITALSUITE", nullptr},
      {"SETUNION", nullptr},
      {"GETCAMPPARA", nullptr},
      {"SETCAMPPARA", nullptr},
      {"GETAREAPARA", nullptr},
      {"SETAREAPARA", nullptr},
      {"GETSYSFLAG", &TAdvMode::GetSysFlag},
      {"SETSYSFLAG", &TAdvMode::SetSysFlag},
      {"RETURN2TITLE", &TAdvMode::Return2Title},
      {"WAIT", &TAdvMode::Wait},
      {"PLAYSE", &TAdvMode::PlaySe},
      {"PLAYVOICE", &TAdvMode::PlayVoiceCmd},
      {"PLAYBGM", &TAdvMode::PlayBgm},
      {"GALLERYEND", &TAdvMode::GalleryEnd},
      {"CROSSFADEBG", &TAdvMode::CrossFadeBg},
      {"HIDEFRAME", &TAdvMode::HideFrame},
      {"ENDING", &TAdvMode::Ending},
      {"SCREENSHAKE", &TAdvMode::ScreenShake},
      {"SCREENFLASH", &TAdvMode::ScreenFlash},
      {"SAVESCREENSHOT", &TAdvMode::SaveScreenshot},
      {"SHOWFRAME", &TAdvMode::ShowFrame},
      {"STOP", &TAdvMode::Stop},
      {"ERASESPRSTDALL", &TAdvMode::EraseSprStdAll},
      {"FADEERASESTDALL", &TAdvMode::FadeEraseStdAll},
      {"EXITADV", &TAdvMode::ExitAdv},
      {"DISPLAYMSGG", &TAdvMode::DisplayMsgG},
      {"CHANGETICKSOUND", &TAdvMode::ChangeTickSound},
  }};
  return table;
}

std::vector<std::string_view> TAdvMode::CommandNames() {
  std::vector<std::string_view> names;
  for (const TCommand& e : CommandTable()) names.push_back(e.Name);
  return names;
}

void TAdvMode::RegisterCommands() {
  const auto& table = CommandTable();
  for (std::size_t i = 0; i < table.size(); ++i)
    Engine->AddOperation(
        table[i].Name,
        [this, i](TObject*, const TYcriptLine& Line) {
          if (Engine->CurrentOp) RunCommand(static_cast<int>(i), *Engine->CurrentOp, Line);
        },
        this);
}

namespace {
// The strategy command of each table entry, none for the others; looked up by
// name once.
using TStrategyRun = void (*)(TStrategyLink*, const TYcriptLine&);
const std::array<TStrategyRun, 61>& StrategyRuns() {
  static const std::array<TStrategyRun, 61> runs = [] {
    std::array<TStrategyRun, 61> r{};
    const std::vector<std::string_view> names = TAdvMode::CommandNames();
    for (std::size_t i = 0; i < names.size() && i < r.size(); ++i)
      for (const TStrategyCommand& c : StrategyCommands())
        if (c.Name == names[i]) r[i] = c.Run;
    return r;
  }();
  return runs;
}
}  // namespace

void TAdvMode::RunCommand(int Index, TYcriptOperation& Op, const TYcriptLine& Line) {
  const auto i = static_cast<std::size_t>(Index);
  if (TCommand::TBody body = CommandTable()[i].Body) {
    (this->*body)(Op, Line);
  } else if (TStrategyRun run = StrategyRuns()[i]) {
    // one step each; nothing at all in a replay, which has no strategy mode
    run(SlgParent, Line);
    Op.Finish();
  } else {
    Op.Finish();
  }
}

void TAdvMode::Return2Title(TYcriptOperation& Op, const TYcriptLine&) {
  // the stay point: handed back at the next frame
  State = 10;
  Op.Finish();
}

void TAdvMode::ExitAdv(TYcriptOperation& Op, const TYcriptLine&) {
  State = 99;
  Op.Finish();
}

void TAdvMode::Ending(TYcriptOperation& Op, const TYcriptLine&) {
  // a strategy command: a replay has no game to end
  if (!SlgParent) {
    Op.Finish();
    return;
  }
  if (MainForm) MainForm->PlayBGM(0);
  // the strategy mode plays no more music and halts when this mode is gone
  if (SlgParent) SlgParent->EndGame();
  State = 99;
  Op.Finish();
}

void TAdvMode::GalleryEnd(TYcriptOperation& Op, const TYcriptLine& Line) {
  if (Engine->PlayMode == 1) {
    State = 99;
  } else {
    std::string_view name = Line.Token(1);
    for (int r = 0; r < EventCount && r < kEventRows; ++r)
      if (EventList[r].Name == name) EventSeenFlags[r] = 1 + EffectRandom().Below(65535);
    SaveConfig();
  }
  Op.Finish();
}
