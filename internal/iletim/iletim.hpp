// The agent's connection to one HTTPS target and the ordered delivery of the
// journal to it. Records go out in number order in batches of at most 500;
// the acknowledged number only ever moves forward, to a number inside the
// batch just sent, and is kept durably in the target's state file, so
// delivery is at least once and without gaps. JSON requests to the panel
// share the same target settings and pin.
#pragma once

#include <chrono>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>

#include "ag/https.hpp"
#include "ayar/ayar.hpp"
#include "kayit/kayit.hpp"
#include "temel/baglam.hpp"
#include "temel/hata.hpp"
#include "temel/json.hpp"

namespace iletim {

inline constexpr std::string_view KayitYolu = "/api/v1/ajan/kayit";
inline constexpr int PartiSiniri = 500;
inline constexpr std::string_view PinUyusmazMetni = "panel sertifikasının parmak izi eşleşmiyor";
inline constexpr std::chrono::seconds BosBekleme{2};
inline constexpr std::chrono::seconds IlkHataBeklemesi{5};
inline constexpr std::chrono::seconds EnUzunBekleme{300};
inline constexpr size_t TeslimYanitSiniri = 1 << 20;  // delivery replies
inline constexpr size_t IstekYanitSiniri = 4 << 20;   // panel requests

// What tests and benchmarks replace; the defaults are the product's.
struct Secenekler {
  // Whole-request limit of both HTTPS clients.
  std::chrono::milliseconds toplamSure{30000};
  // The loop's waits.
  temel::UyuIslevi uyu = temel::uyu;
  // Builds an HTTPS client; empty means ag::Yeni.
  std::function<std::unique_ptr<ag::Istemci>(const ag::Secenekler&)> istemciYap;
};

// Decodes a 200 reply of Istek; its error is returned unchanged.
using YanitCozucu = std::function<temel::Durum(const temel::json::Deger&)>;

// The decoder for a reply value: a raw JSON value is taken as it is, any
// other type through its JsonOku(const Deger&, T&), found by argument lookup.
template <class Y>
YanitCozucu Cozucu(Y& hedef) {
  if constexpr (std::is_same_v<Y, temel::json::Deger>) {
    return [&hedef](const temel::json::Deger& d) -> temel::Durum {
      hedef = d;
      return {};
    };
  } else {
    return [&hedef](const temel::json::Deger& d) -> temel::Durum { return JsonOku(d, hedef); };
  }
}

// What the forwarder knows of its last attempts, for diagnosis.
struct Tani {
  uint64_t iletilen = 0;
  std::string sonHata;                              // empty after a success
  std::chrono::system_clock::time_point sonBasari;  // epoch until the first delivery
};

class Gonderici {
 public:
  // Never fails: a missing or unreadable state file starts after record 0.
  // The reader is not owned and must outlive the forwarder.
  static temel::Sonuc<std::unique_ptr<Gonderici>> Yeni(std::string makine, kayit::Okuyucu& okuyucu,
                                                       std::string_view veriKlasoru, ayar::Hedef hedef,
                                                       Secenekler s = {});

  // One JSON POST to the panel at the target's base address + yol, bound to
  // b. A 200 reply (at most 4 MiB read) is parsed and handed to coz; any
  // other status is "panel %d döndü: %s". Safe to call from several threads
  // while the loop runs.
  temel::Durum Istek(const temel::Baglam& b, std::string_view yol, std::string_view istekJson,
                     const YanitCozucu& coz);
  // The same with a message that writes itself (Json()) and a reply value
  // filled through Cozucu.
  template <class I, class Y>
    requires requires(const I& i) {
      { i.Json() } -> std::convertible_to<std::string>;
    }
  temel::Durum Istek(const temel::Baglam& b, std::string_view yol, const I& istek, Y& yanit) {
    const std::string metin = istek.Json();
    return Istek(b, yol, metin, Cozucu(yanit));
  }
  temel::Durum Istek(const temel::Baglam& b, std::string_view yol, std::string_view istekJson,
                     temel::json::Deger& yanit) {
    return Istek(b, yol, istekJson, Cozucu(yanit));
  }

  // The highest record number the target acknowledged.
  uint64_t IletilenNo();
  // One delivery attempt of up to sinir records after IletilenNo; the number
  // of records acknowledged by it (0: nothing to send).
  temel::Sonuc<int> GonderBirKez(const temel::Baglam& b, int sinir);
  // The forwarding loop; returns when b ends.
  void Calistir(const temel::Baglam& b);

  Tani Durumu();

  // The record-delivery address: a configured address that names a path of
  // its own is the complete address, otherwise the path is appended.
  std::string adres(std::string_view yol) const;
  const std::string& durumYolu() const { return durumYol; }

 private:
  Gonderici() = default;
  void durumKaydet(uint64_t no);

  ayar::Hedef hedef;
  std::string sunucu;
  kayit::Okuyucu* depo = nullptr;
  std::string durumYol;
  std::unique_ptr<ag::Istemci> istemci;       // delivery, 1 MiB replies
  std::unique_ptr<ag::Istemci> istekIstemci;  // panel requests, 4 MiB replies
  temel::UyuIslevi uyu;

  std::mutex mu;  // guards the three below; never held during I/O
  uint64_t iletilen = 0;
  std::string sonHata;
  std::chrono::system_clock::time_point sonBasari;
};

// The state file's safe name: "\", "/", ":", " " and each ".." (left to
// right, no overlaps) become "_".
std::string dosyaAdi(std::string_view ad);
// The base address of panel requests: the configured address without
// trailing "/" and without any path of its own.
std::string tabanAdres(std::string_view adres);
// The state file's content for an acknowledged number; and its reading
// (nullopt-like error when unreadable or malformed).
std::string durumMetni(uint64_t no);
temel::Sonuc<uint64_t> durumOku(std::string_view metin);

}  // namespace iletim
