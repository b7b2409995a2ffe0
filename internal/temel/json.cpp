// JSON writer and reading helpers; see json.hpp.
#include "temel/json.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "temel/metin.hpp"

namespace temel {

namespace {
const char kHex[] = "0123456789abcdef";

// Length of the valid UTF-8 sequence at s[i], 0 when invalid (overlong
// forms, surrogates and values above U+10FFFF are invalid).
size_t utf8Uzunluk(std::string_view s, size_t i, uint32_t& cp) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  size_t n = s.size() - i;
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  auto devam = [&](size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
  if (c >= 0xC2 && c <= 0xDF) {
    if (n < 2 || !devam(i + 1)) return 0;
    cp = ((c & 0x1Fu) << 6) | (b(i + 1) & 0x3Fu);
    return 2;
  }
  if (c >= 0xE0 && c <= 0xEF) {
    if (n < 3 || !devam(i + 1) || !devam(i + 2)) return 0;
    cp = ((c & 0x0Fu) << 12) | ((b(i + 1) & 0x3Fu) << 6) | (b(i + 2) & 0x3Fu);
    if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (n < 4 || !devam(i + 1) || !devam(i + 2) || !devam(i + 3)) return 0;
    cp = ((c & 0x07u) << 18) | ((b(i + 1) & 0x3Fu) << 12) | ((b(i + 2) & 0x3Fu) << 6) | (b(i + 3) & 0x3Fu);
    if (cp < 0x10000 || cp > 0x10FFFF) return 0;
    return 4;
  }
  return 0;
}
}  // namespace

void JsonMetinEkle(std::string& h, std::string_view s) {
  h += '"';
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      switch (c) {
        case '"': h += "\\\""; break;
        case '\\': h += "\\\\"; break;
        case '\b': h += "\\b"; break;
        case '\f': h += "\\f"; break;
        case '\n': h += "\\n"; break;
        case '\r': h += "\\r"; break;
        case '\t': h += "\\t"; break;
        case '<': h += "\\u003c"; break;
        case '>': h += "\\u003e"; break;
        case '&': h += "\\u0026"; break;
        default:
          if (c < 0x20) {
            h += "\\u00";
            h += kHex[c >> 4];
            h += kHex[c & 15];
          } else {
            h += static_cast<char>(c);
          }
      }
      ++i;
      continue;
    }
    uint32_t cp = 0;
    size_t n = utf8Uzunluk(s, i, cp);
    if (n == 0) {
      h += "\\ufffd";
      ++i;
      continue;
    }
    if (cp == 0x2028 || cp == 0x2029) {
      h += cp == 0x2028 ? "\\u2028" : "\\u2029";
    } else {
      h.append(s.data() + i, n);
    }
    i += n;
  }
  h += '"';
}

std::string JsonMetin(std::string_view s) {
  std::string h;
  JsonMetinEkle(h, s);
  return h;
}

void JsonYazici::satirBasi() {
  cikti_ += '\n';
  cikti_.append(yigin_.size() * static_cast<size_t>(girinti_), ' ');
}

void JsonYazici::degerOncesi() {
  if (anahtarSonrasi_) {
    anahtarSonrasi_ = false;
    return;
  }
  if (yigin_.empty()) return;
  auto& s = yigin_.back();
  if (!s.bos) cikti_ += ',';
  s.bos = false;
  if (girinti_ > 0) satirBasi();
}

JsonYazici& JsonYazici::NesneBasla() {
  degerOncesi();
  cikti_ += '{';
  yigin_.push_back({false, true});
  return *this;
}

JsonYazici& JsonYazici::NesneBitir() {
  bool bos = yigin_.back().bos;
  yigin_.pop_back();
  if (girinti_ > 0 && !bos) satirBasi();
  cikti_ += '}';
  return *this;
}

JsonYazici& JsonYazici::DiziBasla() {
  degerOncesi();
  cikti_ += '[';
  yigin_.push_back({true, true});
  return *this;
}

JsonYazici& JsonYazici::DiziBitir() {
  bool bos = yigin_.back().bos;
  yigin_.pop_back();
  if (girinti_ > 0 && !bos) satirBasi();
  cikti_ += ']';
  return *this;
}

JsonYazici& JsonYazici::Anahtar(std::string_view ad) {
  degerOncesi();
  JsonMetinEkle(cikti_, ad);
  cikti_ += girinti_ > 0 ? ": " : ":";
  anahtarSonrasi_ = true;
  return *this;
}

JsonYazici& JsonYazici::Metin(std::string_view s) {
  degerOncesi();
  JsonMetinEkle(cikti_, s);
  return *this;
}

JsonYazici& JsonYazici::Tam(int64_t v) {
  degerOncesi();
  cikti_ += std::to_string(v);
  return *this;
}

JsonYazici& JsonYazici::Isaretsiz(uint64_t v) {
  degerOncesi();
  cikti_ += std::to_string(v);
  return *this;
}

JsonYazici& JsonYazici::Ondalik(double v) {
  degerOncesi();
  if (!std::isfinite(v)) v = 0;  // JSON has no NaN or infinity
  char b[64];
  // Shortest round-trip; plain notation for the usual magnitudes.
  double a = std::fabs(v);
  std::to_chars_result r;
  if (a != 0 && (a < 1e-6 || a >= 1e21))
    r = std::to_chars(b, b + sizeof b, v, std::chars_format::scientific);
  else
    r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed);
  cikti_.append(b, r.ptr);
  return *this;
}

JsonYazici& JsonYazici::Mantik(bool v) {
  degerOncesi();
  cikti_ += v ? "true" : "false";
  return *this;
}

JsonYazici& JsonYazici::Null() {
  degerOncesi();
  cikti_ += "null";
  return *this;
}

JsonYazici& JsonYazici::ZamanYaz(const Zaman& z) { return Metin(Rfc3339(z)); }

JsonYazici& JsonYazici::HamDeger(std::string_view json) {
  degerOncesi();
  cikti_.append(json);
  return *this;
}

JsonYazici& JsonYazici::MetinDizisi(const std::vector<std::string>& v) {
  DiziBasla();
  for (auto& s : v) Metin(s);
  return DiziBitir();
}

JsonYazici& JsonYazici::MetinDizisi(const std::optional<std::vector<std::string>>& v) {
  if (!v) return Null();
  return MetinDizisi(*v);
}

JsonYazici& JsonYazici::MetinHaritasi(const std::map<std::string, std::string>& m) {
  NesneBasla();
  for (auto& [k, d] : m) Anahtar(k).Metin(d);
  return NesneBitir();
}

JsonYazici& JsonYazici::BosDegilse(std::string_view ad, std::string_view s) {
  if (!s.empty()) Anahtar(ad).Metin(s);
  return *this;
}

namespace json {

Sonuc<Deger> Ayristir(std::string_view metin) {
  if (metin.size() >= 3 && static_cast<unsigned char>(metin[0]) == 0xEF &&
      static_cast<unsigned char>(metin[1]) == 0xBB && static_cast<unsigned char>(metin[2]) == 0xBF)
    return HataVer("geçersiz JSON: metin bayt sırası işaretiyle (BOM) başlıyor");
  Deger d = Deger::parse(metin.begin(), metin.end(), nullptr, /*allow_exceptions=*/false);
  if (d.is_discarded()) {
    // A second pass with exceptions only to obtain the parser's position.
    try {
      Deger tekrar = Deger::parse(metin.begin(), metin.end());
      (void)tekrar;
    } catch (const nlohmann::json::exception& e) {
      std::string m = e.what();
      auto p = m.find("parse error");
      return HataVer("geçersiz JSON: " + (p == std::string::npos ? m : m.substr(p)));
    }
    return HataVer("geçersiz JSON");
  }
  return d;
}

const Deger* Uye(const Deger& n, std::string_view ad) {
  if (!n.is_object()) return nullptr;
  auto it = n.find(ad);
  if (it != n.end()) return &*it;
  for (auto i = n.begin(); i != n.end(); ++i)
    if (HarfDuyarsizEsit(i.key(), ad)) return &*i;
  return nullptr;
}

namespace {
std::string turAdi(const Deger& d) {
  switch (d.type()) {
    case Deger::value_t::string: return "metin";
    case Deger::value_t::boolean: return "mantıksal";
    case Deger::value_t::number_integer:
    case Deger::value_t::number_unsigned:
    case Deger::value_t::number_float: return "sayı";
    case Deger::value_t::array: return "dizi";
    case Deger::value_t::object: return "nesne";
    default: return "null";
  }
}
Durum turHatasi(std::string_view ad, const Deger& d, std::string_view beklenen) {
  return HataVer("\"" + std::string(ad) + "\" alanı " + std::string(beklenen) + " olmalı, " + turAdi(d) +
                 " verilmiş");
}
// Integral value of a JSON number, refusing fractions and overflow.
template <class T>
Durum tamsayi(std::string_view ad, const Deger& d, T& hedef) {
  if (d.is_number_unsigned()) {
    auto v = d.get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) return turHatasi(ad, d, "aralıkta bir tamsayı");
    hedef = static_cast<T>(v);
    return {};
  }
  if (d.is_number_integer()) {
    auto v = d.get<int64_t>();
    if constexpr (std::is_unsigned_v<T>) {
      if (v < 0) return turHatasi(ad, d, "negatif olmayan bir tamsayı");
      hedef = static_cast<T>(v);
    } else {
      if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
          v > static_cast<int64_t>(std::numeric_limits<T>::max()))
        return turHatasi(ad, d, "aralıkta bir tamsayı");
      hedef = static_cast<T>(v);
    }
    return {};
  }
  return turHatasi(ad, d, "tamsayı");
}
}  // namespace

#define KV_UYE_AL                       \
  const Deger* d = Uye(n, ad);          \
  if (!d || d->is_null()) return {};

Durum Oku(const Deger& n, std::string_view ad, std::string& h) {
  KV_UYE_AL
  if (!d->is_string()) return turHatasi(ad, *d, "metin");
  h = d->get<std::string>();
  return {};
}
Durum Oku(const Deger& n, std::string_view ad, bool& h) {
  KV_UYE_AL
  if (!d->is_boolean()) return turHatasi(ad, *d, "true ya da false");
  h = d->get<bool>();
  return {};
}
Durum Oku(const Deger& n, std::string_view ad, int64_t& h) {
  KV_UYE_AL
  return tamsayi(ad, *d, h);
}
Durum Oku(const Deger& n, std::string_view ad, int& h) {
  KV_UYE_AL
  return tamsayi(ad, *d, h);
}
Durum Oku(const Deger& n, std::string_view ad, uint64_t& h) {
  KV_UYE_AL
  return tamsayi(ad, *d, h);
}
Durum Oku(const Deger& n, std::string_view ad, double& h) {
  KV_UYE_AL
  if (!d->is_number()) return turHatasi(ad, *d, "sayı");
  h = d->get<double>();
  return {};
}
Durum Oku(const Deger& n, std::string_view ad, Zaman& h) {
  KV_UYE_AL
  if (!d->is_string()) return turHatasi(ad, *d, "zaman metni");
  auto z = Rfc3339Oku(d->get_ref<const std::string&>());
  if (!z) return SarVer("\"" + std::string(ad) + "\" alanı: %w", z.error());
  h = *z;
  return {};
}
Durum Oku(const Deger& n, std::string_view ad, std::optional<std::vector<std::string>>& h) {
  const Deger* d = Uye(n, ad);
  if (!d) return {};
  if (d->is_null()) {
    h.reset();
    return {};
  }
  if (!d->is_array()) return turHatasi(ad, *d, "metin dizisi");
  std::vector<std::string> v;
  v.reserve(d->size());
  for (auto& e : *d) {
    if (!e.is_string()) return turHatasi(ad, e, "metin dizisi öğesi (metin)");
    v.push_back(e.get<std::string>());
  }
  h = std::move(v);
  return {};
}
Durum Oku(const Deger& n, std::string_view ad, std::vector<std::string>& h) {
  std::optional<std::vector<std::string>> o = h;
  auto r = Oku(n, ad, o);
  if (!r) return r;
  h = o ? std::move(*o) : std::vector<std::string>{};
  return {};
}
Durum Oku(const Deger& n, std::string_view ad, std::map<std::string, std::string>& h) {
  KV_UYE_AL
  if (!d->is_object()) return turHatasi(ad, *d, "nesne");
  std::map<std::string, std::string> m;
  for (auto i = d->begin(); i != d->end(); ++i) {
    if (!i.value().is_string()) return turHatasi(i.key(), i.value(), "metin");
    m[i.key()] = i.value().get<std::string>();
  }
  h = std::move(m);
  return {};
}
#undef KV_UYE_AL

Durum NesneMi(const Deger& v, std::string_view ad) {
  if (v.is_object() || v.is_null()) return {};
  return turHatasi(ad, v, "nesne");
}

}  // namespace json
}  // namespace temel
