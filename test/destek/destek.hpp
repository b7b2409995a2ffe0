// Test support for every package that talks to the panel: reaches the
// running test-panel named by KV_TEST_PANEL_BILGI with the product's own
// HTTPS client, pinned to the control instance, and gives each test an
// isolated panel instance to send to, fault and read back. Built for Linux
// and Windows (under Wine the same calls go to the Linux panel).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "temel/hata.hpp"

namespace testdestek {

// A fault rule of the panel (see test/panel/panel.hpp for the meaning).
struct Ariza {
  std::string yol;       // e.g. "/api/v1/ajan/kayit"
  std::string tur;       // "durum", "json_degil", "kopar", "gecikme", "son_no"
  int adet = 1;          // how many requests it applies to
  int durum = 500;       // for "durum"
  std::optional<std::string> govde;
  int gecikmeMs = 0;     // delays the reply of any rule
  std::string sonNo;     // for "son_no": "alt", "ust", "yok", "kismi"
  uint64_t k = 0;        // for "kismi": son_no = last - k
  bool sakla = false;    // store first, then fail the reply
};

struct Istek {
  std::string yol, yetki, icerikTuru, govde;
};

struct IstekGunlugu {
  std::vector<Istek> istekler;        // at the right listener
  std::vector<Istek> yanlisIstekler;  // at the wrong-certificate listener
};

struct Kayit {
  uint64_t no = 0;
  std::string ham;  // the record's bytes exactly as sent
  std::string sunucu;
};

// The control instance from the info file named by KV_TEST_PANEL_BILGI.
struct PanelBilgisi {
  std::string adres, pin;
};
temel::Sonuc<PanelBilgisi> PanelBilgisiOku();

// One isolated panel instance; closed on the panel when destroyed.
class Panel {
 public:
  Panel() = default;
  Panel(Panel&&) noexcept;
  Panel& operator=(Panel&&) noexcept;
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;
  ~Panel();

  std::string adres, pin, yanlisAdres, yanlisPin;

  // False when the instance could not be made; Hata() says why.
  bool Gecerli() const { return !adres.empty(); }
  const std::string& Hata() const { return hata_; }

  temel::Durum ArizaEkle(const Ariza& a);
  temel::Sonuc<IstekGunlugu> Istekler();
  temel::Sonuc<std::vector<Kayit>> Kayitlar();
  temel::Durum Sifirla();
  temel::Durum AnahtarAyarla(std::string_view anahtar);
  temel::Durum DurumYanitiAyarla(std::string_view json);
  temel::Durum EslesmeYanitiAyarla(std::string_view json);

 private:
  friend Panel YeniPanel();
  temel::Sonuc<std::string> istek(std::string_view yol, std::string_view govde);
  std::string hata_;
};

// A fresh instance; on failure Gecerli() is false and Hata() has the reason.
Panel YeniPanel();

}  // namespace testdestek
