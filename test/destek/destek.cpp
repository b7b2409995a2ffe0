// Test support: every call is one pinned POST through the product's own
// client, so the Windows tests under Wine drive the Linux panel exactly as
// the agent would. Failures come back as values; the tests decide.
#include "destek.hpp"

#include <chrono>
#include <cstdlib>

#include "ag/https.hpp"
#include "temel/baglam.hpp"
#include "temel/bicim.hpp"
#include "temel/dosya.hpp"
#include "temel/json.hpp"

namespace testdestek {
namespace {

temel::Sonuc<std::string> gonder(const std::string& adres, const std::string& pin, std::string_view yol,
                                 std::string_view govde) {
  ag::Secenekler s;
  s.pin = pin;
  s.yanitSiniri = 64 << 20;
  s.toplamSure = std::chrono::seconds(20);
  s.baglantiTekrar = false;
  auto istemci = ag::Yeni(s);
  auto y = istemci->Post(temel::Baglam(), adres + std::string(yol), {{"Content-Type", "application/json"}}, govde);
  if (!y) return temel::SarVer(temel::Bicim("test paneli (%s): %w", yol), y.error());
  if (y->durum != 200) return temel::HataVer(temel::Bicim("test paneli %s: %d %s", yol, y->durum, y->govde));
  return std::move(y->govde);
}

temel::Sonuc<temel::json::Deger> nesne(const temel::Sonuc<std::string>& metin) {
  if (!metin) return std::unexpected(metin.error());
  auto j = temel::json::Ayristir(*metin);
  if (!j) return std::unexpected(j.error());
  if (!j->is_object()) return temel::HataVer("test paneli nesne döndürmedi");
  return j;
}

std::string metinAl(const temel::json::Deger& j, const char* ad) {
  auto it = j.find(ad);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::vector<Istek> istekListesi(const temel::json::Deger& d) {
  std::vector<Istek> v;
  if (!d.is_array()) return v;
  for (const auto& i : d)
    v.push_back(Istek{metinAl(i, "yol"), metinAl(i, "yetki"), metinAl(i, "icerik_turu"), metinAl(i, "govde")});
  return v;
}

}  // namespace

temel::Sonuc<PanelBilgisi> PanelBilgisiOku() {
  const char* yol = std::getenv("KV_TEST_PANEL_BILGI");
  if (!yol || !*yol) return temel::HataVer("KV_TEST_PANEL_BILGI tanımlı değil");
  auto j = nesne(temel::DosyaOku(yol));
  if (!j) return temel::SarVer("panel bilgi dosyası okunamadı: %w", j.error());
  PanelBilgisi b{metinAl(*j, "adres"), metinAl(*j, "pin")};
  if (b.adres.empty() || b.pin.empty()) return temel::HataVer("panel bilgi dosyası eksik");
  return b;
}

Panel YeniPanel() {
  Panel p;
  auto b = PanelBilgisiOku();
  if (!b) {
    p.hata_ = b.error().Mesaj();
    return p;
  }
  auto j = nesne(gonder(b->adres, b->pin, "/_test/yeni", "{}"));
  if (!j) {
    p.hata_ = j.error().Mesaj();
    return p;
  }
  p.pin = metinAl(*j, "pin");
  p.yanlisAdres = metinAl(*j, "yanlis_adres");
  p.yanlisPin = metinAl(*j, "yanlis_pin");
  p.adres = metinAl(*j, "adres");
  if (p.adres.empty()) p.hata_ = "test paneli adres vermedi";
  return p;
}

Panel::Panel(Panel&& o) noexcept { *this = std::move(o); }

Panel& Panel::operator=(Panel&& o) noexcept {
  if (this != &o) {
    adres = std::exchange(o.adres, {});
    pin = std::exchange(o.pin, {});
    yanlisAdres = std::exchange(o.yanlisAdres, {});
    yanlisPin = std::exchange(o.yanlisPin, {});
    hata_ = std::exchange(o.hata_, {});
  }
  return *this;
}

Panel::~Panel() {
  // Best effort: a panel that is already gone frees its instances anyway.
  if (Gecerli()) (void)istek("/_test/kapat", "{}");
}

temel::Sonuc<std::string> Panel::istek(std::string_view yol, std::string_view govde) {
  if (!Gecerli()) return temel::HataVer("test paneli örneği yok: " + hata_);
  return gonder(adres, pin, yol, govde);
}

temel::Durum Panel::ArizaEkle(const Ariza& a) {
  temel::JsonYazici y;
  y.NesneBasla().Alan("yol", a.yol).Alan("tur", a.tur).Alan("adet", a.adet).Alan("durum", a.durum);
  if (a.govde) y.Alan("govde", *a.govde);
  y.Alan("gecikme_ms", a.gecikmeMs).Alan("son_no", a.sonNo).Alan("k", a.k).Alan("sakla", a.sakla).NesneBitir();
  auto r = istek("/_test/ariza", y.Metni());
  if (!r) return std::unexpected(r.error());
  return {};
}

temel::Sonuc<IstekGunlugu> Panel::Istekler() {
  auto j = nesne(istek("/_test/istekler", "{}"));
  if (!j) return std::unexpected(j.error());
  IstekGunlugu g;
  if (j->contains("istekler")) g.istekler = istekListesi((*j)["istekler"]);
  if (j->contains("yanlis_istekler")) g.yanlisIstekler = istekListesi((*j)["yanlis_istekler"]);
  return g;
}

temel::Sonuc<std::vector<Kayit>> Panel::Kayitlar() {
  auto j = nesne(istek("/_test/kayitlar", "{}"));
  if (!j) return std::unexpected(j.error());
  std::vector<Kayit> v;
  auto it = j->find("kayitlar");
  if (it == j->end() || !it->is_array()) return temel::HataVer("test paneli kayitlar döndürmedi");
  for (const auto& k : *it) {
    Kayit x;
    if (k.contains("no") && k["no"].is_number_unsigned()) x.no = k["no"].get<uint64_t>();
    x.ham = metinAl(k, "ham");
    x.sunucu = metinAl(k, "sunucu");
    v.push_back(std::move(x));
  }
  return v;
}

temel::Durum Panel::Sifirla() {
  auto r = istek("/_test/sifirla", "{}");
  if (!r) return std::unexpected(r.error());
  return {};
}

temel::Durum Panel::AnahtarAyarla(std::string_view anahtar) {
  temel::JsonYazici y;
  y.NesneBasla().Alan("anahtar", anahtar).NesneBitir();
  auto r = istek("/_test/anahtar", y.Metni());
  if (!r) return std::unexpected(r.error());
  return {};
}

temel::Durum Panel::DurumYanitiAyarla(std::string_view json) {
  auto r = istek("/_test/durum-yaniti", json);
  if (!r) return std::unexpected(r.error());
  return {};
}

temel::Durum Panel::EslesmeYanitiAyarla(std::string_view json) {
  auto r = istek("/_test/eslesme-yaniti", json);
  if (!r) return std::unexpected(r.error());
  return {};
}

}  // namespace testdestek
