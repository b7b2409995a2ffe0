// Child processes: each argument passed separately, the Windows command line
// built with the standard quoting rules, the window hidden, standard output
// and standard error captured together, the exit status returned.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "temel/hata.hpp"

namespace temel {

// Quotes one argument the way CommandLineToArgvW and the C runtime read it
// back: an argument without blanks, tabs, newlines or quotes stays as is
// (the empty argument becomes ""); otherwise it is enclosed in quotes,
// quotes inside are preceded by a backslash, and backslashes before a quote
// or before the closing quote are doubled.
std::string WindowsArgumani(std::string_view arg);
// Program and arguments joined into one command line by WindowsArgumani.
std::string WindowsKomutSatiri(std::string_view program, const std::vector<std::string>& argumanlar);

struct SurecSonucu {
  int cikis = -1;      // exit status
  std::string cikti;   // stdout and stderr together
};

// Runs the program and waits for it. An error means it could not be started;
// a non-zero exit status is not an error here.
Sonuc<SurecSonucu> SurecCalistir(std::string_view program, const std::vector<std::string>& argumanlar);

}  // namespace temel
