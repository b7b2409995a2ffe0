// Windows half of the HTTPS client: WinHTTP in synchronous mode, one session
// per client when connections are reused. The pin is checked in the
// SENDING_REQUEST status callback (the first moment the server certificate is
// readable, before the request line goes out). Some WinHTTP implementations
// still send after the request handle is closed there, so the request is
// sent without its body and the body is written only once the check passed.
// The caller's scope and the whole-request limit both end in a child scope
// whose end closes the request handle, which aborts a blocked call; the
// per-phase WinHTTP timeouts are set to the same limit as a second bound.
#include <windows.h>
#include <bcrypt.h>
#include <wincrypt.h>
#include <winhttp.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include "ag/https.hpp"
#include "ag/https_ic.hpp"
#include "temel/bicim.hpp"
#include "temel/metin.hpp"

namespace ag {
namespace {

struct TutamacKapat {
  void operator()(void* h) const {
    if (h) WinHttpCloseHandle(h);
  }
};
using Tutamac = std::unique_ptr<void, TutamacKapat>;

std::wstring genis(std::string_view s) {
  std::u16string u = temel::Utf16(s);
  return std::wstring(u.begin(), u.end());
}

std::string ortam(const wchar_t* ad) {
  DWORD n = GetEnvironmentVariableW(ad, nullptr, 0);
  if (n == 0) return {};
  std::wstring w(n, L'\0');
  n = GetEnvironmentVariableW(ad, w.data(), n);
  w.resize(n);
  return temel::Utf8(std::u16string_view(reinterpret_cast<const char16_t*>(w.data()), w.size()));
}

std::string winhttpMetni(DWORD kod) {
  wchar_t* tampon = nullptr;
  DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS,
                           GetModuleHandleW(L"winhttp.dll"), kod, 0, reinterpret_cast<wchar_t*>(&tampon), 0, nullptr);
  std::string metin;
  if (n > 0 && tampon) {
    metin = temel::KirpMetin(temel::Utf8(std::u16string_view(reinterpret_cast<const char16_t*>(tampon), n)));
  }
  if (tampon) LocalFree(tampon);
  if (metin.empty()) return temel::Bicim("WinHTTP hatası %d", static_cast<long>(kod));
  return temel::Bicim("%s (WinHTTP %d)", metin, static_cast<long>(kod));
}

// SHA-256 in lower-case hex, empty on failure.
std::string sha256Hex(const BYTE* veri, DWORD n) {
  BCRYPT_ALG_HANDLE alg = nullptr;
  if (BCryptOpenAlgorithmProvider(&alg, BCRYPT_SHA256_ALGORITHM, nullptr, 0) < 0) return {};
  std::unique_ptr<void, decltype([](void* a) { BCryptCloseAlgorithmProvider(a, 0); })> algSahip(alg);
  BCRYPT_HASH_HANDLE h = nullptr;
  if (BCryptCreateHash(alg, &h, nullptr, 0, nullptr, 0, 0) < 0) return {};
  std::unique_ptr<void, decltype([](void* x) { BCryptDestroyHash(x); })> hSahip(h);
  UCHAR ozet[32];
  if (BCryptHashData(h, const_cast<PUCHAR>(veri), n, 0) < 0) return {};
  if (BCryptFinishHash(h, ozet, sizeof ozet, 0) < 0) return {};
  return temel::Hex(ozet, sizeof ozet);
}

// The request handle, closable once from any thread: the scope's end and
// the pin check both abort through it, and the owner's destructor closes
// it when neither did.
class Istek {
 public:
  explicit Istek(HINTERNET h) : h_(h) {}
  ~Istek() { Kapat(); }
  Istek(const Istek&) = delete;
  Istek& operator=(const Istek&) = delete;
  HINTERNET Al() const { return h_; }
  void Kapat() {
    std::lock_guard k(mu_);
    if (!kapandi_) {
      kapandi_ = true;
      WinHttpCloseHandle(h_);
    }
  }

 private:
  std::mutex mu_;
  HINTERNET h_;
  bool kapandi_ = false;
};

struct GonderimDurumu {
  const std::string* pin = nullptr;
  const std::string* uyusmazMetni = nullptr;
  Istek* istek = nullptr;
  bool denetlendi = false;
  std::string pinHata;
};

void CALLBACK durumGeriCagir(HINTERNET h, DWORD_PTR baglam, DWORD durum, LPVOID, DWORD) {
  if (durum != WINHTTP_CALLBACK_STATUS_SENDING_REQUEST || baglam == 0) return;
  auto* g = reinterpret_cast<GonderimDurumu*>(baglam);
  if (g->pin->empty() || g->denetlendi) return;
  g->denetlendi = true;
  PCCERT_CONTEXT sertifika = nullptr;
  DWORD boyut = sizeof sertifika;
  if (!WinHttpQueryOption(h, WINHTTP_OPTION_SERVER_CERT_CONTEXT, &sertifika, &boyut) || sertifika == nullptr) {
    g->pinHata = std::string(ic::sertifikaYokMetni);
  } else {
    std::string ozet = sha256Hex(sertifika->pbCertEncoded, sertifika->cbCertEncoded);
    CertFreeCertificateContext(sertifika);
    if (ozet.empty()) {
      g->pinHata = "sertifika özeti hesaplanamadı";
    } else if (ozet != *g->pin) {
      g->pinHata = *g->uyusmazMetni;
    }
  }
  if (!g->pinHata.empty()) g->istek->Kapat();
}

class WinHttpIstemci final : public Istemci {
 public:
  explicit WinHttpIstemci(Secenekler s) : s_(std::move(s)) {
    std::string vekil = ortam(L"https_proxy");
    if (vekil.empty()) vekil = ortam(L"HTTPS_PROXY");
    std::string atla = ortam(L"no_proxy");
    if (atla.empty()) atla = ortam(L"NO_PROXY");
    ic::VekilAyari v = ic::vekilAyari(vekil, atla);
    vekil_ = genis(v.vekil);
    atla_ = genis(v.atla);
    if (s_.baglantiTekrar) oturum_ = oturumAc(oturumHatasi_);
  }

  temel::Sonuc<Yanit> Post(const temel::Baglam& b, const std::string& url, const Basliklar& basliklar,
                           std::string_view govde) override {
    if (auto d = ic::httpsDenetle(url); !d) return std::unexpected(d.error());
    if (b.Bitti()) return std::unexpected(ic::iptalHatasi(b));
    Tutamac taze;
    HINTERNET oturum = oturum_.get();
    DWORD hata = oturumHatasi_;
    if (!s_.baglantiTekrar) {
      taze = oturumAc(hata);
      oturum = taze.get();
    }
    if (!oturum) return std::unexpected(ic::istekHatasi(winhttpMetni(hata), static_cast<long>(hata)));
    return gonder(oturum, b, url, basliklar, govde);
  }

 private:
  Tutamac oturumAc(DWORD& hata) const {
    DWORD tur = vekil_.empty() ? WINHTTP_ACCESS_TYPE_NO_PROXY : WINHTTP_ACCESS_TYPE_NAMED_PROXY;
    HINTERNET h = WinHttpOpen(L"Kestrovane Client", tur, vekil_.empty() ? WINHTTP_NO_PROXY_NAME : vekil_.c_str(),
                              atla_.empty() ? WINHTTP_NO_PROXY_BYPASS : atla_.c_str(), 0);
    if (!h) {
      hata = GetLastError();
      return nullptr;
    }
    DWORD protokol = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3;
    if (!WinHttpSetOption(h, WINHTTP_OPTION_SECURE_PROTOCOLS, &protokol, sizeof protokol)) {
      // Systems without TLS 1.3 refuse the flag; TLS 1.2 stays the floor.
      protokol = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
      if (!WinHttpSetOption(h, WINHTTP_OPTION_SECURE_PROTOCOLS, &protokol, sizeof protokol)) {
        hata = GetLastError();
        WinHttpCloseHandle(h);
        return nullptr;
      }
    }
    return Tutamac(h);
  }

  temel::Hata hataCevir(DWORD kod, const temel::Baglam& b, const temel::Baglam& sureli,
                        const GonderimDurumu& g) const {
    if (b.Bitti()) return ic::iptalHatasi(b);
    if (!g.pinHata.empty()) return ic::pinHatasi(g.pinHata);
    if (sureli.Bitti() || kod == ERROR_WINHTTP_TIMEOUT) return ic::zamanAsimiHatasi();
    switch (kod) {
      case ERROR_WINHTTP_NAME_NOT_RESOLVED:
      case ERROR_WINHTTP_CANNOT_CONNECT:
      case ERROR_WINHTTP_CONNECTION_ERROR:
      case ERROR_WINHTTP_SECURE_FAILURE:
      case ERROR_WINHTTP_SECURE_INVALID_CA:
      case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
      case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
        return ic::baglantiHatasi(winhttpMetni(kod), static_cast<long>(kod));
      default:
        return ic::istekHatasi(winhttpMetni(kod), static_cast<long>(kod));
    }
  }

  temel::Sonuc<Yanit> gonder(HINTERNET oturum, const temel::Baglam& b, const std::string& url,
                             const Basliklar& basliklar, std::string_view govde) {
    std::wstring wurl = genis(url);
    wchar_t ana[256];
    wchar_t yol[4096];
    URL_COMPONENTS uc{};
    uc.dwStructSize = sizeof uc;
    uc.lpszHostName = ana;
    uc.dwHostNameLength = static_cast<DWORD>(std::size(ana));
    uc.lpszUrlPath = yol;
    uc.dwUrlPathLength = static_cast<DWORD>(std::size(yol));
    wchar_t ek[4096];
    uc.lpszExtraInfo = ek;
    uc.dwExtraInfoLength = static_cast<DWORD>(std::size(ek));
    if (!WinHttpCrackUrl(wurl.c_str(), 0, 0, &uc) || uc.nScheme != INTERNET_SCHEME_HTTPS) {
      return std::unexpected(ic::istekHatasi(temel::Bicim("adres çözümlenemedi: %s", url), GetLastError()));
    }
    std::wstring tamYol = std::wstring(yol, uc.dwUrlPathLength) + std::wstring(ek, uc.dwExtraInfoLength);
    if (tamYol.empty()) tamYol = L"/";

    Tutamac baglanti(WinHttpConnect(oturum, ana, uc.nPort, 0));
    if (!baglanti) {
      DWORD k = GetLastError();
      return std::unexpected(ic::baglantiHatasi(winhttpMetni(k), static_cast<long>(k)));
    }
    HINTERNET hi = WinHttpOpenRequest(baglanti.get(), L"POST", tamYol.c_str(), L"HTTP/1.1", WINHTTP_NO_REFERER,
                                      WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE);
    if (!hi) {
      DWORD k = GetLastError();
      return std::unexpected(ic::istekHatasi(winhttpMetni(k), static_cast<long>(k)));
    }
    Istek istek(hi);
    GonderimDurumu g{&s_.pin, &s_.pinUyusmazMetni, &istek};

    int ms = static_cast<int>(s_.toplamSure.count());
    WinHttpSetTimeouts(hi, ms, ms, ms, ms);
    if (!s_.baglantiTekrar) {
      DWORD ozellik = WINHTTP_DISABLE_KEEP_ALIVE;
      WinHttpSetOption(hi, WINHTTP_OPTION_DISABLE_FEATURE, &ozellik, sizeof ozellik);
    }
    if (!s_.pin.empty()) {
      DWORD bayrak = SECURITY_FLAG_IGNORE_UNKNOWN_CA | SECURITY_FLAG_IGNORE_CERT_CN_INVALID |
                     SECURITY_FLAG_IGNORE_CERT_DATE_INVALID | SECURITY_FLAG_IGNORE_CERT_WRONG_USAGE;
      if (!WinHttpSetOption(hi, WINHTTP_OPTION_SECURITY_FLAGS, &bayrak, sizeof bayrak)) {
        DWORD k = GetLastError();
        return std::unexpected(ic::istekHatasi(winhttpMetni(k), static_cast<long>(k)));
      }
      if (WinHttpSetStatusCallback(hi, durumGeriCagir, WINHTTP_CALLBACK_FLAG_SEND_REQUEST, 0) ==
          WINHTTP_INVALID_STATUS_CALLBACK) {
        DWORD k = GetLastError();
        return std::unexpected(ic::istekHatasi(winhttpMetni(k), static_cast<long>(k)));
      }
    }
    std::wstring baslikMetni;
    for (const auto& [ad, deger] : basliklar) baslikMetni += genis(ad) + L": " + genis(deger) + L"\r\n";
    if (!baslikMetni.empty() &&
        !WinHttpAddRequestHeaders(hi, baslikMetni.c_str(), static_cast<DWORD>(-1),
                                  WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE)) {
      DWORD k = GetLastError();
      return std::unexpected(ic::istekHatasi(winhttpMetni(k), static_cast<long>(k)));
    }

    // Declared after the request so it is unregistered before the handle
    // owner goes away: the callback never sees a dead handle.
    temel::Baglam sureli = b.Sureli(s_.toplamSure);
    temel::Baglam::Kayit kesici = sureli.BitinceCagir([&istek] { istek.Kapat(); });

    auto hata = [&](DWORD k) { return std::unexpected(hataCevir(k, b, sureli, g)); };
    if (!WinHttpSendRequest(hi, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0,
                            static_cast<DWORD>(govde.size()), reinterpret_cast<DWORD_PTR>(&g))) {
      return hata(GetLastError());
    }
    if (!g.pinHata.empty()) return hata(0);
    if (!s_.pin.empty() && !g.denetlendi) return std::unexpected(ic::pinHatasi(ic::sertifikaYokMetni));
    size_t yazilan = 0;
    while (yazilan < govde.size()) {
      DWORD n = 0;
      DWORD parca = static_cast<DWORD>(std::min<size_t>(govde.size() - yazilan, 1 << 20));
      if (!WinHttpWriteData(hi, govde.data() + yazilan, parca, &n)) return hata(GetLastError());
      yazilan += n;
    }
    if (!WinHttpReceiveResponse(hi, nullptr)) return hata(GetLastError());
    DWORD durum = 0;
    DWORD boyut = sizeof durum;
    if (!WinHttpQueryHeaders(hi, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                             &durum, &boyut, WINHTTP_NO_HEADER_INDEX)) {
      return hata(GetLastError());
    }
    Yanit y;
    y.durum = static_cast<int>(durum);
    char tampon[16384];
    while (y.govde.size() < s_.yanitSiniri) {
      DWORD n = 0;
      DWORD iste = static_cast<DWORD>(std::min<size_t>(sizeof tampon, s_.yanitSiniri - y.govde.size()));
      if (!WinHttpReadData(hi, tampon, iste, &n)) return hata(GetLastError());
      if (n == 0) break;
      y.govde.append(tampon, n);
    }
    return y;
  }

  const Secenekler s_;
  std::wstring vekil_;
  std::wstring atla_;
  DWORD oturumHatasi_ = 0;
  Tutamac oturum_;
};

}  // namespace

std::unique_ptr<Istemci> Yeni(Secenekler s) {
  s.pin = PinNormalize(s.pin);
  return std::make_unique<WinHttpIstemci>(std::move(s));
}

}  // namespace ag
