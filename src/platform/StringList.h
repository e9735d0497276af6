#pragma once
// A list of Shift-JIS lines, as the platform's string list holds them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TStringList {
 public:
  virtual ~TStringList() = default;
  std::vector<std::string> Strings;

  int Count() const { return static_cast<int>(Strings.size()); }
  void Clear() { Strings.clear(); }
  int Add(std::string s) {
    Strings.push_back(std::move(s));
    return Count() - 1;
  }
  void Insert(int index, std::string s) { Strings.insert(Strings.begin() + index, std::move(s)); }
  void Delete(int index) { Strings.erase(Strings.begin() + index); }
  // -1 when absent; the comparison ignores ASCII letter case, as the platform's does.
  int IndexOf(std::string_view s) const;
  std::string& operator[](int i) { return Strings[static_cast<std::size_t>(i)]; }
  const std::string& operator[](int i) const { return Strings[static_cast<std::size_t>(i)]; }

  // Lines are ended by CR LF, LF or CR; a last line without an end counts.
  void SetText(std::string_view text);
  // Every line followed by CR LF.
  std::string Text() const;
  void LoadFromBytes(const uint8_t* data, std::size_t size) {
    SetText(std::string_view(reinterpret_cast<const char*>(data), size));
  }
};
