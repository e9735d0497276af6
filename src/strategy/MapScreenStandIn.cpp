// The panels' contents and the chart commands come with the side panels and
// the map commands; until then they draw nothing.
#include "strategy/SLGMode.h"

void TSLGMode::OpenBuildDlg() {}
void TSLGMode::OpenProductDlg() {}
void TSLGMode::OpenCustomDlg() {}
void TSLGMode::DrawChart() {}
void TSLGMode::ShowArmsChart() {}
void TSLGMode::ShowButaiChart() {}
void TSLGMode::CloseChart() {}
void TSLGMode::ChartScrollUp() {}
void TSLGMode::ChartScrollDown() {}
