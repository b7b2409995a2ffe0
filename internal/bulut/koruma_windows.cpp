// Machine-scope data protection. The system allocates the output; a holder
// releases it right after the copy, and only when the call succeeded (a
// failed call allocates nothing).
#include "bulut/koruma_windows.hpp"

#include <limits>

#include "bulut/koruma.hpp"

namespace bulut {

namespace {

class SistemTamponu {
 public:
  SistemTamponu(const DpapiIslemleri& d, DATA_BLOB& b) : d_(d), b_(b) {}
  SistemTamponu(const SistemTamponu&) = delete;
  SistemTamponu& operator=(const SistemTamponu&) = delete;
  ~SistemTamponu() {
    if (b_.pbData) d_.serbest(b_.pbData);
  }
  std::string Kopya() const { return std::string(reinterpret_cast<const char*>(b_.pbData), b_.cbData); }

 private:
  const DpapiIslemleri& d_;
  DATA_BLOB& b_;
};

DATA_BLOB blob(std::string_view s) {
  DATA_BLOB b;
  b.cbData = static_cast<DWORD>(s.size());
  b.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(s.data()));
  return b;
}

temel::Durum boyutDenetle(std::string_view veri) {
  if (veri.size() > std::numeric_limits<DWORD>::max()) return temel::HataVer("veri korunamayacak kadar büyük");
  return {};
}

}  // namespace

DpapiIslemleri gercekDpapi() {
  DpapiIslemleri d;
  d.koru = &CryptProtectData;
  d.coz = &CryptUnprotectData;
  d.serbest = &LocalFree;
  return d;
}

temel::Sonuc<std::string> dpapiKoru(std::string_view veri, std::string_view entropi, const DpapiIslemleri& d) {
  if (auto b = boyutDenetle(veri); !b) return std::unexpected(b.error());
  DATA_BLOB girdi = blob(veri);
  DATA_BLOB ek = blob(entropi);
  DATA_BLOB cikti{0, nullptr};
  if (!d.koru(&girdi, nullptr, &ek, nullptr, nullptr, kKoruBayraklari, &cikti)) {
    return std::unexpected(temel::SonSistemHatasi());
  }
  SistemTamponu sahip(d, cikti);
  return sahip.Kopya();
}

temel::Sonuc<std::string> dpapiCoz(std::string_view veri, std::string_view entropi, const DpapiIslemleri& d) {
  if (auto b = boyutDenetle(veri); !b) return std::unexpected(b.error());
  DATA_BLOB girdi = blob(veri);
  DATA_BLOB ek = blob(entropi);
  DATA_BLOB cikti{0, nullptr};
  if (!d.coz(&girdi, nullptr, &ek, nullptr, nullptr, kCozBayraklari, &cikti)) {
    return std::unexpected(temel::SonSistemHatasi());
  }
  SistemTamponu sahip(d, cikti);
  return sahip.Kopya();
}

Koruma platformKorumasi() {
  Koruma k;
  k.koru = [](std::string_view veri, std::string_view entropi) { return dpapiKoru(veri, entropi, gercekDpapi()); };
  k.coz = [](std::string_view veri, std::string_view entropi) { return dpapiCoz(veri, entropi, gercekDpapi()); };
  return k;
}

}  // namespace bulut
