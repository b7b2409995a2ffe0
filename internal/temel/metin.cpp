// UTF-8/UTF-16 conversion, the Unicode simple lower-case mapping for the
// scripts a workstation meets (Latin, Greek, Cyrillic, Armenian, Georgian,
// full-width, Deseret and the other cased blocks listed below), trimming.
#include "temel/metin.hpp"

namespace temel {

namespace {

// Decodes one code point; invalid bytes give 0xFFFFFFFF and length 1.
uint32_t coz(std::string_view s, size_t i, size_t& n) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  auto devam = [&](size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
  n = 1;
  if (c < 0x80) return c;
  if (c >= 0xC2 && c <= 0xDF && devam(i + 1)) {
    n = 2;
    return ((c & 0x1Fu) << 6) | (b(i + 1) & 0x3Fu);
  }
  if (c >= 0xE0 && c <= 0xEF && devam(i + 1) && devam(i + 2)) {
    uint32_t cp = ((c & 0x0Fu) << 12) | ((b(i + 1) & 0x3Fu) << 6) | (b(i + 2) & 0x3Fu);
    if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
      n = 3;
      return cp;
    }
  }
  if (c >= 0xF0 && c <= 0xF4 && devam(i + 1) && devam(i + 2) && devam(i + 3)) {
    uint32_t cp = ((c & 0x07u) << 18) | ((b(i + 1) & 0x3Fu) << 12) | ((b(i + 2) & 0x3Fu) << 6) | (b(i + 3) & 0x3Fu);
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
      n = 4;
      return cp;
    }
  }
  return 0xFFFFFFFFu;
}

void kodla(std::string& h, uint32_t cp) {
  if (cp < 0x80) {
    h += static_cast<char>(cp);
  } else if (cp < 0x800) {
    h += static_cast<char>(0xC0 | (cp >> 6));
    h += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    h += static_cast<char>(0xE0 | (cp >> 12));
    h += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    h += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    h += static_cast<char>(0xF0 | (cp >> 18));
    h += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    h += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    h += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Upper/title-case letters mapped in pairs: even code point upper, next odd lower
// (or odd upper when tekUst is set).
bool ciftAraliginda(uint32_t c, uint32_t bas, uint32_t son, bool tekUst = false) {
  if (c < bas || c > son) return false;
  return tekUst ? (c & 1) == 1 : (c & 1) == 0;
}

uint32_t kucuk(uint32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c < 0x100) return c;
  if (c == 0x130) return 0x69;  // İ → i (simple mapping)
  if (c == 0x178) return 0xFF;
  if (ciftAraliginda(c, 0x100, 0x12F) || ciftAraliginda(c, 0x132, 0x137) || ciftAraliginda(c, 0x14A, 0x177))
    return c + 1;
  if (ciftAraliginda(c, 0x139, 0x148, true) || ciftAraliginda(c, 0x179, 0x17E, true)) return c + 1;
  // Latin Extended-B: the regular pair runs and the common singletons.
  switch (c) {
    case 0x181: return 0x253;
    case 0x186: return 0x254;
    case 0x189: return 0x256;
    case 0x18A: return 0x257;
    case 0x18E: return 0x1DD;
    case 0x18F: return 0x259;
    case 0x190: return 0x25B;
    case 0x193: return 0x260;
    case 0x194: return 0x263;
    case 0x196: return 0x269;
    case 0x197: return 0x268;
    case 0x19C: return 0x26F;
    case 0x19D: return 0x272;
    case 0x19F: return 0x275;
    case 0x1A9: return 0x283;
    case 0x1AE: return 0x288;
    case 0x1B1: return 0x28A;
    case 0x1B2: return 0x28B;
    case 0x1B7: return 0x292;
    case 0x1C4: case 0x1C7: case 0x1CA: case 0x1F1: return c + 2;
    case 0x1C5: case 0x1C8: case 0x1CB: case 0x1F2: return c + 1;
    case 0x1F6: return 0x195;
    case 0x1F7: return 0x1BF;
    case 0x220: return 0x19E;
    case 0x23A: return 0x2C65;
    case 0x23D: return 0x19A;
    case 0x23E: return 0x2C66;
    case 0x243: return 0x180;
    case 0x244: return 0x289;
    case 0x245: return 0x28C;
    default: break;
  }
  if (c == 0x182 || c == 0x184 || c == 0x187 || c == 0x18B || c == 0x191 || c == 0x198 || c == 0x1A0 ||
      c == 0x1A2 || c == 0x1A4 || c == 0x1A7 || c == 0x1AC || c == 0x1AF || c == 0x1B3 || c == 0x1B5 ||
      c == 0x1B8 || c == 0x1BC || c == 0x23B || c == 0x241)
    return c + 1;
  if (ciftAraliginda(c, 0x1CD, 0x1DC, true)) return c + 1;
  if (ciftAraliginda(c, 0x1DE, 0x1EF) || ciftAraliginda(c, 0x1F4, 0x1F5) || ciftAraliginda(c, 0x1F8, 0x21F) ||
      ciftAraliginda(c, 0x222, 0x233) || ciftAraliginda(c, 0x246, 0x24F))
    return c + 1;
  // Greek.
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 37;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 63;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
  if (c == 0x3CF) return 0x3D7;
  if (ciftAraliginda(c, 0x3D8, 0x3EF)) return c + 1;
  if (c == 0x3F4) return 0x3B8;
  if (c == 0x3F7 || c == 0x3FA) return c + 1;
  if (c == 0x3F9) return 0x3F2;
  if (c >= 0x3FD && c <= 0x3FF) return c - 130;
  // Cyrillic.
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (ciftAraliginda(c, 0x460, 0x481) || ciftAraliginda(c, 0x48A, 0x4BF)) return c + 1;
  if (c == 0x4C0) return 0x4CF;
  if (ciftAraliginda(c, 0x4C1, 0x4CE, true)) return c + 1;
  if (ciftAraliginda(c, 0x4D0, 0x52F)) return c + 1;
  // Armenian.
  if (c >= 0x531 && c <= 0x556) return c + 48;
  // Georgian.
  if ((c >= 0x10A0 && c <= 0x10C5) || c == 0x10C7 || c == 0x10CD) return c + 7264;
  if (c >= 0x1C90 && c <= 0x1CBF && c != 0x1CBB && c != 0x1CBC) return c - 3008;
  // Cherokee.
  if (c >= 0x13A0 && c <= 0x13EF) return c + 38864;
  if (c >= 0x13F0 && c <= 0x13F5) return c + 8;
  // Latin Extended Additional.
  if (ciftAraliginda(c, 0x1E00, 0x1E95) || ciftAraliginda(c, 0x1EA0, 0x1EFF)) return c + 1;
  if (c == 0x1E9E) return 0xDF;
  // Greek Extended.
  if ((c >= 0x1F08 && c <= 0x1F0F) || (c >= 0x1F18 && c <= 0x1F1D) || (c >= 0x1F28 && c <= 0x1F2F) ||
      (c >= 0x1F38 && c <= 0x1F3F) || (c >= 0x1F48 && c <= 0x1F4D) || c == 0x1F59 || c == 0x1F5B ||
      c == 0x1F5D || c == 0x1F5F || (c >= 0x1F68 && c <= 0x1F6F))
    return c - 8;
  if ((c >= 0x1F88 && c <= 0x1F8F) || (c >= 0x1F98 && c <= 0x1F9F) || (c >= 0x1FA8 && c <= 0x1FAF)) return c - 8;
  if (c == 0x1FB8 || c == 0x1FB9 || c == 0x1FD8 || c == 0x1FD9 || c == 0x1FE8 || c == 0x1FE9) return c - 8;
  if (c == 0x1FBA || c == 0x1FBB) return c - 74;
  if (c == 0x1FBC || c == 0x1FCC || c == 0x1FFC) return c - 9;
  if (c >= 0x1FC8 && c <= 0x1FCB) return c - 86;
  if (c == 0x1FDA || c == 0x1FDB) return c - 100;
  if (c == 0x1FEA || c == 0x1FEB) return c - 112;
  if (c == 0x1FEC) return 0x1FE5;
  if (c == 0x1FF8 || c == 0x1FF9) return c - 128;
  if (c == 0x1FFA || c == 0x1FFB) return c - 126;
  // Letterlike symbols and number forms.
  if (c == 0x2126) return 0x3C9;
  if (c == 0x212A) return 0x6B;
  if (c == 0x212B) return 0xE5;
  if (c == 0x2132) return 0x214E;
  if (c >= 0x2160 && c <= 0x216F) return c + 16;
  if (c == 0x2183) return 0x2184;
  if (c >= 0x24B6 && c <= 0x24CF) return c + 26;
  // Glagolitic, Latin Extended-C, Coptic.
  if (c >= 0x2C00 && c <= 0x2C2F) return c + 48;
  if (c == 0x2C60 || c == 0x2C67 || c == 0x2C69 || c == 0x2C6B || c == 0x2C72 || c == 0x2C75) return c + 1;
  if (c == 0x2C62) return 0x26B;
  if (c == 0x2C63) return 0x1D7D;
  if (c == 0x2C64) return 0x27D;
  if (c == 0x2C6D) return 0x251;
  if (c == 0x2C6E) return 0x271;
  if (c == 0x2C6F) return 0x250;
  if (c == 0x2C70) return 0x252;
  if (c == 0x2C7E || c == 0x2C7F) return c - 10815;
  if (ciftAraliginda(c, 0x2C80, 0x2CE3)) return c + 1;
  // Cyrillic and Latin Extended-D.
  if (ciftAraliginda(c, 0xA640, 0xA66D) || ciftAraliginda(c, 0xA680, 0xA69B) || ciftAraliginda(c, 0xA722, 0xA72F) ||
      ciftAraliginda(c, 0xA732, 0xA76F) || ciftAraliginda(c, 0xA77E, 0xA787) || ciftAraliginda(c, 0xA790, 0xA793) ||
      ciftAraliginda(c, 0xA796, 0xA7A9))
    return c + 1;
  // Full-width Latin.
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;
  // Deseret, Osage, Old Hungarian, Warang Citi, Medefaidrin, Adlam.
  if (c >= 0x10400 && c <= 0x10427) return c + 40;
  if (c >= 0x104B0 && c <= 0x104D3) return c + 40;
  if (c >= 0x10C80 && c <= 0x10CB2) return c + 64;
  if (c >= 0x118A0 && c <= 0x118BF) return c + 32;
  if (c >= 0x16E40 && c <= 0x16E5F) return c + 32;
  if (c >= 0x1E900 && c <= 0x1E921) return c + 34;
  return c;
}

}  // namespace

std::u16string Utf16(std::string_view s) {
  std::u16string h;
  h.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    size_t n;
    uint32_t cp = coz(s, i, n);
    if (cp == 0xFFFFFFFFu) cp = 0xFFFD;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      h += static_cast<char16_t>(0xD800 + (cp >> 10));
      h += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      h += static_cast<char16_t>(cp);
    }
    i += n;
  }
  return h;
}

std::string Utf8(std::u16string_view s, bool durNul) {
  std::string h;
  h.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t c = s[i];
    if (c == 0 && durNul) break;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    kodla(h, c);
  }
  return h;
}

std::string KucukHarf(std::string_view s) {
  std::string h;
  h.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    size_t n;
    uint32_t cp = coz(s, i, n);
    if (cp == 0xFFFFFFFFu)
      h += s[i];
    else
      kodla(h, kucuk(cp));
    i += n;
  }
  return h;
}

bool HarfDuyarsizEsit(std::string_view a, std::string_view b) {
  if (a.size() == b.size() && a == b) return true;
  return KucukHarf(a) == KucukHarf(b);
}

namespace {
bool bosluk(uint32_t c) {
  return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}
}  // namespace

std::string_view Kirp(std::string_view s) {
  size_t bas = 0;
  while (bas < s.size()) {
    size_t n;
    uint32_t cp = coz(s, bas, n);
    if (!bosluk(cp)) break;
    bas += n;
  }
  size_t son = s.size();
  while (son > bas) {
    // Step back to the start of the previous code point.
    size_t p = son - 1;
    while (p > bas && (static_cast<unsigned char>(s[p]) & 0xC0) == 0x80 && son - p < 4) --p;
    size_t n;
    uint32_t cp = coz(s, p, n);
    if (p + n != son || !bosluk(cp)) break;
    son = p;
  }
  return s.substr(bas, son - bas);
}

std::string KirpMetin(std::string_view s) { return std::string(Kirp(s)); }

std::string Hex(const uint8_t* v, size_t n) {
  static const char h[] = "0123456789abcdef";
  std::string s;
  s.resize(n * 2);
  for (size_t i = 0; i < n; ++i) {
    s[2 * i] = h[v[i] >> 4];
    s[2 * i + 1] = h[v[i] & 15];
  }
  return s;
}

std::string Hex(std::string_view b) { return Hex(reinterpret_cast<const uint8_t*>(b.data()), b.size()); }

bool BasliyorMu(std::string_view s, std::string_view on) { return s.substr(0, on.size()) == on; }
bool BitiyorMu(std::string_view s, std::string_view son) {
  return s.size() >= son.size() && s.substr(s.size() - son.size()) == son;
}

std::vector<std::string> Bol(std::string_view s, char ayrac) {
  std::vector<std::string> v;
  size_t bas = 0;
  for (;;) {
    auto p = s.find(ayrac, bas);
    v.emplace_back(s.substr(bas, p == std::string_view::npos ? std::string_view::npos : p - bas));
    if (p == std::string_view::npos) break;
    bas = p + 1;
  }
  return v;
}

}  // namespace temel
