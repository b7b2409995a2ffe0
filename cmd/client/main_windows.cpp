// Entry point on Windows: the command line is read as UTF-16 and converted.
#include <string>
#include <vector>

#include "cmd/client/komutlar.hpp"
#include "temel/metin.hpp"

int wmain(int argc, wchar_t** argv) {
  client::platform::Hazirla();
  std::vector<std::string> a;
  for (int i = 1; i < argc; ++i)
    a.push_back(temel::Utf8(std::u16string_view(reinterpret_cast<const char16_t*>(argv[i]))));
  return client::Giris(a);
}
