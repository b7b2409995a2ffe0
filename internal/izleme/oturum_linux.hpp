// The Linux session table, with its file locations open for tests: logind's
// runtime folder (seats/seat0 names the active session, sessions/<id> its
// user) and, when logind is absent, the utmp file matched against the active
// virtual terminal. Linux has no domain: the domain item is always empty.
#pragma once

#include <memory>
#include <string>

#include "izleme/oturum.hpp"

namespace izleme {

struct LinuxOturumYollari {
  std::string logind = "/run/systemd";
  std::string utmp = "/var/run/utmp";
  std::string aktifTerminal = "/sys/class/tty/tty0/active";
};

std::shared_ptr<const OturumKaynagi> LinuxOturumKaynagi(LinuxOturumYollari yollar);

}  // namespace izleme
