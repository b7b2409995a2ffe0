// The one process-wide logger: every line is the local date and time
// "YYYY/MM/DD HH:MM:SS", a blank, the message and a line end. It writes to
// standard error until LogDosyaKur sends it to a file (service) or to both
// standard error and the file (foreground), one write to each.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "temel/bicim.hpp"
#include "temel/dosya.hpp"

namespace temel {

void Log(std::string_view mesaj);
template <class... A>
void Logf(std::string_view bicim, const A&... a) {
  Log(Bicim(bicim, a...));
}

// Sends the log to the file (taken over); with stderrDe also to standard
// error first.
void LogDosyaKur(Dosya dosya, bool stderrDe);
// Back to standard error only; the file is closed.
void LogSifirla();

// Test hook: every complete line (prefix and line end included) is also
// handed to the listener while it is set. Null removes it.
void LogDinleyici(std::function<void(const std::string&)> f);

}  // namespace temel

namespace temel {
// Console output that shows Turkish letters correctly: WriteConsoleW on a
// Windows console, UTF-8 bytes otherwise (pipes, files, Linux terminals).
void StdoutYaz(std::string_view metin);
void StderrYaz(std::string_view metin);
}  // namespace temel
