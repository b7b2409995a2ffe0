// Talking to the cloud panel before the agent has its own connection:
// enrollment and the pairing state. Every request gets a new HTTPS client
// (no connection reuse), optionally pinned to the panel's certificate; only
// status 200 with a JSON body counts as success. Nothing here logs or
// retries: callers decide.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ag/https.hpp"
#include "ayar/ayar.hpp"
#include "bulut/kimlik.hpp"
#include "bulut/koruma.hpp"
#include "protokol/mesajlar.hpp"
#include "temel/baglam.hpp"
#include "temel/hata.hpp"
#include "temel/json.hpp"
#include "temel/zaman.hpp"

namespace bulut {

inline constexpr std::string_view kPinUyusmazMetni = "bulut panel sertifikasının parmak izi eşleşmiyor";
inline constexpr size_t kYanitSiniri = 1 << 20;
inline constexpr size_t kEnKisaAnahtar = 32;

// What the operations reach outside themselves; tests replace them.
struct Araclar {
  std::function<std::unique_ptr<ag::Istemci>(ag::Secenekler)> istemciYap;  // default ag::Yeni
  Koruma koruma;                                                          // default platformKorumasi()
  std::function<temel::Zaman()> saat;                                     // default Zaman::Simdi
};
Araclar VarsayilanAraclar();

// Client settings for the panel: normalised pin, 1 MiB reply limit, 30 s for
// the whole request, no connection reuse.
ag::Secenekler IstemciSecenekleri(const ayar::Ayar& A);
std::unique_ptr<ag::Istemci> Istemci(const ayar::Ayar& A);

// One POST. Sends Content-Type "application/json", and "Authorization:
// Bearer <key>" only when the key is not empty. On status 200 the body's JSON
// object (or null) is handed to doldur; any failure there reads as
// "bulut panelin yanıtı okunamadı".
[[nodiscard]] temel::Durum PostHam(const temel::Baglam& b, std::string_view url, std::string_view anahtar,
                                   std::string_view govde, const ayar::Ayar& A,
                                   const std::function<temel::Durum(const temel::json::Deger&)>& doldur,
                                   const Araclar& araclar = VarsayilanAraclar());

template <class T>
[[nodiscard]] temel::Durum Post(const temel::Baglam& b, std::string_view url, std::string_view anahtar,
                                std::string_view govde, const ayar::Ayar& A, T& hedef,
                                const Araclar& araclar = VarsayilanAraclar()) {
  return PostHam(
      b, url, anahtar, govde, A, [&hedef](const temel::json::Deger& v) { return protokol::JsonOku(v, hedef); },
      araclar);
}

// Enrolls this computer and stores the identity it receives.
[[nodiscard]] temel::Sonuc<BulutKimlik> Tanit(const temel::Baglam& b, std::string_view sunucu,
                                              std::string_view surum, std::string_view parmakIzi,
                                              const ayar::Ayar& A, const Araclar& araclar = VarsayilanAraclar());

// Asks for the pairing state with the identity's key.
[[nodiscard]] temel::Sonuc<protokol::EslesmeKodu> EslesmeKoduIste(const temel::Baglam& b, const ayar::Ayar& A,
                                                                  const BulutKimlik& kimlik,
                                                                  const Araclar& araclar = VarsayilanAraclar());

// The readable reason of a refusal: a non-empty string member "hata" of a
// JSON object, otherwise the whole body trimmed.
std::string hataMetni(std::string_view govde);

// The delivery target for the cloud panel built from the identity.
ayar::Hedef Hedef(const BulutKimlik& kimlik, const ayar::Ayar& A);

}  // namespace bulut
