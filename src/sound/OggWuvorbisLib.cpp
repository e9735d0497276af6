/*
 * Loads the Vorbis decoder with dlopen and fills a table of function pointers from it, each looked
 * up as "wu_" plus its name. InitVorbisFileDLL keeps the result in gDll, and VorbisFile hands out
 * the table only when binding succeeded.
 */
#include "sound/OggWuvorbisLib.h"

#include <dlfcn.h>

#include <cstdio>
#include <memory>

#include "platform/Files.h"
#include "platform/Sjis.h"

TVorbisFileDLL::TVorbisFileDLL(const std::string& Path, bool DetectCPU) {
  // a bare path from our own folder: dlopen never searches the library path with it
  handle_ = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    Error = u8"wuvorbis.dllが存在しません。\r\n("_sj + Utf8ToSjis(Path) + ")";
    return;
  }
  struct TBind {
    const char* name;
    void** slot;
  };
#define WU_BIND(name, ret, args) {"wu_" #name, reinterpret_cast<void**>(&Funcs.name)},
  const TBind binds[] = {WU_FUNCTIONS(WU_BIND)};
#undef WU_BIND
  for (const TBind& b : binds) {
    *b.slot = dlsym(handle_, b.name);
    if (!*b.slot) {
      Error = u8"関数("_sj + b.name + u8")の所得に失敗しました"_sj;
      // One missing export empties the whole table, so it is never left half bound.
      Funcs = {};
      return;
    }
  }
  if (DetectCPU) Funcs.SetCPUType(Funcs.DetectCPU());
}

TVorbisFileDLL::~TVorbisFileDLL() {
  if (handle_) dlclose(handle_);
}

namespace {
std::unique_ptr<TVorbisFileDLL> gDll;
}

std::string InitVorbisFileDLL(const std::string& DllName) {
  // After a failure the next call tries again with a new object.
  if (gDll && gDll->Ok()) return "";
  std::string path = (ProgramDir() / DllName).string();
  gDll = std::make_unique<TVorbisFileDLL>(path, true);
  return gDll->Error;
}

const TVorbisFileFuncs* VorbisFile() { return gDll && gDll->Ok() ? &gDll->Funcs : nullptr; }
