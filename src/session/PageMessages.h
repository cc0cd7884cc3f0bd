// The messages pages send to their listener (the session controller of a gameplay scene, which sets
// itself as the listener when it opens a page or meets the loading page). A leaf header: pages
// report back through it instead of calling up into the controller.
#pragma once

/// The pause page: the back key asks to close it.
struct PausePageBackMessage {
  static constexpr const char* name = "PausePageBack";
};
/// The pause page has animated out.
struct PausePageClosedMessage {
  static constexpr const char* name = "PausePageClosed";
};
/// The achievement unlock animation takes over the screen.
struct AchievementAnimationStartedMessage {
  static constexpr const char* name = "AchievementAnimationStarted";
};
/// The achievement unlock animation is over; play may resume.
struct AchievementAnimationFinishedMessage {
  static constexpr const char* name = "AchievementAnimationFinished";
};
/// The loading page has filled up over a gameplay scene and closes.
struct LoadingPageClosedMessage {
  static constexpr const char* name = "LoadingPageClosed";
};
