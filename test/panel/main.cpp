// test-panel: runs the test panel until SIGINT or SIGTERM. With --bilgi it
// writes the control instance's address and pin to a file, atomically and
// only once the listeners accept connections, so a waiting starter never
// reads a half-written file or connects too early.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "panel.hpp"
#include "temel/dosya.hpp"

int main(int argc, char** argv) {
  testpanel::Secenekler s;
  std::string bilgi;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--bilgi" && i + 1 < argc) {
      bilgi = argv[++i];
    } else if (a == "--anahtar" && i + 1 < argc) {
      s.sabitAnahtar = argv[++i];
    } else if (a == "--yazdir") {
      s.yazdir = true;
    } else {
      std::fprintf(stderr, "kullanım: test-panel [--bilgi dosya] [--yazdir] [--anahtar anahtar]\n");
      return 2;
    }
  }

  // Blocked before any thread starts, so every thread inherits the mask and
  // only sigwait below receives them.
  sigset_t sinyaller;
  sigemptyset(&sinyaller);
  sigaddset(&sinyaller, SIGINT);
  sigaddset(&sinyaller, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &sinyaller, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  std::string hata;
  auto merkez = testpanel::Merkez::Baslat(s, hata);
  if (!merkez) {
    std::fprintf(stderr, "test-panel başlatılamadı: %s\n", hata.c_str());
    return 1;
  }
  const auto& d = merkez->Denetim();
  std::string icerik = nlohmann::json{{"adres", d.adres}, {"pin", d.pin}}.dump();
  if (!bilgi.empty()) {
    if (auto y = temel::AtomikYaz(bilgi, icerik, false); !y) {
      std::fprintf(stderr, "test-panel: bilgi dosyası yazılamadı: %s\n", y.error().Mesaj().c_str());
      return 1;
    }
  }
  std::printf("test-panel %s pin %s\n", d.adres.c_str(), d.pin.c_str());
  std::fflush(stdout);

  int sinyal = 0;
  sigwait(&sinyaller, &sinyal);
  merkez->Durdur();
  return 0;
}
