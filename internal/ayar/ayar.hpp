// The agent's whole configuration as one value: its defaults, its validation
// and its file. The file is indented JSON with keys in declared order; the
// same record, in compact form, travels in the panel's status messages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "temel/hata.hpp"
#include "temel/json.hpp"

namespace ayar {

using Liste = std::optional<std::vector<std::string>>;  // nullopt: no list (null)

// The vendor's web panel: default of bulut_adres and fallback of BulutHedefAdresi.
inline constexpr std::string_view VarsayilanBulutAdres = "https://panel.kestrovane.com";
// Entropy of the identity file's protection when kimlik_entropi is empty.
inline constexpr std::string_view VarsayilanKimlikEntropi = "Morvaleth Sentry vault seal mk 007";

struct Izleme {
  bool oturum = true;
  bool uygulama = true;
  bool usb = true;
  bool usb_dosya = true;
  bool yazdirma = true;
  bool web = true;
  Liste uygulama_haric;  // omitted when empty
  Liste web_haric;       // omitted when empty
  bool operator==(const Izleme&) const = default;
};

struct Engel {
  std::string usb = "izle";
  Liste beyaz_usb;
  Liste uygulama;
  Liste site;
  Liste kelime;
  bool operator==(const Engel&) const = default;
};

struct Eposta {
  bool outlook = true;
  Liste tehlikeli_uzantilar;
  bool kullaniciyi_uyar = true;
  bool operator==(const Eposta&) const = default;
};

struct Saglik {
  bool izle = true;
  int64_t disk_doluluk_yuzde = 90;
  bool operator==(const Saglik&) const = default;
};

struct Mudahale {
  std::string mod = "yalnizca_uyar";
  Liste adimlar;
  bool kuru_calisma = false;
  bool operator==(const Mudahale&) const = default;
};

struct EpostaUyari {
  bool aktif = false;
  std::string sunucu;
  int64_t port = 0;
  std::string kullanici;
  std::string sifre;
  std::string kimden;
  Liste kime;
  bool operator==(const EpostaUyari&) const = default;
};

struct Telegram {
  bool aktif = false;
  std::string token;
  std::string sohbet_id;
  bool operator==(const Telegram&) const = default;
};

struct Uyari {
  bool ekran = true;
  EpostaUyari eposta_uyari;
  Telegram telegram;
  bool operator==(const Uyari&) const = default;
};

struct Kvkk {
  bool aydinlatma_goster = true;
  std::string metin;  // omitted when empty
  bool operator==(const Kvkk&) const = default;
};

struct Hedef {
  std::string ad;
  std::string tur;
  std::string adres;
  std::string anahtar;
  std::string sunucu_sertifika_parmak_izi;  // omitted when empty
  bool operator==(const Hedef&) const = default;
};

struct Ayar {
  std::string sunucu;  // local
  int64_t ayar_surum = 0;
  Izleme izleme;
  Engel engel;
  Eposta eposta;
  Saglik saglik;
  Mudahale mudahale;
  Uyari uyari;
  Kvkk kvkk;
  std::vector<Hedef> hedefler;  // local; omitted when empty
  std::string veri_klasoru;     // local
  int64_t saklama_gunu = 90;
  std::string bulut_adres;                 // local; omitted when empty
  std::string bulut_sertifika_parmak_izi;  // local; omitted when empty
  // Local; omitted when empty. Entropy of the identity file's protection;
  // empty means VarsayilanKimlikEntropi. Never logged, never sent.
  std::string kimlik_entropi;

  // Panel base address: bulut_adres trimmed of white space and of every
  // trailing "/", or the vendor's address when nothing is left.
  std::string BulutHedefAdresi() const;
  // The entropy in effect (kimlik_entropi, or the built-in default).
  std::string KimlikEntropisi() const;
  bool operator==(const Ayar&) const = default;
};

// The computer's name as events and reports carry it: the settings' sunucu,
// or the operating system's host name when that is empty (empty when it
// cannot be read).
std::string BilgisayarAdi(const Ayar& a);

// Platform default of veri_klasoru.
std::string_view VarsayilanVeriKlasoru();

// A fresh record of the defaults; every call returns new lists.
Ayar Varsayilan();
// Reads the file into a record that starts as the defaults. A missing file
// gives the defaults; another read error is returned as it is; text that is
// not JSON or a value of the wrong type is "ayar dosyası bozuk: %w".
temel::Sonuc<Ayar> Oku(std::string_view yol);
// The three invariants, in order.
temel::Durum Dogrula(const Ayar& a);
// Writes the indented form through "<yol>.yeni", owner-only.
temel::Durum Kaydet(const Ayar& a, std::string_view yol);

// The settings object in the file's form, on any writer (compact or indented).
void JsonYaz(temel::JsonYazici& y, const Ayar& a);
// The indented file text (no line end after the closing brace).
std::string DosyaMetni(const Ayar& a);
// Merges a JSON object into the record: present keys replace, objects merge
// key by key, lists replace whole, null keeps the default, unknown keys are
// ignored, names match without regard to case.
temel::Durum JsonOku(const temel::json::Deger& v, Ayar& a);

}  // namespace ayar
