// Protection of the identity file's bytes, bound to this machine and to the
// entropy text: Windows' data protection in machine scope, and on Linux an
// authenticated cipher keyed from the machine identifier. The operations sit
// behind a seam so that callers' failure paths are tested with fakes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ayar/ayar.hpp"
#include "temel/hata.hpp"

namespace bulut {

// The entropy in effect: the setting kimlik_entropi, or the built-in text
// when it is empty. It is a key: never logged, never sent.
std::string kimlikEntropisi(const ayar::Ayar& A);

// Protect and unprotect with an entropy text; output owned by the caller.
struct Koruma {
  std::function<temel::Sonuc<std::string>(std::string_view veri, std::string_view entropi)> koru;
  std::function<temel::Sonuc<std::string>(std::string_view veri, std::string_view entropi)> coz;
};

// The platform's protection (defined per platform).
Koruma platformKorumasi();

// Protects with the settings' entropy; the platform's error is returned.
[[nodiscard]] temel::Sonuc<std::string> kimlikKoru(std::string_view veri, const ayar::Ayar& A, const Koruma& k);
// Empty input fails at once with "boş kimlik dosyası", without calling the
// system; otherwise the platform's result.
[[nodiscard]] temel::Sonuc<std::string> kimlikCoz(std::string_view veri, const ayar::Ayar& A, const Koruma& k);

// Linux: the sealed form, with the machine identifier given, so tests can
// stand in another machine. Layout: "KVK" 0x01, 16-byte salt, 12-byte nonce,
// ciphertext, 16-byte tag; the key comes from HKDF-SHA256 over the machine
// identifier (trimmed, lower case) with the salt and the entropy.
[[nodiscard]] temel::Sonuc<std::string> muhurle(std::string_view veri, std::string_view entropi,
                                                std::string_view makine);
[[nodiscard]] temel::Sonuc<std::string> muhurAc(std::string_view veri, std::string_view entropi,
                                                std::string_view makine);

}  // namespace bulut
