// The decoder library the game binds at run time: libvorbisfile's functions
// under the "wu_" prefix. The CPU-type calls exist for the binding and do nothing.
#include <vorbis/vorbisfile.h>

// Forwards each decoding call unchanged to the libvorbisfile function of the same name, so
// results, error codes and ownership are the library's own. No state is kept here: everything
// lives in the caller's OggVorbis_File, which has to be opened before it is queried, sought or
// read, and cleared at the end. C linkage keeps the names unmangled for a lookup by string, and
// default visibility exports them even when the build hides symbols.
#define WU_EXPORT extern "C" __attribute__((visibility("default")))

WU_EXPORT void wu_SetCPUType(int) {}
WU_EXPORT int wu_DetectCPU() { return 0; }
WU_EXPORT void wu_ScaleOutput(int) {}

// Also runs the source's close callback if one was given, so the caller must not close that source
// again.
WU_EXPORT int wu_ov_clear(OggVorbis_File* vf) { return ov_clear(vf); }
// The first ibytes bytes at initial are data already taken from src; pass null and 0 when nothing
// has been read.
WU_EXPORT int wu_ov_open_callbacks(void* src, OggVorbis_File* vf, const char* initial, long ibytes,
                                   ov_callbacks callbacks) {
  return ov_open_callbacks(src, vf, initial, ibytes, callbacks);
}
// First half of a two-step open: this checks the headers, and wu_ov_test_open must then finish the
// same vf before anything is decoded.
WU_EXPORT int wu_ov_test_callbacks(void* src, OggVorbis_File* vf, const char* initial, long ibytes,
                                   ov_callbacks callbacks) {
  return ov_test_callbacks(src, vf, initial, ibytes, callbacks);
}
WU_EXPORT int wu_ov_test_open(OggVorbis_File* vf) { return ov_test_open(vf); }
WU_EXPORT long wu_ov_bitrate(OggVorbis_File* vf, int i) { return ov_bitrate(vf, i); }
WU_EXPORT long wu_ov_bitrate_instant(OggVorbis_File* vf) { return ov_bitrate_instant(vf); }
WU_EXPORT long wu_ov_streams(OggVorbis_File* vf) { return ov_streams(vf); }
WU_EXPORT long wu_ov_serialnumber(OggVorbis_File* vf, int i) { return ov_serialnumber(vf, i); }
WU_EXPORT long wu_ov_seekable(OggVorbis_File* vf) { return ov_seekable(vf); }
WU_EXPORT ogg_int64_t wu_ov_raw_total(OggVorbis_File* vf, int i) { return ov_raw_total(vf, i); }
WU_EXPORT ogg_int64_t wu_ov_pcm_total(OggVorbis_File* vf, int i) { return ov_pcm_total(vf, i); }
WU_EXPORT double wu_ov_time_total(OggVorbis_File* vf, int i) { return ov_time_total(vf, i); }
WU_EXPORT int wu_ov_raw_seek(OggVorbis_File* vf, ogg_int64_t pos) { return ov_raw_seek(vf, pos); }
WU_EXPORT int wu_ov_pcm_seek(OggVorbis_File* vf, ogg_int64_t pos) { return ov_pcm_seek(vf, pos); }
WU_EXPORT int wu_ov_pcm_seek_page(OggVorbis_File* vf, ogg_int64_t pos) { return ov_pcm_seek_page(vf, pos); }
WU_EXPORT int wu_ov_time_seek(OggVorbis_File* vf, double s) { return ov_time_seek(vf, s); }
WU_EXPORT int wu_ov_time_seek_page(OggVorbis_File* vf, double s) { return ov_time_seek_page(vf, s); }
// The lap forms seek like their plain namesakes, but blend the old position's audio into the new
// one to avoid a click.
WU_EXPORT int wu_ov_raw_seek_lap(OggVorbis_File* vf, ogg_int64_t pos) { return ov_raw_seek_lap(vf, pos); }
WU_EXPORT int wu_ov_pcm_seek_lap(OggVorbis_File* vf, ogg_int64_t pos) { return ov_pcm_seek_lap(vf, pos); }
WU_EXPORT int wu_ov_pcm_seek_page_lap(OggVorbis_File* vf, ogg_int64_t pos) { return ov_pcm_seek_page_lap(vf, pos); }
WU_EXPORT int wu_ov_time_seek_lap(OggVorbis_File* vf, double s) { return ov_time_seek_lap(vf, s); }
WU_EXPORT int wu_ov_time_seek_page_lap(OggVorbis_File* vf, double s) { return ov_time_seek_page_lap(vf, s); }
WU_EXPORT ogg_int64_t wu_ov_raw_tell(OggVorbis_File* vf) { return ov_raw_tell(vf); }
WU_EXPORT ogg_int64_t wu_ov_pcm_tell(OggVorbis_File* vf) { return ov_pcm_tell(vf); }
WU_EXPORT double wu_ov_time_tell(OggVorbis_File* vf) { return ov_time_tell(vf); }
WU_EXPORT vorbis_info* wu_ov_info(OggVorbis_File* vf, int link) { return ov_info(vf, link); }
WU_EXPORT vorbis_comment* wu_ov_comment(OggVorbis_File* vf, int link) { return ov_comment(vf, link); }
// On return pcm points at the decoder's own per-channel buffers, so use the samples before the
// next call on vf and never free them.
WU_EXPORT long wu_ov_read_float(OggVorbis_File* vf, float*** pcm, int samples, int* bitstream) {
  return ov_read_float(vf, pcm, samples, bitstream);
}
// A test build leaves this one out, to see the binding name what is missing.
#ifndef WU_WITHOUT_READ
WU_EXPORT long wu_ov_read(OggVorbis_File* vf, char* buffer, int length, int bigendianp, int word, int sgned,
                          int* bitstream) {
  // length is in bytes, while samples is per channel above: 4096 bytes of 16-bit stereo (word 2)
  // hold at most 1024 samples per channel.
  return ov_read(vf, buffer, length, bigendianp, word, sgned, bitstream);
}
#endif
WU_EXPORT int wu_ov_crosslap(OggVorbis_File* vf1, OggVorbis_File* vf2) { return ov_crosslap(vf1, vf2); }
