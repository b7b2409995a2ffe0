// Entry point on Linux: the arguments are already UTF-8.
#include "cmd/client/komutlar.hpp"

int main(int argc, char** argv) {
  client::platform::Hazirla();
  std::vector<std::string> a;
  for (int i = 1; i < argc; ++i) a.emplace_back(argv[i]);
  return client::Giris(a);
}
