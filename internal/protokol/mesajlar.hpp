// The panel's wire messages, one record per message. Each record writes its
// members in declared order with its own omission rules: lists that were
// never filled (std::nullopt) are null unless the member is left out when
// empty, times are always written (a never-set time as the zero time), and
// floats in their shortest exact form. Replies are read with the panel's
// reading rules: unknown members ignored, missing ones keep their value,
// member names matched without regard to case, a wrong type is an error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ayar/ayar.hpp"
#include "temel/hata.hpp"
#include "temel/json.hpp"
#include "temel/zaman.hpp"

namespace protokol {

inline constexpr std::string_view kTanitYolu = "/api/v1/ajan/tanit";
inline constexpr std::string_view kEslesmeKoduYolu = "/api/v1/ajan/eslesme-kodu";
inline constexpr std::string_view kDurumYolu = "/api/v1/ajan/durum";
inline constexpr std::string_view kDonanimYolu = "/api/v1/ajan/donanim";
inline constexpr std::string_view kKayitYolu = "/api/v1/ajan/kayit";

// Enrollment request.
struct TanitIstegi {
  std::string sunucu;
  std::string surum;
  std::string parmak_izi;
  std::string urun;  // left out when empty; this agent sends "client"

  void JsonYaz(temel::JsonYazici& y) const;
  std::string Json() const;
};

// Enrollment reply.
struct KaydolYaniti {
  std::string ajan_id;
  std::string anahtar;

  void JsonYaz(temel::JsonYazici& y) const;
  std::string Json() const;
};

// Pairing-state reply.
struct EslesmeKodu {
  std::string sunucu_kimlik;
  std::string kod;  // left out when empty
  temel::Zaman bitis;
  bool eslesmis = false;
  std::string hesap;  // left out when empty

  void JsonYaz(temel::JsonYazici& y) const;
  std::string Json() const;
};

// State of one monitored area.
struct AlanDurumu {
  std::string yol;
  std::string tur;
  std::string denetim;
  std::string mesaj;  // left out when empty

  void JsonYaz(temel::JsonYazici& y) const;
  std::string Json() const;
};

// One active block.
struct EngelBilgisi {
  std::string id;
  std::string adim;
  std::string hedef;
  temel::Zaman zaman;
  temel::Zaman bitis;
  std::string neden;

  void JsonYaz(temel::JsonYazici& y) const;
  std::string Json() const;
};

// Result of one remote command.
struct KomutSonucu {
  std::string id;
  bool basari = false;
  std::string mesaj;
  temel::Zaman zaman;

  void JsonYaz(temel::JsonYazici& y) const;
  std::string Json() const;
};

// Status report.
struct AjanDurum {
  std::string sunucu;
  std::string surum;
  temel::Zaman zaman;
  temel::Zaman baslangic;
  uint64_t son_kayit_no = 0;
  int64_t ayar_surum = 0;
  std::optional<ayar::Ayar> ayar;  // left out when absent
  std::optional<std::vector<AlanDurumu>> alanlar;
  std::optional<std::vector<std::string>> suruculer;
  std::optional<std::vector<EngelBilgisi>> engeller;
  std::optional<std::vector<KomutSonucu>> komut_sonuclari;  // left out when empty
  std::optional<std::vector<std::string>> hatalar;          // left out when empty
  std::optional<std::vector<std::string>> ipler;            // left out when empty
  std::string sunucu_kimlik;                                // left out when empty

  void JsonYaz(temel::JsonYazici& y) const;
  std::string Json() const;
};

// One remote command.
struct Komut {
  std::string id;
  std::string tur;
  std::string arg;  // left out when empty
  temel::Zaman zaman;

  void JsonYaz(temel::JsonYazici& y) const;
  std::string Json() const;
};

// Status reply.
struct DurumYaniti {
  int64_t ayar_surum = 0;
  std::optional<ayar::Ayar> ayar;  // left out when absent; read over the defaults
  std::optional<std::vector<Komut>> komutlar;       // left out when empty

  void JsonYaz(temel::JsonYazici& y) const;
  std::string Json() const;
};

// Physical disk of the health report.
struct DonanimDisk {
  std::string ad;
  std::string seri_no;   // left out when empty
  std::string tur;       // left out when empty
  std::string veriyolu;  // left out when empty
  int64_t boyut_gb = 0;
  std::string saglik;
  std::string durum;         // left out when empty
  int64_t sicaklik = 0;      // left out when zero
  int64_t asinma = 0;        // left out when zero
  int64_t okuma_hata = 0;    // left out when zero
  int64_t yazma_hata = 0;    // left out when zero
  int64_t calisma_saat = 0;  // left out when zero

  void JsonYaz(temel::JsonYazici& y) const;
  std::string Json() const;
};

// Local volume of the health report.
struct DonanimBirim {
  std::string harf;
  std::string etiket;  // left out when empty
  double boyut_gb = 0;
  double bos_gb = 0;

  void JsonYaz(temel::JsonYazici& y) const;
  std::string Json() const;
};

// Virtual disk or storage controller.
struct DonanimSanal {
  std::string ad;
  std::string saglik;
  std::string durum;  // left out when empty
  std::string tur;    // left out when empty

  void JsonYaz(temel::JsonYazici& y) const;
  std::string Json() const;
};

// Health and hardware report.
struct Donanim {
  temel::Zaman zaman;
  std::string uretici;  // left out when empty
  std::string model;    // left out when empty
  std::string seri_no;  // left out when empty
  std::string islemci;  // left out when empty
  int64_t islemci_yuk = 0;
  int64_t bellek_mb = 0;
  int64_t bos_bellek_mb = 0;
  temel::Zaman acilis;
  std::string isletim;  // left out when empty
  std::optional<std::vector<DonanimDisk>> diskler;
  std::optional<std::vector<DonanimBirim>> birimler;
  std::optional<std::vector<DonanimSanal>> sanal_diskler;    // left out when empty
  std::optional<std::vector<DonanimSanal>> denetleyiciler;   // left out when empty
  std::optional<std::vector<double>> sicakliklar;            // left out when empty
  std::optional<std::vector<std::string>> smart_uyari;       // left out when empty
  std::string hata;                                          // left out when empty
  std::string antivirus;                                     // left out when empty
  std::optional<bool> antivirus_guncel;                      // left out when unknown
  std::string guncelleme_durumu;                             // left out when empty
  int64_t bekleyen_guncelleme = 0;                           // left out when zero

  void JsonYaz(temel::JsonYazici& y) const;
  std::string Json() const;
};

// Readers for the replies (and the command element). Members present in v
// replace the target's values; absent or null members leave them.
[[nodiscard]] temel::Durum JsonOku(const temel::json::Deger& v, KaydolYaniti& hedef);
[[nodiscard]] temel::Durum JsonOku(const temel::json::Deger& v, EslesmeKodu& hedef);
[[nodiscard]] temel::Durum JsonOku(const temel::json::Deger& v, Komut& hedef);
[[nodiscard]] temel::Durum JsonOku(const temel::json::Deger& v, DurumYaniti& hedef);

}  // namespace protokol
