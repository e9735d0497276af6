#include "TablePictures.h"
bool WriteTablePictures(const TScenario&, const std::string&, const std::string&, std::vector<std::string>&) { return true; }
