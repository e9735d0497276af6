#include "frontend/debugview/DebugView.h"

int TavrinMain(int argc, char** argv);

int main(int argc, char** argv) {
  // the developer window's widgets live only in the program, not in the game's libraries
  DebugWinViewFactory = MakeDebugWinView;
  return TavrinMain(argc, argv);
}
