// Start-up on Linux: SIGINT and SIGTERM end the run's scope. The handler
// only writes one byte into a pipe; a watcher thread cancels the scope.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "cmd/client/komutlar.hpp"

namespace client::platform {

namespace {
int gBoru[2] = {-1, -1};
std::thread gIzleyici;
struct sigaction gEskiInt, gEskiTerm;

void isleyici(int) {
  int e = errno;
  char c = 1;
  (void)!::write(gBoru[1], &c, 1);
  errno = e;
}
}  // namespace

void Hazirla() {}

SinyalKapsami::SinyalKapsami() : baglam_(temel::Baglam().Turet()) {
  if (::pipe2(gBoru, O_CLOEXEC) != 0) return;
  struct sigaction sa{};
  sa.sa_handler = isleyici;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGINT, &sa, &gEskiInt);
  sigaction(SIGTERM, &sa, &gEskiTerm);
  temel::Baglam b = baglam_;
  gIzleyici = std::thread([b] {
    char c;
    for (;;) {
      ssize_t n = ::read(gBoru[0], &c, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0 || c == 0) return;  // 0: released
      b.Iptal();
    }
  });
}

SinyalKapsami::~SinyalKapsami() {
  if (gBoru[1] < 0) return;
  sigaction(SIGINT, &gEskiInt, nullptr);
  sigaction(SIGTERM, &gEskiTerm, nullptr);
  char c = 0;
  (void)!::write(gBoru[1], &c, 1);
  if (gIzleyici.joinable()) gIzleyici.join();
  ::close(gBoru[0]);
  ::close(gBoru[1]);
  gBoru[0] = gBoru[1] = -1;
}

}  // namespace client::platform
