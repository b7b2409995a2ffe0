// Text helpers: UTF-8 inside, UTF-16 only at platform calls; the Unicode
// simple lower-case mapping (no locale, no Turkish special case); trimming of
// Unicode white space; ASCII hex.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace temel {

// Invalid UTF-8 bytes become U+FFFD.
std::u16string Utf16(std::string_view utf8);
// Unpaired surrogates become U+FFFD. Stops at the first NUL when durNul.
std::string Utf8(std::u16string_view utf16, bool durNul = false);

// Unicode simple lower-case mapping of every code point; invalid bytes are
// kept as they are.
std::string KucukHarf(std::string_view s);
// Case-insensitive equality under simple case folding.
bool HarfDuyarsizEsit(std::string_view a, std::string_view b);
// Removes leading and trailing white space (ASCII and Unicode spaces).
std::string_view Kirp(std::string_view s);
std::string KirpMetin(std::string_view s);

std::string Hex(const uint8_t* veri, size_t n);  // lower-case
std::string Hex(std::string_view bayt);

bool BasliyorMu(std::string_view s, std::string_view on);
bool BitiyorMu(std::string_view s, std::string_view son);
std::vector<std::string> Bol(std::string_view s, char ayrac);

}  // namespace temel
