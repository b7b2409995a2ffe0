// Journal benchmarks. Appending: events per second with one write and one
// sync each, beside a plain loop of write + fdatasync of lines of the same
// size in the same folder. Reading: Oku after the last-but-500 and after 0
// over 1,000,000 records in 30 day files, indexed against the full scan.
// They report; nothing here gates a build.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "kayit/depo.hpp"
#include "kayit/kayit.hpp"
#include "temel/dosya.hpp"

namespace {

namespace fs = std::filesystem;

olay::Olay ornek(int i) {
  olay::Olay o;
  o.Zaman = temel::Zaman::Simdi();
  o.Tur = std::string(olay::Uygulama);
  o.Sunucu = "MUHASEBE-PC07";
  o.Kullanici = "SIRKET\\ayse.yilmaz";
  o.Yol = "C:\\Program Files\\Microsoft Office\\root\\Office16\\EXCEL.EXE";
  o.Program = "EXCEL.EXE";
  o.Ham["pid"] = std::to_string(4000 + i % 1000);
  return o;
}

class Klasor {
 public:
  explicit Klasor(const std::string& ad) {
    yol_ = (fs::temp_directory_path() / (ad + "-" + std::to_string(::getpid()))).string();
    fs::remove_all(yol_);
    fs::create_directories(yol_);
  }
  ~Klasor() { fs::remove_all(yol_); }
  const std::string& yol() const { return yol_; }

 private:
  std::string yol_;
};

// ---- appending ----

size_t gLineSize = 0;

void BM_Ekle(benchmark::State& st) {
  Klasor k("kv-bench-ekle");
  auto d = kayit::Depo::Ac(k.yol());
  if (!d) {
    st.SkipWithError(d.error().Mesaj().c_str());
    return;
  }
  int i = 0;
  for (auto _ : st) {
    auto r = (*d)->Ekle({ornek(i++)});
    if (!r) {
      st.SkipWithError(r.error().Mesaj().c_str());
      break;
    }
    gLineSize = r->back().Satir.size() + 1;
  }
  st.SetItemsProcessed(st.iterations());
  st.counters["satir_bayt"] = static_cast<double>(gLineSize);
}

void BM_DuzYazEsitle(benchmark::State& st) {
  Klasor k("kv-bench-duz");
  // Lines of the journal's size (taken from a real record).
  kayit::Kayit kk{.No = 123456, .Zaman = temel::Zaman::Simdi(), .Olay = ornek(1),
                  .OncekiOzet = std::string(kayit::SifirOzet), .Ozet = std::string(64, 'a')};
  std::string satir = kayit::kodla(kk) + "\n";
  std::string yol = k.yol() + "/duz.jsonl";
  int fd = ::open(yol.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  for (auto _ : st) {
    if (::write(fd, satir.data(), satir.size()) != static_cast<ssize_t>(satir.size()) || ::fdatasync(fd) != 0) {
      st.SkipWithError("yazılamadı");
      break;
    }
  }
  ::close(fd);
  st.SetItemsProcessed(st.iterations());
  st.counters["satir_bayt"] = static_cast<double>(satir.size());
}

// ---- reading ----

constexpr uint64_t kKayit = 1'000'000;
constexpr int kDosya = 30;

// 1M correct, chained records over 30 day files, written straight to disk.
const std::string& fikstur() {
  static Klasor k("kv-bench-oku");
  static bool hazir = [] {
    std::string onceki(kayit::SifirOzet);
    uint64_t no = 1;
    temel::Zaman z = temel::Zaman::Simdi().GunEkle(-kDosya);
    for (int f = 0; f < kDosya; ++f) {
      std::string icerik;
      uint64_t son = kKayit * (f + 1) / kDosya;
      for (; no <= son; ++no) {
        kayit::Kayit r{.No = no, .Zaman = z, .Olay = ornek(static_cast<int>(no)), .OncekiOzet = onceki};
        r.Ozet = *kayit::ozetHesapla(r);
        onceki = r.Ozet;
        icerik += kayit::kodla(r);
        icerik += '\n';
      }
      auto d = temel::Dosya::Ac(k.yol() + "/kayit-" + z.Gun() + ".jsonl", {.kip = temel::Dosya::Kip::Ekle});
      (void)d->Yaz(icerik);
      z = z.GunEkle(1);
    }
    return true;
  }();
  (void)hazir;
  return k.yol();
}

void okuBench(benchmark::State& st, uint64_t sonra, bool dizinli, bool soguk) {
  const std::string& k = fikstur();
  std::unique_ptr<kayit::Depo> d;
  auto yeni = [&] { d = std::move(*kayit::Depo::Ac(k)); };
  yeni();
  if (dizinli && !soguk) (void)d->Oku(sonra, 500);  // the index is built once, by the first call
  size_t n = 0;
  for (auto _ : st) {
    if (soguk) {
      st.PauseTiming();
      yeni();
      st.ResumeTiming();
    }
    auto r = dizinli ? d->Oku(sonra, 500) : kayit::Depo::tamTarama(k, sonra, 500);
    if (!r) {
      st.SkipWithError(r.error().Mesaj().c_str());
      break;
    }
    n = r->size();
    benchmark::DoNotOptimize(r->data());
  }
  st.counters["kayit"] = static_cast<double>(n);
}


}  // namespace

// Alternated, on wall-clock time: the disk's sync latency dominates and
// drifts, so each pair runs back to back several times.
BENCHMARK(BM_Ekle)->MinTime(2)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK(BM_DuzYazEsitle)->MinTime(2)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK_CAPTURE(okuBench, dizinli_sonra_son_eksi_500, kKayit - 500, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(okuBench, dizinli_sonra_0, uint64_t{0}, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(okuBench, tam_tarama_sonra_son_eksi_500, kKayit - 500, false, false)
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(okuBench, tam_tarama_sonra_0, uint64_t{0}, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(okuBench, dizinli_ilk_cagri_sonra_son_eksi_500, kKayit - 500, true, true)
    ->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
