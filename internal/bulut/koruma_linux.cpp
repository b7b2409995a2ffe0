// Machine-bound sealing on Linux, the counterpart of machine-scope data
// protection: AES-256-GCM under a key derived from the machine identifier and
// the entropy, so a copy taken to another machine, other entropy, or a single
// changed byte is refused rather than read. The header is authenticated too.
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

#include <array>
#include <memory>

#include "bulut/koruma.hpp"
#include "lisans/makine.hpp"
#include "temel/bicim.hpp"
#include "temel/metin.hpp"

namespace bulut {

namespace {

constexpr std::string_view kBuyu = "KVK";
constexpr unsigned char kSurum = 1;
constexpr size_t kBuyuBoyu = 4;  // magic and version
constexpr size_t kTuzBoyu = 16;
constexpr size_t kNonceBoyu = 12;
constexpr size_t kEtiketBoyu = 16;
constexpr size_t kBaslikBoyu = kBuyuBoyu + kTuzBoyu + kNonceBoyu;
constexpr std::string_view kBilgi = "kestrovane bulut kimligi v1:";

struct KdfSil {
  void operator()(EVP_KDF* k) const { EVP_KDF_free(k); }
  void operator()(EVP_KDF_CTX* c) const { EVP_KDF_CTX_free(c); }
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

using Anahtar = std::array<unsigned char, 32>;

// Wipes the derived key when it goes out of scope, whatever the path.
struct SilinenAnahtar {
  Anahtar a{};
  ~SilinenAnahtar() { OPENSSL_cleanse(a.data(), a.size()); }
};

temel::Durum anahtarTuret(std::string_view makine, std::string_view entropi, const unsigned char* tuz,
                          SilinenAnahtar& cikti) {
  std::string ikm = temel::KucukHarf(temel::Kirp(makine));
  std::string bilgi(kBilgi);
  bilgi += entropi;
  std::unique_ptr<EVP_KDF, KdfSil> kdf(EVP_KDF_fetch(nullptr, "HKDF", nullptr));
  if (!kdf) return temel::HataVer("anahtar türetilemedi: HKDF yok");
  std::unique_ptr<EVP_KDF_CTX, KdfSil> ctx(EVP_KDF_CTX_new(kdf.get()));
  if (!ctx) return temel::HataVer("anahtar türetilemedi");
  char ozet[] = "SHA256";
  OSSL_PARAM p[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, ozet, 0),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, ikm.data(), ikm.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<unsigned char*>(tuz), kTuzBoyu),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, bilgi.data(), bilgi.size()),
      OSSL_PARAM_construct_end(),
  };
  const int r = EVP_KDF_derive(ctx.get(), cikti.a.data(), cikti.a.size(), p);
  OPENSSL_cleanse(ikm.data(), ikm.size());
  OPENSSL_cleanse(bilgi.data(), bilgi.size());
  if (r != 1) return temel::HataVer("anahtar türetilemedi");
  return {};
}

const unsigned char* bayt(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

temel::Sonuc<std::string> muhurle(std::string_view veri, std::string_view entropi, std::string_view makine) {
  if (temel::Kirp(makine).empty()) return temel::HataVer("makine kimliği boş");
  std::string cikti(kBaslikBoyu + veri.size() + kEtiketBoyu, '\0');
  auto* c = reinterpret_cast<unsigned char*>(cikti.data());
  std::copy(kBuyu.begin(), kBuyu.end(), c);
  c[3] = kSurum;
  unsigned char* tuz = c + kBuyuBoyu;
  unsigned char* nonce = tuz + kTuzBoyu;
  if (RAND_bytes(tuz, static_cast<int>(kTuzBoyu + kNonceBoyu)) != 1) {
    return temel::HataVer("rastgele sayı üretilemedi");
  }
  SilinenAnahtar anahtar;
  if (auto d = anahtarTuret(makine, entropi, tuz, anahtar); !d) return std::unexpected(d.error());

  std::unique_ptr<EVP_CIPHER_CTX, KdfSil> ctx(EVP_CIPHER_CTX_new());
  int n = 0;
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBoyu, nullptr) != 1 ||
      EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, anahtar.a.data(), nonce) != 1 ||
      EVP_EncryptUpdate(ctx.get(), nullptr, &n, c, kBaslikBoyu) != 1 ||
      EVP_EncryptUpdate(ctx.get(), c + kBaslikBoyu, &n, bayt(veri), static_cast<int>(veri.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), c + kBaslikBoyu + n, &n) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kEtiketBoyu, c + kBaslikBoyu + veri.size()) != 1) {
    return temel::HataVer("kimlik verisi şifrelenemedi");
  }
  return cikti;
}

temel::Sonuc<std::string> muhurAc(std::string_view veri, std::string_view entropi, std::string_view makine) {
  if (veri.size() < kBaslikBoyu + kEtiketBoyu || veri.substr(0, kBuyu.size()) != kBuyu) {
    return temel::HataVer("kimlik verisi tanınmıyor");
  }
  const auto* c = bayt(veri);
  if (c[3] != kSurum) return temel::HataVer(temel::Bicim("kimlik verisinin sürümü desteklenmiyor: %d", int(c[3])));
  if (temel::Kirp(makine).empty()) return temel::HataVer("makine kimliği boş");
  SilinenAnahtar anahtar;
  if (auto d = anahtarTuret(makine, entropi, c + kBuyuBoyu, anahtar); !d) return std::unexpected(d.error());

  const size_t sifreliBoyu = veri.size() - kBaslikBoyu - kEtiketBoyu;
  std::string acik(sifreliBoyu, '\0');
  auto* a = reinterpret_cast<unsigned char*>(acik.data());
  std::array<unsigned char, kEtiketBoyu> etiket;
  std::copy(c + kBaslikBoyu + sifreliBoyu, c + veri.size(), etiket.begin());

  std::unique_ptr<EVP_CIPHER_CTX, KdfSil> ctx(EVP_CIPHER_CTX_new());
  int n = 0;
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBoyu, nullptr) != 1 ||
      EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, anahtar.a.data(), c + kBuyuBoyu + kTuzBoyu) != 1 ||
      EVP_DecryptUpdate(ctx.get(), nullptr, &n, c, kBaslikBoyu) != 1 ||
      EVP_DecryptUpdate(ctx.get(), a, &n, c + kBaslikBoyu, static_cast<int>(sifreliBoyu)) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kEtiketBoyu, etiket.data()) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), a + n, &n) != 1) {
    OPENSSL_cleanse(acik.data(), acik.size());
    return temel::HataVer("kimlik verisi doğrulanamadı: başka bir makineye ait ya da bozuk");
  }
  return acik;
}

Koruma platformKorumasi() {
  Koruma k;
  k.koru = [](std::string_view veri, std::string_view entropi) -> temel::Sonuc<std::string> {
    auto makine = lisans::makineKimligi();
    if (!makine) return temel::SarVer("makine kimliği okunamadı: %w", std::move(makine.error()));
    return muhurle(veri, entropi, *makine);
  };
  k.coz = [](std::string_view veri, std::string_view entropi) -> temel::Sonuc<std::string> {
    auto makine = lisans::makineKimligi();
    if (!makine) return temel::SarVer("makine kimliği okunamadı: %w", std::move(makine.error()));
    return muhurAc(veri, entropi, *makine);
  };
  return k;
}

}  // namespace bulut
