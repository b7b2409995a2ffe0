// Identity file: compact JSON, protected, written atomically. The address
// comparison ignores case because the stored address is already normalised
// and panel host names are case-insensitive.
#include "bulut/kimlik.hpp"

#include "temel/dosya.hpp"
#include "temel/log.hpp"
#include "temel/metin.hpp"

namespace bulut {

std::string BulutKimlik::Json() const {
  temel::JsonYazici y;
  y.NesneBasla().Alan("ajan_id", AjanID).Alan("anahtar", Anahtar).Alan("adres", Adres).Alan("zaman", Zaman);
  y.NesneBitir();
  return y.Al();
}

temel::Sonuc<BulutKimlik> KimlikJsonOku(std::string_view metin) {
  auto v = temel::json::Ayristir(metin);
  if (!v) return std::unexpected(std::move(v.error()));
  if (!v->is_object()) return temel::HataVer("kimlik kaydı nesne değil");
  BulutKimlik k;
  for (auto d : {temel::json::Oku(*v, "ajan_id", k.AjanID), temel::json::Oku(*v, "anahtar", k.Anahtar),
                 temel::json::Oku(*v, "adres", k.Adres), temel::json::Oku(*v, "zaman", k.Zaman)}) {
    if (!d) return std::unexpected(std::move(d.error()));
  }
  return k;
}

std::string KimlikYolu(const ayar::Ayar& A) { return temel::YolBirlestir(A.veri_klasoru, kKimlikDosyasi); }

std::optional<BulutKimlik> KimlikOku(const ayar::Ayar& A, const Koruma& koruma) {
  auto bayt = temel::DosyaOku(KimlikYolu(A));
  if (!bayt) return std::nullopt;
  auto acik = kimlikCoz(*bayt, A, koruma);
  if (!acik) {
    temel::Logf("bulut kimliği okunamadı: %v", acik.error());
    return std::nullopt;
  }
  auto k = KimlikJsonOku(*acik);
  if (!k || k->Anahtar.empty()) return std::nullopt;
  if (!temel::HarfDuyarsizEsit(k->Adres, A.BulutHedefAdresi())) return std::nullopt;
  return std::move(*k);
}

temel::Durum KimlikYaz(std::string_view ajanID, std::string_view anahtar, std::string_view adres,
                       const temel::Zaman& zaman, const ayar::Ayar& A, const Koruma& koruma) {
  BulutKimlik k{std::string(ajanID), std::string(anahtar), std::string(adres), zaman};
  auto korunmus = kimlikKoru(k.Json(), A, koruma);
  if (!korunmus) return temel::SarVer("kimlik şifrelenemedi: %w", std::move(korunmus.error()));
  if (auto d = temel::KlasorOlustur(A.veri_klasoru, /*sahipOnly=*/true); !d) return d;
  return temel::AtomikYaz(KimlikYolu(A), *korunmus, /*sahipOnly=*/true);
}

temel::Durum KimlikSil(const ayar::Ayar& A) { return temel::DosyaSil(KimlikYolu(A)); }

}  // namespace bulut
