// The agent's one HTTPS client (libcurl with OpenSSL on Linux, WinHTTP on
// Windows): POST over TLS 1.2 or later, HTTP/1.1, proxies from the standard
// environment variables, a whole-request time limit on top of the caller's
// scope, a bounded reply read, and an optional certificate pin (SHA-256 of
// the leaf certificate's DER bytes) that replaces chain and host-name
// verification and is checked before any request byte is sent.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "temel/baglam.hpp"
#include "temel/hata.hpp"

namespace ag {

struct Secenekler {
  // Normalised pin (see PinNormalize); empty: ordinary verification.
  std::string pin;
  // Error text of a pin mismatch, e.g. "panel sertifikasının parmak izi eşleşmiyor".
  std::string pinUyusmazMetni = "panel sertifikasının parmak izi eşleşmiyor";
  // Reply bytes read at most; the rest is not read.
  size_t yanitSiniri = 1 << 20;
  // Whole-request limit: connection, handshake, sending and reading.
  std::chrono::milliseconds toplamSure{30000};
  // Keep idle connections for reuse between requests of this client.
  bool baglantiTekrar = true;
};

struct Yanit {
  int durum = 0;
  std::string govde;  // at most yanitSiniri bytes
};

using Basliklar = std::vector<std::pair<std::string, std::string>>;

// Removes every ":" and lower-cases ASCII; nothing else is removed.
std::string PinNormalize(std::string_view pin);

class Istemci {
 public:
  virtual ~Istemci() = default;
  // Sends one POST. A transport failure (name resolution, connection, TLS,
  // pin mismatch "sertifika yok" / pinUyusmazMetni, time limit, cancellation
  // of the scope) is an error; any HTTP status is a Yanit.
  virtual temel::Sonuc<Yanit> Post(const temel::Baglam& b, const std::string& url,
                                   const Basliklar& basliklar, std::string_view govde) = 0;
};

// Safe for concurrent use by several threads.
std::unique_ptr<Istemci> Yeni(Secenekler s);

}  // namespace ag
