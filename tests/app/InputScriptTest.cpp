// The --input script: its grammar, its errors and how it feeds the input layer.
#include <gtest/gtest.h>

#include "app/InputScript.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

using namespace app;

TEST(InputScript, ReportsTheFirstMalformedLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"at 1 quit\nat x quit", "line 2: frame \"x\""},
      {"at -3 quit", "line 1: frame"},
      {"touch-down 1 2", "line 1: expected \"at FRAME EVENT"},
      {"at 4 touch-down 10", "line 1: touch-down wants X Y [FINGER]"},
      {"at 4 touch-down ten 10", "line 1: touch-down: X and Y must be numbers"},
      {"at 4 touch-move 1 2 12", "line 1: touch-move: FINGER must be 0 to 9"},
      {"at 4 key-down hyper", "line 1: unknown key \"hyper\""},
      {"at 4 axis Horizontal 2", "line 1: axis VALUE must be a number in -1..1"},
      {"at 4 axis Horizontal", "line 1: axis wants NAME VALUE"},
      {"# comment\n\nat 1 jump", "line 3: unknown event \"jump\""},
      {"at 1 quit now", "line 1: quit takes nothing"},
      {"at 1 tap", "line 1: tap wants NAME"},
      {"at 1 quit\n\xEF\xBB\xBF"
       "at 2 quit",
       "line 2: expected"},  // a byte-order mark only opens a file
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(parseInputScript(c.text, error)) << c.text;
    // rfind with position 0 is a starts-with check, so the text after the listed prefix may change
    // freely.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " -> " << error;
  }
}

// The quit of frame 5 stands on the first line but is expected at index 7: events come out by
// frame, not by line.
TEST(InputScript, ParsesEveryEventAndKeepsFrameOrder) {
  std::string error;
  auto events = parseInputScript(
      "\xEF\xBB\xBF"  // a UTF-8 byte-order mark, as some editors write
      "at 5 quit\n"
      "at 0 touch-down 10 20   # finger 0\n"
      "at 1 touch-move 11.5 21 3\n"
      "at 2 touch-up\n"
      "at 2 key-down Escape\n"
      "at 3 axis Vertical -0.5\n"
      "at 3 button-down Jump\n"
      "at 4 tap Jump Button\n",
      error);
  ASSERT_TRUE(events) << error;
  // Stops here on a wrong count, since the checks below index up to 7.
  ASSERT_EQ(events->size(), 8u);
  EXPECT_EQ((*events)[0].kind, ScriptEvent::Kind::TouchDown);
  EXPECT_EQ((*events)[1].finger, 3);
  EXPECT_FLOAT_EQ((*events)[1].position.x, 11.5f);
  // The name of a tap runs on to the end of the line, spaces included.
  EXPECT_EQ((*events)[6].name, "Jump Button");
  EXPECT_EQ((*events)[7].kind, ScriptEvent::Kind::Quit);
}

TEST(InputScript, FeedsInputAsOneMoreDevice) {
  eng::EngineConfig cfg;
  cfg.echoLog = false;
  eng::Engine e(cfg);
  std::string error;
  auto events = parseInputScript(
      "at 0 axis Horizontal 0.3\n"
      "at 0 tap Play\n"
      "at 1 tap Missing\n"
      "at 3 quit\n",
      error);
  ASSERT_TRUE(events);
  // Stands in for the screen's element lookup: only "Play" has a rectangle, and any other name is
  // reported as not found.
  InputScriptPlayer player(*events, [](std::string_view name) -> std::optional<eng::Rect> {
    if (name == "Play") return eng::Rect{100, 200, 50, 20};
    return std::nullopt;
  });
  // The events of a frame are applied before its tick, so that tick already sees them.
  ASSERT_TRUE(player.apply(e, 0));
  e.tick(1.0f / 60);
  EXPECT_FLOAT_EQ(e.input().axis("Horizontal"), 0.3f);
  EXPECT_TRUE(e.input().mouseButtonDown(0));
  // A tap lands on the centre of the rectangle: 100 + 50 / 2 = 125 and 200 + 20 / 2 = 210.
  EXPECT_EQ(e.input().mousePosition(), eng::Vec2(125, 210));
  // The keyboard's stronger value wins while held; the script's value returns after.
  e.input().key(eng::Key::Left, true);
  ASSERT_TRUE(player.apply(e, 1));
  e.tick(1.0f / 60);
  EXPECT_FLOAT_EQ(e.input().axis("Horizontal"), -1.0f);
  // The tap of frame 0 is released by the player one frame later, without an event of its own in
  // the script.
  EXPECT_TRUE(e.input().mouseButtonUp(0));
  EXPECT_TRUE(e.log().contains("no screen element named \"Missing\""));
  e.input().key(eng::Key::Left, false);
  ASSERT_TRUE(player.apply(e, 2));
  e.tick(1.0f / 60);
  // The script set the axis only at frame 0; the value holds until the script changes it.
  EXPECT_FLOAT_EQ(e.input().axis("Horizontal"), 0.3f);
  EXPECT_FALSE(player.apply(e, 3)) << "quit stops the run";
}
