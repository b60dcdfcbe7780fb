/*
 * Codes and decodes JPEG streams held in memory through libjpeg, and packs the alpha plane as
 * runs. The public functions wrap CompressInto and DecompressInto, which install the error
 * handlers and the memory source or destination, and run the library's calls in their fixed order.
 * A library error jumps back to the setjmp in those two functions, which destroy the codec state
 * and report failure; the wrappers then log it. Alpha goes through its own pair of functions,
 * whose raw and run-coded forms are told apart by length alone.
 */
#include "scene/texture/JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "core/ByteStream.h"
#include "core/DebugLog.h"

// Six bytes 7 7 7 7 9 9 become 7 4 9 2, which is shorter and kept. Four bytes 7 7 9 9 would also
// give four, so they are copied raw.
size_t CompressAlphaRuns(const uint8_t* plane, size_t length, std::vector<uint8_t>& out) {
  out.clear();
  size_t i = 0;
  while (i < length && out.size() < length) {
    uint8_t v = plane[i];
    size_t run = 1;
    while (i + run < length && run < 255 && plane[i + run] == v) ++run;
    out.push_back(v);
    out.push_back(uint8_t(run));
    i += run;
  }
  // Coded data must be strictly shorter than the plane, because ReadAlphaBlock takes a block of
  // exactly the plane's length as raw.
  if (i < length || out.size() >= length) out.assign(plane, plane + length);
  return out.size();
}

bool ReadAlphaBlock(CByteReader& reader, size_t pixelCount, std::vector<uint8_t>& plane, size_t& blockBytes) {
  uint32_t n = reader.U32();
  if (!reader.Ok() || !reader.Has(n)) {
    DebugPrintf("CTexture: Alpha block of %u bytes runs past the record.\n", n);
    return false;
  }
  blockBytes = size_t(n) + 4;
  const uint8_t* data = reader.Current();
  // The reader moves past the whole block before it is expanded, so it stands after the block even
  // when the runs are refused.
  reader.Skip(n);
  plane.assign(pixelCount, 0);
  if (n == pixelCount) {
    if (n) std::memcpy(plane.data(), data, n);
    return true;
  }
  size_t at = 0;
  for (size_t i = 0; i + 1 < n; i += 2) {
    size_t run = data[i + 1];
    // at never exceeds pixelCount, so the subtraction cannot wrap.
    if (run > pixelCount - at) {
      DebugPrintf("CTexture: Alpha runs exceed the %zu pixels of the texture.\n", pixelCount);
      return false;
    }
    // An empty run (and so an empty plane) writes nothing.
    if (run) std::memset(plane.data() + at, data[i], run);
    at += run;
  }
  return true;
}

// libjpeg returns control by jumping out of its error exit; everything inside
// the jumping scope is plain data, so nothing with a destructor is skipped.
namespace {
struct JpegError {
  // Must stay the first member: libjpeg hands back a pointer to mgr, and ExitByJump casts it to
  // the whole struct.
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

// libjpeg requires that its error exit does not return, and its default one ends the process; the
// jump hands control back to the caller instead.
void ExitByJump(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  DebugPrintf("%s.\n", text);
  longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

void LogLibraryMessage(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  DebugPrintf("%s.\n", text);
}

// Growing output block, realloc'd so no C++ object lives in the jump scope.
struct MemoryDestination {
  // First for the same reason as in JpegError: the callbacks cast cinfo->dest back to the whole
  // struct.
  jpeg_destination_mgr pub;
  JOCTET* data;
  size_t capacity;
};

void DestInit(j_compress_ptr cinfo) {
  auto* d = reinterpret_cast<MemoryDestination*>(cinfo->dest);
  d->pub.next_output_byte = d->data;
  d->pub.free_in_buffer = d->capacity;
}

boolean DestGrow(j_compress_ptr cinfo) {
  auto* d = reinterpret_cast<MemoryDestination*>(cinfo->dest);
  // libjpeg calls this only when the block is full, so the used size is the entire capacity,
  // whatever free_in_buffer says. A full block of 5000 bytes grows to 10000 and writing goes on at
  // byte 5000.
  size_t used = d->capacity;
  size_t cap = d->capacity * 2;
  auto* grown = static_cast<JOCTET*>(std::realloc(d->data, cap));
  // The old block is still held in d->data after a failed realloc, and CompressJpegLevel frees it
  // once the jump has returned.
  if (!grown) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
  d->data = grown;
  d->capacity = cap;
  d->pub.next_output_byte = grown + used;
  d->pub.free_in_buffer = cap - used;
  return TRUE;
}

// Nothing to flush, since the bytes already lie in the block.
void DestTerm(j_compress_ptr) {}

struct MemorySource {
  jpeg_source_mgr pub;
};

const JOCTET kFakeEoi[2] = {0xff, JPEG_EOI};

void SrcInit(j_decompress_ptr) {}
boolean SrcFill(j_decompress_ptr cinfo) {
  // A stream cut short ends in a made-up end marker, as libjpeg expects.
  WARNMS(cinfo, JWRN_JPEG_EOF);
  cinfo->src->next_input_byte = kFakeEoi;
  cinfo->src->bytes_in_buffer = 2;
  return TRUE;
}
// A skip beyond the data uses up what is left, then refills with end markers. With 4 bytes left
// and 10 to skip, 6 remain, and they are taken from the two-byte marker in three rounds.
void SrcSkip(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* src = cinfo->src;
  while (size_t(count) > src->bytes_in_buffer) {
    count -= long(src->bytes_in_buffer);
    (void)SrcFill(cinfo);
  }
  src->next_input_byte += count;
  src->bytes_in_buffer -= size_t(count);
}
void SrcTerm(j_decompress_ptr) {}

// False on a library error (dest freed by caller); *written gets the stream's size.
bool CompressInto(MemoryDestination* dest, size_t* written, const uint8_t* rgb, uint32_t height, uint32_t width) {
  jpeg_compress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = ExitByJump;
  err.mgr.output_message = LogLibraryMessage;
  // Armed before the first library call that can fail. The block and its size live in the caller's
  // frame, so what DestGrow changed there is still valid after the jump.
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  dest->pub.init_destination = DestInit;
  dest->pub.empty_output_buffer = DestGrow;
  dest->pub.term_destination = DestTerm;
  cinfo.dest = &dest->pub;
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  // TRUE limits the quantization tables to baseline values.
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb + size_t(cinfo.next_scanline) * width * 3);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  // Finishing writes out the last buffered bytes, so the size is taken only afterwards: a capacity
  // of 8192 with 3000 free means 5192 written.
  jpeg_finish_compress(&cinfo);
  *written = dest->capacity - dest->pub.free_in_buffer;
  jpeg_destroy_compress(&cinfo);
  return true;
}

// With a sink, rows of RGB go through it; without one, rows of BGRX are
// written straight to destination.
JpegLevelResult DecompressInto(const uint8_t* stream, size_t size, uint32_t width, uint32_t height, JpegRowSink sink,
                               void* context, uint8_t* destination) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  MemorySource src;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = ExitByJump;
  err.mgr.output_message = LogLibraryMessage;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return JpegLevelResult::kLibraryError;
  }
  jpeg_create_decompress(&cinfo);
  src.pub.init_source = SrcInit;
  src.pub.fill_input_buffer = SrcFill;
  src.pub.skip_input_data = SrcSkip;
  src.pub.resync_to_restart = jpeg_resync_to_restart;
  src.pub.term_source = SrcTerm;
  src.pub.next_input_byte = stream;
  src.pub.bytes_in_buffer = size;
  cinfo.src = &src.pub;
  jpeg_read_header(&cinfo, TRUE);
  cinfo.dct_method = JDCT_ISLOW;
#ifdef JCS_EXTENSIONS
  // The extended colour space lets the library write four-byte pixels itself, with no second pass
  // over the row.
  cinfo.out_color_space = sink ? JCS_RGB : JCS_EXT_BGRX;
#else
  cinfo.out_color_space = JCS_RGB;
#endif
  const int components = sink ? 3 : 4;
  // Refuses a stream of another size before decoding starts, since the caller's buffer is laid out
  // for the expected one.
  if (cinfo.image_width != width || cinfo.image_height != height || cinfo.num_components != 3) {
    jpeg_destroy_decompress(&cinfo);
    return JpegLevelResult::kWrongShape;
  }
  jpeg_start_decompress(&cinfo);
  // The rows below are placed by the caller's width and component count, so the library's actual
  // output must agree with both.
  if (cinfo.output_width != width || cinfo.output_height != height || cinfo.output_components != components) {
    jpeg_destroy_decompress(&cinfo);
    return JpegLevelResult::kWrongShape;
  }
  if (!sink) {
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW out = destination + size_t(cinfo.output_scanline) * width * 4;
      jpeg_read_scanlines(&cinfo, &out, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return JpegLevelResult::kDecoded;
  }
  // The row buffer comes from libjpeg's own pool, so jpeg_destroy_decompress frees it on the error
  // path too, where a destructor would be skipped.
  JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, width * 3, 1);
  while (cinfo.output_scanline < cinfo.output_height) {
    // Saved first, because reading a row advances output_scanline.
    JDIMENSION y = cinfo.output_scanline;
    if (jpeg_read_scanlines(&cinfo, row, 1) == 1) sink(context, y, row[0]);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return JpegLevelResult::kDecoded;
}

struct PlaneTarget {
  uint8_t* pData;
  size_t uPitch;
};

void CopyRow(void* context, uint32_t y, const uint8_t* rgb) {
  auto* t = static_cast<PlaneTarget*>(context);
  // The pitch is also the row length, so rows are packed without gaps.
  std::memcpy(t->pData + y * t->uPitch, rgb, t->uPitch);
}
}  // namespace

static JpegLevelResult LogDecodeResult(JpegLevelResult r, uint32_t width, uint32_t height);

// Height comes before width here, the reverse of the decoding functions.
bool CompressJpegLevel(std::vector<uint8_t>& out, const uint8_t* rgb, uint32_t height, uint32_t width,
                       const char* imageName) {
  MemoryDestination dest;
  // Only a starting guess, which DestGrow doubles when needed: 64 x 64 starts at 4096 + 4096 =
  // 8192 bytes.
  dest.capacity = 4096 + size_t(width) * height;
  dest.data = static_cast<JOCTET*>(std::malloc(dest.capacity));
  size_t written = 0;
  bool ok = dest.data && CompressInto(&dest, &written, rgb, height, width);
  if (ok) {
    // Appended only after the whole stream succeeded, so a failure leaves earlier levels in out
    // untouched.
    out.insert(out.end(), dest.data, dest.data + written);
  } else {
    char line[256];
    const char* base = "Previous error pertains to: JPEG Compression failed";
    if (imageName && *imageName)
      std::snprintf(line, sizeof line, "%s on image %s", base, imageName);
    else
      std::snprintf(line, sizeof line, "%s", base);
    DebugPrintf("%s.\n", line);
  }
  // Growing may have moved the block; dest.data holds its current address, and freeing null does
  // nothing.
  std::free(dest.data);
  return ok;
}

JpegLevelResult DecompressJpegLevelRows(const uint8_t* stream, size_t size, uint32_t width, uint32_t height,
                                        JpegRowSink sink, void* context) {
  // The sink must not be null: DecompressInto takes a null sink as a request for BGRX rows at the
  // destination, which is null here.
  JpegLevelResult r = DecompressInto(stream, size, width, height, sink, context, nullptr);
  return LogDecodeResult(r, width, height);
}

bool JpegCanDecodeToBgrx() {
#ifdef JCS_EXTENSIONS
  return true;
#else
  return false;
#endif
}

JpegLevelResult DecompressJpegLevelBgrx(const uint8_t* stream, size_t size, uint8_t* destination, uint32_t width,
                                        uint32_t height) {
  // Returns before any decoding and without a log line when the library lacks the extended colour
  // spaces.
  if (!JpegCanDecodeToBgrx()) return JpegLevelResult::kLibraryError;
  return LogDecodeResult(DecompressInto(stream, size, width, height, nullptr, nullptr, destination), width, height);
}

static JpegLevelResult LogDecodeResult(JpegLevelResult r, uint32_t width, uint32_t height) {
  if (r == JpegLevelResult::kLibraryError)
    DebugPrintf("%s.\n", "Previous error pertains to: JPEG Decompression failed");
  else if (r == JpegLevelResult::kWrongShape)
    DebugPrintf("CTexture: JPEG stream is not a %ux%u colour image.\n", width, height);
  return r;
}

JpegLevelResult DecompressJpegLevel(const uint8_t* stream, size_t size, uint8_t* destination, uint32_t width,
                                    uint32_t height) {
  // Rows are width * 3 bytes apart, so a width of 64 puts row 2 at byte 384. The target may live
  // on the stack because the sink runs only during the call.
  PlaneTarget target{destination, size_t(width) * 3};
  return DecompressJpegLevelRows(stream, size, width, height, CopyRow, &target);
}
