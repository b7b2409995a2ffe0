// Client ID: known values and the properties every value has.
#include <gtest/gtest.h>

#include <regex>

#include "protokol/sunucu_kimligi.hpp"

namespace protokol {
namespace {

TEST(SunucuKimligi, BilinenDegerler) {
  EXPECT_EQ(SunucuKimligi("27df7217cfd95a1aece02ee9872bb4e4"), "KV-QN46-HSGC-QHWB");
  EXPECT_EQ(SunucuKimligi("00000000000000000000000000000000"), "KV-WQ9Q-TA55-JSJD");
  // The derivation is total: even an empty input gives a well-formed value
  // (the agent itself never asks for it without a fingerprint).
  EXPECT_EQ(SunucuKimligi(""), "KV-19HV-92J7-3DYE");
}

TEST(SunucuKimligi, HarfVeBoslukFarkEtmez) {
  for (const char* f : {"27DF7217CFD95A1AECE02EE9872BB4E4", "  27df7217cfd95a1aece02ee9872bb4e4\n",
                        "\t27Df7217cfd95a1aece02ee9872bB4e4 "}) {
    EXPECT_EQ(SunucuKimligi(f), "KV-QN46-HSGC-QHWB") << f;
  }
}

TEST(SunucuKimligi, BicimVeAlfabe) {
  const std::regex bicim("^KV-[0-9A-HJKMNP-TV-Z]{4}-[0-9A-HJKMNP-TV-Z]{4}-[0-9A-HJKMNP-TV-Z]{4}$");
  for (int i = 0; i < 2000; ++i) {
    const std::string k = SunucuKimligi(std::to_string(i * 7919) + "abc");
    ASSERT_EQ(k.size(), 17u) << k;
    ASSERT_TRUE(std::regex_match(k, bicim)) << k;
    ASSERT_EQ(k.substr(3).find_first_of("ILOU"), std::string::npos) << k;
  }
}

}  // namespace
}  // namespace protokol
