#pragma once
// The pictures that the tables name: arms icons and illustrations, installation
// icons, camp emblems and the camp name plates.
#include <string>
#include <vector>

#include "Scenario.h"

bool WriteTablePictures(const TScenario& sc, const std::string& tablesDir, const std::string& folder,
                        std::vector<std::string>& errors);
