// Draining a backlog: a journal of many records (1,000,000 by default,
// KV_ILETIM_KAYIT sets another count) delivered to an in-process test panel
// on loopback that acknowledges every batch. Reports records per second over
// the whole drain, the time of one batch at its start and at its end (flat
// when the journal's indexed reading works), and the bytes sent and the
// forwarding thread's CPU time per 1,000 records. It reports; it gates
// nothing.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "destek.hpp"
#include "ortak/fikstur.hpp"
#include "iletim/iletim.hpp"
#include "kayit/depo.hpp"
#include "panel.hpp"
#include "temel/dosya.hpp"

namespace {

namespace fs = std::filesystem;
using Saat = std::chrono::steady_clock;

constexpr const char* anahtar = "iletim-bench-anahtari-0123456789abcdef";
constexpr int kDosya = 30;

uint64_t kayitSayisi() {
  const char* e = std::getenv("KV_ILETIM_KAYIT");
  return e && *e ? std::strtoull(e, nullptr, 10) : 1'000'000;
}

// The real client, counting what goes out.
class Sayan final : public ag::Istemci {
 public:
  Sayan(std::unique_ptr<ag::Istemci> g, std::atomic<uint64_t>& bayt) : g_(std::move(g)), bayt_(bayt) {}
  temel::Sonuc<ag::Yanit> Post(const temel::Baglam& b, const std::string& url, const ag::Basliklar& h,
                               std::string_view govde) override {
    uint64_t n = govde.size() + url.size();
    for (const auto& [a, d] : h) n += a.size() + d.size() + 4;
    bayt_ += n;
    return g_->Post(b, url, h, govde);
  }

 private:
  std::unique_ptr<ag::Istemci> g_;
  std::atomic<uint64_t>& bayt_;
};

double threadCpuSaniye() {
  rusage r{};
  getrusage(RUSAGE_THREAD, &r);
  return r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}
double surecCpuSaniye() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

void BM_BirikmisKayitlariBosalt(benchmark::State& st) {
  const uint64_t adet = kayitSayisi();
  benchortak::GeciciKlasor k("kv-bench-iletim");
  auto u0 = Saat::now();
  std::filesystem::create_directories(k.yol() / "kayitlar");
  benchortak::gunlukFiksturYaz(k.yol() / "kayitlar", adet, kDosya);
  const double uretimSn = std::chrono::duration<double>(Saat::now() - u0).count();

  std::string hata;
  testpanel::Secenekler ps;
  ps.yazdir = false;
  auto merkez = testpanel::Merkez::Baslat(ps, hata);
  if (!merkez) {
    st.SkipWithError(("test paneli başlamadı: " + hata).c_str());
    return;
  }
  const std::string bilgi = temel::YolMetni(k.yol() / "panel.json");
  (void)temel::AtomikYaz(bilgi, R"({"adres":")" + merkez->Denetim().adres + R"(","pin":")" +
                                    merkez->Denetim().pin + R"("})", false);
  setenv("KV_TEST_PANEL_BILGI", bilgi.c_str(), 1);

  for (auto _ : st) {
    auto panel = testdestek::YeniPanel();
    if (!panel.Gecerli() || !panel.AnahtarAyarla(anahtar)) {
      st.SkipWithError(("panel örneği yok: " + panel.Hata()).c_str());
      return;
    }
    auto depo = kayit::Depo::Ac(temel::YolMetni(k.yol() / "kayitlar"));
    if (!depo) {
      st.SkipWithError(depo.error().Mesaj().c_str());
      return;
    }
    (void)temel::DosyaSil(temel::YolMetni(k.yol() / "iletim-bulut.json"));
    std::atomic<uint64_t> bayt{0};
    iletim::Secenekler s;
    s.istemciYap = [&bayt](const ag::Secenekler& o) -> std::unique_ptr<ag::Istemci> {
      return std::make_unique<Sayan>(ag::Yeni(o), bayt);
    };
    auto g = std::move(*iletim::Gonderici::Yeni(
        "MUHASEBE-PC07", **depo, temel::YolMetni(k.yol()),
        ayar::Hedef{"bulut", "panel", panel.adres, anahtar, panel.pin}, std::move(s)));

    std::vector<double> partiMs;
    uint64_t iletilen = 0;
    Saat::duration bosaltma{};
    const double cpu0 = threadCpuSaniye(), scpu0 = surecCpuSaniye();
    double sifirlamaCpu = 0;
    for (;;) {
      auto t0 = Saat::now();
      auto n = g->GonderBirKez(temel::Baglam(), iletim::PartiSiniri);
      auto t1 = Saat::now();
      if (!n) {
        st.SkipWithError(n.error().Mesaj().c_str());
        return;
      }
      if (*n == 0) break;
      bosaltma += t1 - t0;
      iletilen += static_cast<uint64_t>(*n);
      partiMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      // The panel keeps everything it receives; clear it now and then so its
      // memory does not grow with the drain (not part of the measurement).
      if (partiMs.size() % 200 == 0) {
        const double c = threadCpuSaniye();
        (void)panel.Sifirla();
        sifirlamaCpu += threadCpuSaniye() - c;
      }
    }
    const double cpu = threadCpuSaniye() - cpu0 - sifirlamaCpu;
    const double scpu = surecCpuSaniye() - scpu0;
    auto ortalama = [&](size_t bas, size_t son) {
      double t = 0;
      for (size_t i = bas; i < son; ++i) t += partiMs[i];
      return son > bas ? t / static_cast<double>(son - bas) : 0.0;
    };
    const size_t m = std::min<size_t>(10, partiMs.size());
    const double sn = std::chrono::duration<double>(bosaltma).count();
    st.counters["kayit"] = static_cast<double>(iletilen);
    st.counters["kayit_sn"] = static_cast<double>(iletilen) / sn;
    st.counters["ilk10_parti_ms"] = ortalama(0, m);
    st.counters["son10_parti_ms"] = ortalama(partiMs.size() - m, partiMs.size());
    st.counters["bayt_1000"] = static_cast<double>(bayt.load()) * 1000.0 / static_cast<double>(iletilen);
    st.counters["cpu_ms_1000_iletici"] = cpu * 1e6 / static_cast<double>(iletilen);
    st.counters["cpu_ms_1000_panel_dahil"] = scpu * 1e6 / static_cast<double>(iletilen);
    st.counters["fikstur_sn"] = uretimSn;
    if (g->IletilenNo() != adet) st.SkipWithError("birikim boşalmadı");
  }
  merkez->Durdur();
}
BENCHMARK(BM_BirikmisKayitlariBosalt)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
