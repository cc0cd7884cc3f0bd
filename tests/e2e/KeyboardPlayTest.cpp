// The game binary played with the keyboard alone through an input script, headless: the goat turns
// towards the parked car, walks up to it, gets in with E and drives it away with W.
#include <cstdio>

#include "DumpJson.h"
#include "GameRun.h"

using e2e::Json;

namespace {

const Json& object(const Json& dump, std::string_view name) {
  static const Json none;
  for (const Json& o : dump["objects"].items)
    if (o["name"].str() == name) return o;
  return none;
}

}  // namespace

TEST(KeyboardPlay, EBoardsTheCarAndWDrivesIt) {
  // Free roam: no task page, no achievement badge. The session is handed over by frame 400; the car
  // stands 11 m ahead and to the right of the goat's start.
  const char* script =
      "at 400 key-down d\n"
      "at 468 key-up d\n"
      "at 468 key-down w\n"
      "at 488 key-up w\n"
      "at 508 key-down e\n"
      "at 510 key-up e\n"
      "at 668 key-down w\n"
      "at 848 key-up w\n";
  e2e::TempDir dir;
  std::FILE* f = std::fopen(dir.path("keys.txt").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs(script, f);
  std::fclose(f);
  const e2e::RunResult r =
      e2e::runGame("--headless --play village freeroam 1 --frames 870 --prefs " + dir.path("p.sqlite") + " --input " +
                   dir.path("keys.txt") + " --dump " + dir.path("d.json"));
  ASSERT_EQ(r.status, 0) << r.output;
  Json dump;
  ASSERT_TRUE(e2e::JsonReader::parse(e2e::slurp(dir.path("d.json")), dump));
  const Json& goat = object(dump, "_Goat1");
  EXPECT_EQ(goat["parent"].str(), "Car") << "E seated the goat in the car";
  const Json& car = object(dump, "Car")["position"];
  const double dx = car[0].num() - 8, dz = car[2].num() + 22;  // from where it was parked
  EXPECT_GT(std::hypot(dx, dz), 10) << "W drove it";
}
