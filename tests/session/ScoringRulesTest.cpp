// The scoring rules on their own, without a scene: the knock-downs, the coin box's range and the
// street signs' range ends.
#include <gtest/gtest.h>

#include "session/ScoringRules.h"

TEST(ScoringRules, KnockDownsStreetSignsAndCoinBoxes) {
  using K = Session::KnockDown;
  const struct {
    K what;
    int points, achievement;
  } knockDowns[] = {{K::Car, 25, 8}, {K::Human, 20, 9}, {K::Goat, 20, 9}};
  for (const auto& r : knockDowns) {
    EXPECT_EQ(ScoringRules::knockDownRow(r.what).points, r.points);
    EXPECT_EQ(ScoringRules::knockDownRow(r.what).achievement, r.achievement);
  }
  // The street signs are a range of kinds: both ends and one past them.
  for (eOBJECT_TYPE sign : {eOBJECT_TYPE::CITY_STREETSIGN_1, eOBJECT_TYPE::CITY_STREETSIGN_14})
    EXPECT_EQ(ScoringRules::scoreRow(sign).achievement, 10) << objectTypeName(sign);
  const auto past = static_cast<eOBJECT_TYPE>(static_cast<int>(eOBJECT_TYPE::CITY_STREETSIGN_14) + 1);
  EXPECT_NE(ScoringRules::scoreRow(past).achievement, 10) << objectTypeName(past);
  EXPECT_EQ(ScoringRules::pointsFor(eOBJECT_TYPE::COIN_BOX), -1) << "drawn, not fixed";
  EXPECT_EQ(ScoringRules::coinBoxPoints(2), 20);
  EXPECT_EQ(ScoringRules::coinBoxPoints(19), 190);
}
