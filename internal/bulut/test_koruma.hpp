// Test support: a protection that works on this platform without depending on
// the build machine's own identity (Linux: sealing under a fixed machine id;
// Windows: the real data protection, which Wine provides).
#pragma once

#include "bulut/koruma.hpp"

namespace bulut::test {

Koruma testKorumasi();

}  // namespace bulut::test
