// Error values and their wrapping; see hata.hpp.
#include "temel/hata.hpp"

namespace temel {

Hata Hata::Sar(std::string_view bicim, Hata neden) {
  Hata h;
  auto p = bicim.find("%w");
  if (p == std::string_view::npos) {
    h.mesaj_ = std::string(bicim);
    if (!h.mesaj_.empty()) h.mesaj_ += ": ";
    h.mesaj_ += neden.Mesaj();
  } else {
    h.mesaj_ = std::string(bicim.substr(0, p)) + neden.Mesaj() + std::string(bicim.substr(p + 2));
  }
  h.iptalTuru_ = neden.iptalTuru_;
  h.neden_ = std::make_shared<const Hata>(std::move(neden));
  return h;
}

long Hata::Kod() const {
  for (const Hata* h = this; h; h = h->neden_.get())
    if (h->kod_ != 0) return h->kod_;
  return 0;
}

bool Hata::Iceriyor(std::string_view mesaj) const {
  for (const Hata* h = this; h; h = h->neden_.get())
    if (h->mesaj_ == mesaj) return true;
  return false;
}

bool Hata::IptalMi() const { return iptalTuru_ != 0; }

}  // namespace temel
