// The test panel's instances. Each instance owns two HTTPS listeners on
// 127.0.0.1 with fresh self-signed certificates, its storage and its fault
// queues, all behind one mutex; handlers never hold it while sleeping or
// writing a reply. Stopping happens on a reaper thread, because an instance
// may be told to stop by a request that one of its own workers serves.
#include "panel.hpp"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "temel/json.hpp"
#include "temel/metin.hpp"
#include "temel/zaman.hpp"

namespace testpanel {

using nlohmann::json;

// ---- raw array splitting -------------------------------------------------

namespace {

size_t boslukAtla(std::string_view s, size_t i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
  return i;
}

// End (one past) of the JSON value starting at i; npos when malformed.
size_t degerSonu(std::string_view s, size_t i) {
  if (i >= s.size()) return std::string_view::npos;
  if (s[i] == '"') {
    for (size_t j = i + 1; j < s.size(); ++j) {
      if (s[j] == '\\') {
        ++j;
      } else if (s[j] == '"') {
        return j + 1;
      }
    }
    return std::string_view::npos;
  }
  if (s[i] == '{' || s[i] == '[') {
    int derinlik = 0;
    for (size_t j = i; j < s.size(); ++j) {
      char c = s[j];
      if (c == '"') {
        size_t son = degerSonu(s, j);
        if (son == std::string_view::npos) return son;
        j = son - 1;
      } else if (c == '{' || c == '[') {
        ++derinlik;
      } else if (c == '}' || c == ']') {
        if (--derinlik == 0) return j + 1;
      }
    }
    return std::string_view::npos;
  }
  size_t j = i;
  while (j < s.size() && s[j] != ',' && s[j] != '}' && s[j] != ']' && s[j] != ' ' && s[j] != '\n' &&
         s[j] != '\r' && s[j] != '\t')
    ++j;
  return j == i ? std::string_view::npos : j;
}

}  // namespace

std::optional<std::vector<std::string>> DiziElemanlari(std::string_view s, std::string_view anahtar) {
  // Validity first, so the scanner below only ever walks well-formed JSON.
  // With a repeated key the first occurrence counts.
  json tum = json::parse(s, nullptr, false);
  if (tum.is_discarded() || !tum.is_object()) return std::nullopt;

  size_t i = boslukAtla(s, 0);
  if (i >= s.size() || s[i] != '{') return std::nullopt;
  i = boslukAtla(s, i + 1);
  while (i < s.size() && s[i] != '}') {
    size_t adSonu = degerSonu(s, i);
    if (adSonu == std::string_view::npos) return std::nullopt;
    std::string ad = json::parse(s.substr(i, adSonu - i), nullptr, false).get<std::string>();
    i = boslukAtla(s, adSonu);
    if (i >= s.size() || s[i] != ':') return std::nullopt;
    i = boslukAtla(s, i + 1);
    size_t son = degerSonu(s, i);
    if (son == std::string_view::npos) return std::nullopt;
    if (ad == anahtar && s[i] == '[') {
      std::vector<std::string> ogeler;
      size_t j = boslukAtla(s, i + 1);
      while (j < son - 1) {
        size_t os = degerSonu(s, j);
        if (os == std::string_view::npos) return std::nullopt;
        ogeler.emplace_back(s.substr(j, os - j));
        j = boslukAtla(s, os);
        if (j < son - 1 && s[j] == ',') j = boslukAtla(s, j + 1);
      }
      return ogeler;
    }
    i = boslukAtla(s, son);
    if (i < s.size() && s[i] == ',') i = boslukAtla(s, i + 1);
  }
  return std::nullopt;
}

// ---- certificates --------------------------------------------------------

namespace {

struct X509Sil {
  void operator()(X509* x) const { X509_free(x); }
};
struct AnahtarSil {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};

struct Sertifika {
  std::unique_ptr<X509, X509Sil> x;
  std::unique_ptr<EVP_PKEY, AnahtarSil> anahtar;
  std::string pin;
};

bool uzantiEkle(X509* x, int nid, const char* deger) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
  X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &ctx, nid, deger);
  if (!e) return false;
  bool tamam = X509_add_ext(x, e, -1) == 1;
  X509_EXTENSION_free(e);
  return tamam;
}

std::optional<Sertifika> sertifikaUret() {
  Sertifika s;
  s.anahtar.reset(EVP_EC_gen("P-256"));
  s.x.reset(X509_new());
  if (!s.anahtar || !s.x) return std::nullopt;
  X509* x = s.x.get();
  X509_set_version(x, 2);
  std::random_device rd;
  ASN1_INTEGER_set_uint64(X509_get_serialNumber(x), (static_cast<uint64_t>(rd()) << 31) ^ rd());
  X509_gmtime_adj(X509_getm_notBefore(x), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x), 7L * 24 * 3600);
  X509_set_pubkey(x, s.anahtar.get());
  X509_NAME* ad = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(ad, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(x, ad);
  if (!uzantiEkle(x, NID_subject_alt_name, "IP:127.0.0.1") || !uzantiEkle(x, NID_basic_constraints, "CA:FALSE") ||
      !uzantiEkle(x, NID_ext_key_usage, "serverAuth"))
    return std::nullopt;
  if (X509_sign(x, s.anahtar.get(), EVP_sha256()) <= 0) return std::nullopt;
  unsigned char* der = nullptr;
  int n = i2d_X509(x, &der);
  if (n <= 0) return std::nullopt;
  unsigned char ozet[EVP_MAX_MD_SIZE];
  unsigned int uz = 0;
  EVP_Digest(der, static_cast<size_t>(n), ozet, &uz, EVP_sha256(), nullptr);
  OPENSSL_free(der);
  s.pin = temel::Hex(ozet, uz);
  return s;
}

std::string rastgeleAnahtar() {
  static constexpr char harfler[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 r{std::random_device{}()};
  std::string s(40, ' ');
  for (char& c : s) c = harfler[r() % (sizeof harfler - 1)];
  return s;
}

void yaz(const std::string& satir) {
  static std::mutex mu;
  std::lock_guard k(mu);
  std::fwrite(satir.data(), 1, satir.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace

// ---- instances -----------------------------------------------------------

class Ornek;

struct Merkez::Ic {
  Secenekler s;
  std::mutex mu;
  std::vector<std::unique_ptr<Ornek>> ornekler;
  std::deque<std::unique_ptr<Ornek>> durdurulacak;
  std::condition_variable cv;
  bool bitti = false;
  std::thread bicici;
  Adresler denetim;

  Ornek* yeni(std::string& hata);
  void kapat(Ornek* o);
  void bic();
};

class Ornek {
 public:
  Ornek(Merkez::Ic& m, bool denetim) : m_(m), denetim_(denetim), sabitAnahtar_(m.s.sabitAnahtar) {}
  ~Ornek() { Durdur(); }

  bool Baslat(std::string& hata) {
    auto dogru = sertifikaUret();
    auto yanlis = sertifikaUret();
    if (!dogru || !yanlis) {
      hata = "sertifika üretilemedi";
      return false;
    }
    adresler_.pin = dogru->pin;
    adresler_.yanlisPin = yanlis->pin;
    dogru_ = std::move(*dogru);
    yanlis_ = std::move(*yanlis);
    svr_ = sunucuKur(dogru_, false);
    yanlisSvr_ = sunucuKur(yanlis_, true);
    if (!svr_->is_valid() || !yanlisSvr_->is_valid()) {
      hata = "TLS sunucusu kurulamadı";
      return false;
    }
    int p1 = svr_->bind_to_any_port("127.0.0.1");
    int p2 = yanlisSvr_->bind_to_any_port("127.0.0.1");
    if (p1 <= 0 || p2 <= 0) {
      hata = "127.0.0.1 üzerinde dinlenemedi";
      return false;
    }
    adresler_.adres = "https://127.0.0.1:" + std::to_string(p1);
    adresler_.yanlisAdres = "https://127.0.0.1:" + std::to_string(p2);
    t1_ = std::thread([this] { svr_->listen_after_bind(); });
    t2_ = std::thread([this] { yanlisSvr_->listen_after_bind(); });
    return true;
  }

  void Durdur() {
    {
      std::lock_guard k(mu_);
      durduruluyor_ = true;
    }
    cv_.notify_all();
    if (svr_) svr_->stop();
    if (yanlisSvr_) yanlisSvr_->stop();
    if (t1_.joinable()) t1_.join();
    if (t2_.joinable()) t2_.join();
  }

  const Adresler& Adres() const { return adresler_; }
  bool DenetimMi() const { return denetim_; }

 private:
  std::unique_ptr<httplib::SSLServer> sunucuKur(Sertifika& c, bool yanlisMi) {
    auto svr = std::make_unique<httplib::SSLServer>([&c](SSL_CTX& ctx) {
      SSL_CTX_set_min_proto_version(&ctx, TLS1_2_VERSION);
      return SSL_CTX_use_certificate(&ctx, c.x.get()) == 1 && SSL_CTX_use_PrivateKey(&ctx, c.anahtar.get()) == 1;
    });
    svr->new_task_queue = [] { return new httplib::ThreadPool(4); };
    svr->set_keep_alive_timeout(2);
    // Reply headers and body go out in separate writes; without this Nagle
    // and delayed ACKs add 40 ms to every request.
    svr->set_tcp_nodelay(true);
    for (const char* yol : {"/api/v1/ajan/tanit", "/api/v1/ajan/eslesme-kodu", "/api/v1/ajan/kayit",
                            "/api/v1/ajan/durum", "/api/v1/ajan/donanim"}) {
      std::string y = yol;
      svr->Post(yol, [this, y, yanlisMi](const httplib::Request& q, httplib::Response& r) { ajan(y, yanlisMi, q, r); });
    }
    if (!yanlisMi) denetimYollari(*svr);
    return svr;
  }

  // ---- agent paths

  void ajan(const std::string& yol, bool yanlisMi, const httplib::Request& q, httplib::Response& r) {
    std::optional<Ariza> a;
    {
      std::lock_guard k(mu_);
      Istek kayit{yol, q.get_header_value("Authorization"), q.get_header_value("Content-Type"), q.body};
      (yanlisMi ? yanlisIstekler_ : istekler_).push_back(std::move(kayit));
      if (yanlisMi) {
        r.set_content("{}", "application/json");
        return;
      }
      auto& kuyruk = arizalar_[yol];
      if (!kuyruk.empty()) {
        a = kuyruk.front();
        if (--kuyruk.front().adet <= 0) kuyruk.pop_front();
      }
    }
    if (a && a->gecikmeMs > 0) {
      std::unique_lock k(mu_);
      cv_.wait_for(k, std::chrono::milliseconds(a->gecikmeMs), [this] { return durduruluyor_; });
    }
    bool hataOnce = a && !a->sakla && (a->tur == "durum" || a->tur == "json_degil" || a->tur == "kopar");
    if (hataOnce) {
      arizaYaniti(*a, r);
      return;
    }
    if (yol != "/api/v1/ajan/tanit" && !yetkili(q.get_header_value("Authorization"))) {
      r.status = 401;
      r.set_content(R"({"hata":"yetkisiz"})", "application/json");
      return;
    }
    int durum = 200;
    std::string govde;
    if (!isle(yol, q.body, a, durum, govde)) {
      r.status = durum;
      r.set_content(govde, "application/json");
      return;
    }
    if (a && a->sakla && (a->tur == "durum" || a->tur == "json_degil" || a->tur == "kopar")) {
      arizaYaniti(*a, r);
      return;
    }
    r.status = durum;
    r.set_content(govde, "application/json");
  }

  void arizaYaniti(const Ariza& a, httplib::Response& r) {
    if (a.tur == "durum") {
      r.status = a.durum;
      r.set_content(a.govde.value_or(""), "application/json");
    } else if (a.tur == "json_degil") {
      r.status = 200;
      r.set_content(a.govde.value_or("bu bir json değil <"), "application/json");
    } else {
      auto govde = std::make_shared<std::string>(a.govde.value_or(std::string(R"({"son_no":0,"dolgu":")") +
                                                                  std::string(4096, 'x') + "\"}"));
      r.status = 200;
      r.set_content_provider(govde->size(), "application/json",
                             [govde](size_t, size_t, httplib::DataSink& sink) {
                               sink.write(govde->data(), govde->size() / 2);
                               return false;
                             });
    }
  }

  bool yetkili(const std::string& yetki) {
    constexpr std::string_view on = "Bearer ";
    if (!temel::BasliyorMu(yetki, on)) return false;
    std::string anahtar = yetki.substr(on.size());
    std::lock_guard k(mu_);
    if (!sabitAnahtar_.empty() && anahtar == sabitAnahtar_) return true;
    return verilen_.contains(anahtar);
  }

  // Handles an authorised request; false with durum/govde set on a refusal.
  bool isle(const std::string& yol, const std::string& govdeMetni, const std::optional<Ariza>& a, int& durum,
            std::string& govde) {
    json istek = json::parse(govdeMetni, nullptr, false);
    if (istek.is_discarded() || !istek.is_object()) {
      durum = 400;
      govde = R"({"hata":"geçersiz json"})";
      return false;
    }
    if (yol == "/api/v1/ajan/tanit") {
      std::string anahtar = rastgeleAnahtar();
      std::string sunucu = istek.value("sunucu", "");
      std::string id;
      {
        std::lock_guard k(mu_);
        verilen_[anahtar] = sunucu;
        id = "ajan-" + std::to_string(++sayac_);
      }
      if (m_.s.yazdir) yaz("tanit " + sunucu + " " + istek.value("parmak_izi", "") + " -> " + id);
      govde = json{{"ajan_id", id}, {"anahtar", anahtar}}.dump();
      return true;
    }
    if (yol == "/api/v1/ajan/eslesme-kodu") {
      std::lock_guard k(mu_);
      if (eslesmeYaniti_) {
        govde = *eslesmeYaniti_;
      } else {
        auto bitis = temel::Zaman::Simdi().Ekle(std::chrono::minutes(10));
        govde = json{{"sunucu_kimlik", "KV-TEST-PANL-0001"}, {"kod", "123456"}, {"bitis", temel::Rfc3339(bitis)},
                     {"eslesmis", false}}
                    .dump();
      }
      return true;
    }
    if (yol == "/api/v1/ajan/durum") {
      if (m_.s.yazdir) yaz("durum " + istek.value("sunucu", "") + " ayar_surum " + istek.value("ayar_surum", json(0)).dump());
      std::lock_guard k(mu_);
      govde = durumYaniti_;
      return true;
    }
    if (yol == "/api/v1/ajan/donanim") {
      if (m_.s.yazdir) yaz("donanim " + istek.value("isletim", ""));
      govde = "{}";
      return true;
    }
    // kayit
    auto ogeler = DiziElemanlari(govdeMetni, "kayitlar");
    if (!ogeler) {
      durum = 400;
      govde = R"({"hata":"kayitlar dizisi yok"})";
      return false;
    }
    std::string sunucu = istek.value("sunucu", "");
    std::vector<Kayit> yeni;
    for (std::string& ham : *ogeler) {
      json k = json::parse(ham, nullptr, false);
      uint64_t no = 0;
      if (k.is_object() && k.contains("no") && k["no"].is_number_unsigned()) no = k["no"].get<uint64_t>();
      if (m_.s.yazdir) {
        std::string tur, ayrinti;
        if (k.is_object() && k.contains("olay") && k["olay"].is_object()) {
          const json& o = k["olay"];
          tur = o.value("tur", "");
          ayrinti = o.value("yol", "");
          if (ayrinti.empty()) ayrinti = o.value("program", "");
        }
        yaz("kayit #" + std::to_string(no) + " " + tur + " " + ayrinti);
      }
      yeni.push_back(Kayit{no, std::move(ham), sunucu});
    }
    uint64_t ilk = yeni.empty() ? 0 : yeni.front().no;
    uint64_t son = yeni.empty() ? 0 : yeni.back().no;
    {
      std::lock_guard k(mu_);
      for (auto& x : yeni) kayitlar_.push_back(std::move(x));
    }
    json y = json::object();
    y["son_no"] = son;
    if (a && a->tur == "son_no") {
      if (a->sonNo == "alt") y["son_no"] = ilk - 1;
      else if (a->sonNo == "ust") y["son_no"] = son + 1;
      else if (a->sonNo == "yok") y = json::object();
      else if (a->sonNo == "kismi") y["son_no"] = son - a->k;
    }
    govde = y.dump();
    return true;
  }

  // ---- control paths

  void denetimYollari(httplib::SSLServer& svr) {
    auto jsonYanit = [](httplib::Response& r, const json& j) { r.set_content(j.dump(), "application/json"); };
    svr.Post("/_test/yeni", [this, jsonYanit](const httplib::Request&, httplib::Response& r) {
      std::string hata;
      Ornek* o = m_.yeni(hata);
      if (!o) {
        r.status = 500;
        jsonYanit(r, json{{"hata", hata}});
        return;
      }
      const Adresler& a = o->Adres();
      jsonYanit(r, json{{"adres", a.adres}, {"pin", a.pin}, {"yanlis_adres", a.yanlisAdres}, {"yanlis_pin", a.yanlisPin}});
    });
    svr.Post("/_test/ariza", [this, jsonYanit](const httplib::Request& q, httplib::Response& r) {
      json j = json::parse(q.body, nullptr, false);
      if (j.is_discarded() || !j.is_object() || !j.contains("yol") || !j.contains("tur")) {
        r.status = 400;
        jsonYanit(r, json{{"hata", "ariza: yol ve tur gerekli"}});
        return;
      }
      Ariza a;
      try {
        a.yol = j.at("yol").get<std::string>();
        a.tur = j.at("tur").get<std::string>();
        a.adet = j.value("adet", 1);
        a.durum = j.value("durum", 500);
        if (j.contains("govde")) a.govde = j["govde"].get<std::string>();
        a.gecikmeMs = j.value("gecikme_ms", 0);
        a.sonNo = j.value("son_no", "");
        a.k = j.value("k", uint64_t{0});
        a.sakla = j.value("sakla", false);
      } catch (const std::exception& e) {
        r.status = 400;
        jsonYanit(r, json{{"hata", std::string("ariza: ") + e.what()}});
        return;
      }
      static const std::vector<std::string> turler = {"durum", "json_degil", "kopar", "gecikme", "son_no"};
      if (std::find(turler.begin(), turler.end(), a.tur) == turler.end() || a.adet < 1) {
        r.status = 400;
        jsonYanit(r, json{{"hata", "ariza: bilinmeyen tur"}});
        return;
      }
      std::lock_guard k(mu_);
      arizalar_[a.yol].push_back(a);
      jsonYanit(r, json::object());
    });
    // Reads answer GET and POST alike: the agent's client only posts.
    auto istekler = [this, jsonYanit](const httplib::Request&, httplib::Response& r) {
      auto liste = [](const std::vector<Istek>& v) {
        json d = json::array();
        for (const auto& i : v)
          d.push_back(json{{"yol", i.yol}, {"yetki", i.yetki}, {"icerik_turu", i.icerikTuru}, {"govde", i.govde}});
        return d;
      };
      std::lock_guard k(mu_);
      jsonYanit(r, json{{"istekler", liste(istekler_)}, {"yanlis_istekler", liste(yanlisIstekler_)}});
    };
    svr.Get("/_test/istekler", istekler);
    svr.Post("/_test/istekler", istekler);
    auto kayitlar = [this, jsonYanit](const httplib::Request&, httplib::Response& r) {
      json d = json::array();
      std::lock_guard k(mu_);
      for (const auto& x : kayitlar_) d.push_back(json{{"no", x.no}, {"ham", x.ham}, {"sunucu", x.sunucu}});
      jsonYanit(r, json{{"kayitlar", d}});
    };
    svr.Get("/_test/kayitlar", kayitlar);
    svr.Post("/_test/kayitlar", kayitlar);
    svr.Post("/_test/sifirla", [this, jsonYanit](const httplib::Request&, httplib::Response& r) {
      std::lock_guard k(mu_);
      istekler_.clear();
      yanlisIstekler_.clear();
      kayitlar_.clear();
      arizalar_.clear();
      jsonYanit(r, json::object());
    });
    svr.Post("/_test/anahtar", [this, jsonYanit](const httplib::Request& q, httplib::Response& r) {
      json j = json::parse(q.body, nullptr, false);
      if (j.is_discarded() || !j.is_object() || !j.contains("anahtar") || !j["anahtar"].is_string()) {
        r.status = 400;
        jsonYanit(r, json{{"hata", "anahtar: metin gerekli"}});
        return;
      }
      std::lock_guard k(mu_);
      sabitAnahtar_ = j["anahtar"].get<std::string>();
      jsonYanit(r, json::object());
    });
    svr.Post("/_test/eslesme-yaniti", [this, jsonYanit](const httplib::Request& q, httplib::Response& r) {
      if (json::parse(q.body, nullptr, false).is_discarded()) {
        r.status = 400;
        jsonYanit(r, json{{"hata", "geçersiz json"}});
        return;
      }
      std::lock_guard k(mu_);
      eslesmeYaniti_ = q.body;
      jsonYanit(r, json::object());
    });
    svr.Post("/_test/durum-yaniti", [this, jsonYanit](const httplib::Request& q, httplib::Response& r) {
      if (json::parse(q.body, nullptr, false).is_discarded()) {
        r.status = 400;
        jsonYanit(r, json{{"hata", "geçersiz json"}});
        return;
      }
      std::lock_guard k(mu_);
      durumYaniti_ = q.body;
      jsonYanit(r, json::object());
    });
    svr.Post("/_test/kapat", [this, jsonYanit](const httplib::Request&, httplib::Response& r) {
      if (denetim_) {
        r.status = 400;
        jsonYanit(r, json{{"hata", "denetim örneği kapatılamaz"}});
        return;
      }
      m_.kapat(this);
      jsonYanit(r, json::object());
    });
  }

  Merkez::Ic& m_;
  const bool denetim_;
  Adresler adresler_;
  Sertifika dogru_, yanlis_;
  std::unique_ptr<httplib::SSLServer> svr_, yanlisSvr_;
  std::thread t1_, t2_;

  std::mutex mu_;
  std::condition_variable cv_;
  bool durduruluyor_ = false;
  std::string sabitAnahtar_;
  std::map<std::string, std::string> verilen_;  // key -> computer name
  uint64_t sayac_ = 0;
  std::vector<Istek> istekler_, yanlisIstekler_;
  std::vector<Kayit> kayitlar_;
  std::map<std::string, std::deque<Ariza>> arizalar_;
  std::string durumYaniti_ = R"({"ayar_surum":0})";
  std::optional<std::string> eslesmeYaniti_;
};

Ornek* Merkez::Ic::yeni(std::string& hata) {
  auto o = std::make_unique<Ornek>(*this, false);
  if (!o->Baslat(hata)) return nullptr;
  std::lock_guard k(mu);
  if (bitti) {
    hata = "panel duruyor";
    return nullptr;
  }
  ornekler.push_back(std::move(o));
  return ornekler.back().get();
}

void Merkez::Ic::kapat(Ornek* o) {
  std::lock_guard k(mu);
  for (auto it = ornekler.begin(); it != ornekler.end(); ++it) {
    if (it->get() == o) {
      durdurulacak.push_back(std::move(*it));
      ornekler.erase(it);
      cv.notify_all();
      return;
    }
  }
}

void Merkez::Ic::bic() {
  std::unique_lock k(mu);
  while (true) {
    cv.wait(k, [this] { return bitti || !durdurulacak.empty(); });
    while (!durdurulacak.empty()) {
      auto o = std::move(durdurulacak.front());
      durdurulacak.pop_front();
      k.unlock();
      o.reset();
      k.lock();
    }
    if (bitti) return;
  }
}

std::unique_ptr<Merkez> Merkez::Baslat(const Secenekler& s, std::string& hata) {
  auto ic = std::make_unique<Ic>();
  ic->s = s;
  auto o = std::make_unique<Ornek>(*ic, true);
  if (!o->Baslat(hata)) return nullptr;
  ic->denetim = o->Adres();
  ic->ornekler.push_back(std::move(o));
  ic->bicici = std::thread([p = ic.get()] { p->bic(); });
  return std::unique_ptr<Merkez>(new Merkez(std::move(ic)));
}

Merkez::Merkez(std::unique_ptr<Ic> ic) : ic_(std::move(ic)) {}
Merkez::~Merkez() { Durdur(); }
const Adresler& Merkez::Denetim() const { return ic_->denetim; }

void Merkez::Durdur() {
  if (!ic_) return;
  {
    std::lock_guard k(ic_->mu);
    ic_->bitti = true;
  }
  ic_->cv.notify_all();
  if (ic_->bicici.joinable()) ic_->bicici.join();
  std::vector<std::unique_ptr<Ornek>> kalan;
  {
    std::lock_guard k(ic_->mu);
    kalan = std::move(ic_->ornekler);
  }
  kalan.clear();
  ic_.reset();
}

}  // namespace testpanel
