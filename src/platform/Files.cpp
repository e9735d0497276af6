/*
 * Turns the game's Shift-JIS file names and backslashed folder names into paths, and stamps, reads
 * and replaces whole files. A lookup passes its name through IsBareName before joining it to what
 * FolderPath returns, so a name with a separator or ".." is never joined to a folder. A write
 * fills a temporary file, syncs and closes it, and only then renames it over the target. The
 * functions share no state; lookups, reads and writes report failure through their return value,
 * and some also log it.
 */
#include "platform/Files.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <fcntl.h>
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
  // ".." is refused anywhere in the name, so "a..b" fails as well.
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
  // A folder that cannot be opened sets ec, so the loop is skipped and the result is nullopt.
  fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string entry = Utf8ToSjis(it->path().filename().string());
    // Upper-casing keeps the byte count, so the size test cheaply skips most entries. The path
    // returned has the spelling on disk: asking for "bg.bmp" can give "BG.BMP".
    if (entry.size() == want.size() && SjisUpper(entry) == want && it->is_regular_file(ec))
      return dir.empty() ? it->path().filename() : dir / it->path().filename();
  }
  return std::nullopt;
}

bool StampFile(const fs::path& path, TFileStamp& out) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  out.size = static_cast<uint64_t>(st.st_size);
  // Seconds and nanoseconds merge into one count: 2 s and 5 ns give 2000000005.
  out.changedNs = static_cast<uint64_t>(st.st_mtim.tv_sec) * 1000000000u + static_cast<uint64_t>(st.st_mtim.tv_nsec);
  out.inode = static_cast<uint64_t>(st.st_ino);
  out.device = static_cast<uint64_t>(st.st_dev);
  return true;
}

bool ReadWholeFile(const fs::path& path, std::vector<uint8_t>& out, std::size_t maxSize) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  f.seekg(0, std::ios::end);
  std::streamoff n = f.tellg();
  // tellg gives -1 when the stream cannot tell its position; this must be caught before the cast
  // to unsigned.
  if (n < 0) return false;
  if (static_cast<uint64_t>(n) > maxSize) {
    PlatformLog("Err:" + path.string() + " holds " + std::to_string(n) + " bytes, more than the " +
                std::to_string(maxSize) + " it may");
    return false;
  }
  f.seekg(0);
  out.resize(static_cast<std::size_t>(n));
  if (n > 0) f.read(reinterpret_cast<char*>(out.data()), n);
  return static_cast<bool>(f) || f.eof();
}

namespace {

bool WriteAll(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    // write may take only part of the data, hence the loop; a result of 0 counts as failure, so it
    // cannot spin forever.
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The rename is durable only once the folder's entry is on the disk too.
void SyncFolder(const fs::path& file) {
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Only logged: the rename has already happened by now, so the new file is in place either way.
  if (fd < 0 || ::fsync(fd) != 0) PlatformLog("Err:Cannot sync the folder of " + file.string());
  if (fd >= 0) ::close(fd);
}

}  // namespace

bool WriteFileAtomic(const fs::path& path, const void* data, std::size_t size) {
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  fs::path tmp = path;
  tmp += ".tmp";
  // whatever a killed write left there goes first: a new file is made, never
  // one written through a link or into a stale file's place
  fs::remove(tmp, ec);
  {
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, data, size);
    // "&& ok" stands last so that fsync and close run even after a failed write; otherwise the
    // descriptor would leak. Syncing before the rename keeps the final name from pointing at data
    // not yet on the disk.
    ok = (::fsync(fd) == 0) && ok;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
      fs::remove(tmp, ec);
      return false;
    }
  }
  // The temporary file lies in the same folder, so the rename stays within one file system and
  // replaces the old file in one step.
  fs::rename(tmp, path, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return false;
  }
  SyncFolder(path);
  return true;
}

fs::path ProgramDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // Without a readable /proc link the current directory stands in.
  return ec ? fs::current_path() : exe.parent_path();
}
