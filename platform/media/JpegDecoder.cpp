#include "platform/media/JpegDecoder.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
// libjpeg's header needs size_t and FILE declared first.
#include <jpeglib.h>

#include "platform/base/Exceptions.h"

// libjpeg reports errors through a callback that must not return. Throwing from it would
// unwind through libjpeg's C frames, so it jumps back to the decoding step instead; each step
// below holds only plain C data, which a jump may skip safely, and tells whether it succeeded.

namespace {

struct ErrorTrap {
  jpeg_error_mgr manager;  // first, so libjpeg's pointer to it is a pointer to the trap
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JumpOnError(j_common_ptr info) {
  auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
  (*info->err->format_message)(info, trap->message);
  std::longjmp(trap->jump, 1);
}

// libjpeg only warns about damaged data and goes on with made-up pixels; the game would
// rather report the damage than show it.
void JumpOnWarning(j_common_ptr info, int level) {
  if (level < 0) JumpOnError(info);
}

bool StartDecoding(jpeg_decompress_struct* info, ErrorTrap* trap, const std::uint8_t* data,
                   std::size_t size) {
  if (setjmp(trap->jump)) return false;
  jpeg_create_decompress(info);
  jpeg_mem_src(info, data, static_cast<unsigned long>(size));
  jpeg_read_header(info, TRUE);
  info->out_color_space = JCS_RGB;  // grey pictures come out as RGB too
  jpeg_start_decompress(info);
  return true;
}

bool ReadPixels(jpeg_decompress_struct* info, ErrorTrap* trap, unsigned char* pixels,
                std::size_t bytesPerLine) {
  if (setjmp(trap->jump)) return false;
  while (info->output_scanline < info->output_height) {
    JSAMPROW row = pixels + info->output_scanline * bytesPerLine;
    jpeg_read_scanlines(info, &row, 1);
  }
  jpeg_finish_decompress(info);
  return true;
}

[[noreturn]] void Fail(jpeg_decompress_struct* info, const std::string& reason) {
  jpeg_destroy_decompress(info);
  throw Exception("Cannot decode the JPEG picture: " + reason);
}

QImage DecodeNow(std::span<const std::uint8_t> jpeg) {
  jpeg_decompress_struct info{};
  ErrorTrap trap{};
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = JumpOnError;
  trap.manager.emit_message = JumpOnWarning;

  if (!StartDecoding(&info, &trap, jpeg.data(), jpeg.size())) Fail(&info, trap.message);
  if (info.output_components != 3) Fail(&info, "unexpected colour layout");
  QImage picture(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                 QImage::Format_RGB888);
  if (picture.isNull()) Fail(&info, "the picture is too large");
  if (!ReadPixels(&info, &trap, picture.bits(), static_cast<std::size_t>(picture.bytesPerLine())))
    Fail(&info, trap.message);
  jpeg_destroy_decompress(&info);
  return picture;
}

// Decodes started ahead, by the bytes they decode; each is taken once.
class AheadDecodes {
 public:
  void Start(std::span<const std::uint8_t> jpeg) {
    std::lock_guard lock(FMutex);
    if (FDecodes.contains(Key(jpeg))) return;
    try {
      FDecodes.emplace(Key(jpeg), std::async(std::launch::async, DecodeNow, jpeg));
    } catch (const std::system_error&) {
      // No thread to spare: the picture is decoded when it is asked for, as without this.
    }
  }

  std::optional<std::future<QImage>> Take(std::span<const std::uint8_t> jpeg) {
    std::lock_guard lock(FMutex);
    const auto found = FDecodes.find(Key(jpeg));
    if (found == FDecodes.end()) return std::nullopt;
    std::future<QImage> decode = std::move(found->second);
    FDecodes.erase(found);
    return decode;
  }

 private:
  using Bytes = std::pair<const std::uint8_t*, std::size_t>;
  static Bytes Key(std::span<const std::uint8_t> jpeg) { return {jpeg.data(), jpeg.size()}; }

  std::mutex FMutex;
  std::map<Bytes, std::future<QImage>> FDecodes;
};

AheadDecodes& Ahead() {
  static AheadDecodes decodes;
  return decodes;
}

}  // namespace

QImage DecodeJpeg(std::span<const std::uint8_t> jpeg) {
  if (std::optional<std::future<QImage>> ahead = Ahead().Take(jpeg)) return ahead->get();
  return DecodeNow(jpeg);
}

void DecodeJpegAhead(std::span<const std::uint8_t> jpeg) {
  Ahead().Start(jpeg);
}
