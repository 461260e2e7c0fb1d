/*
 * Converts text by mapping a StringEncode value to the engine's own encoding kind and handing the
 * bytes to the engine's converter. Both directions go through KindOf first, so an unknown encoding
 * is refused before any conversion.
 */
#include "framework/text/StringEncoder.h"

#include "engine/platform/TextEncoding.h"

namespace Orvane {
namespace {

std::optional<engine::TextEncodingKind> KindOf(StringEncode encode) {
  // There is no default case, so a compiler that checks switches can point out an enumerator added
  // without a mapping.
  switch (encode) {
    case StringEncode::ASCII:
      return engine::TextEncodingKind::ASCII;
    case StringEncode::UTF8:
      return engine::TextEncodingKind::UTF8;
    case StringEncode::Unicode:
      return engine::TextEncodingKind::UTF16LE;
    case StringEncode::SJis:
      return engine::TextEncodingKind::ShiftJIS;
    case StringEncode::EUC:
      return engine::TextEncodingKind::EUCJP;
  }
  return std::nullopt;  // a value cast in from outside the enumeration
}

}  // namespace

std::optional<std::vector<std::uint8_t>> StringEncoder::ToByteBuffer(std::string_view str,
                                                                     StringEncode encode) {
  std::optional<engine::TextEncodingKind> kind = KindOf(encode);
  if (!kind) return std::nullopt;
  std::optional<std::string> bytes = engine::EncodeText(str, *kind);
  if (!bytes) return std::nullopt;
  // Converting char to uint8_t keeps the bit pattern, so a byte 0x82 stays 0x82 even where char is
  // signed.
  return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

std::optional<std::string> StringEncoder::ToString(std::span<const std::uint8_t> buffer,
                                                   StringEncode encode) {
  std::optional<engine::TextEncodingKind> kind = KindOf(encode);
  if (!kind) return std::nullopt;
  // The view only borrows the buffer for the length of the decode call; nothing is copied here.
  const std::string_view bytes(reinterpret_cast<const char*>(buffer.data()), buffer.size());
  return engine::DecodeText(bytes, *kind);
}

}  // namespace Orvane
