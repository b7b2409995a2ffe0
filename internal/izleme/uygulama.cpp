// The application collector's poll. Paths are read only for identifiers new
// in this poll, and the console user only when a poll has something to
// report: both give the events a full read of every process would give.
#include "izleme/uygulama.hpp"

#include "temel/metin.hpp"

namespace izleme {

namespace {

std::string dosyaAdi(std::string_view yol) {
  size_t p = yol.find_last_of("\\/");
  return std::string(p == std::string_view::npos ? yol : yol.substr(p + 1));
}

}  // namespace

bool sistemSureci(std::string_view /*normAd*/, std::string_view yol) {
  if (yol.empty()) return true;
  const std::string k = temel::KucukHarf(yol);
  for (std::string_view parca : {"\\windows\\system32\\", "\\windows\\syswow64\\", "\\windows\\winsxs\\"})
    if (k.find(parca) != std::string::npos) return true;
  return false;
}

UygulamaToplayici::UygulamaToplayici(std::string sunucu, const std::vector<std::string>& haric, Secenek s)
    : sunucu_(std::move(sunucu)), s_(std::move(s)) {
  for (const auto& h : haric) haric_.insert(normAd(h));
  if (!s_.surecler) s_.surecler = SistemSurecKaynagi();
  if (!s_.oturum) s_.oturum = SistemOturumKaynagi();
  if (!s_.uyu) s_.uyu = temel::uyu;
}

bool UygulamaToplayici::BazAl() {
  auto liste = s_.surecler->Listele();
  if (!liste) return false;
  onceki_.clear();
  for (const auto& g : *liste) onceki_.insert(g.PID);
  bazVar_ = true;
  return true;
}

std::vector<olay::Olay> UygulamaToplayici::Yokla() {
  std::vector<olay::Olay> olaylar;
  if (!bazVar_) {
    BazAl();
    return olaylar;
  }
  auto liste = s_.surecler->Listele();
  if (!liste) return olaylar;  // the previous set stays as it was

  std::unordered_set<uint32_t> simdiki;
  simdiki.reserve(liste->size());
  std::optional<std::string> kullanici;
  for (const auto& g : *liste) {
    simdiki.insert(g.PID);
    if (onceki_.contains(g.PID)) continue;

    std::string program = g.Ad;
    std::optional<std::string> yol;
    if (program.empty()) {
      yol = s_.surecler->Yol(g.PID);
      program = dosyaAdi(*yol);
    }
    const std::string ad = normAd(program);
    if (ad.empty() || haric_.contains(ad)) continue;
    if (!yol) yol = s_.surecler->Yol(g.PID);
    if (sistemSureci(ad, *yol)) continue;

    if (!kullanici) kullanici = aktifKullanici(*s_.oturum);
    olay::Olay o = yeniOlay(sunucu_, olay::Uygulama, *kullanici);
    o.Program = std::move(program);
    o.Yol = std::move(*yol);
    o.Ham["pid"] = std::to_string(g.PID);
    olaylar.push_back(std::move(o));
  }
  onceki_ = std::move(simdiki);
  return olaylar;
}

void UygulamaToplayici::Calis(const temel::Baglam& baglam, Olaylar& ch) {
  BazAl();
  while (s_.uyu(baglam, s_.aralik)) {
    for (auto& o : Yokla()) {
      // Once the scope has ended every further send would drop its event too.
      if (!gonder(baglam, ch, std::move(o))) break;
    }
  }
}

}  // namespace izleme
