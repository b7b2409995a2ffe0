// Windows command-line quoting, shared by both platforms so that the exact
// text handed to CreateProcessW is testable everywhere.
#include "temel/surec.hpp"

namespace temel {

std::string WindowsArgumani(std::string_view a) {
  if (!a.empty() && a.find_first_of(" \t\n\v\"") == std::string_view::npos) return std::string(a);
  std::string s = "\"";
  size_t tersBolu = 0;
  for (char c : a) {
    if (c == '\\') {
      ++tersBolu;
      continue;
    }
    if (c == '"') {
      s.append(tersBolu * 2 + 1, '\\');
    } else {
      s.append(tersBolu, '\\');
    }
    tersBolu = 0;
    s += c;
  }
  s.append(tersBolu * 2, '\\');
  s += '"';
  return s;
}

std::string WindowsKomutSatiri(std::string_view program, const std::vector<std::string>& argumanlar) {
  std::string s = WindowsArgumani(program);
  for (auto& a : argumanlar) {
    s += ' ';
    s += WindowsArgumani(a);
  }
  return s;
}

}  // namespace temel
