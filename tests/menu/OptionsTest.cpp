// The player's options on the settings page: each row changes its stored value at once, the
// values outlast a restart of the store, and the game applies them (shadows, FPS text, volumes).
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <iterator>

#include "menu/MenuTestKit.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "platform/render/Renderer.h"
#include "platform/ui/ScreenText.h"
#include "session/GameOptions.h"
#include "ui/FpsCounter.h"

namespace {

// Fixture for the option tests: it can swap the game's store for one on a temporary file, and it
// reads back what the player and the renderer would see. A test that never calls useFileStore
// stays on the store GameFixture gave it.
class Options : public MenuFixture {
 protected:
  void TearDown() override {
    // The base fixture is torn down before the file goes. path_ is empty unless useFileStore ran,
    // so other tests remove nothing.
    MenuFixture::TearDown();
    if (!path_.empty()) std::remove(path_.c_str());
  }
  // Call this before openMenu: values written earlier stay behind in the store that setPrefs
  // replaces.
  void useFileStore() {
    char tmpl[] = "/tmp/hc-options-XXXXXX";
    // mkstemp overwrites the X's in place, so tmpl has to be a writable array. The file it creates
    // only reserves a unique name; it is closed and removed so that the store starts with no file
    // at that path.
    const int fd = mkstemp(tmpl);
    if (fd >= 0) close(fd);
    path_ = tmpl;
    std::remove(path_.c_str());
    e().setPrefs(eng::SqlitePrefStore::open(path_));
  }
  std::string text(const std::string& name) {
    eng::GameObject* o = e().findIncludingInactive(name);
    auto* t = o ? o->getComponent<eng::ui::ScreenText>() : nullptr;
    return t ? t->text : "<none>";
  }
  // Also false when the engine has no render settings, so a test expecting false should first have
  // seen true.
  bool shadows() { return eng::renderSettings(e()) && eng::renderSettings(e())->shadows; }
  std::string path_;
};

}  // namespace

TEST_F(Options, SettingsRowsStoreAtOnceAndOutlastARestart) {
  useFileStore();
  openMenu({{PrefKeys::IsPlayerPrefs, 1}, {PrefKeys::ISGameStart, 1}, {PrefKeys::ISGameStart_Camera, 1}});
  EXPECT_TRUE(shadows()) << "high quality by default";
  ASSERT_TRUE(go(GlobalVariables::g_sMenu_SettingsButton, eCURRENTPAGE::Settings));
  EXPECT_EQ(text("OptionMusicValue"), "100%");
  // Music goes down once and up twice, so the last tap pushes against the upper limit. Effects go
  // down twice to reach 80%, and one tap on quality leads from High to Low.
  for (const char* b : {"OptionMusicDown", "OptionEffectsDown", "OptionEffectsDown", "OptionCameraShake",
                        "OptionShowFps", "OptionQuality", "OptionInvertCamera", "OptionMusicUp", "OptionMusicUp"}) {
    ASSERT_TRUE(tap(b)) << b;
    // A button acts only after its press feedback, so each tap gets 0.2 s before the next.
    seconds(0.2f);
  }
  EXPECT_EQ(text("OptionMusicValue"), "100%") << "never above 100";
  EXPECT_EQ(text("OptionEffectsValue"), "80%");
  EXPECT_FALSE(shadows()) << "low quality draws without shadows at once";
  EXPECT_EQ(text("OptionQualityText"), "Low") << "the button's label says the stored value";
  EXPECT_EQ(text("OptionShowFpsText"), "On");

  // A new store on the same file, as after a restart (the old one closed first: a store still open
  // holds the file, as a running game does).
  e().setPrefs(std::make_unique<eng::MemoryPrefStore>());
  e().setPrefs(eng::SqlitePrefStore::open(path_));
  // Volumes are shown as percentages but read as fractions: 80% comes back as 0.8.
  EXPECT_FLOAT_EQ(GameOptions::effectsVolume(), 0.8f);
  EXPECT_FLOAT_EQ(GameOptions::musicVolume(), 1.0f);
  EXPECT_FALSE(GameOptions::cameraShake());
  EXPECT_TRUE(GameOptions::showFps());
  EXPECT_FALSE(GameOptions::highQuality());
  EXPECT_TRUE(GameOptions::invertCamera());
  // No values are passed this time, so the page and the renderer can only show what the file kept.
  openMenu();
  EXPECT_FALSE(shadows());
  ASSERT_TRUE(go(GlobalVariables::g_sMenu_SettingsButton, eCURRENTPAGE::Settings));
  EXPECT_EQ(text("OptionEffectsValue"), "80%");
  EXPECT_EQ(text("OptionQualityText"), "Low");
}

TEST_F(Options, TheMusicLoopsAtTheMusicVolumeAndFollowsIt) {
  GameOptions::setMusicVolume(40);
  openMenu();
  tick();
  auto* source = e().find("Music")->getComponent<eng::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->loop());
  EXPECT_EQ(source->playCount(), 1);
  // Divides the 40% setting out to get the source's volume at 100%: a source at 0.2 would give
  // 0.5. The test thus depends on no particular loudness.
  const float full = source->volume() / 0.4f;
  EXPECT_GT(full, 0.0f);
  // Silence comes before full volume on purpose: a source that scaled its current volume instead
  // of a kept base could not climb back from 0.
  GameOptions::setMusicVolume(0);
  tick();
  EXPECT_FLOAT_EQ(source->volume(), 0.0f);
  GameOptions::setMusicVolume(100);
  tick();
  EXPECT_FLOAT_EQ(source->volume(), full);
}

TEST_F(Options, TheFpsTextShowsInPlayOnlyWhenAskedFor) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    GameOptions::setShowFps(on);
    play("village", "freeroam");
    seconds(1);
    EXPECT_EQ(text("FpsText").empty(), !on);
    if (on) {
      EXPECT_NE(text("FpsText").find("FPS"), std::string::npos);
    }
  }
}

TEST_F(Options, EveryWriteToTheStoreShowsInTheOptionsAtOnce) {
  // Options are read every frame and kept between writes; whichever way the store changes, the
  // next read must see it.
  auto storeWith = [](std::string_view key, int value) {
    auto s = std::make_unique<eng::MemoryPrefStore>();
    s->setInt(key, value);
    return s;
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    float music;
    bool fps;
  };
  // The steps build on one another: FPS stays on from the plain write until the empty store
  // replaces everything. A stored 250 reads as 1.0, and a missing key falls back to full music and
  // no FPS text. The last two stores each hold a single write, so counting writes per store would
  // not tell them apart.
  const Step steps[] = {
      {"defaults", [] {}, 1.0f, false},
      {"the options' own setter", [] { GameOptions::setMusicVolume(30); }, 0.3f, false},
      {"a plain stored write", [] { PlayerPrefs::SetInt(GameOptions::kShowFps, 1); }, 0.3f, true},
      {"the store itself, out of range", [&] { e().prefs().setInt(GameOptions::kMusicVolume, 250); }, 1.0f, true},
      {"the store itself", [&] { e().prefs().setInt(GameOptions::kMusicVolume, 70); }, 0.7f, true},
      {"a key removed", [&] { e().prefs().deleteKey(GameOptions::kMusicVolume); }, 1.0f, true},
      {"a new empty store", [&] { e().setPrefs(std::make_unique<eng::MemoryPrefStore>()); }, 1.0f, false},
      {"a new filled store", [&] { e().setPrefs(storeWith(GameOptions::kMusicVolume, 10)); }, 0.1f, false},
      {"another new filled store", [&] { e().setPrefs(storeWith(GameOptions::kShowFps, 1)); }, 1.0f, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    // Read straight after the change with no tick between, so a value refreshed only once a frame
    // would fail here.
    EXPECT_FLOAT_EQ(GameOptions::musicVolume(), s.music);
    EXPECT_EQ(GameOptions::showFps(), s.fps);
  }
}

TEST_F(Options, TheQualityButtonRunsHighLowAutomaticAndTheRendererFollows) {
  openMenu({{PrefKeys::IsPlayerPrefs, 1}, {PrefKeys::ISGameStart, 1}, {PrefKeys::ISGameStart_Camera, 1}});
  ASSERT_TRUE(go(GlobalVariables::g_sMenu_SettingsButton, eCURRENTPAGE::Settings));
  struct Step {
    const char* label;
    // The stored numbers do not follow the button's order: the taps run 1, 0, 2 and back to 1.
    int stored;
    bool shadows, multisample, simple, automatic;
    float scale;
  };
  // The first step is before any tap: high, today's look.
  const Step steps[] = {{"High", 1, true, true, false, false, 1},
                        {"Low", 0, false, false, true, false, kLowRenderScale},
                        {"Auto", 2, false, false, true, true, 1},
                        {"High", 1, true, true, false, false, 1}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& s = steps[i];
    SCOPED_TRACE(i);
    if (i > 0) {
      ASSERT_TRUE(tap("OptionQuality"));
      seconds(0.2f);
    }
    EXPECT_EQ(text("OptionQualityText"), s.label);
    // Before the first tap High is only the default and this test has written no quality, so the
    // raw key is checked from the first tap on.
    if (i > 0) {
      EXPECT_EQ(e().prefs().getInt(GameOptions::kQuality), s.stored) << "stored at once";
    }
    EXPECT_EQ(static_cast<int>(GameOptions::quality()), s.stored);
    const eng::RenderSettings& r = *eng::renderSettings(e());
    EXPECT_EQ(r.shadows, s.shadows);
    EXPECT_EQ(r.multisample, s.multisample);
    EXPECT_EQ(r.simpleShading, s.simple);
    EXPECT_EQ(r.autoRenderScale, s.automatic);
    EXPECT_FLOAT_EQ(r.renderScale, s.scale) << "headless frames are steady: the automatic scale stays";
  }
}

// Out-of-range values are not simply clamped to the nearest setting: -4 reads as Low, but 7 reads
// as High, not as Auto, the highest number.
TEST_F(Options, StoredQualityValuesKeepTheirMeaning) {
  // Values written before the automatic setting existed read as they did then.
  const std::pair<int, GameOptions::Quality> cases[] = {{0, GameOptions::Quality::Low},
                                                        {1, GameOptions::Quality::High},
                                                        {2, GameOptions::Quality::Auto},
                                                        {-4, GameOptions::Quality::Low},
                                                        {7, GameOptions::Quality::High}};
  for (auto [stored, quality] : cases) {
    SCOPED_TRACE(stored);
    e().prefs().setInt(GameOptions::kQuality, stored);
    EXPECT_EQ(GameOptions::quality(), quality);
  }
}
