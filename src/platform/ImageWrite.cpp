/*
 * Encodes bitmaps as PNG, BMP or JPEG into byte vectors and writes bytes to a file. PNG and JPEG
 * take each row through RowToRgb, which swaps the bitmap's blue-first order, while BMP stores that
 * order itself and copies pixels as they are. An empty vector from the PNG encoder means there is
 * no picture to write.
 */
#include "platform/ImageWrite.h"

#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <png.h>

namespace {

// One row as packed RGB or RGBA.
void RowToRgb(const TBitmap& bmp, int y, bool alpha, std::vector<uint8_t>& row) {
  int bpp = bmp.BytesPerPixel(), n = alpha ? 4 : 3;
  row.resize(static_cast<std::size_t>(bmp.Width()) * n);
  const uint8_t* s = bmp.ScanLine(y);
  for (int x = 0; x < bmp.Width(); ++x, s += bpp) {
    uint8_t* d = &row[static_cast<std::size_t>(x) * n];
    if (bpp == 1) {
      d[0] = d[1] = d[2] = s[0];
    } else {
      d[0] = s[2];
      d[1] = s[1];
      d[2] = s[0];
    }
    // The bitmap's fourth byte counts transparency, the reverse of alpha: 0 becomes 255, fully
    // opaque.
    if (alpha) d[3] = bpp == 4 ? static_cast<uint8_t>(255 - s[3]) : 255;
  }
}

void PngWriteCb(png_structp png, png_bytep data, png_size_t len) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + len);
}

void Put16(std::vector<uint8_t>& v, std::size_t at, uint16_t x) {
  v[at] = x & 0xFF;
  v[at + 1] = x >> 8;
}
void Put32(std::vector<uint8_t>& v, std::size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + i] = (x >> (8 * i)) & 0xFF;
}

}  // namespace

std::vector<uint8_t> EncodePng(const TBitmap& bmp, bool withAlpha) {
  std::vector<uint8_t> out;
  if (bmp.Empty()) return out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return out;
  }
  // Declared ahead of setjmp, so a jump back cannot skip its destructor.
  std::vector<uint8_t> row;
  // libpng's default error handler jumps here; the bytes gathered so far are dropped, so the
  // caller does not get part of a picture.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    out.clear();
    return out;
  }
  png_set_write_fn(png, &out, PngWriteCb, nullptr);
  png_set_IHDR(png, info, bmp.Width(), bmp.Height(), 8, withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < bmp.Height(); ++y) {
    RowToRgb(bmp, y, withAlpha, row);
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

bool WritePng(const std::filesystem::path& path, const TBitmap& bmp, bool withAlpha) {
  auto bytes = EncodePng(bmp, withAlpha);
  // Encoding ends before the file is opened, so a failed encode leaves an old file alone.
  return !bytes.empty() && WriteBytes(path, bytes);
}

std::vector<uint8_t> EncodeBmp(const TBitmap& bmp, bool keep32) {
  int w = bmp.Width(), h = bmp.Height();
  int bpp = bmp.BytesPerPixel();
  int outBpp = bpp == 1 ? 1 : (keep32 && bpp == 4 ? 4 : 3);
  // Rounds up to a multiple of 4, as the format wants: 5 pixels of 3 bytes are 15, stored as 16.
  std::size_t stride = (static_cast<std::size_t>(w) * outBpp + 3) & ~std::size_t(3);
  std::size_t palette = outBpp == 1 ? 1024 : 0;
  std::size_t offset = 54 + palette;
  // Zero filling also sets the header fields not written below and the row padding.
  std::vector<uint8_t> v(offset + stride * h, 0);
  v[0] = 'B';
  v[1] = 'M';
  Put32(v, 2, static_cast<uint32_t>(v.size()));
  Put32(v, 10, static_cast<uint32_t>(offset));
  Put32(v, 14, 40);
  Put32(v, 18, static_cast<uint32_t>(w));
  Put32(v, 22, static_cast<uint32_t>(h));
  Put16(v, 26, 1);
  Put16(v, 28, static_cast<uint16_t>(outBpp * 8));
  Put32(v, 34, static_cast<uint32_t>(stride * h));
  if (outBpp == 1) {
    Put32(v, 46, 256);
    // One-byte pixels are shown as grey through a ramp in which entry i is the colour i, i, i.
    for (int i = 0; i < 256; ++i) v[54 + 4 * i] = v[55 + 4 * i] = v[56 + 4 * i] = static_cast<uint8_t>(i);
  }
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = bmp.ScanLine(y);
    uint8_t* d = &v[offset + stride * (h - 1 - y)];  // bottom-up rows
    for (int x = 0; x < w; ++x, s += bpp, d += outBpp) std::memcpy(d, s, outBpp);
  }
  return v;
}

std::vector<uint8_t> EncodeJpeg(const TBitmap& bmp, int quality) {
  std::vector<uint8_t> out;
  if (bmp.Empty()) return out;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  // Starting from null and 0, libjpeg allocates and grows the buffer itself. mem and memSize are
  // final only after jpeg_finish_compress, and jpeg_destroy_compress does not free the buffer.
  unsigned char* mem = nullptr;
  unsigned long memSize = 0;
  jpeg_mem_dest(&cinfo, &mem, &memSize);
  cinfo.image_width = static_cast<JDIMENSION>(bmp.Width());
  cinfo.image_height = static_cast<JDIMENSION>(bmp.Height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  // Must follow jpeg_set_defaults, which would reset the quality.
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row;
  for (int y = 0; y < bmp.Height(); ++y) {
    RowToRgb(bmp, y, false, row);
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  out.assign(mem, mem + memSize);
  jpeg_destroy_compress(&cinfo);
  std::free(mem);
  return out;
}

bool WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose runs even after a short write, and its result counts because buffered bytes may be
  // written only then.
  return (std::fclose(f) == 0) && ok;
}
