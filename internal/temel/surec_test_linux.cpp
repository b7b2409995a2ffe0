// Child processes on Linux: arguments arrive one by one, output and status.
#include <gtest/gtest.h>

#include "temel/surec.hpp"

TEST(Surec, ArgumanlarAyriAyri) {
  auto r = temel::SurecCalistir("/bin/sh", {"-c", "printf '%s|' \"$@\"; echo hata >&2; exit 3", "sh", "a b", "\"q\"", ""});
  ASSERT_TRUE(r) << r.error().Mesaj();
  EXPECT_EQ(r->cikis, 3);
  EXPECT_EQ(r->cikti, "a b|\"q\"||hata\n");
  EXPECT_FALSE(temel::SurecCalistir("/yok/boyle-bir-program", {}));
}
