// Windows half of the HTTPS client: WinHTTP in asynchronous mode, one
// session per client when connections are reused. The calling thread issues
// each step and waits for its completion callback or for the end of a child
// scope (the caller's scope bounded by the whole-request limit); on that end
// it closes the request handle and returns at once, without waiting for
// WinHTTP to give up a blocked receive (under Wine neither a close nor the
// receive timeout interrupts a synchronous one). Everything WinHTTP may
// still touch after that (state, read buffer, request body, the connection
// handle) lives in a shared block released by the HANDLE_CLOSING callback.
// The pin is checked in the SENDING_REQUEST callback, the first moment the
// server certificate is readable, before the request line goes out. Some
// WinHTTP implementations still send after the request handle is closed
// there, so the request is sent without its body and the body is written
// only once the check passed.
#include <windows.h>
#include <bcrypt.h>
#include <wincrypt.h>
#include <winhttp.h>

#include <algorithm>
#include <condition_variable>
#include <optional>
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

enum class Adim { yok, gonderildi, yazildi, basliklar, okundu, hata, kapandi };

// Shared between the calling thread and WinHTTP's callbacks. WinHTTP's
// reference (the context value) is dropped when the request handle closes.
struct IstekDurumu {
  std::mutex mu;
  std::condition_variable cv;
  Adim adim = Adim::yok;
  DWORD hataKodu = 0;
  DWORD okunan = 0;
  bool uyandir = false;  // the child scope ended
  bool kapatildi = false;
  HINTERNET istek = nullptr;
  Tutamac baglanti;
  Tutamac oturum;  // only for a fresh session per request

  std::string pin, uyusmazMetni;
  bool denetlendi = false;
  std::string pinHata;

  std::string govde;
  char tampon[16384];

  // Closes the request handle once, from whichever side gets there first.
  void kapat() {
    HINTERNET h = nullptr;
    {
      std::lock_guard k(mu);
      if (kapatildi || !istek) return;
      kapatildi = true;
      h = istek;
    }
    WinHttpCloseHandle(h);
  }
};

void pinDenetle(HINTERNET h, IstekDurumu& d) {
  if (d.pin.empty() || d.denetlendi) return;
  d.denetlendi = true;
  PCCERT_CONTEXT sertifika = nullptr;
  DWORD boyut = sizeof sertifika;
  std::string hata;
  if (!WinHttpQueryOption(h, WINHTTP_OPTION_SERVER_CERT_CONTEXT, &sertifika, &boyut) || sertifika == nullptr) {
    hata = std::string(ic::sertifikaYokMetni);
  } else {
    std::string ozet = sha256Hex(sertifika->pbCertEncoded, sertifika->cbCertEncoded);
    CertFreeCertificateContext(sertifika);
    if (ozet.empty()) {
      hata = "sertifika özeti hesaplanamadı";
    } else if (ozet != d.pin) {
      hata = d.uyusmazMetni;
    }
  }
  if (!hata.empty()) {
    {
      std::lock_guard k(d.mu);
      d.pinHata = hata;
    }
    d.kapat();
  }
}

void CALLBACK durumGeriCagir(HINTERNET h, DWORD_PTR baglam, DWORD durum, LPVOID bilgi, DWORD uzunluk) {
  if (baglam == 0) return;
  auto* sahip = reinterpret_cast<std::shared_ptr<IstekDurumu>*>(baglam);
  IstekDurumu& d = **sahip;
  if (durum == WINHTTP_CALLBACK_STATUS_SENDING_REQUEST) {
    pinDenetle(h, d);
    return;
  }
  Adim a = Adim::yok;
  switch (durum) {
    case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE: a = Adim::gonderildi; break;
    case WINHTTP_CALLBACK_STATUS_WRITE_COMPLETE: a = Adim::yazildi; break;
    case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE: a = Adim::basliklar; break;
    case WINHTTP_CALLBACK_STATUS_READ_COMPLETE: a = Adim::okundu; break;
    case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR: a = Adim::hata; break;
    case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING: a = Adim::kapandi; break;
    default: return;
  }
  {
    std::lock_guard k(d.mu);
    if (a == Adim::hata) d.hataKodu = static_cast<WINHTTP_ASYNC_RESULT*>(bilgi)->dwError;
    if (a == Adim::okundu) d.okunan = uzunluk;
    if (a == Adim::yazildi && bilgi) d.okunan = *static_cast<DWORD*>(bilgi);
    // A closing handle ends whatever step was awaited; it never overrides an error.
    if (a != Adim::kapandi || d.adim != Adim::hata) d.adim = a;
  }
  d.cv.notify_all();
  if (a == Adim::kapandi) delete sahip;  // WinHTTP's reference; may free d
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
    return gonder(std::move(taze), oturum, b, url, basliklar, govde);
  }

 private:
  Tutamac oturumAc(DWORD& hata) const {
    DWORD tur = vekil_.empty() ? WINHTTP_ACCESS_TYPE_NO_PROXY : WINHTTP_ACCESS_TYPE_NAMED_PROXY;
    HINTERNET h = WinHttpOpen(L"Kestrovane Client", tur, vekil_.empty() ? WINHTTP_NO_PROXY_NAME : vekil_.c_str(),
                              atla_.empty() ? WINHTTP_NO_PROXY_BYPASS : atla_.c_str(), WINHTTP_FLAG_ASYNC);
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

  temel::Sonuc<Yanit> gonder(Tutamac tazeOturum, HINTERNET oturum, const temel::Baglam& b,
                             const std::string& url, const Basliklar& basliklar, std::string_view govde) {
    std::wstring wurl = genis(url);
    wchar_t ana[256];
    wchar_t yol[4096];
    wchar_t ek[4096];
    URL_COMPONENTS uc{};
    uc.dwStructSize = sizeof uc;
    uc.lpszHostName = ana;
    uc.dwHostNameLength = static_cast<DWORD>(std::size(ana));
    uc.lpszUrlPath = yol;
    uc.dwUrlPathLength = static_cast<DWORD>(std::size(yol));
    uc.lpszExtraInfo = ek;
    uc.dwExtraInfoLength = static_cast<DWORD>(std::size(ek));
    if (!WinHttpCrackUrl(wurl.c_str(), 0, 0, &uc) || uc.nScheme != INTERNET_SCHEME_HTTPS) {
      return std::unexpected(ic::istekHatasi(temel::Bicim("adres çözümlenemedi: %s", url), GetLastError()));
    }
    std::wstring tamYol = std::wstring(yol, uc.dwUrlPathLength) + std::wstring(ek, uc.dwExtraInfoLength);
    if (tamYol.empty()) tamYol = L"/";

    auto d = std::make_shared<IstekDurumu>();
    d->oturum = std::move(tazeOturum);
    d->pin = s_.pin;
    d->uyusmazMetni = s_.pinUyusmazMetni;
    d->govde.assign(govde);
    auto sistemHatasi = [](auto yap) {
      DWORD k = GetLastError();
      return std::unexpected(yap(winhttpMetni(k), static_cast<long>(k)));
    };
    d->baglanti.reset(WinHttpConnect(oturum, ana, uc.nPort, 0));
    if (!d->baglanti) return sistemHatasi(ic::baglantiHatasi);
    HINTERNET hi = WinHttpOpenRequest(d->baglanti.get(), L"POST", tamYol.c_str(), L"HTTP/1.1", WINHTTP_NO_REFERER,
                                      WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE);
    if (!hi) return sistemHatasi(ic::istekHatasi);
    d->istek = hi;
    // From here on the handle is closed on every path, and WinHTTP holds
    // its own reference to the state until HANDLE_CLOSING.
    auto* wReferans = new std::shared_ptr<IstekDurumu>(d);
    DWORD_PTR baglamDegeri = reinterpret_cast<DWORD_PTR>(wReferans);
    if (!WinHttpSetOption(hi, WINHTTP_OPTION_CONTEXT_VALUE, &baglamDegeri, sizeof baglamDegeri)) {
      auto h = sistemHatasi(ic::istekHatasi);
      WinHttpCloseHandle(hi);  // no callback registered yet: the reference is ours to drop
      delete wReferans;
      return h;
    }
    DWORD bayraklar = WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES |
                      WINHTTP_CALLBACK_FLAG_SEND_REQUEST;
    if (WinHttpSetStatusCallback(hi, durumGeriCagir, bayraklar, 0) == WINHTTP_INVALID_STATUS_CALLBACK) {
      auto h = sistemHatasi(ic::istekHatasi);
      WinHttpCloseHandle(hi);
      delete wReferans;
      return h;
    }
    struct Kapatici {
      IstekDurumu* d;
      ~Kapatici() { d->kapat(); }
    } kapatici{d.get()};

    int ms = static_cast<int>(s_.toplamSure.count());
    WinHttpSetTimeouts(hi, ms, ms, ms, ms);
    if (!s_.baglantiTekrar) {
      DWORD ozellik = WINHTTP_DISABLE_KEEP_ALIVE;
      WinHttpSetOption(hi, WINHTTP_OPTION_DISABLE_FEATURE, &ozellik, sizeof ozellik);
    }
    if (!s_.pin.empty()) {
      DWORD bayrak = SECURITY_FLAG_IGNORE_UNKNOWN_CA | SECURITY_FLAG_IGNORE_CERT_CN_INVALID |
                     SECURITY_FLAG_IGNORE_CERT_DATE_INVALID | SECURITY_FLAG_IGNORE_CERT_WRONG_USAGE;
      if (!WinHttpSetOption(hi, WINHTTP_OPTION_SECURITY_FLAGS, &bayrak, sizeof bayrak))
        return sistemHatasi(ic::istekHatasi);
    }
    std::wstring baslikMetni;
    for (const auto& [ad, deger] : basliklar) baslikMetni += genis(ad) + L": " + genis(deger) + L"\r\n";
    if (!baslikMetni.empty() &&
        !WinHttpAddRequestHeaders(hi, baslikMetni.c_str(), static_cast<DWORD>(-1),
                                  WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE)) {
      return sistemHatasi(ic::istekHatasi);
    }

    temel::Baglam sureli = b.Sureli(s_.toplamSure);
    temel::Baglam::Kayit kesici = sureli.BitinceCagir([d] {
      {
        std::lock_guard k(d->mu);
        d->uyandir = true;
      }
      d->cv.notify_all();
    });

    auto hataVer = [&](DWORD kod) {
      std::string pinHata;
      {
        std::lock_guard k(d->mu);
        pinHata = d->pinHata;
      }
      if (b.Bitti()) return std::unexpected(ic::iptalHatasi(b));
      if (!pinHata.empty()) return std::unexpected(ic::pinHatasi(pinHata));
      if (sureli.Bitti() || kod == ERROR_WINHTTP_TIMEOUT) return std::unexpected(ic::zamanAsimiHatasi());
      switch (kod) {
        case ERROR_WINHTTP_NAME_NOT_RESOLVED:
        case ERROR_WINHTTP_CANNOT_CONNECT:
        case ERROR_WINHTTP_CONNECTION_ERROR:
        case ERROR_WINHTTP_SECURE_FAILURE:
        case ERROR_WINHTTP_SECURE_INVALID_CA:
        case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
        case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
          return std::unexpected(ic::baglantiHatasi(winhttpMetni(kod), static_cast<long>(kod)));
        default:
          return std::unexpected(ic::istekHatasi(winhttpMetni(kod), static_cast<long>(kod)));
      }
    };
    // Issues one step and waits for its completion; 0 on success, else the
    // error code (ERROR_WINHTTP_OPERATION_CANCELLED when the scope ended).
    auto adim = [&](Adim beklenen, auto baslat) -> DWORD {
      {
        std::lock_guard k(d->mu);
        d->adim = Adim::yok;
        d->hataKodu = 0;
      }
      if (!baslat()) return GetLastError();
      std::unique_lock k(d->mu);
      d->cv.wait(k, [&] { return d->adim != Adim::yok || d->uyandir; });
      if (d->adim == beklenen) return 0;
      if (d->adim == Adim::hata) return d->hataKodu ? d->hataKodu : ERROR_WINHTTP_OPERATION_CANCELLED;
      return ERROR_WINHTTP_OPERATION_CANCELLED;
    };

    DWORD toplam = static_cast<DWORD>(d->govde.size());
    if (DWORD k = adim(Adim::gonderildi, [&] {
          return WinHttpSendRequest(hi, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, toplam,
                                    baglamDegeri);
        }))
      return hataVer(k);
    {
      std::lock_guard k(d->mu);
      if (!d->pinHata.empty()) return std::unexpected(ic::pinHatasi(d->pinHata));
      if (!d->pin.empty() && !d->denetlendi) return std::unexpected(ic::pinHatasi(ic::sertifikaYokMetni));
    }
    size_t yazilan = 0;
    while (yazilan < d->govde.size()) {
      DWORD parca = static_cast<DWORD>(std::min<size_t>(d->govde.size() - yazilan, 1 << 20));
      if (DWORD k = adim(Adim::yazildi, [&] { return WinHttpWriteData(hi, d->govde.data() + yazilan, parca, nullptr); }))
        return hataVer(k);
      std::lock_guard k(d->mu);
      yazilan += d->okunan ? d->okunan : parca;
    }
    if (DWORD k = adim(Adim::basliklar, [&] { return WinHttpReceiveResponse(hi, nullptr); })) return hataVer(k);
    DWORD durum = 0;
    DWORD boyut = sizeof durum;
    if (!WinHttpQueryHeaders(hi, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                             &durum, &boyut, WINHTTP_NO_HEADER_INDEX)) {
      return hataVer(GetLastError());
    }
    // A connection that drops before the declared length is an error, even
    // where WinHTTP reports it as a normal end of the body.
    std::optional<uint64_t> beklenenUzunluk;
    wchar_t uzunlukMetni[32];
    DWORD uzunlukBoyutu = sizeof uzunlukMetni;
    if (WinHttpQueryHeaders(hi, WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX, uzunlukMetni,
                            &uzunlukBoyutu, WINHTTP_NO_HEADER_INDEX)) {
      beklenenUzunluk = std::wcstoull(uzunlukMetni, nullptr, 10);
    }
    Yanit y;
    y.durum = static_cast<int>(durum);
    while (y.govde.size() < s_.yanitSiniri) {
      DWORD iste = static_cast<DWORD>(std::min<size_t>(sizeof d->tampon, s_.yanitSiniri - y.govde.size()));
      if (DWORD k = adim(Adim::okundu, [&] { return WinHttpReadData(hi, d->tampon, iste, nullptr); }))
        return hataVer(k);
      std::lock_guard k(d->mu);
      if (d->okunan == 0) break;
      y.govde.append(d->tampon, d->okunan);
    }
    if (beklenenUzunluk && y.govde.size() < s_.yanitSiniri && y.govde.size() < *beklenenUzunluk) {
      return std::unexpected(ic::istekHatasi(
          temel::Bicim("yanıt eksik geldi: %d/%d bayt, bağlantı koptu", y.govde.size(), *beklenenUzunluk)));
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
