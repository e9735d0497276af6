// nsrpack create [--text] OUT.nsr FILE|DIR...   pack files (a folder adds its files)
// nsrpack list IN.nsr                           name and size of each entry
// nsrpack extract IN.nsr DIR                    write each entry into DIR
//
// Entry names are the files' bare names in Shift-JIS. With --text every file
// is UTF-8 text and is stored converted to Shift-JIS.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "framework/NsrFormat.h"
#include "framework/YStorage.h"
#include "platform/Files.h"
#include "platform/Sjis.h"

namespace fs = std::filesystem;

namespace {

// Always gives 1, so a caller can report and leave in one return statement; a malformed command
// line gives 2 through Usage instead.
int Fail(const std::string& msg) {
  std::fprintf(stderr, "nsrpack: %s\n", msg.c_str());
  return 1;
}

// Every file named, folders expanded to their files in name order.
bool CollectFiles(const std::vector<std::string>& args, std::vector<fs::path>& files, std::string& error) {
  // Arguments keep their command-line order and only a folder's own files are sorted: "b.txt dir",
  // with z.txt and a.txt in dir, gives b.txt, dir/a.txt, dir/z.txt.
  for (const auto& a : args) {
    std::error_code ec;
    if (fs::is_directory(a, ec)) {
      std::vector<fs::path> inDir;
      // Not recursive: a subfolder is no regular file, so it is passed over without an error. The
      // iteration order is unspecified, hence the sort, which keeps the entry order the same from
      // run to run.
      for (const auto& e : fs::directory_iterator(a, ec))
        if (e.is_regular_file()) inDir.push_back(e.path());
      std::sort(inDir.begin(), inDir.end());
      files.insert(files.end(), inDir.begin(), inDir.end());
    } else if (fs::is_regular_file(a, ec)) {
      files.emplace_back(a);
    } else {
      error = "no such file: " + a;
      return false;
    }
  }
  return true;
}

// Every file is read, checked and converted in memory before the single write at the end, so a bad
// name or unreadable file stops the run before OUT is touched.
int Create(bool text, const fs::path& out, const std::vector<std::string>& args) {
  std::vector<fs::path> files;
  std::string error;
  if (!CollectFiles(args, files, error)) return Fail(error);
  std::vector<TNsrEntry> entries;
  for (const auto& f : files) {
    TNsrEntry e;
    std::string utf8Name = f.filename().string();
    if (!Utf8ToSjisStrict(utf8Name, e.Name)) return Fail(f.string() + ": the name has no Shift-JIS form");
    // The limit counts converted bytes, not characters: "地図.txt" takes 8 in Shift-JIS, though 10
    // in UTF-8.
    if (e.Name.size() > kNsrMaxName)
      return Fail(f.string() + ": the name is " + std::to_string(e.Name.size()) +
                  " Shift-JIS bytes; an entry name holds at most " + std::to_string(kNsrMaxName));
    // Folders are dropped from entry names, so a/x.txt and b/x.txt collide here even though their
    // paths differ.
    for (const auto& prev : entries)
      if (SjisSameText(prev.Name, e.Name))
        return Fail(f.string() + ": another file is already packed as \"" + SjisToUtf8(prev.Name) + "\"");
    // an entry's size and offset are 32 bits
    if (!ReadWholeFile(f, e.Data, UINT32_MAX)) return Fail(f.string() + ": cannot read or too large");
    if (text) {
      std::string_view s(reinterpret_cast<const char*>(e.Data.data()), e.Data.size());
      // A UTF-8 byte order mark is an encoding marker, not text, so it is dropped before the
      // conversion.
      if (s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
      std::string sjis;
      if (!Utf8ToSjisStrict(s, sjis)) return Fail(f.string() + ": not UTF-8 text with a Shift-JIS form");
      // The view s points into e.Data, so the result is built in a separate string and replaces
      // the data only once the conversion is done.
      e.Data.assign(sjis.begin(), sjis.end());
    }
    entries.push_back(std::move(e));
  }
  std::vector<uint8_t> bytes;
  if (!BuildNsrArchive(entries, bytes, error)) return Fail(error);
  if (!WriteFileAtomic(out, bytes.data(), bytes.size())) return Fail("cannot write " + out.string());
  return 0;
}

// A missing path or a folder is turned down before the archive reader is asked to open it.
bool Open(const fs::path& in, TStorage& s) {
  std::error_code ec;
  return fs::is_regular_file(in, ec) && s.OpenArchive(in);
}

int List(const fs::path& in) {
  TStorage s;
  if (!Open(in, s)) return Fail("cannot read " + in.string());
  for (int i = 0; i < s.EntryCount(); ++i)
    std::printf("%s\t%u\n", SjisToUtf8(s.EntryName(i)).c_str(), static_cast<unsigned>(s.EntrySize(i)));
  return 0;
}

int Extract(const fs::path& in, const fs::path& dir) {
  TStorage s;
  if (!Open(in, s)) return Fail("cannot read " + in.string());
  std::error_code ec;
  fs::create_directories(dir, ec);
  for (int i = 0; i < s.EntryCount(); ++i) {
    // the reader only keeps bare names, so nothing lands outside `dir`
    fs::path out = dir / SjisToUtf8(s.EntryName(i));
    // The load has to come before the write, which takes its bytes and size from the storage
    // object. The first failure ends the run, and entries already written stay in the folder.
    if (!s.LoadEntryAt(i)) return Fail("cannot read entry " + SjisToUtf8(s.EntryName(i)));
    if (!WriteFileAtomic(out, s.Memory(), s.Size())) return Fail("cannot write " + out.string());
  }
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: nsrpack create [--text] OUT.nsr FILE|DIR...\n"
               "       nsrpack list IN.nsr\n"
               "       nsrpack extract IN.nsr DIR\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> a(argv + 1, argv + argc);
  if (a.size() >= 2 && a[0] == "create") {
    bool text = a[1] == "--text";
    // Index of OUT. For "create --text o.nsr a.txt" it is 2, so o.nsr is the output and the inputs
    // start at 3. The option counts only directly after create; further on it is taken as a file
    // name.
    std::size_t first = text ? 2 : 1;
    if (a.size() < first + 1) return Usage();
    return Create(text, a[first], std::vector<std::string>(a.begin() + first + 1, a.end()));
  }
  if (a.size() == 2 && a[0] == "list") return List(a[1]);
  if (a.size() == 3 && a[0] == "extract") return Extract(a[1], a[2]);
  return Usage();
}
