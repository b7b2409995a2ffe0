// Wire form of the panel messages. The member order and the omission rules
// are written out per record rather than driven by a table, so that each
// record reads like its wire description.
#include "protokol/mesajlar.hpp"

namespace protokol {

namespace {

using temel::JsonYazici;
namespace json = temel::json;

template <class T>
std::string jsonMetni(const T& m) {
  JsonYazici y;
  m.JsonYaz(y);
  return y.Al();
}

// A list of records: null when never filled, otherwise its elements.
template <class T>
void liste(JsonYazici& y, std::string_view ad, const std::optional<std::vector<T>>& l) {
  y.Anahtar(ad);
  if (!l) {
    y.Null();
    return;
  }
  y.DiziBasla();
  for (const auto& e : *l) e.JsonYaz(y);
  y.DiziBitir();
}

// A list left out when it has no elements, whether null or empty.
template <class T>
void bosDegilseListe(JsonYazici& y, std::string_view ad, const std::optional<std::vector<T>>& l) {
  if (l && !l->empty()) liste(y, ad, l);
}

void bosDegilseMetinler(JsonYazici& y, std::string_view ad, const std::optional<std::vector<std::string>>& l) {
  if (l && !l->empty()) y.Anahtar(ad).MetinDizisi(*l);
}

void sifirDegilse(JsonYazici& y, std::string_view ad, int64_t v) {
  if (v != 0) y.Alan(ad, v);
}

temel::Durum nesneIcinde(const json::Deger& v, std::string_view ad) { return json::NesneMi(v, ad); }

}  // namespace

void TanitIstegi::JsonYaz(JsonYazici& y) const {
  y.NesneBasla();
  y.Alan("sunucu", sunucu).Alan("surum", surum).Alan("parmak_izi", parmak_izi);
  y.BosDegilse("urun", urun);
  y.NesneBitir();
}
std::string TanitIstegi::Json() const { return jsonMetni(*this); }

void KaydolYaniti::JsonYaz(JsonYazici& y) const {
  y.NesneBasla().Alan("ajan_id", ajan_id).Alan("anahtar", anahtar).NesneBitir();
}
std::string KaydolYaniti::Json() const { return jsonMetni(*this); }

void EslesmeKodu::JsonYaz(JsonYazici& y) const {
  y.NesneBasla();
  y.Alan("sunucu_kimlik", sunucu_kimlik);
  y.BosDegilse("kod", kod);
  y.Alan("bitis", bitis).Alan("eslesmis", eslesmis);
  y.BosDegilse("hesap", hesap);
  y.NesneBitir();
}
std::string EslesmeKodu::Json() const { return jsonMetni(*this); }

void AlanDurumu::JsonYaz(JsonYazici& y) const {
  y.NesneBasla().Alan("yol", yol).Alan("tur", tur).Alan("denetim", denetim);
  y.BosDegilse("mesaj", mesaj);
  y.NesneBitir();
}
std::string AlanDurumu::Json() const { return jsonMetni(*this); }

void EngelBilgisi::JsonYaz(JsonYazici& y) const {
  y.NesneBasla()
      .Alan("id", id)
      .Alan("adim", adim)
      .Alan("hedef", hedef)
      .Alan("zaman", zaman)
      .Alan("bitis", bitis)
      .Alan("neden", neden)
      .NesneBitir();
}
std::string EngelBilgisi::Json() const { return jsonMetni(*this); }

void KomutSonucu::JsonYaz(JsonYazici& y) const {
  y.NesneBasla().Alan("id", id).Alan("basari", basari).Alan("mesaj", mesaj).Alan("zaman", zaman).NesneBitir();
}
std::string KomutSonucu::Json() const { return jsonMetni(*this); }

void AjanDurum::JsonYaz(JsonYazici& y) const {
  y.NesneBasla();
  y.Alan("sunucu", sunucu).Alan("surum", surum).Alan("zaman", zaman).Alan("baslangic", baslangic);
  y.Alan("son_kayit_no", son_kayit_no).Alan("ayar_surum", ayar_surum);
  if (ayar) {
    y.Anahtar("ayar");
    ayar::JsonYaz(y, *ayar);
  }
  liste(y, "alanlar", alanlar);
  y.Anahtar("suruculer").MetinDizisi(suruculer);
  liste(y, "engeller", engeller);
  bosDegilseListe(y, "komut_sonuclari", komut_sonuclari);
  bosDegilseMetinler(y, "hatalar", hatalar);
  bosDegilseMetinler(y, "ipler", ipler);
  y.BosDegilse("sunucu_kimlik", sunucu_kimlik);
  y.NesneBitir();
}
std::string AjanDurum::Json() const { return jsonMetni(*this); }

void Komut::JsonYaz(JsonYazici& y) const {
  y.NesneBasla().Alan("id", id).Alan("tur", tur);
  y.BosDegilse("arg", arg);
  y.Alan("zaman", zaman).NesneBitir();
}
std::string Komut::Json() const { return jsonMetni(*this); }

void DurumYaniti::JsonYaz(JsonYazici& y) const {
  y.NesneBasla().Alan("ayar_surum", ayar_surum);
  if (ayar) {
    y.Anahtar("ayar");
    ayar::JsonYaz(y, *ayar);
  }
  bosDegilseListe(y, "komutlar", komutlar);
  y.NesneBitir();
}
std::string DurumYaniti::Json() const { return jsonMetni(*this); }

void DonanimDisk::JsonYaz(JsonYazici& y) const {
  y.NesneBasla().Alan("ad", ad);
  y.BosDegilse("seri_no", seri_no).BosDegilse("tur", tur).BosDegilse("veriyolu", veriyolu);
  y.Alan("boyut_gb", boyut_gb).Alan("saglik", saglik);
  y.BosDegilse("durum", durum);
  sifirDegilse(y, "sicaklik", sicaklik);
  sifirDegilse(y, "asinma", asinma);
  sifirDegilse(y, "okuma_hata", okuma_hata);
  sifirDegilse(y, "yazma_hata", yazma_hata);
  sifirDegilse(y, "calisma_saat", calisma_saat);
  y.NesneBitir();
}
std::string DonanimDisk::Json() const { return jsonMetni(*this); }

void DonanimBirim::JsonYaz(JsonYazici& y) const {
  y.NesneBasla().Alan("harf", harf);
  y.BosDegilse("etiket", etiket);
  y.Alan("boyut_gb", boyut_gb).Alan("bos_gb", bos_gb).NesneBitir();
}
std::string DonanimBirim::Json() const { return jsonMetni(*this); }

void DonanimSanal::JsonYaz(JsonYazici& y) const {
  y.NesneBasla().Alan("ad", ad).Alan("saglik", saglik);
  y.BosDegilse("durum", durum).BosDegilse("tur", tur);
  y.NesneBitir();
}
std::string DonanimSanal::Json() const { return jsonMetni(*this); }

void Donanim::JsonYaz(JsonYazici& y) const {
  y.NesneBasla().Alan("zaman", zaman);
  y.BosDegilse("uretici", uretici).BosDegilse("model", model).BosDegilse("seri_no", seri_no);
  y.BosDegilse("islemci", islemci);
  y.Alan("islemci_yuk", islemci_yuk).Alan("bellek_mb", bellek_mb).Alan("bos_bellek_mb", bos_bellek_mb);
  y.Alan("acilis", acilis);
  y.BosDegilse("isletim", isletim);
  liste(y, "diskler", diskler);
  liste(y, "birimler", birimler);
  bosDegilseListe(y, "sanal_diskler", sanal_diskler);
  bosDegilseListe(y, "denetleyiciler", denetleyiciler);
  if (sicakliklar && !sicakliklar->empty()) {
    y.Anahtar("sicakliklar").DiziBasla();
    for (double d : *sicakliklar) y.Ondalik(d);
    y.DiziBitir();
  }
  bosDegilseMetinler(y, "smart_uyari", smart_uyari);
  y.BosDegilse("hata", hata).BosDegilse("antivirus", antivirus);
  if (antivirus_guncel) y.Alan("antivirus_guncel", *antivirus_guncel);
  y.BosDegilse("guncelleme_durumu", guncelleme_durumu);
  sifirDegilse(y, "bekleyen_guncelleme", bekleyen_guncelleme);
  y.NesneBitir();
}
std::string Donanim::Json() const { return jsonMetni(*this); }

// Readers.

temel::Durum JsonOku(const json::Deger& v, KaydolYaniti& h) {
  if (auto d = nesneIcinde(v, "KaydolYaniti"); !d) return d;
  if (v.is_null()) return {};
  if (auto d = json::Oku(v, "ajan_id", h.ajan_id); !d) return d;
  return json::Oku(v, "anahtar", h.anahtar);
}

temel::Durum JsonOku(const json::Deger& v, EslesmeKodu& h) {
  if (auto d = nesneIcinde(v, "EslesmeKodu"); !d) return d;
  if (v.is_null()) return {};
  if (auto d = json::Oku(v, "sunucu_kimlik", h.sunucu_kimlik); !d) return d;
  if (auto d = json::Oku(v, "kod", h.kod); !d) return d;
  if (auto d = json::Oku(v, "bitis", h.bitis); !d) return d;
  if (auto d = json::Oku(v, "eslesmis", h.eslesmis); !d) return d;
  return json::Oku(v, "hesap", h.hesap);
}

temel::Durum JsonOku(const json::Deger& v, Komut& h) {
  if (auto d = nesneIcinde(v, "komut"); !d) return d;
  if (v.is_null()) return {};
  if (auto d = json::Oku(v, "id", h.id); !d) return d;
  if (auto d = json::Oku(v, "tur", h.tur); !d) return d;
  if (auto d = json::Oku(v, "arg", h.arg); !d) return d;
  return json::Oku(v, "zaman", h.zaman);
}

temel::Durum JsonOku(const json::Deger& v, DurumYaniti& h) {
  if (auto d = nesneIcinde(v, "DurumYaniti"); !d) return d;
  if (v.is_null()) return {};
  if (auto d = json::Oku(v, "ayar_surum", h.ayar_surum); !d) return d;
  if (const json::Deger* a = json::Uye(v, "ayar"); a && !a->is_null()) {
    if (auto d = json::NesneMi(*a, "ayar"); !d) return d;
    // Keys the panel leaves out keep the built-in defaults, exactly as in
    // the settings file, rather than turning collectors and lists off.
    ayar::Ayar yeni = h.ayar ? *h.ayar : ayar::Varsayilan();
    if (auto d = ayar::JsonOku(*a, yeni); !d) return d;
    h.ayar = std::move(yeni);
  }
  if (const json::Deger* k = json::Uye(v, "komutlar"); k && !k->is_null()) {
    if (!k->is_array()) return temel::HataVer("komutlar: dizi bekleniyordu");
    std::vector<Komut> komutlar;
    komutlar.reserve(k->size());
    for (const auto& e : *k) {
      Komut kmt;
      if (auto d = JsonOku(e, kmt); !d) return d;
      komutlar.push_back(std::move(kmt));
    }
    h.komutlar = std::move(komutlar);
  }
  return {};
}

}  // namespace protokol
