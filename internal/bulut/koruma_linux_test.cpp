// Linux sealing: round trip, and refusal of another machine, other entropy,
// any changed byte and any truncation.
#include <gtest/gtest.h>

#include "bulut/koruma.hpp"

namespace bulut {
namespace {

constexpr std::string_view kMakine = "4c4c4544003510528036b4c04f4e4d32";
constexpr std::string_view kEntropi = "Morvaleth Sentry vault seal mk 007";
const std::string kVeri = R"({"ajan_id":"a-1","anahtar":"0123456789abcdef0123456789abcdef","adres":"https://p","zaman":"2025-03-01T08:15:30.5Z"})";

TEST(Muhur, GidisDonus) {
  for (const std::string& veri : {kVeri, std::string(), std::string(5000, '\0')}) {
    auto m = muhurle(veri, kEntropi, kMakine);
    ASSERT_TRUE(m) << m.error().Mesaj();
    EXPECT_EQ(m->size(), veri.size() + 48);
    EXPECT_EQ(m->substr(0, 4), std::string("KVK\x01", 4));
    if (!veri.empty()) {
      EXPECT_EQ(m->find(veri), std::string::npos);
    }
    auto a = muhurAc(*m, kEntropi, kMakine);
    ASSERT_TRUE(a) << a.error().Mesaj();
    EXPECT_EQ(*a, veri);
  }
}

TEST(Muhur, HerSeferindeFarkliAmaAyniMakinedeAcilir) {
  auto m1 = muhurle(kVeri, kEntropi, kMakine);
  auto m2 = muhurle(kVeri, kEntropi, kMakine);
  ASSERT_TRUE(m1 && m2);
  EXPECT_NE(*m1, *m2);
  // The machine id is normalised like the fingerprint's input.
  auto a = muhurAc(*m2, kEntropi, "  4C4C4544003510528036B4C04F4E4D32\n");
  ASSERT_TRUE(a) << a.error().Mesaj();
  EXPECT_EQ(*a, kVeri);
}

TEST(Muhur, BaskaMakineVeBaskaEntropiReddedilir) {
  auto m = muhurle(kVeri, kEntropi, kMakine);
  ASSERT_TRUE(m);
  const std::string dogrulanamadi = "kimlik verisi doğrulanamadı: başka bir makineye ait ya da bozuk";
  auto baskaMakine = muhurAc(*m, kEntropi, "4c4c4544003510528036b4c04f4e4d33");
  ASSERT_FALSE(baskaMakine);
  EXPECT_EQ(baskaMakine.error().Mesaj(), dogrulanamadi);
  auto baskaEntropi = muhurAc(*m, "Morvaleth Sentry vault seal mk 008", kMakine);
  ASSERT_FALSE(baskaEntropi);
  EXPECT_EQ(baskaEntropi.error().Mesaj(), dogrulanamadi);
  EXPECT_FALSE(muhurAc(*m, kEntropi, ""));
  EXPECT_FALSE(muhurle(kVeri, kEntropi, " \n"));
}

TEST(Muhur, HerDegisenBaytVeHerKisaltmaReddedilir) {
  auto m = muhurle(kVeri, kEntropi, kMakine);
  ASSERT_TRUE(m);
  for (size_t i = 0; i < m->size(); ++i) {
    std::string bozuk = *m;
    bozuk[i] = static_cast<char>(bozuk[i] ^ 0x01);
    EXPECT_FALSE(muhurAc(bozuk, kEntropi, kMakine)) << "bayt " << i;
  }
  for (size_t n = 0; n < m->size(); ++n) {
    EXPECT_FALSE(muhurAc(m->substr(0, n), kEntropi, kMakine)) << "boy " << n;
  }
  auto taninmayan = muhurAc(std::string(100, 'x'), kEntropi, kMakine);
  ASSERT_FALSE(taninmayan);
  EXPECT_EQ(taninmayan.error().Mesaj(), "kimlik verisi tanınmıyor");
  std::string surum = *m;
  surum[3] = 2;
  auto s = muhurAc(surum, kEntropi, kMakine);
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error().Mesaj(), "kimlik verisinin sürümü desteklenmiyor: 2");
}

TEST(Muhur, BuMakineninKorumasi) {
  const Koruma k = platformKorumasi();
  auto m = k.koru(kVeri, kEntropi);
  ASSERT_TRUE(m) << m.error().Mesaj();
  auto a = k.coz(*m, kEntropi);
  ASSERT_TRUE(a) << a.error().Mesaj();
  EXPECT_EQ(*a, kVeri);
}

}  // namespace
}  // namespace bulut
