// What differs between the desktop and the web build of the runner: who drives the frames, where
// the store lives and how it reaches lasting storage, which font file is used, and what the page
// around the game may ask of it. One implementation is built per target (TargetDesktop.cpp,
// TargetWeb.cpp); the rest of the game does not know which.
#pragma once

#include <functional>
#include <string>

namespace eng {
class Engine;
class SqlitePrefStore;
}  // namespace eng

namespace app {
class Window;
}

namespace app::target {

/// Calls `frame` until it returns false, then `done` once. The desktop loops here and returns after
/// `done`; a browser calls `frame` once per display refresh and this returns at once.
void runFrames(std::function<bool()> frame, std::function<void()> done);

/// The player's own store when no --prefs is given ("" when there is none).
std::string defaultPrefsPath(const std::string& org, const std::string& app);

/// Called once the store is open: the web build then copies every commit to lasting storage.
void storeOpened(eng::SqlitePrefStore& store);

/// Where painted interface art is kept between runs for a store at `prefsPath` ("" keeps none).
std::string artCacheFolder(const std::string& prefsPath);
/// Called after the kept art was written: the web build then copies it to lasting storage.
void artCacheWritten();

/// The font setting when no --font is given ("" lets the font module choose).
std::string defaultFont();

/// The running game, for the page around it (the web build's hooks); null when it ends.
void attach(eng::Engine* engine, Window* window);

}  // namespace app::target
