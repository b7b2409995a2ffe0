// Linux half of the HTTPS client: libcurl's multi interface over OpenSSL.
// One multi+easy pair serves one request at a time; with connection reuse
// the pairs are pooled so their connection caches survive between requests.
// curl_multi_poll is woken from the caller's scope, so a cancel or deadline
// ends an in-flight request at once rather than at curl's next progress tick.
// The pin is checked by OpenSSL's certificate verification hook inside the
// handshake, so a refused server never receives a request byte.
#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ag/https.hpp"
#include "ag/https_ic.hpp"
#include "temel/bicim.hpp"
#include "temel/metin.hpp"

namespace ag {
namespace {

void curlHazirla() {
  static std::once_flag bir;
  std::call_once(bir, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Per pooled pair, outliving the pair's connections: OpenSSL keeps the
// pointer in the SSL_CTX of every connection the pair opens.
struct PinDurumu {
  const std::string* pin = nullptr;
  const std::string* uyusmazMetni = nullptr;
  std::string hata;  // why the last handshake was refused
};

int pinDenetle(X509_STORE_CTX* depo, void* arg) {
  auto* d = static_cast<PinDurumu*>(arg);
  X509* yaprak = X509_STORE_CTX_get0_cert(depo);
  if (yaprak == nullptr) {
    d->hata = std::string(ic::sertifikaYokMetni);
    return 0;
  }
  int n = i2d_X509(yaprak, nullptr);
  if (n <= 0) {
    d->hata = std::string(ic::sertifikaYokMetni);
    return 0;
  }
  std::string der(static_cast<size_t>(n), '\0');
  auto* p = reinterpret_cast<unsigned char*>(der.data());
  i2d_X509(yaprak, &p);
  unsigned char ozet[EVP_MAX_MD_SIZE];
  unsigned int uzunluk = 0;
  if (EVP_Digest(der.data(), der.size(), ozet, &uzunluk, EVP_sha256(), nullptr) != 1) {
    d->hata = "sertifika özeti hesaplanamadı";
    return 0;
  }
  if (temel::Hex(ozet, uzunluk) != *d->pin) {
    d->hata = *d->uyusmazMetni;
    return 0;
  }
  return 1;
}

CURLcode sslBaglamKur(CURL*, void* sslBaglam, void* arg) {
  auto* ctx = static_cast<SSL_CTX*>(sslBaglam);
  // curl set VERIFY_NONE because chain checks are off; with VERIFY_NONE
  // OpenSSL would ignore the hook's verdict, so the peer check is turned
  // back on with the hook as its only judge.
  SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
  SSL_CTX_set_cert_verify_callback(ctx, pinDenetle, arg);
  SSL_CTX_set_options(ctx, SSL_OP_NO_RENEGOTIATION);
  return CURLE_OK;
}

struct Cift {
  CURLM* m = nullptr;
  CURL* e = nullptr;
  PinDurumu pin;
  Cift() : m(curl_multi_init()), e(curl_easy_init()) {}
  ~Cift() {
    if (e) curl_easy_cleanup(e);
    if (m) curl_multi_cleanup(m);
  }
  Cift(const Cift&) = delete;
  Cift& operator=(const Cift&) = delete;
};

struct SlistSil {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

struct Okuma {
  std::string* govde;
  size_t sinir;
  bool kesildi = false;
};

size_t yaz(char* veri, size_t boyut, size_t adet, void* arg) {
  auto* o = static_cast<Okuma*>(arg);
  size_t n = boyut * adet;
  size_t kalan = o->sinir - o->govde->size();
  if (n > kalan) {
    o->govde->append(veri, kalan);
    o->kesildi = true;
    return 0;  // stops the transfer: the rest is never read
  }
  o->govde->append(veri, n);
  return n;
}

int ilerleme(void* arg, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const temel::Baglam*>(arg)->Bitti() ? 1 : 0;
}

class CurlIstemci final : public Istemci {
 public:
  explicit CurlIstemci(Secenekler s) : s_(std::move(s)) { curlHazirla(); }

  temel::Sonuc<Yanit> Post(const temel::Baglam& b, const std::string& url, const Basliklar& basliklar,
                           std::string_view govde) override {
    if (auto d = ic::httpsDenetle(url); !d) return std::unexpected(d.error());
    if (b.Bitti()) return std::unexpected(ic::iptalHatasi(b));
    std::unique_ptr<Cift> c = al();
    if (!c->m || !c->e) return std::unexpected(ic::istekHatasi("curl başlatılamadı"));
    auto sonuc = gonder(*c, b, url, basliklar, govde);
    birak(std::move(c));
    return sonuc;
  }

 private:
  std::unique_ptr<Cift> al() {
    if (s_.baglantiTekrar) {
      std::lock_guard k(mu_);
      if (!havuz_.empty()) {
        auto c = std::move(havuz_.back());
        havuz_.pop_back();
        return c;
      }
    }
    return std::make_unique<Cift>();
  }

  void birak(std::unique_ptr<Cift> c) {
    if (!s_.baglantiTekrar) return;
    std::lock_guard k(mu_);
    havuz_.push_back(std::move(c));
  }

  temel::Sonuc<Yanit> gonder(Cift& c, const temel::Baglam& b, const std::string& url,
                             const Basliklar& basliklar, std::string_view govde) {
    CURL* e = c.e;
    // Reset keeps the live connections of the handle, drops every option.
    curl_easy_reset(e);
    char hataMetni[CURL_ERROR_SIZE] = {};
    Yanit y;
    Okuma okuma{&y.govde, s_.yanitSiniri};

    bool icerikTuruVar = false;
    curl_slist* ham = nullptr;
    for (const auto& [ad, deger] : basliklar) {
      if (temel::HarfDuyarsizEsit(ad, "Content-Type")) icerikTuruVar = true;
      ham = curl_slist_append(ham, (ad + ": " + deger).c_str());
    }
    // Only the caller's headers: no form content type, no 100-continue pause.
    if (!icerikTuruVar) ham = curl_slist_append(ham, "Content-Type:");
    ham = curl_slist_append(ham, "Expect:");
    std::unique_ptr<curl_slist, SlistSil> liste(ham);

    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, hataMetni);
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(e, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(s_.toplamSure.count()));
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, govde.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(govde.size()));
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, liste.get());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, yaz);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &okuma);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, ilerleme);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &b);
    if (!s_.baglantiTekrar) curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    c.pin.hata.clear();
    if (!s_.pin.empty()) {
      c.pin.pin = &s_.pin;
      c.pin.uyusmazMetni = &s_.pinUyusmazMetni;
      curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 0L);
      curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 0L);
      // The pin is the only judge: loading the system's trust store for
      // every new connection would only cost time.
      curl_easy_setopt(e, CURLOPT_CAINFO, nullptr);
      curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
      // A resumed session skips certificate verification; every new
      // connection is to prove itself against the pin.
      curl_easy_setopt(e, CURLOPT_SSL_SESSIONID_CACHE, 0L);
      curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, sslBaglamKur);
      curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, &c.pin);
    }

    if (curl_multi_add_handle(c.m, e) != CURLM_OK) return std::unexpected(ic::istekHatasi("curl tutamacı eklenemedi"));
    CURLcode sonuc = CURLE_OK;
    bool bitti = false;
    {
      CURLM* m = c.m;
      temel::Baglam::Kayit uyandir = b.BitinceCagir([m] { curl_multi_wakeup(m); });
      while (!bitti) {
        int calisan = 0;
        if (curl_multi_perform(m, &calisan) != CURLM_OK) {
          sonuc = CURLE_FAILED_INIT;
          break;
        }
        int kalan = 0;
        while (CURLMsg* msg = curl_multi_info_read(m, &kalan)) {
          if (msg->msg == CURLMSG_DONE && msg->easy_handle == e) {
            sonuc = msg->data.result;
            bitti = true;
          }
        }
        if (bitti) break;
        if (b.Bitti()) {
          sonuc = CURLE_ABORTED_BY_CALLBACK;
          break;
        }
        curl_multi_poll(m, nullptr, 0, 1000, nullptr);
      }
    }
    curl_multi_remove_handle(c.m, e);

    if (sonuc == CURLE_WRITE_ERROR && okuma.kesildi) sonuc = CURLE_OK;
    if (sonuc != CURLE_OK) return std::unexpected(hataCevir(c, b, sonuc, hataMetni));
    long durum = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &durum);
    y.durum = static_cast<int>(durum);
    return y;
  }

  temel::Hata hataCevir(const Cift& c, const temel::Baglam& b, CURLcode kod, const char* hataMetni) {
    if (b.Bitti()) return ic::iptalHatasi(b);
    if (!c.pin.hata.empty()) return ic::pinHatasi(c.pin.hata);
    std::string ayrinti = hataMetni[0] ? hataMetni : curl_easy_strerror(kod);
    switch (kod) {
      case CURLE_OPERATION_TIMEDOUT:
        return ic::zamanAsimiHatasi();
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_RESOLVE_PROXY:
      case CURLE_COULDNT_CONNECT:
      case CURLE_SSL_CONNECT_ERROR:
      case CURLE_PEER_FAILED_VERIFICATION:
        return ic::baglantiHatasi(ayrinti, kod);
      default:
        return ic::istekHatasi(ayrinti, kod);
    }
  }

  const Secenekler s_;
  std::mutex mu_;
  std::vector<std::unique_ptr<Cift>> havuz_;
};

}  // namespace

std::unique_ptr<Istemci> Yeni(Secenekler s) {
  s.pin = PinNormalize(s.pin);
  return std::make_unique<CurlIstemci>(std::move(s));
}

}  // namespace ag
