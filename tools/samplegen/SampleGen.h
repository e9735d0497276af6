#pragma once
// The sample data generator's steps. Each writes its files under the output
// folder's graph/, sound/ or text/ subfolder; false on a write error.
#include <filesystem>

bool MakeFrameworkPictures(const std::filesystem::path& out);
bool MakeDialogPictures(const std::filesystem::path& out);
bool MakeAdvPictures(const std::filesystem::path& out);
bool MakeMapScreenPictures(const std::filesystem::path& out);
bool MakeCombatPictures(const std::filesystem::path& out);
bool MakeScenePictures(const std::filesystem::path& out);
bool MakeFrontPictures(const std::filesystem::path& out);
bool MakeDevelopPictures(const std::filesystem::path& out);
bool MakePanelPictures(const std::filesystem::path& out);
// After the scene pictures: the event thumbnails are made from theirs.
bool MakeGalleryPictures(const std::filesystem::path& out);
bool MakeRefitPictures(const std::filesystem::path& out);
bool MakeProductBuildPictures(const std::filesystem::path& out);
