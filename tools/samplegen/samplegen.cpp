// samplegen OUTDIR               the generated sample files, under OUTDIR/{graph,sound,text}
// samplegen first-config PATH    the shipped configuration file, written only when PATH is missing
#include "SampleGen.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "framework/ConfigFile.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

namespace {

// Sound on, full volume and effects on; everything else as a missing file gives.
int FirstConfig(const fs::path& path) {
  std::error_code ec;
  if (fs::exists(path, ec)) return 0;  // the player's own settings stay
  ResetConfig();
  ConfigData.VoiceOn = ConfigData.BgmOn = ConfigData.SeOn = 1;
  ConfigData.Volume = 65535;
  ConfigData.Effects = 1;
  auto bytes = EncodeConfig();
  if (WriteFileAtomic(path, bytes.data(), bytes.size())) return 0;
  std::fprintf(stderr, "samplegen: cannot write %s\n", path.c_str());
  return 1;
}

// Sounds (effects, music with a loop header, voices) join here as steps.
const struct {
  const char* name;
  bool (*run)(const fs::path&);
} kSteps[] = {
    {"framework pictures", MakeFrameworkPictures},
    {"dialog pictures", MakeDialogPictures},
    {"adventure pictures", MakeAdvPictures},
    {"map screen pictures", MakeMapScreenPictures},
    {"battle dialog pictures", MakeCombatPictures},
    {"scene pictures", MakeScenePictures},
    {"front-end pictures", MakeFrontPictures},
    {"development dialog pictures", MakeDevelopPictures},
    {"side panel marks", MakePanelPictures},
    {"gallery pictures", MakeGalleryPictures},
    {"refit dialog pictures", MakeRefitPictures},
    {"production and construction pictures", MakeProductBuildPictures},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "first-config") return FirstConfig(argv[2]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: samplegen OUTDIR | samplegen first-config PATH\n");
    return 2;
  }
  fs::path out = argv[1];
  for (const char* sub : {"graph", "sound", "text"}) {
    std::error_code ec;
    fs::create_directories(out / sub, ec);
  }
  for (const auto& s : kSteps) {
    if (!s.run(out)) {
      std::fprintf(stderr, "samplegen: %s failed\n", s.name);
      return 1;
    }
  }
  return 0;
}
