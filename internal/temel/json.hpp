// JSON for formats whose bytes matter (the journal digest covers them): our
// own writer with members in the order written, the agent's escapes and
// trimmed RFC 3339 times; and reading helpers over nlohmann::json with the
// rules the settings and replies rely on: member names matched without
// regard to case (an exact match wins), null keeps the default, a wrong type
// is an error, integer fields take only integers, a byte-order mark is refused.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "temel/hata.hpp"
#include "temel/zaman.hpp"

namespace temel {

// Appends s as a JSON string (with quotes): \" \\ \b \f \n \r \t, other
// controls as \u00xx (lower-case hex), < > & as \u003c \u003e \u0026,
// U+2028/U+2029 as \u2028/\u2029, every byte that is not part of valid UTF-8
// (overlong forms and surrogates included) as \ufffd.
void JsonMetinEkle(std::string& hedef, std::string_view s);
std::string JsonMetin(std::string_view s);

// Streaming writer. Compact by default; with girinti > 0 it writes the
// indented layout (newline + indent per member, ": " after keys, empty
// objects and arrays as {} and []). Misuse is a programming error.
class JsonYazici {
 public:
  explicit JsonYazici(int girinti = 0) : girinti_(girinti) {}
  JsonYazici& NesneBasla();
  JsonYazici& NesneBitir();
  JsonYazici& DiziBasla();
  JsonYazici& DiziBitir();
  JsonYazici& Anahtar(std::string_view ad);
  JsonYazici& Metin(std::string_view s);
  JsonYazici& Tam(int64_t v);
  JsonYazici& Isaretsiz(uint64_t v);
  JsonYazici& Ondalik(double v);  // shortest round-trip form
  JsonYazici& Mantik(bool v);
  JsonYazici& Null();
  JsonYazici& ZamanYaz(const Zaman& z);  // RFC 3339 string
  // Inserts already encoded JSON as one value, byte for byte.
  JsonYazici& HamDeger(std::string_view json);
  JsonYazici& MetinDizisi(const std::vector<std::string>& v);
  // Optional list: absent is written as null.
  JsonYazici& MetinDizisi(const std::optional<std::vector<std::string>>& v);
  // Object with keys in ascending byte order.
  JsonYazici& MetinHaritasi(const std::map<std::string, std::string>& m);

  // Key/value shorthands.
  JsonYazici& Alan(std::string_view ad, std::string_view s) { return Anahtar(ad).Metin(s); }
  JsonYazici& Alan(std::string_view ad, const char* s) { return Anahtar(ad).Metin(s); }
  JsonYazici& Alan(std::string_view ad, const std::string& s) { return Anahtar(ad).Metin(s); }
  JsonYazici& Alan(std::string_view ad, bool v) { return Anahtar(ad).Mantik(v); }
  JsonYazici& Alan(std::string_view ad, int v) { return Anahtar(ad).Tam(v); }
  JsonYazici& Alan(std::string_view ad, int64_t v) { return Anahtar(ad).Tam(v); }
  JsonYazici& Alan(std::string_view ad, uint64_t v) { return Anahtar(ad).Isaretsiz(v); }
  JsonYazici& Alan(std::string_view ad, double v) { return Anahtar(ad).Ondalik(v); }
  JsonYazici& Alan(std::string_view ad, const Zaman& z) { return Anahtar(ad).ZamanYaz(z); }
  // Writes the member only when s is not empty.
  JsonYazici& BosDegilse(std::string_view ad, std::string_view s);

  const std::string& Metni() const { return cikti_; }
  std::string Al() { return std::move(cikti_); }

 private:
  void degerOncesi();
  void satirBasi();
  std::string cikti_;
  int girinti_;
  struct Seviye {
    bool dizi;
    bool bos;
  };
  std::vector<Seviye> yigin_;
  bool anahtarSonrasi_ = false;
};

namespace json {

using Deger = nlohmann::json;

// Parses one JSON value. Refuses a UTF-8 byte-order mark and trailing
// content. The error message is the parser's, in Turkish.
Sonuc<Deger> Ayristir(std::string_view metin);

// The member of an object by name: exact match first, otherwise the first
// member whose name equals it without regard to letter case. Null pointer
// when absent.
const Deger* Uye(const Deger& nesne, std::string_view ad);

// Typed reads. An absent member or a null leaves the target unchanged; a
// value of another type is an error naming the member. Integers refuse
// fractions and out-of-range values.
Durum Oku(const Deger& nesne, std::string_view ad, std::string& hedef);
Durum Oku(const Deger& nesne, std::string_view ad, bool& hedef);
Durum Oku(const Deger& nesne, std::string_view ad, int64_t& hedef);
Durum Oku(const Deger& nesne, std::string_view ad, int& hedef);
Durum Oku(const Deger& nesne, std::string_view ad, uint64_t& hedef);
Durum Oku(const Deger& nesne, std::string_view ad, double& hedef);
Durum Oku(const Deger& nesne, std::string_view ad, Zaman& hedef);
// A list replaces the target whole; null gives no list (nullopt).
Durum Oku(const Deger& nesne, std::string_view ad, std::optional<std::vector<std::string>>& hedef);
// For lists without a "no list" state: null gives an empty list.
Durum Oku(const Deger& nesne, std::string_view ad, std::vector<std::string>& hedef);
Durum Oku(const Deger& nesne, std::string_view ad, std::map<std::string, std::string>& hedef);

// Checks that v is an object (or null) before member reads; the error names
// the member path.
Durum NesneMi(const Deger& v, std::string_view ad);

}  // namespace json
}  // namespace temel
