// A horizontal swipe list. SwipeHandler turns drags inside a screen rectangle into a continuous
// scroll value `smoothValue` (in items) and a whole item `currentValue` that the value glides to;
// a quick flick carries the list on. SwipeManager places a row of objects along x from the value.
#pragma once

#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Math.h"

class SwipeHandler : public eng::Component {
 public:
  static SwipeHandler* Instance();

  bool controlEnabled = true;
  bool skipAutoSetup = false;
  bool allowInput = true;
  bool clickEdgeToSwitch = true;
  float partWidth = 100;
  float partFactor = 1;
  int startValue = 0;
  int currentValue = 0;
  int maxValue = 0;
  eng::Rect mouseRect;  ///< screen pixels, y measured from the top
  eng::Rect leftEdgeRectForClickSwitch, rightEdgeRectForClickSwitch;
  eng::Mat4 matrix{1.0f};
  float smoothValue = 0;
  float smoothDragOffset = 0.2f;
  std::array<float, 5> prevSmoothValue{};
  float maxSpeed = 20;
  float tempSmoothValue = 0.12f;
  float tempSpeed = 0.12f;
  int NumberOfLevel = 0;
  bool debug = false;

  void Setup();
  void SetMouseRect(eng::Rect rect) { mouseRect = rect; }
  void CalculateEdgeRectsFromMouseRect(eng::Rect rect);
  void CalculateEdgeRectsFromMouseRect() { CalculateEdgeRectsFromMouseRect(mouseRect); }
  void SetEdgeRects(eng::Rect left, eng::Rect right);

  /// Where a release with this history would send the list (the release rule on its own).
  static int releaseTarget(float smoothValue, const std::array<float, 5>& history, int currentValue, int maxValue,
                           float offset, float* momentum = nullptr);

  void start() override;
  void update() override;

 private:
  eng::Vec2 convert(eng::Vec2 enginePosition) const;
  void beginDrag();
  void drag(float x);
  void release();
  void pushHistory();

  bool touched_ = false;
  std::array<int, 5> fingerStartArea_{};
  int mouseStartArea_ = 0;
  float smoothStartPos_ = 0;
  float xVelocity_ = 0;
  double realtimeStamp_ = 0;
  eng::Vec2 mStartPos_{0};
  eng::Vec2 tPos_{0};

 public:
  static constexpr std::tuple inspected{
      eng::field("smoothValue", &SwipeHandler::smoothValue), eng::field("currentValue", &SwipeHandler::currentValue),
      eng::field("maxValue", &SwipeHandler::maxValue), eng::field("touched", &SwipeHandler::touched_)};
};

class SwipeManager : public eng::Component {
 public:
  std::vector<eng::ObjectRef> obj;  ///< the row, in order
  float minXPos = 0;
  float maxXPos = 115;
  int maxValue = 3;  ///< items visible at once
  float xDist = 0;
  float swipeSmoothFactor = 1;
  int NumberOfLevel = 0;
  /// The touch area in pixels of the 1280 x 800 reference screen (y from the top), scaled to the
  /// screen at start. The row's own strip; the whole middle of the screen when left empty.
  eng::Rect referenceRect{0, 145, 1280, 480};
  eng::Ref<SwipeHandler> handler;
  /// When set (x < y): objects whose x falls outside this range are hidden, so a row inside a
  /// panel does not spill past it.
  eng::Vec2 hideOutside{0, 0};

  void onEnable() override;
  void start() override;
  void update() override;

  static constexpr std::tuple inspected{eng::field("NumberOfLevel", &SwipeManager::NumberOfLevel),
                                        eng::field("swipeSmoothFactor", &SwipeManager::swipeSmoothFactor)};
};
