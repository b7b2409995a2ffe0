// Record encoding, parsing and digest checks; see kayit.hpp.
#include "kayit/kayit.hpp"

#include "temel/bicim.hpp"
#include "temel/json.hpp"
#include "temel/sha256.hpp"

namespace kayit {

std::string kodla(const Kayit& k) {
  temel::JsonYazici y;
  y.NesneBasla();
  y.Alan("no", k.No);
  y.Alan("zaman", k.Zaman);
  y.Anahtar("olay");
  olay::JsonYaz(y, k.Olay);
  y.Alan("onceki", k.OncekiOzet);
  y.Alan("ozet", k.Ozet);
  y.NesneBitir();
  return y.Al();
}

temel::Sonuc<std::string> ozetHesapla(const Kayit& k) {
  Kayit bos = k;
  bos.Ozet.clear();
  bos.Satir.clear();
  return temel::Sha256Hex(kodla(bos));
}

temel::Durum ozetleVeKodla(Kayit& k) {
  k.Ozet.clear();
  std::string satir = kodla(k);
  // The encoding ends in "ozet":""} ; the digest goes between the quotes,
  // so the record is encoded once.
  k.Ozet = temel::Sha256Hex(satir);
  satir.insert(satir.size() - 2, k.Ozet);
  k.Satir = std::move(satir);
  return {};
}

temel::Sonuc<Kayit> satirAyristir(std::string_view satir) {
  namespace j = temel::json;
  // Parsed directly, without the second pass that only improves messages:
  // readers skip malformed lines silently and meet many of them after a cut.
  j::Deger d = j::Deger::parse(satir.begin(), satir.end(), nullptr, /*allow_exceptions=*/false);
  if (d.is_discarded()) return temel::HataVer("kayıt satırı geçerli JSON değil");
  if (!d.is_object()) return temel::HataVer("kayıt satırı bir JSON nesnesi değil");
  Kayit k;
  temel::Durum r;
  if (!(r = j::Oku(d, "no", k.No))) return temel::SarVer("kayıt satırı okunamadı: %w", r.error());
  if (!(r = j::Oku(d, "zaman", k.Zaman))) return temel::SarVer("kayıt satırı okunamadı: %w", r.error());
  if (const j::Deger* o = j::Uye(d, "olay"); o && !o->is_null()) {
    if (!(r = olay::JsonOku(*o, k.Olay))) return temel::SarVer("kayıt satırı okunamadı: %w", r.error());
  }
  if (!(r = j::Oku(d, "onceki", k.OncekiOzet))) return temel::SarVer("kayıt satırı okunamadı: %w", r.error());
  if (!(r = j::Oku(d, "ozet", k.Ozet))) return temel::SarVer("kayıt satırı okunamadı: %w", r.error());
  return k;
}

namespace {

size_t boslukAtla(std::string_view s, size_t i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
  return i;
}

// End of the JSON string starting at s[i] == '"' (just after its closing
// quote); npos when unterminated.
size_t metinSonu(std::string_view s, size_t i) {
  for (++i; i < s.size(); ++i) {
    if (s[i] == '\\') {
      ++i;
    } else if (s[i] == '"') {
      return i + 1;
    }
  }
  return std::string_view::npos;
}

// End of the JSON value starting at s[i]; the line already parsed, so only
// strings and nesting need care.
size_t degerSonu(std::string_view s, size_t i) {
  if (i >= s.size()) return std::string_view::npos;
  if (s[i] == '"') return metinSonu(s, i);
  int derinlik = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      i = metinSonu(s, i);
      if (i == std::string_view::npos) return i;
      --i;
    } else if (c == '{' || c == '[') {
      ++derinlik;
    } else if (c == '}' || c == ']') {
      if (derinlik == 0) return i;
      if (--derinlik == 0) return i + 1;
    } else if (derinlik == 0 && (c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
      return i;
    }
  }
  return derinlik == 0 ? i : std::string_view::npos;
}

// The byte range of the string value of the top-level member "ozet" (quotes
// included); the last one when the key repeats, as the parser keeps it.
bool ozetAraligi(std::string_view s, size_t& bas, size_t& son) {
  bool bulundu = false;
  size_t i = boslukAtla(s, 0);
  if (i >= s.size() || s[i] != '{') return false;
  i = boslukAtla(s, i + 1);
  while (i < s.size() && s[i] == '"') {
    size_t anahtarSonu = metinSonu(s, i);
    if (anahtarSonu == std::string_view::npos) return false;
    std::string_view anahtar = s.substr(i, anahtarSonu - i);
    i = boslukAtla(s, anahtarSonu);
    if (i >= s.size() || s[i] != ':') return false;
    i = boslukAtla(s, i + 1);
    size_t dSon = degerSonu(s, i);
    if (dSon == std::string_view::npos) return false;
    if (anahtar == "\"ozet\"" && s[i] == '"') {
      bas = i;
      son = dSon;
      bulundu = true;
    }
    i = boslukAtla(s, dSon);
    if (i < s.size() && s[i] == ',') i = boslukAtla(s, i + 1);
  }
  return bulundu;
}

}  // namespace

temel::Sonuc<std::string> satirOzeti(std::string_view satir) {
  size_t bas = 0, son = 0;
  if (!ozetAraligi(satir, bas, son)) return temel::HataVer("kayıt satırında \"ozet\" alanı yok");
  std::string bos;
  bos.reserve(satir.size());
  bos.append(satir.substr(0, bas));
  bos += "\"\"";
  bos.append(satir.substr(son));
  return temel::Sha256Hex(bos);
}

temel::Sonuc<Kayit> SatirDogrula(std::string_view satir) {
  auto k = satirAyristir(satir);
  if (!k) return k;
  // Over the stored bytes, not a re-encoding: a line need not re-encode to
  // itself (an invalid byte written as \ufffd reads back as U+FFFD).
  auto o = satirOzeti(satir);
  if (!o) return temel::HataVer(o.error());
  if (*o != k->Ozet)
    return temel::HataVer(temel::Bicim("kayıt %d: özet tutmuyor (yazılan %s, hesaplanan %s)", k->No, k->Ozet, *o));
  k->Satir = std::string(satir);
  return k;
}

temel::Durum ZincirDogrula(const std::vector<std::string>& satirlar) {
  uint64_t oncekiNo = 0;
  std::string oncekiOzet;
  for (size_t i = 0; i < satirlar.size(); ++i) {
    auto k = SatirDogrula(satirlar[i]);
    if (!k) return temel::SarVer("zincir bozuk: satır " + std::to_string(i + 1) + ": %w", k.error());
    if (i > 0) {
      if (k->No != oncekiNo + 1)
        return temel::HataVer(
            temel::Bicim("zincir bozuk: kayıt %d, kayıt %d ardından geliyor (%d bekleniyordu)", k->No, oncekiNo,
                         oncekiNo + 1));
      if (k->OncekiOzet != oncekiOzet)
        return temel::HataVer(
            temel::Bicim("zincir bozuk: kayıt %d önceki özeti, kayıt %d özetiyle tutmuyor", k->No, oncekiNo));
    }
    oncekiNo = k->No;
    oncekiOzet = k->Ozet;
  }
  return {};
}

}  // namespace kayit
