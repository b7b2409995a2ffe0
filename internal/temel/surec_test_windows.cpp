// Child processes on Windows (under Wine): the quoted command line reaches the
// child as the same separate arguments; output and exit status come back.
#include <gtest/gtest.h>

#include "temel/surec.hpp"

TEST(Surec, ArgumanlarAyriAyri) {
  auto r = temel::SurecCalistir("cmd.exe", {"/c", "echo merhaba& exit 3"});
  ASSERT_TRUE(r) << r.error().Mesaj();
  EXPECT_EQ(r->cikis, 3);
  EXPECT_NE(r->cikti.find("merhaba"), std::string::npos);
  EXPECT_FALSE(temel::SurecCalistir("yok-boyle-bir-program-kv.exe", {}));
}
