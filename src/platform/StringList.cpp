/*
 * Splits text into lines, joins them again, and finds a line by linear search with SjisSameText.
 */
#include "platform/StringList.h"

#include "platform/Sjis.h"

int TStringList::IndexOf(std::string_view s) const {
  for (std::size_t i = 0; i < Strings.size(); ++i)
    if (SjisSameText(Strings[i], s)) return static_cast<int>(i);
  return -1;
}

void TStringList::SetText(std::string_view text) {
  Strings.clear();
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      Strings.emplace_back(text.substr(start, i - start));
      // CR LF is one line end: "a", CR LF, CR LF, "b" gives three lines, the middle one empty.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  if (start < text.size()) Strings.emplace_back(text.substr(start));
}

std::string TStringList::Text() const {
  std::string out;
  for (const auto& s : Strings) {
    out += s;
    out += "\r\n";
  }
  return out;
}
