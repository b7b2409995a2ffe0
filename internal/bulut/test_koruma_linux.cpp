// Test protection on Linux: sealing under a fixed machine id, so the tests do
// not depend on the build machine's identity files.
#include "bulut/test_koruma.hpp"

namespace bulut::test {

Koruma testKorumasi() {
  static constexpr std::string_view kMakine = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
  Koruma k;
  k.koru = [](std::string_view v, std::string_view e) { return muhurle(v, e, kMakine); };
  k.coz = [](std::string_view v, std::string_view e) { return muhurAc(v, e, kMakine); };
  return k;
}

}  // namespace bulut::test
