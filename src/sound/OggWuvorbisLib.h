#pragma once
// The decoder library, bound by name at run time from the program's folder.
// Its function table is also where tests put a decoder of their own.
#include <string>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

// Every export the game binds, in binding order: X(name, return type, arguments).
#define WU_FUNCTIONS(X)                                                                \
  X(SetCPUType, void, (int))                                                           \
  X(DetectCPU, int, ())                                                                \
  X(ScaleOutput, void, (int))                                                          \
  X(ov_info, vorbis_info*, (OggVorbis_File*, int))                                     \
  X(ov_clear, int, (OggVorbis_File*))                                                  \
  X(ov_open_callbacks, int, (void*, OggVorbis_File*, const char*, long, ov_callbacks)) \
  X(ov_test_callbacks, int, (void*, OggVorbis_File*, const char*, long, ov_callbacks)) \
  X(ov_test_open, int, (OggVorbis_File*))                                              \
  X(ov_bitrate, long, (OggVorbis_File*, int))                                          \
  X(ov_bitrate_instant, long, (OggVorbis_File*))                                       \
  X(ov_streams, long, (OggVorbis_File*))                                               \
  X(ov_serialnumber, long, (OggVorbis_File*, int))                                     \
  X(ov_seekable, long, (OggVorbis_File*))                                              \
  X(ov_raw_total, ogg_int64_t, (OggVorbis_File*, int))                                 \
  X(ov_time_total, double, (OggVorbis_File*, int))                                     \
  X(ov_pcm_total, ogg_int64_t, (OggVorbis_File*, int))                                 \
  X(ov_raw_seek, int, (OggVorbis_File*, ogg_int64_t))                                  \
  X(ov_pcm_seek, int, (OggVorbis_File*, ogg_int64_t))                                  \
  X(ov_pcm_seek_page, int, (OggVorbis_File*, ogg_int64_t))                             \
  X(ov_time_seek, int, (OggVorbis_File*, double))                                      \
  X(ov_time_seek_page, int, (OggVorbis_File*, double))                                 \
  X(ov_raw_seek_lap, int, (OggVorbis_File*, ogg_int64_t))                              \
  X(ov_pcm_seek_lap, int, (OggVorbis_File*, ogg_int64_t))                              \
  X(ov_pcm_seek_page_lap, int, (OggVorbis_File*, ogg_int64_t))                         \
  X(ov_time_seek_lap, int, (OggVorbis_File*, double))                                  \
  X(ov_time_seek_page_lap, int, (OggVorbis_File*, double))                             \
  X(ov_raw_tell, ogg_int64_t, (OggVorbis_File*))                                       \
  X(ov_pcm_tell, ogg_int64_t, (OggVorbis_File*))                                       \
  X(ov_time_tell, double, (OggVorbis_File*))                                           \
  X(ov_comment, vorbis_comment*, (OggVorbis_File*, int))                               \
  X(ov_read_float, long, (OggVorbis_File*, float***, int, int*))                       \
  X(ov_read, long, (OggVorbis_File*, char*, int, int, int, int, int*))                 \
  X(ov_crosslap, int, (OggVorbis_File*, OggVorbis_File*))

struct TVorbisFileFuncs {
#define WU_MEMBER(name, ret, args) ret(*name) args = nullptr;
  WU_FUNCTIONS(WU_MEMBER)
#undef WU_MEMBER
};

class TVorbisFileDLL {
 public:
  // Loads the library at Path and binds every export; on failure Error holds
  // the message start-up shows, and the table stays unusable.
  TVorbisFileDLL(const std::string& Path, bool DetectCPU);
  ~TVorbisFileDLL();
  TVorbisFileDLL(const TVorbisFileDLL&) = delete;
  TVorbisFileDLL& operator=(const TVorbisFileDLL&) = delete;

  bool Ok() const { return Error.empty(); }
  std::string Error;  // Shift-JIS
  TVorbisFileFuncs Funcs;

 private:
  void* handle_ = nullptr;
};

// Binds the library of that name in the program's own folder, once; "" when it
// is bound, else the message to show before the program ends.
std::string InitVorbisFileDLL(const std::string& DllName);
// The bound table, or nullptr before a successful InitVorbisFileDLL.
const TVorbisFileFuncs* VorbisFile();
