// Objects bound by name: a present name fills its member (the page's own element before a namesake
// elsewhere in the scene), a missing one leaves it and is warned about.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/core/Bindings.h"
#include "platform/core/Engine.h"
#include "support/TestConfig.h"

using namespace eng;

namespace {

struct Page : Component {
  ObjectRef retry, home, close;
  static std::span<const Binding<Page>> elements() {
    static const Binding<Page> table[] = {{"Retry", &Page::retry}, {"Home", &Page::home}, {"Close", &Page::close}};
    return table;
  }
};

bool logged(Engine& e, const std::string& text) {
  const auto& lines = e.log().lines();
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

}  // namespace

TEST(Bindings, PresentNamesBindAndMissingOnesWarnAndStay) {
  Engine e(quiet());
  e.log().setEchoWarnings(false);
  GameObject& elsewhere = e.createObject("Retry");  // a namesake outside the page
  GameObject& root = e.createObject("PausePage");
  GameObject& panel = e.createObject("Panel", &root);
  GameObject& retry = e.createObject("Retry", &panel);
  GameObject& home = e.createObject("Home", &root);
  home.setActive(false);  // inactive elements bind too
  GameObject& kept = e.createObject("Kept");
  Page& page = root.addComponent<Page>();
  page.close = kept;

  EXPECT_EQ(bindElements(page, &root), 2);
  EXPECT_EQ(page.retry.get(), &retry) << "the page's own element, not the scene's first";
  EXPECT_EQ(page.home.get(), &home);
  EXPECT_EQ(page.close.get(), &kept) << "a missing name leaves its member";
  EXPECT_TRUE(logged(e, "Page: no object named Close"));

  // Without a page the scene's first object of the name is bound.
  Page& loose = e.createObject("Loose").addComponent<Page>();
  EXPECT_EQ(bindElements(loose, nullptr), 2);
  EXPECT_EQ(loose.retry.get(), &elsewhere);
}

TEST(Bindings, AListBindsWholeOrNotAtAll) {
  Engine e(quiet());
  e.log().setEchoWarnings(false);
  GameObject& a = e.createObject("Target0");
  GameObject& b = e.createObject("Target1");
  std::vector<ObjectRef> list;
  static constexpr std::string_view kBoth[] = {"Target0", "Target1"};
  EXPECT_TRUE(bindListByName(list, kBoth, e, nullptr, "Tasks"));
  EXPECT_EQ(list, (std::vector<ObjectRef>{a, b}));

  static constexpr std::string_view kGap[] = {"Target1", "Target2"};
  EXPECT_FALSE(bindListByName(list, kGap, e, nullptr, "Tasks"));
  EXPECT_EQ(list, (std::vector<ObjectRef>{a, b})) << "a list with a gap would shift its indices";
  EXPECT_TRUE(logged(e, "Tasks: no object named Target2"));
}
