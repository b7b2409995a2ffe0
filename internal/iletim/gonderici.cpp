// Building a forwarder, its two address forms and the panel's JSON request.
// Both HTTPS clients are made once here with the target's pin, so every
// request of this forwarder is checked against the same certificate digest
// before a byte of it leaves the machine.
#include "iletim/iletim.hpp"

#include "temel/bicim.hpp"
#include "temel/dosya.hpp"
#include "temel/metin.hpp"

namespace iletim {

namespace {

constexpr std::string_view httpsOn = "https://";

std::string_view sondakiBolusuz(std::string_view a) {
  while (!a.empty() && a.back() == '/') a.remove_suffix(1);
  return a;
}

}  // namespace

std::string dosyaAdi(std::string_view ad) {
  std::string s;
  s.reserve(ad.size());
  for (size_t i = 0; i < ad.size(); ++i) {
    const char c = ad[i];
    if (c == '\\' || c == '/' || c == ':' || c == ' ') {
      s += '_';
    } else if (c == '.' && i + 1 < ad.size() && ad[i + 1] == '.') {
      s += '_';
      ++i;
    } else {
      s += c;
    }
  }
  return s;
}

std::string tabanAdres(std::string_view adres) {
  std::string_view a = sondakiBolusuz(adres);
  const size_t bas = temel::BasliyorMu(a, httpsOn) ? httpsOn.size() : 0;
  const size_t bolu = a.find('/', bas);
  if (bolu != std::string_view::npos) a = a.substr(0, bolu);
  return std::string(a);
}

std::string durumMetni(uint64_t no) { return temel::Bicim(R"({"iletilen_no":%d})", no); }

temel::Sonuc<uint64_t> durumOku(std::string_view metin) {
  auto d = temel::json::Ayristir(metin);
  if (!d) return temel::HataVer(std::move(d.error()));
  if (auto n = temel::json::NesneMi(*d, "iletilen_no"); !n) return temel::HataVer(std::move(n.error()));
  uint64_t no = 0;
  if (auto o = temel::json::Oku(*d, "iletilen_no", no); !o) return temel::HataVer(std::move(o.error()));
  return no;
}

temel::Sonuc<std::unique_ptr<Gonderici>> Gonderici::Yeni(std::string makine, kayit::Okuyucu& okuyucu,
                                                         std::string_view veriKlasoru, ayar::Hedef h,
                                                         Secenekler s) {
  std::unique_ptr<Gonderici> g(new Gonderici());
  g->durumYol = temel::YolBirlestir(veriKlasoru, "iletim-" + dosyaAdi(h.ad) + ".json");
  g->hedef = std::move(h);
  g->sunucu = std::move(makine);
  g->depo = &okuyucu;
  g->uyu = s.uyu ? std::move(s.uyu) : temel::UyuIslevi(temel::uyu);

  ag::Secenekler as;
  as.pin = ag::PinNormalize(g->hedef.sunucu_sertifika_parmak_izi);
  as.pinUyusmazMetni = std::string(PinUyusmazMetni);
  as.toplamSure = s.toplamSure;
  as.baglantiTekrar = true;
  auto yap = s.istemciYap ? std::move(s.istemciYap)
                          : [](const ag::Secenekler& o) -> std::unique_ptr<ag::Istemci> { return ag::Yeni(o); };
  as.yanitSiniri = TeslimYanitSiniri;
  g->istemci = yap(as);
  as.yanitSiniri = IstekYanitSiniri;
  g->istekIstemci = yap(as);

  if (auto metin = temel::DosyaOku(g->durumYol)) {
    if (auto no = durumOku(*metin)) g->iletilen = *no;
  }
  return g;
}

std::string Gonderici::adres(std::string_view yol) const {
  std::string_view a = sondakiBolusuz(hedef.adres);
  std::string_view kalan = temel::BasliyorMu(a, httpsOn) ? a.substr(httpsOn.size()) : a;
  if (kalan.find('/') == std::string_view::npos) return std::string(a) + std::string(yol);
  return std::string(a);
}

temel::Durum Gonderici::Istek(const temel::Baglam& b, std::string_view yol, std::string_view istekJson,
                              const YanitCozucu& coz) {
  const ag::Basliklar basliklar = {{"Content-Type", "application/json"},
                                   {"Authorization", "Bearer " + hedef.anahtar}};
  auto y = istekIstemci->Post(b, tabanAdres(hedef.adres) + std::string(yol), basliklar, istekJson);
  if (!y) return temel::HataVer(std::move(y.error()));
  if (y->durum != 200) return temel::HataVer(temel::Bicim("panel %d döndü: %s", y->durum, temel::Kirp(y->govde)));
  auto d = temel::json::Ayristir(y->govde);
  if (!d) return temel::HataVer(std::move(d.error()));
  return coz(*d);
}

uint64_t Gonderici::IletilenNo() {
  std::lock_guard k(mu);
  return iletilen;
}

Tani Gonderici::Durumu() {
  std::lock_guard k(mu);
  return Tani{iletilen, sonHata, sonBasari};
}

}  // namespace iletim
