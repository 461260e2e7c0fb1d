#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Byte encodings the game reads and writes besides UTF-8 (old save files, server texts).
enum class TextEncodingKind { ASCII, UTF8, UTF16LE, ShiftJIS, EUCJP };

// The iconv name of an encoding: "ASCII", "UTF-8", "UTF-16LE", "SHIFT_JIS", "EUC-JP".
const char* TextEncodingName(TextEncodingKind kind);

// Converts UTF-8 text to the encoding's bytes; nullopt when the text is not valid UTF-8 or holds a
// character the encoding cannot represent (never a partial result).
std::optional<std::string> EncodeText(std::string_view utf8, TextEncodingKind kind);

// Converts the encoding's bytes to UTF-8 text; nullopt when the bytes are not valid in the
// encoding (including a truncated last character).
std::optional<std::string> DecodeText(std::string_view bytes, TextEncodingKind kind);

}  // namespace engine
