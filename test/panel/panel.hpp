// The test panel: a stand-in for the cloud panel that listens on 127.0.0.1
// only, over HTTPS with certificates generated per instance, stores what it
// receives exactly as it arrived, and misbehaves on request. Every instance
// is isolated (own ports, certificates, storage and faults) and serves two
// listeners: the right one, whose certificate digest is `pin`, and a wrong
// one with another certificate, for pin refusal tests.
//
// Agent paths (POST, JSON): "/api/v1/ajan/tanit" (no bearer), and with a
// bearer that tanit issued or equal to the fixed key: "/api/v1/ajan/eslesme-kodu",
// "/api/v1/ajan/kayit", "/api/v1/ajan/durum", "/api/v1/ajan/donanim".
// A missing or unknown bearer: 401 {"hata":"yetkisiz"}.
//
// Control paths on every instance, no bearer (the panel is loopback only):
//   POST /_test/yeni          -> {"adres":"https://127.0.0.1:P","pin":"<64 hex>",
//                                 "yanlis_adres":"https://127.0.0.1:Q","yanlis_pin":"<64 hex>"}
//                                a new isolated instance
//   POST /_test/ariza         <- {"yol":"/api/v1/ajan/kayit","tur":"durum","adet":1,
//                                 "durum":500,"govde":"...","gecikme_ms":0,
//                                 "son_no":"alt|ust|yok|kismi","k":0,"sakla":false}
//                                appends a rule to that path's queue; see Ariza
//   GET|POST /_test/istekler      -> {"istekler":[{"yol":..,"yetki":..,"icerik_turu":..,"govde":..}],
//                                 "yanlis_istekler":[...]}   (agent paths only, arrival order;
//                                 yanlis_istekler: what reached the wrong listener)
//   GET|POST /_test/kayitlar      -> {"kayitlar":[{"no":12,"ham":"<record bytes as sent>","sunucu":".."}]}
//   POST /_test/sifirla       clears requests, records and fault rules (keys stay)
//   POST /_test/anahtar       <- {"anahtar":"..."} the fixed key ("" switches it off)
//   POST /_test/durum-yaniti  <- the exact JSON bytes /durum replies with
//   POST /_test/eslesme-yaniti <- the exact JSON bytes /eslesme-kodu replies with
//   POST /_test/kapat         stops the instance (not the control instance)
// Control replies are {} unless stated; a malformed control body is 400.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testpanel {

// One fault rule; it applies to the next `adet` requests of its path, after
// which the next rule of that path's queue takes over.
//  tur "durum":      reply `durum` with `govde`;
//  tur "json_degil": reply 200 with `govde` (default: text that is not JSON);
//  tur "kopar":      declare the full reply length, write half, drop the connection;
//  tur "gecikme":    only wait `gecikme_ms`, then serve normally;
//  tur "son_no":     store, then reply the `son_no` chosen by the mode:
//                    "alt" first-1, "ust" last+1, "yok" {} , "kismi" last-k.
// `gecikme_ms` delays any rule's reply. `sakla` = true makes "durum",
// "json_degil" and "kopar" store the request first (an acknowledgement lost
// after storing); false stores nothing.
struct Ariza {
  std::string yol;
  std::string tur;
  int adet = 1;
  int durum = 500;
  std::optional<std::string> govde;
  int gecikmeMs = 0;
  std::string sonNo;
  uint64_t k = 0;
  bool sakla = false;
};

struct Istek {
  std::string yol, yetki, icerikTuru, govde;
};

struct Kayit {
  uint64_t no = 0;
  std::string ham;
  std::string sunucu;
};

// The top-level elements of the JSON array that is the value of `anahtar`
// in the object `metin`, each as its exact bytes. nullopt when the text is
// not such an object.
std::optional<std::vector<std::string>> DiziElemanlari(std::string_view metin, std::string_view anahtar);

struct Secenekler {
  bool yazdir = false;      // one line per arrival on stdout
  std::string sabitAnahtar; // accepted as bearer without enrolment
};

struct Adresler {
  std::string adres, pin, yanlisAdres, yanlisPin;
};

// The panel process: the control instance and every instance made from it.
class Merkez {
 public:
  static std::unique_ptr<Merkez> Baslat(const Secenekler& s, std::string& hata);
  ~Merkez();
  const Adresler& Denetim() const;
  void Durdur();

  struct Ic;

 private:
  explicit Merkez(std::unique_ptr<Ic> ic);
  std::unique_ptr<Ic> ic_;
};

}  // namespace testpanel
