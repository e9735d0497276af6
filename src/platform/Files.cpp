#include "platform/Files.h"

#include <cstdio>
#include <fstream>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Log.h"
#include "platform/Sjis.h"

namespace fs = std::filesystem;

bool IsBareName(std::string_view name) {
  if (name.empty()) return false;
  // Judged on the form the file system sees: a lead byte before "/" is no
  // character, so the "/" survives the conversion.
  std::string utf8 = SjisToUtf8(name);
  return utf8.find_first_of("/\\") == std::string::npos && utf8.find("..") == std::string::npos;
}

fs::path FolderPath(std::string_view folder) {
  std::string f(folder);
  while (!f.empty() && (f.back() == '\\' || f.back() == '/')) f.pop_back();
  for (char& c : f)
    if (c == '\\') c = '/';
  return fs::path(f);
}

std::optional<fs::path> FindFileCI(std::string_view folder, std::string_view sjisName) {
  if (!IsBareName(sjisName)) {
    PlatformLog("Err:Refused resource name " + std::string(sjisName));
    return std::nullopt;
  }
  fs::path dir = FolderPath(folder);
  std::string utf8 = SjisToUtf8(sjisName);
  std::error_code ec;
  fs::path exact = dir.empty() ? fs::path(utf8) : dir / utf8;
  if (fs::is_regular_file(exact, ec)) return exact;
  std::string want = SjisUpper(sjisName);
  fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string entry = Utf8ToSjis(it->path().filename().string());
    if (entry.size() == want.size() && SjisUpper(entry) == want && it->is_regular_file(ec))
      return dir.empty() ? it->path().filename() : dir / it->path().filename();
  }
  return std::nullopt;
}

bool StampFile(const fs::path& path, TFileStamp& out) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  out.size = static_cast<uint64_t>(st.st_size);
  out.changedNs = static_cast<uint64_t>(st.st_mtim.tv_sec) * 1000000000u + static_cast<uint64_t>(st.st_mtim.tv_nsec);
  out.inode = static_cast<uint64_t>(st.st_ino);
  out.device = static_cast<uint64_t>(st.st_dev);
  return true;
}

bool ReadWholeFile(const fs::path& path, std::vector<uint8_t>& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  f.seekg(0, std::ios::end);
  std::streamoff n = f.tellg();
  if (n < 0) return false;
  f.seekg(0);
  out.resize(static_cast<std::size_t>(n));
  if (n > 0) f.read(reinterpret_cast<char*>(out.data()), n);
  return static_cast<bool>(f) || f.eof();
}

bool WriteFileAtomic(const fs::path& path, const void* data, std::size_t size) {
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  fs::path tmp = path;
  tmp += ".tmp";
  {
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    ok = (std::fflush(f) == 0) && ok;
    ok = (fsync(fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
      fs::remove(tmp, ec);
      return false;
    }
  }
  fs::rename(tmp, path, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

fs::path ProgramDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() : exe.parent_path();
}
