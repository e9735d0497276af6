int TavrinMain(int argc, char** argv);

int main(int argc, char** argv) { return TavrinMain(argc, argv); }
