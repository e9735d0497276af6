#pragma once
// Reads the rows of one section of a hand-written data table (UTF-8), cut into
// cells the way the game cuts them: by commas, blanks and control characters.
#include <string>
#include <vector>

using TTableRows = std::vector<std::vector<std::string>>;

// The rows between the first line holding tag and the next line holding "#END"; empty when absent.
TTableRows ReadSection(const std::string& path, const std::string& tag);
