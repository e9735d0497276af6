// The panels' contents and the chart commands come with the side panels and
// the map commands; until then they draw nothing.
#include "strategy/SLGMode.h"

void TSLGMode::OpenBuildDlg() {}
void TSLGMode::OpenProductDlg() {}
