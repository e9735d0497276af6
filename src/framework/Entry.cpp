// placeholder until the program entry lands
int TavrinMain(int, char**) { return 0; }
