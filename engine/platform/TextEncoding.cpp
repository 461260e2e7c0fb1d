#include "engine/platform/TextEncoding.h"

#include <iconv.h>

#include <cerrno>

namespace engine {
namespace {

// Owns one iconv descriptor; no //TRANSLIT or //IGNORE, so iconv fails instead of guessing.
class IconvHandle {
 public:
  IconvHandle(const char* to, const char* from) : m_handle(iconv_open(to, from)) {}
  ~IconvHandle() {
    if (IsOpen()) {
      iconv_close(m_handle);
    }
  }
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;

  bool IsOpen() const { return m_handle != reinterpret_cast<iconv_t>(-1); }
  iconv_t Get() const { return m_handle; }

 private:
  iconv_t m_handle;
};

constexpr std::size_t kConversionFailed = static_cast<std::size_t>(-1);

// Runs every input byte through iconv, growing the output as needed.
std::optional<std::string> Convert(std::string_view input, const char* to, const char* from) {
  IconvHandle cd(to, from);
  if (!cd.IsOpen()) {
    return std::nullopt;
  }
  std::string output(input.size() * 2 + 16, '\0');
  // iconv's input parameter is not const-qualified but it does not write through it.
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  std::size_t written = 0;
  bool flushing = false;
  for (;;) {
    char* out = output.data() + written;
    std::size_t outLeft = output.size() - written;
    std::size_t result = flushing ? iconv(cd.Get(), nullptr, nullptr, &out, &outLeft)
                                  : iconv(cd.Get(), &in, &inLeft, &out, &outLeft);
    written = output.size() - outLeft;
    if (result != kConversionFailed) {
      if (flushing) {
        break;
      }
      flushing = true;  // Lets a stateful encoding write its closing shift sequence.
      continue;
    }
    if (errno != E2BIG) {
      return std::nullopt;  // EILSEQ: invalid or unconvertible; EINVAL: truncated at the end.
    }
    output.resize(output.size() * 2);
  }
  output.resize(written);
  return output;
}

}  // namespace

const char* TextEncodingName(TextEncodingKind kind) {
  switch (kind) {
    case TextEncodingKind::ASCII:
      return "ASCII";
    case TextEncodingKind::UTF8:
      return "UTF-8";
    case TextEncodingKind::UTF16LE:
      return "UTF-16LE";
    case TextEncodingKind::ShiftJIS:
      return "SHIFT_JIS";
    case TextEncodingKind::EUCJP:
      return "EUC-JP";
  }
  return "UTF-8";
}

std::optional<std::string> EncodeText(std::string_view utf8, TextEncodingKind kind) {
  return Convert(utf8, TextEncodingName(kind), "UTF-8");
}

std::optional<std::string> DecodeText(std::string_view bytes, TextEncodingKind kind) {
  return Convert(bytes, "UTF-8", TextEncodingName(kind));
}

}  // namespace engine
