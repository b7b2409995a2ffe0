// Test protection on Windows: the real data protection, which Wine provides.
#include "bulut/test_koruma.hpp"

namespace bulut::test {

Koruma testKorumasi() { return platformKorumasi(); }

}  // namespace bulut::test
