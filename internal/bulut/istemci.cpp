// Panel requests of enrollment and pairing. The error texts distinguish the
// three ways a request ends badly (not reached, refused, unreadable) because
// callers print them to the person at the setup screen.
#include "bulut/istemci.hpp"

#include "temel/bicim.hpp"
#include "temel/metin.hpp"

namespace bulut {

namespace {
constexpr std::string_view kOkunamadi = "bulut panelin yanıtı okunamadı";
}

Araclar VarsayilanAraclar() {
  Araclar a;
  a.istemciYap = [](ag::Secenekler s) { return ag::Yeni(std::move(s)); };
  a.koruma = platformKorumasi();
  a.saat = [] { return temel::Zaman::Simdi(); };
  return a;
}

ag::Secenekler IstemciSecenekleri(const ayar::Ayar& A) {
  ag::Secenekler s;
  s.pin = ag::PinNormalize(A.bulut_sertifika_parmak_izi);
  s.pinUyusmazMetni = std::string(kPinUyusmazMetni);
  s.yanitSiniri = kYanitSiniri;
  s.toplamSure = std::chrono::seconds(30);
  s.baglantiTekrar = false;
  return s;
}

std::unique_ptr<ag::Istemci> Istemci(const ayar::Ayar& A) { return ag::Yeni(IstemciSecenekleri(A)); }

std::string hataMetni(std::string_view govde) {
  if (auto v = temel::json::Ayristir(govde); v && v->is_object()) {
    std::string hata;
    if (temel::json::Oku(*v, "hata", hata) && !hata.empty()) return hata;
  }
  return temel::KirpMetin(govde);
}

temel::Durum PostHam(const temel::Baglam& b, std::string_view url, std::string_view anahtar,
                     std::string_view govde, const ayar::Ayar& A,
                     const std::function<temel::Durum(const temel::json::Deger&)>& doldur, const Araclar& araclar) {
  ag::Basliklar basliklar{{"Content-Type", "application/json"}};
  if (!anahtar.empty()) basliklar.emplace_back("Authorization", "Bearer " + std::string(anahtar));

  auto istemci = araclar.istemciYap(IstemciSecenekleri(A));
  auto yanit = istemci->Post(b, std::string(url), basliklar, govde);
  if (!yanit) {
    return temel::SarVer(temel::Bicim("%s adresine ulaşılamadı: %w", A.BulutHedefAdresi()), std::move(yanit.error()));
  }
  if (yanit->durum != 200) {
    return temel::HataVer(temel::Bicim("bulut panel isteği reddetti (%d): %s", yanit->durum, hataMetni(yanit->govde)));
  }
  auto v = temel::json::Ayristir(yanit->govde);
  if (!v || !(v->is_object() || v->is_null()) || !doldur(*v)) return temel::HataVer(std::string(kOkunamadi));
  return {};
}

temel::Sonuc<BulutKimlik> Tanit(const temel::Baglam& b, std::string_view sunucu, std::string_view surum,
                                std::string_view parmakIzi, const ayar::Ayar& A, const Araclar& araclar) {
  if (temel::Kirp(parmakIzi).empty()) return temel::HataVer("makine kimliği okunamadı");
  const std::string adres = A.BulutHedefAdresi();
  protokol::TanitIstegi istek{std::string(sunucu), std::string(surum), std::string(parmakIzi), "client"};
  protokol::KaydolYaniti yanit;
  if (auto d = Post(b, adres + std::string(protokol::kTanitYolu), "", istek.Json(), A, yanit, araclar); !d) {
    return std::unexpected(std::move(d.error()));
  }
  if (yanit.ajan_id.empty() || yanit.anahtar.size() < kEnKisaAnahtar) return temel::HataVer(std::string(kOkunamadi));

  BulutKimlik k{yanit.ajan_id, yanit.anahtar, adres, araclar.saat()};
  if (auto d = KimlikYaz(k.AjanID, k.Anahtar, k.Adres, k.Zaman, A, araclar.koruma); !d) {
    return std::unexpected(std::move(d.error()));
  }
  return k;
}

temel::Sonuc<protokol::EslesmeKodu> EslesmeKoduIste(const temel::Baglam& b, const ayar::Ayar& A,
                                                    const BulutKimlik& kimlik, const Araclar& araclar) {
  protokol::EslesmeKodu kod;
  const std::string url = A.BulutHedefAdresi() + std::string(protokol::kEslesmeKoduYolu);
  if (auto d = Post(b, url, kimlik.Anahtar, "{}", A, kod, araclar); !d) return std::unexpected(std::move(d.error()));
  return kod;
}

ayar::Hedef Hedef(const BulutKimlik& kimlik, const ayar::Ayar& A) {
  ayar::Hedef h;
  h.ad = "bulut";
  h.tur = "panel";
  h.adres = A.BulutHedefAdresi();
  h.anahtar = kimlik.Anahtar;
  h.sunucu_sertifika_parmak_izi = A.bulut_sertifika_parmak_izi;
  return h;
}

}  // namespace bulut
