// fork + execve of /proc/self/exe; the environment is built before the fork
// so the child only calls execve.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "kayit/cocuk.hpp"

// Starts a copy of the running executable and returns an object owning its pid, whose Oldur kills
// and reaps the child and is also called by the destructor.
extern char** environ;

namespace kayit::test {

namespace {
class LinuxCocuk final : public Cocuk {
 public:
  explicit LinuxCocuk(pid_t pid) : pid_(pid) {}
  ~LinuxCocuk() override { (void)Oldur(); }
  temel::Durum Oldur() override {
    if (pid_ <= 0) return {};
    ::kill(pid_, SIGKILL);
    int durum = 0;
    while (::waitpid(pid_, &durum, 0) < 0 && errno == EINTR) {
    }
    // A later Oldur, such as the destructor's after an explicit kill, returns at once; the reaped
    // pid may by then belong to another process.
    pid_ = -1;
    return {};
  }

 private:
  pid_t pid_;
};
}  // namespace

temel::Sonuc<std::unique_ptr<Cocuk>> cocukBaslat(const std::vector<std::string>& argumanlar, const std::string& ad,
                                                 const std::string& deger) {
  std::string program = "/proc/self/exe";
  std::vector<std::string> ortam;
  for (char** e = environ; *e; ++e) ortam.emplace_back(*e);
  ortam.push_back(ad + "=" + deger);
  // Both arrays point into program, args and ortam, so those strings must not move or change size
  // once the pointers are taken.
  std::vector<char*> argv, envp;
  argv.push_back(program.data());
  std::vector<std::string> args = argumanlar;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : ortam) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid < 0) return temel::HataVer(temel::SonSistemHatasi());
  if (pid == 0) {
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  return std::unique_ptr<Cocuk>(new LinuxCocuk(pid));
}

}  // namespace kayit::test
