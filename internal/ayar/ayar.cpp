// Settings defaults, reading with the merge rules, validation and the
// byte-exact indented file; see ayar.hpp.
#include "ayar/ayar.hpp"

#include <filesystem>

#include "temel/dosya.hpp"
#include "temel/metin.hpp"
#include "temel/sistem.hpp"

namespace ayar {

namespace json = temel::json;
using temel::Durum;
using temel::JsonYazici;

namespace {

std::vector<std::string> webHaricVarsayilan() {
  return {
      // Background traffic of the operating system's maker.
      "microsoft.com", "windows.com", "windowsupdate.com", "msftconnecttest.com", "msftncsi.com", "office.com",
      "office.net", "live.com", "bing.com", "msedge.net",
      // A large content-delivery network.
      "akamaiedge.net", "akamaitechnologies.com", "akamaihd.net", "akamaized.net",
      // A cloud provider's and a social network's content-delivery networks.
      "cloudfront.net", "fbcdn.net",
      // A search company: static content, interfaces, user content, advertising, analytics.
      "gstatic.com", "googleapis.com", "googleusercontent.com", "doubleclick.net", "google-analytics.com",
      // Special names.
      "in-addr.arpa", "ip6.arpa", "local", "localhost"};
}

std::vector<std::string> tehlikeliVarsayilan() {
  return {".exe", ".scr", ".pif", ".com", ".bat", ".cmd", ".ps1", ".vbs", ".vbe", ".js",   ".jse",
          ".wsf", ".wsh", ".hta", ".msi", ".jar", ".iso", ".img", ".docm", ".xlsm", ".pptm", ".lnk"};
}

// ---- reading ----

// The member as an object to merge into a sub-record: absent or null keeps
// the defaults (nullptr), another type is an error.
temel::Sonuc<const json::Deger*> altNesne(const json::Deger& v, std::string_view ad) {
  const json::Deger* d = json::Uye(v, ad);
  if (!d || d->is_null()) return nullptr;
  if (auto r = json::NesneMi(*d, ad); !r) return std::unexpected(r.error());
  return d;
}

#define KV_OKU(nesne, alan)                                       \
  if (auto r = json::Oku(nesne, #alan, hedef.alan); !r) return r;

Durum oku(const json::Deger& v, Izleme& hedef) {
  KV_OKU(v, oturum)
  KV_OKU(v, uygulama)
  KV_OKU(v, usb)
  KV_OKU(v, usb_dosya)
  KV_OKU(v, yazdirma)
  KV_OKU(v, web)
  KV_OKU(v, uygulama_haric)
  KV_OKU(v, web_haric)
  return {};
}
Durum oku(const json::Deger& v, Engel& hedef) {
  KV_OKU(v, usb)
  KV_OKU(v, beyaz_usb)
  KV_OKU(v, uygulama)
  KV_OKU(v, site)
  KV_OKU(v, kelime)
  return {};
}
Durum oku(const json::Deger& v, Eposta& hedef) {
  KV_OKU(v, outlook)
  KV_OKU(v, tehlikeli_uzantilar)
  KV_OKU(v, kullaniciyi_uyar)
  return {};
}
Durum oku(const json::Deger& v, Saglik& hedef) {
  KV_OKU(v, izle)
  KV_OKU(v, disk_doluluk_yuzde)
  return {};
}
Durum oku(const json::Deger& v, Mudahale& hedef) {
  KV_OKU(v, mod)
  KV_OKU(v, adimlar)
  KV_OKU(v, kuru_calisma)
  return {};
}
Durum oku(const json::Deger& v, EpostaUyari& hedef) {
  KV_OKU(v, aktif)
  KV_OKU(v, sunucu)
  KV_OKU(v, port)
  KV_OKU(v, kullanici)
  KV_OKU(v, sifre)
  KV_OKU(v, kimden)
  KV_OKU(v, kime)
  return {};
}
Durum oku(const json::Deger& v, Telegram& hedef) {
  KV_OKU(v, aktif)
  KV_OKU(v, token)
  KV_OKU(v, sohbet_id)
  return {};
}
Durum oku(const json::Deger& v, Kvkk& hedef) {
  KV_OKU(v, aydinlatma_goster)
  KV_OKU(v, metin)
  return {};
}
Durum oku(const json::Deger& v, Hedef& hedef) {
  KV_OKU(v, ad)
  KV_OKU(v, tur)
  KV_OKU(v, adres)
  KV_OKU(v, anahtar)
  KV_OKU(v, sunucu_sertifika_parmak_izi)
  return {};
}

Durum oku(const json::Deger& v, Uyari& hedef);

template <class T>
Durum altOku(const json::Deger& v, std::string_view ad, T& hedef) {
  auto d = altNesne(v, ad);
  if (!d) return std::unexpected(d.error());
  if (*d) return oku(**d, hedef);
  return {};
}

Durum oku(const json::Deger& v, Uyari& hedef) {
  KV_OKU(v, ekran)
  if (auto r = altOku(v, "eposta_uyari", hedef.eposta_uyari); !r) return r;
  return altOku(v, "telegram", hedef.telegram);
}

Durum hedeflerOku(const json::Deger& v, std::vector<Hedef>& hedef) {
  const json::Deger* d = json::Uye(v, "hedefler");
  if (!d) return {};
  if (d->is_null()) {
    hedef.clear();
    return {};
  }
  if (!d->is_array()) return temel::HataVer("\"hedefler\" alanı dizi olmalı");
  std::vector<Hedef> liste;
  for (auto& e : *d) {
    Hedef h;  // elements start empty, not from any default
    if (!e.is_null()) {
      if (auto r = json::NesneMi(e, "hedefler"); !r) return r;
      if (auto r = oku(e, h); !r) return r;
    }
    liste.push_back(std::move(h));
  }
  hedef = std::move(liste);
  return {};
}

// ---- writing ----

void listeYaz(JsonYazici& y, std::string_view ad, const Liste& l) { y.Anahtar(ad).MetinDizisi(l); }
void bosDegilseListe(JsonYazici& y, std::string_view ad, const Liste& l) {
  if (l && !l->empty()) y.Anahtar(ad).MetinDizisi(*l);
}

}  // namespace

Ayar Varsayilan() {
  Ayar a;
  a.veri_klasoru = std::string(VarsayilanVeriKlasoru());
  a.bulut_adres = std::string(VarsayilanBulutAdres);
  a.kimlik_entropi = std::string(VarsayilanKimlikEntropi);
  a.izleme.web_haric = webHaricVarsayilan();
  a.eposta.tehlikeli_uzantilar = tehlikeliVarsayilan();
  a.mudahale.adimlar = std::vector<std::string>{"mesaj_goster"};
  return a;
}

std::string Ayar::BulutHedefAdresi() const {
  std::string_view s = temel::Kirp(bulut_adres);
  while (!s.empty() && s.back() == '/') s.remove_suffix(1);
  if (s.empty()) return std::string(VarsayilanBulutAdres);
  return std::string(s);
}

std::string BilgisayarAdi(const Ayar& a) { return a.sunucu.empty() ? temel::HostAdi() : a.sunucu; }

std::string Ayar::KimlikEntropisi() const {
  return kimlik_entropi.empty() ? std::string(VarsayilanKimlikEntropi) : kimlik_entropi;
}

Durum JsonOku(const json::Deger& v, Ayar& hedef) {
  if (v.is_null()) return {};
  if (!v.is_object()) return temel::HataVer("ayar kaydı bir JSON nesnesi olmalı");
  KV_OKU(v, sunucu)
  KV_OKU(v, ayar_surum)
  if (auto r = altOku(v, "izleme", hedef.izleme); !r) return r;
  if (auto r = altOku(v, "engel", hedef.engel); !r) return r;
  if (auto r = altOku(v, "eposta", hedef.eposta); !r) return r;
  if (auto r = altOku(v, "saglik", hedef.saglik); !r) return r;
  if (auto r = altOku(v, "mudahale", hedef.mudahale); !r) return r;
  if (auto r = altOku(v, "uyari", hedef.uyari); !r) return r;
  if (auto r = altOku(v, "kvkk", hedef.kvkk); !r) return r;
  if (auto r = hedeflerOku(v, hedef.hedefler); !r) return r;
  KV_OKU(v, veri_klasoru)
  KV_OKU(v, saklama_gunu)
  KV_OKU(v, bulut_adres)
  KV_OKU(v, bulut_sertifika_parmak_izi)
  KV_OKU(v, kimlik_entropi)
  return {};
}
#undef KV_OKU

temel::Sonuc<Ayar> Oku(std::string_view yol) {
  auto metin = temel::DosyaOku(yol);
  if (!metin) {
    if (temel::YokHatasiMi(metin.error())) return Varsayilan();
    return std::unexpected(metin.error());
  }
  Ayar a = Varsayilan();
  auto d = json::Ayristir(*metin);
  if (!d) return temel::SarVer("ayar dosyası bozuk: %w", d.error());
  if (auto r = JsonOku(*d, a); !r) return temel::SarVer("ayar dosyası bozuk: %w", r.error());
  return a;
}

Durum Dogrula(const Ayar& a) {
  if (a.veri_klasoru.empty()) return temel::HataVer("veri klasörü boş");
  const auto& u = a.engel.usb;
  if (!(u.empty() || u == "izle" || u == "engelle" || u == "salt_okunur"))
    return temel::HataVer("geçersiz USB modu: " + u);
  const auto& m = a.mudahale.mod;
  if (!(m.empty() || m == "sor" || m == "otomatik" || m == "yalnizca_uyar"))
    return temel::HataVer("geçersiz müdahale modu: " + m);
  return {};
}

void JsonYaz(JsonYazici& y, const Ayar& a) {
  y.NesneBasla();
  y.Alan("sunucu", a.sunucu).Alan("ayar_surum", a.ayar_surum);

  const auto& i = a.izleme;
  y.Anahtar("izleme").NesneBasla();
  y.Alan("oturum", i.oturum).Alan("uygulama", i.uygulama).Alan("usb", i.usb).Alan("usb_dosya", i.usb_dosya);
  y.Alan("yazdirma", i.yazdirma).Alan("web", i.web);
  bosDegilseListe(y, "uygulama_haric", i.uygulama_haric);
  bosDegilseListe(y, "web_haric", i.web_haric);
  y.NesneBitir();

  const auto& e = a.engel;
  y.Anahtar("engel").NesneBasla().Alan("usb", e.usb);
  listeYaz(y, "beyaz_usb", e.beyaz_usb);
  listeYaz(y, "uygulama", e.uygulama);
  listeYaz(y, "site", e.site);
  listeYaz(y, "kelime", e.kelime);
  y.NesneBitir();

  y.Anahtar("eposta").NesneBasla().Alan("outlook", a.eposta.outlook);
  listeYaz(y, "tehlikeli_uzantilar", a.eposta.tehlikeli_uzantilar);
  y.Alan("kullaniciyi_uyar", a.eposta.kullaniciyi_uyar).NesneBitir();

  y.Anahtar("saglik").NesneBasla().Alan("izle", a.saglik.izle);
  y.Alan("disk_doluluk_yuzde", a.saglik.disk_doluluk_yuzde).NesneBitir();

  y.Anahtar("mudahale").NesneBasla().Alan("mod", a.mudahale.mod);
  listeYaz(y, "adimlar", a.mudahale.adimlar);
  y.Alan("kuru_calisma", a.mudahale.kuru_calisma).NesneBitir();

  const auto& u = a.uyari;
  y.Anahtar("uyari").NesneBasla().Alan("ekran", u.ekran);
  const auto& eu = u.eposta_uyari;
  y.Anahtar("eposta_uyari").NesneBasla().Alan("aktif", eu.aktif).Alan("sunucu", eu.sunucu).Alan("port", eu.port);
  y.Alan("kullanici", eu.kullanici).Alan("sifre", eu.sifre).Alan("kimden", eu.kimden);
  listeYaz(y, "kime", eu.kime);
  y.NesneBitir();
  y.Anahtar("telegram").NesneBasla().Alan("aktif", u.telegram.aktif).Alan("token", u.telegram.token);
  y.Alan("sohbet_id", u.telegram.sohbet_id).NesneBitir();
  y.NesneBitir();

  y.Anahtar("kvkk").NesneBasla().Alan("aydinlatma_goster", a.kvkk.aydinlatma_goster);
  y.BosDegilse("metin", a.kvkk.metin).NesneBitir();

  if (!a.hedefler.empty()) {
    y.Anahtar("hedefler").DiziBasla();
    for (const auto& h : a.hedefler) {
      y.NesneBasla().Alan("ad", h.ad).Alan("tur", h.tur).Alan("adres", h.adres).Alan("anahtar", h.anahtar);
      y.BosDegilse("sunucu_sertifika_parmak_izi", h.sunucu_sertifika_parmak_izi).NesneBitir();
    }
    y.DiziBitir();
  }
  y.Alan("veri_klasoru", a.veri_klasoru).Alan("saklama_gunu", a.saklama_gunu);
  y.BosDegilse("bulut_adres", a.bulut_adres);
  y.BosDegilse("bulut_sertifika_parmak_izi", a.bulut_sertifika_parmak_izi);
  y.BosDegilse("kimlik_entropi", a.kimlik_entropi);
  y.NesneBitir();
}

std::string DosyaMetni(const Ayar& a) {
  JsonYazici y(2);
  JsonYaz(y, a);
  return y.Al();
}

Durum Kaydet(const Ayar& a, std::string_view yol) {
  auto klasor = temel::Yol(yol).parent_path();
  if (!klasor.empty())
    if (auto r = temel::KlasorOlustur(temel::YolMetni(klasor), false); !r) return r;
  return temel::AtomikYaz(yol, DosyaMetni(a), /*sahipOnly=*/true);
}

}  // namespace ayar
