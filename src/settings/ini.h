// The Windows initialisation-file format, read and written on the text of a file with the results
// GetPrivateProfileStringA, GetPrivateProfileIntA and WritePrivateProfileStringA give:
// - "[name]" starts a section; lines before the first section belong to none.
// - "name=value" is a key; the name is everything before the first '=', compared whole (a
//   trailing ':' is part of it) and without regard to ASCII case, as section names are.
// - Blanks around names and values are dropped; a value in matching quotes loses them.
// - The first matching section and, in it, the first matching key win.
// - Lines end in "\n" or "\r\n"; writing keeps every other byte of the file as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nimbo::ini {

// The value of a key as GetPrivateProfileStringA returns it, or nullopt when the section or key
// is missing.
std::optional<std::string> FindValue(std::string_view text, std::string_view section, std::string_view key);

// GetPrivateProfileStringA: the value, or `fallback` without its trailing blanks when the section
// or key is missing.
std::string GetString(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view fallback);

// GetPrivateProfileIntA: the value read by ParseInt, or `fallback` when the section or key is
// missing.
int32_t GetInt(std::string_view text, std::string_view section, std::string_view key, int32_t fallback);

// An optional sign and the digits after it, decimal unless "0x", "0o" or "0b" (lower case)
// chooses hexadecimal, octal or binary; anything after the digits is ignored, no digits read as
// 0, and overflow wraps around, as the platform's conversion does.
int32_t ParseInt(std::string_view value);

// WritePrivateProfileStringA on the text: the key's value is replaced where it stands, a missing
// key is added at the end of its section, a missing section at the end of the text. Returns the
// new text.
std::string WriteString(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value);

}  // namespace nimbo::ini
