#pragma once
// Loaders that resolve a bare resource name: the loose file in the kind's folder
// first, then the entry of the kind's archive.
#include <string>
#include <string_view>

#include "framework/ABitmap.h"
#include "platform/StringList.h"

class TStorage;
extern TStorage* GraphStorage;
extern TStorage* TextStorage;

class TStgBitmap : public TABitmap {
 public:
  TStorage* Storage = GraphStorage;
  uint8_t HasAlpha = 0;
  std::string Folder = "graph\\";
  void LoadFromStg(std::string_view name);
};

class TStgStringList : public TStringList {
 public:
  TStorage* Storage = TextStorage;
  std::string Folder = "text\\";
  // The lines of folder + name, else of the archive entry; empty when neither exists.
  void LoadFromStg(std::string_view name);
};
