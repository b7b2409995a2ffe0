// Child processes on Linux: posix_spawnp with the arguments as given,
// standard output and standard error into one pipe, standard input from
// /dev/null, the exit status (128 + signal for a killed child).
#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "temel/surec.hpp"

extern char** environ;

namespace temel {

Sonuc<SurecSonucu> SurecCalistir(std::string_view program, const std::vector<std::string>& argumanlar) {
  int boru[2];
  if (::pipe2(boru, O_CLOEXEC) != 0) return HataVer(Hata::Sar("süreç başlatılamadı: %w", SonSistemHatasi()));
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&fa, boru[1], 1);
  posix_spawn_file_actions_adddup2(&fa, boru[1], 2);
  std::string prog(program);
  std::vector<std::string> kopya;
  kopya.reserve(argumanlar.size() + 1);
  kopya.push_back(prog);
  for (auto& a : argumanlar) kopya.push_back(a);
  std::vector<char*> argv;
  for (auto& a : kopya) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int r = posix_spawnp(&pid, prog.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  ::close(boru[1]);
  if (r != 0) {
    ::close(boru[0]);
    return HataVer(Hata::Sar("süreç başlatılamadı (" + prog + "): %w", SistemHatasi(r)));
  }
  SurecSonucu sonuc;
  char tampon[4096];
  for (;;) {
    ssize_t n = ::read(boru[0], tampon, sizeof tampon);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    sonuc.cikti.append(tampon, static_cast<size_t>(n));
  }
  ::close(boru[0]);
  int durum = 0;
  while (::waitpid(pid, &durum, 0) < 0) {
    if (errno != EINTR) return HataVer(Hata::Sar("süreç beklenemedi: %w", SonSistemHatasi()));
  }
  if (WIFEXITED(durum))
    sonuc.cikis = WEXITSTATUS(durum);
  else if (WIFSIGNALED(durum))
    sonuc.cikis = 128 + WTERMSIG(durum);
  return sonuc;
}

}  // namespace temel
