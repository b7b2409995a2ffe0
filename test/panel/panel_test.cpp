// The panel stores records as the exact bytes the agent sent; these cases
// pin down the splitter that cuts the batch array without re-encoding.
#include <gtest/gtest.h>

#include "panel.hpp"

namespace {

struct Durum {
  const char* ad;
  const char* metin;
  std::optional<std::vector<std::string>> beklenen;
};

TEST(DiziElemanlari, HamBaytlarKorunur) {
  using V = std::vector<std::string>;
  const Durum durumlar[] = {
      {"bos dizi", R"({"kayitlar":[],"sunucu":"a"})", V{}},
      {"kacislar aynen", R"({"kayitlar":[{"no":1,"y":"\u003cb\u003e \"x\" \\"}],"sunucu":"a"})",
       V{R"({"no":1,"y":"\u003cb\u003e \"x\" \\"})"}},
      {"ic ice ve ayiraclar metinde", R"({"sunucu":"[,]","kayitlar":[{"a":[1,{"b":"}]"}]},2, "x,]" ,null]})",
       V{R"({"a":[1,{"b":"}]"}]})", "2", R"("x,]")", "null"}},
      {"bosluklar", "{ \"kayitlar\" : [ {\"no\":1} ,\n {\"no\":2} ] }", V{R"({"no":1})", R"({"no":2})"}},
      {"anahtar yalnizca ic nesnede", R"({"x":{"kayitlar":[1]}})", std::nullopt},
      {"dizi degil", R"({"kayitlar":{"no":1}})", std::nullopt},
      {"json degil", R"({"kayitlar":[1,)", std::nullopt},
      {"nesne degil", R"([{"kayitlar":[1]}])", std::nullopt},
  };
  for (const auto& d : durumlar) {
    EXPECT_EQ(testpanel::DiziElemanlari(d.metin, "kayitlar"), d.beklenen) << d.ad;
  }
}

}  // namespace
