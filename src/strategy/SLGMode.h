#pragma once
// The strategy mode: the mode in which the strategy game runs. It owns the
// strategy objects (through TSLGState), the map screen and the adventure mode
// through which the scenario scripts see the game. The turn advances one step
// per posted message 1034, engagements one per 1035; the mode's own frame
// step only starts the game, builds the screen and decodes what its children
// hand back.
#include <cstdint>

#include "adventure/StrategyLink.h"
#include "framework/Mode.h"
#include "framework/StgLoaders.h"
#include "rules/objects/SLGState.h"
#include "rules/phases/Phases.h"
#include "strategy/AreaCells.h"
#include "strategy/MapDrawOps.h"

class TAdvMode;
class TButtonSprite;

// The troop selection: the smallest move range of the selected troops and
// their domains (1 land, 2 sea, 4 air, 8 a carrier with its planes).
extern int32_t SelMoveRange;
extern int32_t SelDomainMask;
// How many troops are selected, and 0 when one of them is in refit or in production.
extern int32_t SelCount;
extern int32_t SelAllMovable;

// What a child hands back in the strategy mode's result: dialogs put their
// kind in bits 16 to 23, a sub-code in bits 8 to 15 and a tag in bits 0 to 7.
namespace slgres {
constexpr int32_t kKindMask = 0xFF0000;
constexpr int32_t kSubMask = 0xFF00;
constexpr int32_t kLoadChosen = 20;    // load screen: LoadFileName names the game
constexpr int32_t kScreenClosed = 21;  // save, load or options screen closed
constexpr int32_t kReport = 0x10000;
constexpr int32_t kMessage = 0x20000;
constexpr int32_t kBattle = 0x40000;
constexpr int32_t kBuild = 0x50000;
constexpr int32_t kProduct = 0x60000;
constexpr int32_t kDevelop = 0x70000;
constexpr int32_t kRefit = 0x90000;
constexpr int32_t kLineUp = 0x100000;
constexpr int32_t kAdventure = 0x400000;
constexpr int32_t kMenu = 0x800000;
// Sub-codes of the report and the message box.
constexpr int32_t kSubReport = 0x1000;
constexpr int32_t kSubGameEnd = 0x1000;
constexpr int32_t kSubTurnMessages = 0x2100;
constexpr int32_t kSubSurrender = 0x100;
}  // namespace slgres

// The strategy mode: the rules' state on its screen, and the strategy game its
// scenes reach.
class TSLGMode : public TMode, public TSLGState, public TStrategyLink {
 public:
  explicit TSLGMode(TMode* AOwner);
  ~TSLGMode() override;

  int32_t ModeState = 0;
  int32_t SavedModeState = 0;  // kept while the in-game menu is open
  int32_t EngagementState = 0;
  uint8_t PhaseEntry = 0;  // the step raises a scenario hook
  uint8_t MapDragging = 0;
  uint8_t Ending = 0;  // set by the script's ENDING: no more music, halt at the next return
  int32_t MapScrollX = 0, MapScrollY = 0;
  int32_t DragX = 0, DragY = 0;
  int32_t PendingConfirm = 0;  // 11 to 14: the engagement announcement shown next
  int32_t ChartFirstRow = 0, ChartType = 0;
  uint8_t ChartSliderDragging = 0;
  int32_t ChartSliderTop = 0, ChartSliderBottom = 0, SliderGrabY = 0;
  TButaiList ChartList;  // the troop chart's rows
  // The installation panel: the first troop its tags show (a multiple of 3), and
  // what replenishing the selected troops costs.
  int32_t InstListFirst = 0;
  int32_t SelSupplyFunds = 0, SelSupplyMaterial = 0;
  TAdvMode* AdvChild = nullptr;

  // The map screen's sprites that the mode itself moves, swaps or switches.
  TModeSprite* MapSprite = nullptr;
  TModeSprite* OverlaySprite = nullptr;
  TModeSprite* ButaiPanel = nullptr;
  TModeSprite* ChartPanel = nullptr;
  TButtonSprite* ChartSlider = nullptr;
  TButtonSprite* MenuButton = nullptr;
  TButtonSprite* ArmsChartButton = nullptr;
  TButtonSprite* ButaiChartButton = nullptr;
  TButtonSprite* PhaseButton = nullptr;
  TButtonSprite* SelectAllButton = nullptr;
  TButtonSprite* SupplyButton = nullptr;
  TButtonSprite* TagListUp = nullptr;
  TButtonSprite* TagListDown = nullptr;
  TModeSprite* MiniMapSprite = nullptr;
  // The rest of the map screen (MapScreen.cpp): panels, their buttons, the chart.
  TModeSprite* TopPanel = nullptr;
  TModeSprite* AreaPanel = nullptr;
  TModeSprite* InstPanel = nullptr;
  TModeSprite* DetailPanel = nullptr;
  TModeSprite* BarPanel = nullptr;
  TButtonSprite* InstButtons[5] = {};
  TButtonSprite* BuildButton = nullptr;
  TButtonSprite* ProduceButton = nullptr;
  TButtonSprite* RefitButton = nullptr;
  TButtonSprite* ButaiTags[15] = {};
  TABitmap* ButaiTagImages[4] = {};  // normal, hover, pressed, disabled: a tag's blank cells
  TModeSprite* ChartRowSprites[9] = {};
  TModeSprite* ChartFrame = nullptr;
  TButtonSprite* ChartUpButton = nullptr;
  TButtonSprite* ChartDownButton = nullptr;
  TModeSprite* ChartLine = nullptr;
  TButtonSprite* ChartCloseButton = nullptr;
  int32_t ToolButtonImage = -1;  // "Btn_tl000.jpg"
  int32_t DigitStrip14 = -1, DigitStrip12 = -1;
  // The click map and the area picture's work copy.
  TStgBitmap ClickMap;
  TStgBitmap AreaMask;

  void DoTimer(TObject* Sender, int LagCount) override;
  void MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) override;
  void MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled) override;
  void MouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled) override;
  void KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) override;
  void KeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift) override;
  void SpriteClick(TModeSprite* Sprite) override;
  void SpriteRightClick(TModeSprite* Sprite) override;

  // Phase machine (PhaseMachine.cpp): the step of message 1034, and the
  // successor of the current phase.
  void RunPhase();
  void NextState();
  // Gives control to the adventure mode for the hook in GameVars[1002]; the
  // phase entries first show the map under the scene.
  void RaiseHook(bool copyMap);
  // The phase button's and the troop panel's pictures of phase 2 or 4.
  void SetPhasePictures(int32_t phaseState);
  void SetBarButtons(bool enabled);

  // Result dispatch (SLGMode.cpp).
  void DispatchResult();
  void ReturnFromHook();
  void SurrenderCheck();
  // The restore steps of a loaded game; false refuses the game.
  bool RestoreSavedGame();
  // The centre of the map on the player's capital (unclamped), none for a camp without one.
  void CentreOnCapital(bool clamp) override;
  void ClampMapScroll();
  void ResetHoveredButtons();

  // Openers of the children.
  void OpenInfoReport(int resultBase, int subCode) override;
  void OpenMessageBox(int32_t subCode, bool pageMode);
  // The front end (FrontEndOpeners.cpp): the menu button's in-game menu, the
  // save and load screen and the options.
  void MenuBtnClick();
  void OpenSave();
  void OpenLoad();
  void OpenConfig();
  // Nothing waits for the next frame: no child's result to take up, no start-up
  // or closing step. A screen opened before then would swallow it.
  bool AtRest() const;
  void EndPhaseClick();

  void PlayBGM(int number) override;
  void PlaySE(int number);
  // A script changed what the map or the status bar shows: redrawn once the map screen is built.
  void ShowMapChange() override {
    if (MapSprite) DrawMap();
  }
  void ShowStatusChange() override {
    if (MapSprite) DrawStatusBar();
  }

  // What its scenes reach (StrategyLink.h).
  TSLGState& Rules() override { return *this; }
  void EndGame() override { Ending = 1; }
  TAdvMode* Scene() const override { return AdvChild; }
  void ForgetScene(const TAdvMode& scene) override {
    if (AdvChild == &scene) AdvChild = nullptr;
  }

  // Map screen (MapScreen*.cpp).
  void BuildMapScreen();
  void DrawMap();
  void DrawStatusBar();
  void DrawDate();
  void ApplyMapScroll();
  // The mini-map in place of the map, with the area the game is working on.
  void ShowThinkingArea(int areaIndex);
  // The computer camps' thinking display (ComDisplay.cpp).
  void BeginThinking() override;
  void ThinkAboutArea(int areaIndex) override;
  void EndThinking() override;
  // The next DrawMap repaints even when nothing it shows has changed.
  void ForgetShownMap();
  // The areas the selection can reach from an area, with the distances, over the map.
  void ShowReachableAreas(int fromArea);
  // The debug window's map: owners, alliances and the distances from an area.
  void DrawDistanceMap(int fromArea);
  // The area under a screen point of the map, -1 for none.
  int AreaAtScreen(int x, int y) const;
  void SelectInst(int areaIndex, int slot, bool keep = false) override;
  void DisplayInstInfo(int areaIndex, int slot);
  void DisplayAreaInfo(int areaIndex);
  void DisplayInstDetail(int areaIndex, int slot);
  // The troop at that row of the selected area's slot-0 list.
  void DisplayButaiDetail(int row);
  // The dialogs the panels' command buttons and the arms chart open.
  void OpenBuildDlg();
  void OpenProductDlg();
  void OpenDevelopDlg();
  void OpenCustomDlg();
  void OpenArmsDetail(int armsRow);
  bool ChartShown() const;
  void DrawChart();
  void ShowArmsChart();
  void ShowButaiChart();
  void CloseChart();
  void ChartScrollUp();
  void ChartScrollDown();
  // The chart panel's own handlers (Charts.cpp): a row under the mouse or
  // clicked, the knob pressed and released, a release on the header.
  void ChartRowEnter(int row);
  void ChartRowClick(int row);
  void ChartSliderMouseDown(int y);
  void ChartSliderMouseUp();
  void ChartHeaderClick(int x);
  void OpenChart(int type, std::string_view panel, std::string_view frame, int controlsX);
  // The knob where the first row puts it; at the top while the chart does not scroll.
  void PlaceChartKnob();
  bool ChartScrolls() const { return ChartRows() > 8; }
  // A troop that goes also leaves the troop chart, which is drawn again on the next frame.
  void ForgetButai(TButai* butai) override;
  uint8_t ChartRedraw = 0;
  void InstListScrollUp();
  void InstListScrollDown();
  void SelectAllToggle();
  void SupplySelected();
  // Map input (MapInput.cpp) and the bar's and panels' commands (MapCommands.cpp).
  // The map point under the last press: a click after a drag still means it.
  int32_t PressMapX = 0, PressMapY = 0;
  void MapMouseDown(int x, int y);
  void MapMouseUp();
  void MapClick(TModeSprite* sprite);
  void ButaiTagClick(TButtonSprite* tag);
  void ButaiTagRightClick(TButtonSprite* tag);
  void InstOnClick(TModeSprite* button);
  void ToolBtnonClick();
  void EventHook10();
  // The side panels (SidePanels*.cpp): the tool and command buttons' actions,
  // wired once; the second command button opens development when set.
  uint8_t ProduceOpensDevelop = 0;
  void WirePanelButtons();
  void ResetCommandButtons();
  bool SupplyOffered(const TArea& area) const;
  void RestoreTag(TButtonSprite* tag);
  void DrawAreaHeading(const TArea& area, int ownerY);

  // Steps of the later phases: faction and move phases, engagements.
  void FactionPhase();
  void MovePhase();
  // Window message 1035: the next step of an engagement.
  void CombatStep();
  void OpenCombatDlg(TCombatInfo* combat, bool automatic);

 private:
  // The status bar's and the date's drawing, and what each was last drawn from.
  void DrawBarValues();
  void DrawDateText();
  TRedrawMemo barDrawn_, dateDrawn_;
  // The move data and replenishment sums of the list's selected troops; a
  // selected carrier with living planes adds domain bit 8 when asked.
  void RecountSelection(const TButaiList& list, bool carrierPlanes);
  // A map click with troops selected in the command phase.
  void OrderMoveTo(TArea* target);
  // The selection's reach over the map, or none when nothing selected can move.
  void ShowSelectionReach();
  // The pictures the map repaint starts from, loaded once with the screen, and
  // its work pictures (MapDraw.cpp).
  struct TMapSources {
    TStgBitmap Map, Areas, Mini, Tile01, Tile02, Port;
    TABitmap Hatch01, Hatch02, Second;
    TABitmap TagCells[4];
    TAreaFill Fill;
    // What the map picture shows now: each land area's colour and its relation
    // to the player's camp; a repaint of the same is skipped.
    uint32_t Shown[2 * kAreaCapacity] = {};
    bool ShownValid = false;
    // The mini-map's cells, and what the thinking display shows on it: the
    // colour of each cell, the fills of cells of more than one colour, the area.
    TAreaCells MiniCells;
    struct TSeedFill {
      int32_t x, y;
      uint32_t colour;
      bool operator==(const TSeedFill&) const = default;
    };
    std::vector<uint32_t> MiniColours, MiniShownColours;
    TABitmap MiniClean;  // the mini-map shown, without its caption
    int32_t MiniCaptionBottom = 0;  // the rows the caption may have drawn on end here
    std::vector<TSeedFill> MiniFills, MiniShownFills;
    int32_t MiniShownArea = -1;
    const TABitmap* MiniShownImage = nullptr;
    // The area picture's cells and what each shows in the owners' mask, the
    // alliance mask and the pact mask, with the fills of cells of more than
    // one colour (the mask's number in the top byte): a repaint writes only
    // the cells whose masks change.
    TAreaCells MapCells;
    struct TCellMasks {
      std::vector<uint32_t> owner, allied, pact;
      std::vector<TSeedFill> fills;
    };
    TCellMasks MapMasks, MapShownMasks;
    TABitmap Unported;  // the map picture before the ports
    const TABitmap* ShownImage = nullptr;
    std::vector<TAreaCells::TBounds> Written;  // the cells a repaint wrote
  };
  std::unique_ptr<TMapSources> MapSources;
  int32_t ThinkingArea = -1;  // the area the mini-map shows
  void LoadMapSources();
  // Every land area filled from its seed points in the colour `pick` gives
  // (none leaves it); `mini` takes the mini-map points.
  template <typename Pick>
  void FillAreas(TABitmap& bmp, int first, bool mini, Pick pick);
  // The seed points FillAreas fills from, in its order, with their colours.
  template <typename Pick, typename Seed>
  void ForEachAreaSeed(int first, bool mini, Pick pick, Seed seed);
  // The mini-map recoloured for the area thought about; false when it shows that already.
  template <typename Pick>
  bool PaintMiniMap(TABitmap& mini, int areaIndex, Pick pick);
  void CaptionMiniMap(TABitmap& mini, const TArea& shown);
  // The map's cell masks for the areas' owners and relations.
  template <typename Owner, typename Allied, typename Pact>
  void NoteMapMasks(Owner owner, Allied allied, Pact pact);
  // The cells whose masks changed written anew, and the ports over them;
  // false when only a whole repaint can tell.
  bool RepaintChangedCells(TABitmap& map);
  void RedrawPortsOver(TABitmap& map);

  // Steps of the engagement flow (Engagement.cpp).
  void StartEngagement(TCombatInfo& e);
  void ChooseDefender(TCombatInfo& e);
  void ShowAnnouncement();
  void LineUp(TCombatInfo& e);
  void RaiseBattleHook(int32_t number);
  void SettleEngagement(TCombatInfo& e);
  void StartUp();
  void BuildScreen();
  int32_t ChartRows() const;
};
