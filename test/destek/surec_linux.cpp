// Test child processes on Linux: fork + exec with output to a file,
// SIGINT/SIGKILL, waitpid with a limit.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "surec.hpp"

namespace testdestek {

struct Cocuk::Ic {
  pid_t pid = -1;
  std::optional<int> durum;
};

Cocuk::Cocuk() = default;
Cocuk::Cocuk(Cocuk&&) noexcept = default;
Cocuk& Cocuk::operator=(Cocuk&&) noexcept = default;
Cocuk::~Cocuk() {
  if (ic_ && ic_->pid > 0 && !ic_->durum) {
    Oldur();
    Bekle(std::chrono::seconds(10));
  }
}

temel::Sonuc<Cocuk> Cocuk::Baslat(const std::string& program, const std::vector<std::string>& argumanlar,
                                  const std::string& ciktiDosyasi) {
  std::vector<std::string> kopya{program};
  kopya.insert(kopya.end(), argumanlar.begin(), argumanlar.end());
  std::vector<char*> argv;
  for (auto& a : kopya) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fd = ::open(ciktiDosyasi.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return temel::HataVer(temel::SonSistemHatasi());
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fd);
    return temel::HataVer(temel::SonSistemHatasi());
  }
  if (pid == 0) {
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    int bos = ::open("/dev/null", O_RDONLY);
    if (bos >= 0) ::dup2(bos, 0);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(fd);
  Cocuk c;
  c.ic_ = std::make_unique<Ic>();
  c.ic_->pid = pid;
  return c;
}

uint32_t Cocuk::Pid() const { return ic_ ? static_cast<uint32_t>(ic_->pid) : 0; }

temel::Durum Cocuk::Kes() {
  if (!ic_ || ic_->pid <= 0 || ::kill(ic_->pid, SIGINT) != 0) return temel::HataVer("süreç kesilemedi");
  return {};
}

void Cocuk::Oldur() {
  if (ic_ && ic_->pid > 0 && !ic_->durum) ::kill(ic_->pid, SIGKILL);
}

std::optional<int> Cocuk::Bekle(std::chrono::milliseconds sinir) {
  if (!ic_ || ic_->pid <= 0) return std::nullopt;
  if (ic_->durum) return ic_->durum;
  auto son = std::chrono::steady_clock::now() + sinir;
  for (;;) {
    int d = 0;
    pid_t r = ::waitpid(ic_->pid, &d, WNOHANG);
    if (r == ic_->pid) {
      ic_->durum = WIFEXITED(d) ? WEXITSTATUS(d) : 128 + WTERMSIG(d);
      return ic_->durum;
    }
    if (std::chrono::steady_clock::now() >= son) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace testdestek
