// Command dispatch, options, usage and the start-up of the run commands.
#include "cmd/client/komutlar.hpp"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "istemci/ajan.hpp"
#include "temel/bicim.hpp"
#include "temel/dosya.hpp"
#include "temel/log.hpp"
#include "temel/sistem.hpp"

namespace client {

namespace {

constexpr uint64_t kLogSiniri = 2 * 1024 * 1024;  // 2 MiB: kept at exactly this size

[[noreturn]] void olumcul(const std::string& satir) {
  temel::Log(satir);
  std::exit(1);
}

[[noreturn]] void kullanim() {
  temel::StderrYaz(temel::Bicim("Kestrovane Client %s\n", kSurum));
  temel::StderrYaz("Komutlar: kur, kaldir, calistir, hizmet, eslestir, buluta-bagla, lisans, ayar-olustur\n");
  temel::StderrYaz("Ayrıntı için: client <komut> -h\n");
  std::exit(2);
}

struct SecenekTanimi {
  const char* ad;
  bool bayrak;
  const char* yardim;
};
const SecenekTanimi kSecenekler[] = {
    {"ayar", false, "ayar dosyası"},
    {"ini", false, "eslestir: sonucu ekrana değil bu INI dosyasına yaz (kurulum programı kullanır)"},
    {"kutu", true, "eslestir: sonucu yerel bir Windows diyaloğunda göster (kurulum programı kullanır)"},
    {"yenile", true, "buluta-bagla: mevcut kimliği silip yeniden kayıt ol"},
};

std::string secenekListesi(const std::string& komut, const std::string& varsayilanAyar) {
  std::string s = "Kullanım: client " + komut + " [seçenekler]\n";
  for (const auto& t : kSecenekler) {
    s += std::string("  -") + t.ad + (t.bayrak ? "" : " metin") + "\n    \t" + t.yardim;
    if (std::string(t.ad) == "ayar")
      s += " (varsayılan \"" + varsayilanAyar + "\")";
    else if (t.bayrak)
      s += " (varsayılan false)";
    else
      s += " (varsayılan \"\")";
    s += "\n";
  }
  return s;
}

// One or two dashes; the value after "=" or as the next argument; flags need
// no value but accept =true/=false; the first argument that is not an option
// ends the options ("--" too); the rest is ignored.
Secenekler secenekleriAyristir(const std::string& komut, const std::vector<std::string>& a) {
  Secenekler s;
  s.ayar = varsayilanAyarYolu();
  auto hata = [&](const std::string& m) {
    temel::StderrYaz(m + "\n");
    temel::StderrYaz(secenekListesi(komut, varsayilanAyarYolu()));
    std::exit(2);
  };
  for (size_t i = 1; i < a.size(); ++i) {
    std::string_view arg = a[i];
    if (arg.size() < 2 || arg[0] != '-') break;
    size_t tire = arg[1] == '-' ? 2 : 1;
    if (tire == 2 && arg.size() == 2) break;  // "--"
    std::string_view ad = arg.substr(tire);
    if (ad.empty() || ad[0] == '-' || ad[0] == '=') hata("hatalı seçenek sözdizimi: " + std::string(arg));
    std::optional<std::string> deger;
    if (auto p = ad.find('='); p != std::string_view::npos) {
      deger = std::string(ad.substr(p + 1));
      ad = ad.substr(0, p);
    }
    if (ad == "h" || ad == "help") {
      temel::StderrYaz(secenekListesi(komut, varsayilanAyarYolu()));
      std::exit(0);
    }
    const SecenekTanimi* tanim = nullptr;
    for (const auto& t : kSecenekler)
      if (ad == t.ad) tanim = &t;
    if (!tanim) hata("tanımsız seçenek: -" + std::string(ad));
    if (tanim->bayrak) {
      bool v = true;
      if (deger) {
        if (*deger == "true" || *deger == "1" || *deger == "t" || *deger == "TRUE" || *deger == "True")
          v = true;
        else if (*deger == "false" || *deger == "0" || *deger == "f" || *deger == "FALSE" || *deger == "False")
          v = false;
        else
          hata("-" + std::string(ad) + " için geçersiz değer \"" + *deger + "\": true ya da false olmalı");
      }
      (ad == "kutu" ? s.kutu : s.yenile) = v;
    } else {
      if (!deger) {
        if (i + 1 >= a.size()) hata("seçeneğin değeri yok: -" + std::string(ad));
        deger = a[++i];
      }
      (ad == "ayar" ? s.ayar : s.ini) = *deger;
    }
  }
  return s;
}

[[noreturn]] void henuzYok(const std::string& komut) {
  olumcul(temel::Bicim("%s: bu komut bu sürümde henüz kullanılamıyor", komut));
}

int ayarOlustur(const std::string& yol) {
  if (temel::VarMi(yol)) {
    temel::StdoutYaz("Ayar dosyası zaten var: " + yol + "\n");
    return 0;
  }
  if (auto r = ayar::Kaydet(ayar::Varsayilan(), yol); !r)
    olumcul(temel::Bicim("ayar dosyası oluşturulamadı: %v", r.error()));
  temel::StdoutYaz("Ayar dosyası oluşturuldu: " + yol + "\n");
  return 0;
}

}  // namespace

std::string varsayilanAyarYolu() {
  auto exe = temel::CalistirilabilirYolu();
  if (!exe) return "ayarlar.json";
  auto klasor = temel::Yol(*exe).parent_path();
  return temel::YolBirlestir(temel::YolMetni(klasor), "ayarlar.json");
}

ayar::Ayar ayarYukle(const std::string& yol) {
  auto a = ayar::Oku(yol);
  if (!a) olumcul(temel::Bicim("ayar dosyası (%s): %v", yol, a.error()));
  if (auto r = ayar::Dogrula(*a); !r) olumcul(temel::Bicim("ayar hatası: %v", r.error()));
  return std::move(*a);
}

void logKur(bool hizmet, const ayar::Ayar& a) {
  if (a.veri_klasoru.empty()) return;
  (void)temel::KlasorOlustur(a.veri_klasoru, false);
  auto d = temel::Dosya::Ac(temel::YolBirlestir(a.veri_klasoru, "ajan.log"), {temel::Dosya::Kip::Ekle, false});
  if (!d) {
    temel::Logf("log dosyası açılamadı: %v", d.error());
    return;
  }
  if (auto boyut = d->Boyut(); boyut && *boyut > kLogSiniri) {
    (void)d->Kes(0);
    (void)d->Konum(0);
  }
  temel::LogDosyaKur(std::move(*d), !hizmet);
  temel::Logf("==== Kestrovane Client %s başladı (hizmet=%v) ====", kSurum, hizmet);
}

std::string hostAdi(const ayar::Ayar& a) { return ayar::BilgisayarAdi(a); }

int calistir(const std::string& ayarYolu, bool hizmet) {
  ayar::Ayar a = ayarYukle(ayarYolu);
  logKur(hizmet, a);
  auto ajan = istemci::Ajan::Yeni(kSurum, a);
  if (!ajan) olumcul(temel::Bicim("ajan kurulamadı: %v", ajan.error()));
  (*ajan)->AyarYolu = ayarYolu;
  if (hizmet) {
    // The service host joins in a later step; until then the service start
    // fails the way a start outside the service control manager does.
    olumcul("hizmet: Windows hizmet denetimi bu sürümde henüz yok");
  }
  platform::SinyalKapsami sinyal;
  auto r = (*ajan)->Calistir(sinyal.Baglam());
  if (!r && !sinyal.Baglam().Bitti()) olumcul(temel::Bicim("ajan: %v", r.error()));
  return 0;
}

int Giris(const std::vector<std::string>& a) {
  if (a.empty()) kullanim();
  const std::string& komut = a[0];
  static const char* const kKomutlar[] = {"kur",      "kaldir",       "calistir", "hizmet",
                                          "eslestir", "buluta-bagla", "lisans",   "ayar-olustur"};
  bool bilinen = false;
  for (const char* k : kKomutlar) bilinen = bilinen || komut == k;
  if (!bilinen) kullanim();
  Secenekler s = secenekleriAyristir(komut, a);
  if (komut == "calistir") return calistir(s.ayar, false);
  if (komut == "hizmet") return calistir(s.ayar, true);
  if (komut == "ayar-olustur") return ayarOlustur(s.ayar);
  if (komut == "kaldir") olumcul("hizmet kaldırılamadı: bu sürümde henüz kullanılamıyor");
  henuzYok(komut);
}

}  // namespace client
