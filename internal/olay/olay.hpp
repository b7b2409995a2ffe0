// The event record: what every producer builds and the journal embeds. Its
// JSON form is part of the journal's digested bytes, so the member order, the
// omissions, the escapes and the time form are fixed here once.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "temel/hata.hpp"
#include "temel/json.hpp"
#include "temel/zaman.hpp"

namespace olay {

// The event type; one of the constants below.
using Tur = std::string;

inline constexpr std::string_view OturumAcma = "istemci_oturum_acma";
inline constexpr std::string_view OturumKapatma = "istemci_oturum_kapatma";
inline constexpr std::string_view Uygulama = "istemci_uygulama";
inline constexpr std::string_view UsbTakildi = "istemci_usb_takildi";
inline constexpr std::string_view UsbCikarildi = "istemci_usb_cikarildi";
inline constexpr std::string_view UsbDosya = "istemci_usb_dosya";
inline constexpr std::string_view Yazdirma = "istemci_yazdirma";
inline constexpr std::string_view ZiyaretSite = "istemci_ziyaret_site";
inline constexpr std::string_view Engel = "istemci_engel";
inline constexpr std::string_view YasakKelime = "istemci_yasak_kelime";
inline constexpr std::string_view YasakSite = "istemci_yasak_site";
inline constexpr std::string_view TehlikeliEposta = "istemci_tehlikeli_eposta";

struct Olay {
  temel::Zaman Zaman;
  olay::Tur Tur;  // qualified: the member reuses the type's name
  std::string Sunucu;
  std::string Kullanici;
  std::string OturumID;
  std::string Bilgisayar;
  std::string IP;
  std::string OturumTuru;
  std::string Yol;
  std::string EskiYol;
  std::string Program;
  std::string Veritabani;
  std::string Komut;
  std::string Kaynak;
  std::map<std::string, std::string> Ham;  // std::map keeps keys in byte order

  bool operator==(const Olay&) const = default;
};

// Appends the compact JSON form of the event to the writer.
void JsonYaz(temel::JsonYazici& y, const Olay& o);
std::string Json(const Olay& o);
// Reads an event object, accepting every member of the shared record.
temel::Durum JsonOku(const temel::json::Deger& v, Olay& o);

// A new event: Zaman now (UTC), the given type, computer name and user, an
// empty Ham.
Olay Yeni(std::string_view sunucu, std::string_view tur, std::string_view kullanici);

}  // namespace olay
