// The machine-id files: order, blank files, missing files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lisans/makine.hpp"

namespace lisans {
namespace {

class MakineDosyalari : public ::testing::Test {
 protected:
  void SetUp() override {
    kok_ = std::filesystem::temp_directory_path() /
           ("kv-lisans-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(kok_);
    std::filesystem::create_directories(kok_);
  }
  void TearDown() override { std::filesystem::remove_all(kok_); }
  std::string yaz(const char* ad, const std::string& icerik) {
    auto p = kok_ / ad;
    std::ofstream(p) << icerik;
    return p.string();
  }
  std::string yol(const char* ad) { return (kok_ / ad).string(); }
  std::filesystem::path kok_;
};

TEST_F(MakineDosyalari, IlkVarOlanKullanilir) {
  auto a = yaz("a", "0123abcd\n");
  auto b = yaz("b", "ffff\n");
  auto r = dosyalardanOku({a, b});
  ASSERT_TRUE(r) << r.error().Mesaj();
  EXPECT_EQ(*r, "0123abcd");
}

TEST_F(MakineDosyalari, EksikYaDaBosIlkDosyaAtlanir) {
  auto b = yaz("b", "  ffff\n");
  auto bos = yaz("bos", "\n");
  for (const auto& ilk : {yol("yok"), bos}) {
    auto r = dosyalardanOku({ilk, b});
    ASSERT_TRUE(r) << r.error().Mesaj();
    EXPECT_EQ(*r, "ffff");
  }
}

TEST_F(MakineDosyalari, HicbiriYoksaAcikHata) {
  auto r = dosyalardanOku({yol("x"), yol("y")});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().Mesaj(), "makine kimliği dosyası bulunamadı: " + yol("x") + ", " + yol("y"));
}

TEST_F(MakineDosyalari, HepsiBossaBosHatasi) {
  auto a = yaz("a", "");
  auto r = dosyalardanOku({a, yol("y")});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().Mesaj(), "makine kimliği dosyası boş: " + a);
}

}  // namespace
}  // namespace lisans
