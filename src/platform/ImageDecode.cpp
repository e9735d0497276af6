/*
 * Decodes BMP, PNG and JPEG bytes into a 32-bit bitmap. Each decoder first empties the output,
 * then checks the header's width and height against the limits before it allocates pixels, so a
 * damaged header cannot ask for a huge picture. BMP is parsed here by hand, while PNG and JPEG go
 * through libpng and libjpeg straight into the bitmap's own memory, after which the fourth byte is
 * reset to 0.
 */
#include "platform/ImageDecode.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <png.h>

#include "platform/Sjis.h"

namespace {

// Sides are tested before the product, which therefore stays small enough for long long. 8192 by
// 4096 is just allowed; 16384 by 16384 passes the side test but not the pixel count.
bool SizeAllowed(long long w, long long h) {
  return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide && w * h <= kMaxImagePixels;
}

void MakeEmpty(TBitmap& out) {
  out.Resize(0, 0);
  out.SetPixelFormat(TPixelFormat::pf32bit);
}

// A zeroed 32-bit picture of w by h.
void MakeBlank32(TBitmap& out, int w, int h) {
  MakeEmpty(out);
  out.Resize(w, h);
}

void ClearTransparency(TBitmap& out) {
  uint8_t* p = out.Bits();
  std::size_t n = static_cast<std::size_t>(out.Width()) * out.Height();
  for (std::size_t i = 0; i < n; ++i) p[4 * i + 3] = 0;
}

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// One colour channel of a bit-field pixel, scaled to 8 bits.
struct BitField {
  uint32_t mask = 0;
  int shift = 0, bits = 0;
  // Finds the lowest set bit and the run above it: 0x00FF0000 gives shift 16 and bits 8. An empty
  // mask must return first, as the search would never meet a set bit; its channel reads as 0.
  explicit BitField(uint32_t m) : mask(m) {
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    while (shift + bits < 32 && ((m >> (shift + bits)) & 1)) ++bits;
  }
  // Wide channels lose their low bits, narrow ones are stretched so that full stays 255: in 5
  // bits, 31 gives 255 and 16 gives 131.
  uint8_t Get(uint32_t px) const {
    if (!bits) return 0;
    uint32_t v = (px & mask) >> shift;
    if (bits >= 8) return static_cast<uint8_t>(v >> (bits - 8));
    return static_cast<uint8_t>(v * 255 / ((1u << bits) - 1));
  }
};

}  // namespace

TImageKind ImageKindOfName(std::string_view name) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return TImageKind::Unknown;
  std::string_view ext = name.substr(dot);
  for (TImageKind k : {TImageKind::Bmp, TImageKind::Png, TImageKind::Jpeg})
    if (SjisSameText(ext, ImageKindExt(k))) return k;
  return TImageKind::Unknown;
}

std::string_view ImageKindExt(TImageKind kind) {
  switch (kind) {
    case TImageKind::Bmp: return ".BMP";
    case TImageKind::Png: return ".PNG";
    case TImageKind::Jpeg: return ".JPG";
    default: return "";
  }
}

bool DecodeBmp(const uint8_t* data, std::size_t size, TBitmap& out) {
  MakeEmpty(out);
  // 26 bytes are the 14-byte file header and the smallest, 12-byte info header, so the fields of
  // that form can be read.
  if (size < 26 || data[0] != 'B' || data[1] != 'M') return false;
  uint32_t offBits = Get32(data + 10), hdrSize = Get32(data + 14);
  long long w, h;
  int bpp;
  uint32_t compression = 0, clrUsed = 0;
  std::size_t palOff, palEntry;
  if (hdrSize == 12) {  // OS/2 core header
    w = Get16(data + 18);
    h = Get16(data + 20);
    bpp = Get16(data + 24);
    palOff = 26;
    palEntry = 3;
  } else if (hdrSize >= 40 && 14 + static_cast<uint64_t>(hdrSize) <= size) {
    w = static_cast<int32_t>(Get32(data + 18));
    h = static_cast<int32_t>(Get32(data + 22));
    bpp = Get16(data + 28);
    compression = Get32(data + 30);
    clrUsed = Get32(data + 46);
    palOff = 14 + hdrSize + (hdrSize == 40 && compression == 3 ? 12 : 0);
    palEntry = 4;
  } else {
    return false;
  }
  bool topDown = h < 0;
  if (topDown) h = -h;
  if (!SizeAllowed(w, h)) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
  if (!(compression == 0 || (compression == 3 && bpp == 32))) return false;
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, so 16 bytes.
  uint64_t stride = ((static_cast<uint64_t>(w) * bpp + 31) / 32) * 4;
  // offBits is tested first, or the subtraction would wrap around.
  if (offBits > size || stride * static_cast<uint64_t>(h) > size - offBits) return false;

  uint8_t palette[256][3] = {};  // blue, green, red
  if (bpp <= 8) {
    // A count of 0 means the full palette for the depth. Entries the file does not hold stay
    // black.
    uint32_t n = clrUsed ? std::min<uint32_t>(clrUsed, 256) : (1u << bpp);
    for (uint32_t i = 0; i < n && palOff + (i + 1) * palEntry <= size; ++i)
      std::memcpy(palette[i], data + palOff + i * palEntry, 3);
  }
  BitField fr(0x00FF0000), fg(0x0000FF00), fb(0x000000FF);
  if (compression == 3 && size >= 66) {
    fr = BitField(Get32(data + 54));
    fg = BitField(Get32(data + 58));
    fb = BitField(Get32(data + 62));
  }

  MakeBlank32(out, static_cast<int>(w), static_cast<int>(h));
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = data + offBits + stride * static_cast<uint64_t>(y);
    uint8_t* d = out.ScanLine(topDown ? y : static_cast<int>(h) - 1 - y);
    for (int x = 0; x < w; ++x, d += 4) {
      if (bpp <= 8) {
        int perByte = 8 / bpp;
        // The leftmost pixel sits in the highest bits: at 4 bits, x = 4 is in byte 2 with shift 4,
        // and x = 5 in the same byte with shift 0.
        int shift = 8 - bpp * (x % perByte + 1);
        int idx = (s[x / perByte] >> shift) & ((1 << bpp) - 1);
        std::memcpy(d, palette[idx], 3);
      } else if (bpp == 24) {
        std::memcpy(d, s + 3 * x, 3);
      } else {
        uint32_t px = Get32(s + 4 * x);
        d[0] = fb.Get(px);
        d[1] = fg.Get(px);
        d[2] = fr.Get(px);
      }
    }
  }
  return true;
}

bool DecodePng(const uint8_t* data, std::size_t size, TBitmap& out) {
  MakeEmpty(out);
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, data, size)) {
    png_image_free(&img);
    return false;
  }
  if (!SizeAllowed(img.width, img.height)) {
    png_image_free(&img);
    return false;
  }
  // Asking for alpha keeps libpng from blending the colours onto a background; the alpha itself is
  // cleared at the end.
  img.format = PNG_FORMAT_BGRA;
  // 16-bit files without gamma are taken as sRGB, so their colours stay as drawn
  img.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  MakeBlank32(out, static_cast<int>(img.width), static_cast<int>(img.height));
  if (!png_image_finish_read(&img, nullptr, out.Bits(), static_cast<png_int_32>(out.Stride()), nullptr)) {
    png_image_free(&img);
    MakeEmpty(out);
    return false;
  }
  ClearTransparency(out);
  return true;
}

namespace {

// pub must stay first: JpegErrorExit casts libjpeg's pointer to it back to the whole struct.
struct JpegError {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

// libjpeg's own handler would end the process; this one jumps back into DecodeJpeg.
[[noreturn]] void JpegErrorExit(j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); }
void JpegQuiet(j_common_ptr) {}

// A progressive file can hold any number of scans; a damaged one is refused
// before it costs much.
constexpr int kMaxJpegScans = 500;
void JpegProgress(j_common_ptr c) {
  auto* d = reinterpret_cast<j_decompress_ptr>(c);
  if (d->input_scan_number > kMaxJpegScans) JpegErrorExit(c);
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, std::size_t size, TBitmap& out) {
  MakeEmpty(out);
  if (size == 0) return false;
  jpeg_decompress_struct cinfo;
  JpegError err;
  jpeg_progress_mgr progress;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = JpegErrorExit;
  err.pub.output_message = JpegQuiet;
  progress.progress_monitor = JpegProgress;
  // Errors raised by the calls below land here. The jump runs no destructors, so no local that
  // needs one may be added after this point.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    MakeEmpty(out);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = 256L << 20;
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || !SizeAllowed(cinfo.image_width, cinfo.image_height)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // This libjpeg-turbo format writes blue, green, red and a filler byte, matching the bitmap; the
  // filler's value is not defined, so ClearTransparency must follow.
  cinfo.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&cinfo);
  MakeBlank32(out, static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out.ScanLine(static_cast<int>(cinfo.output_scanline));
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  ClearTransparency(out);
  return true;
}

// The caller's kind decides; the bytes are not probed, so a PNG passed as Bmp fails.
bool DecodeImage(TImageKind kind, const uint8_t* data, std::size_t size, TBitmap& out) {
  switch (kind) {
    case TImageKind::Bmp: return DecodeBmp(data, size, out);
    case TImageKind::Png: return DecodePng(data, size, out);
    case TImageKind::Jpeg: return DecodeJpeg(data, size, out);
    default: MakeEmpty(out); return false;
  }
}
