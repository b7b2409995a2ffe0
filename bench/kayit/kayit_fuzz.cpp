// Random input against the journal's readers: one input is split into lines
// and parsed, digest-checked and chain-checked, then written as two day files
// that the store must open, read and append to without crashing. With
// libFuzzer the input comes from the fuzzer; otherwise this program mutates
// valid records itself for the given number of rounds (default 20000).
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "kayit/depo.hpp"
#include "kayit/kayit.hpp"
#include "temel/dosya.hpp"

namespace {

std::string gKlasor;

void dosyaYaz(const std::string& yol, std::string_view s) {
  (void)temel::DosyaSil(yol);
  auto d = temel::Dosya::Ac(yol, {.kip = temel::Dosya::Kip::Ekle});
  if (d) (void)d->Yaz(s);
}

int birGirdi(const uint8_t* veri, size_t n) {
  std::string_view s(reinterpret_cast<const char*>(veri), n);
  std::vector<std::string> satirlar;
  size_t i = 0;
  while (i <= s.size()) {
    size_t j = s.find('\n', i);
    if (j == std::string_view::npos) j = s.size();
    std::string_view l = s.substr(i, j - i);
    (void)kayit::satirAyristir(l);
    (void)kayit::satirOzeti(l);
    if (auto k = kayit::SatirDogrula(l); k) satirlar.emplace_back(l);
    i = j + 1;
  }
  (void)kayit::ZincirDogrula(satirlar);
  if (gKlasor.empty()) {
    gKlasor = (std::filesystem::temp_directory_path() / ("kv-kayit-fuzz-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(gKlasor);
  }
  dosyaYaz(gKlasor + "/kayit-2025-01-01.jsonl", s.substr(0, s.size() / 2));
  dosyaYaz(gKlasor + "/kayit-2025-01-02.jsonl", s.substr(s.size() / 2));
  auto d = kayit::Depo::Ac(gKlasor);
  if (!d) return 0;  // only an overlong line may refuse the opening
  auto a = (*d)->Oku(0, 50);
  auto b = kayit::Depo::tamTarama(gKlasor, 0, 50);
  if (a.has_value() != b.has_value() || (a && a->size() != b->size())) __builtin_trap();
  (void)(*d)->Ekle({olay::Olay{}});
  return 0;
}

}  // namespace

#ifdef KV_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* veri, size_t n) { return birGirdi(veri, n); }
#else
int main(int argc, char** argv) {
  long tur = argc > 1 ? std::stol(argv[1]) : 20000;
  std::mt19937 rng(argc > 2 ? static_cast<unsigned>(std::stoul(argv[2])) : 1);
  std::string onceki(kayit::SifirOzet), iyi;
  for (uint64_t no = 1; no <= 30; ++no) {
    kayit::Kayit k{.No = no, .OncekiOzet = onceki};
    k.Olay.Tur = "istemci_uygulama";
    k.Olay.Ham["baslik"] = "a<b> & \"c\" \xc3\xa7";
    k.Ozet = *kayit::ozetHesapla(k);
    onceki = k.Ozet;
    iyi += kayit::kodla(k) + "\n";
  }
  for (long t = 0; t < tur; ++t) {
    std::string s = iyi;
    int n = 1 + static_cast<int>(rng() % 64);
    for (int i = 0; i < n && !s.empty(); ++i) {
      size_t p = rng() % s.size();
      switch (rng() % 5) {
        case 0: s[p] = static_cast<char>(rng()); break;
        case 1: s.erase(p, rng() % 64); break;
        case 2: s.insert(p, std::string(1 + rng() % 8, "{}[]\"\\:,\n0u"[rng() % 11])); break;
        case 3: s.insert(p, s.substr(rng() % s.size(), rng() % 200)); break;
        default: s.insert(p, std::string(rng() % 3000, '[')); break;
      }
    }
    birGirdi(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  }
  std::filesystem::remove_all(gKlasor);
  return 0;
}
#endif
