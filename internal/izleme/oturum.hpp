// The user of the session attached to the console, shared by the session
// collector, the other collectors and enforcement: "DOMAIN\user" when the
// domain is known, the bare user name otherwise, and "" when nobody is logged
// on or the platform cannot tell. Platform failures read as "nobody", never
// as errors.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace izleme {

// The two text items read of a session; the values are the Windows
// information classes WTSUserName and WTSDomainName.
enum class OturumSinifi : int { KullaniciAdi = 5, AlanAdi = 7 };

// Where sessions are looked up: the platform's session table, or a fake in
// tests. Session identifiers are opaque text (a decimal session number on
// Windows, a logind session name on Linux).
class OturumKaynagi {
 public:
  virtual ~OturumKaynagi() = default;
  // The session attached to the console; none when no session is attached.
  virtual std::optional<std::string> KonsolOturumu() const = 0;
  // One text item of the session; empty when unknown or on failure.
  virtual std::string Bilgi(std::string_view oturum, OturumSinifi sinif) const = 0;
};

// The platform's session table (Windows: terminal services; Linux: the
// active session of seat0 from logind, utmp when logind is absent).
std::shared_ptr<const OturumKaynagi> SistemOturumKaynagi();

// One text item of a session of the platform's table.
std::string oturumBilgisi(std::string_view oturum, OturumSinifi sinif);

std::string aktifKullanici(const OturumKaynagi& kaynak);
// With the platform's session table.
std::string aktifKullanici();

}  // namespace izleme
