// The panels' contents and the chart commands come with the side panels and
// the map commands; until then they draw nothing.
#include "strategy/SLGMode.h"

void TSLGMode::DisplayInstDetail(int, int) {}
void TSLGMode::DisplayButaiDetail(int) {}
void TSLGMode::DisplayInstInfo(int, int) {}
void TSLGMode::DisplayAreaInfo(int) {}
void TSLGMode::OpenDevelopDlg() {}
void TSLGMode::OpenCustomDlg() {}
void TSLGMode::OpenArmsDetail(int) {}
void TSLGMode::DrawChart() {}
void TSLGMode::ShowArmsChart() {}
void TSLGMode::ShowButaiChart() {}
void TSLGMode::CloseChart() {}
void TSLGMode::ChartScrollUp() {}
void TSLGMode::ChartScrollDown() {}
void TSLGMode::InstListScrollUp() {}
void TSLGMode::InstListScrollDown() {}
void TSLGMode::SelectAllToggle() {}
void TSLGMode::SupplySelected() {}
