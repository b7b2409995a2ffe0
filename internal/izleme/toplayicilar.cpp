// The collector set the settings enable, in the fixed order session,
// application, removable drive, print, web. Only the collectors this build
// has appear; the others join at their place in the order as they arrive.
#include "ayar/ayar.hpp"
#include "izleme/izleme.hpp"
#include "izleme/uygulama.hpp"

namespace izleme {

ToplayiciListesi Toplayicilar(std::string_view sunucu, const ayar::Ayar& a) {
  ToplayiciListesi liste;
  if (a.izleme.uygulama) {
    static const std::vector<std::string> bos;
    const auto& haric = a.izleme.uygulama_haric ? *a.izleme.uygulama_haric : bos;
    liste.push_back(std::make_unique<UygulamaToplayici>(std::string(sunucu), haric));
  }
  return liste;
}

}  // namespace izleme
