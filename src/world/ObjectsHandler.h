// The respawn queue of smashed objects, one per gameplay scene. Strictly first in, first out: only
// the head is examined. Once the goat is far enough away and the spot is behind the main camera's
// plane, the head's debris is removed, and in a later frame a fresh copy of its kind is made from
// the kind's template at the recorded placement, as a child of this handler's object.
#pragma once

#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "world/ObjectRecreationClass.h"

class ObjectsHandler : public eng::Component {
 public:
  /// The scene's handler; registered when created.
  static ObjectsHandler* Instance();

  static constexpr float kRemoveDistance = 34;    ///< the goat at least this far for the removal
  static constexpr float kRecreateDistance = 35;  ///< and this far for the re-creation
  /// At most this many pieces of smashed objects move at once: every moving piece costs each frame
  /// (contacts, solver), and a phone pays for a few hundred, not for a whole smashed market. Past
  /// it, moving pieces the main camera cannot see are taken away, the oldest smash's first; if that
  /// is not enough, the farthest pieces in view, at least kFadeDistance from the camera, fade out
  /// (DebrisFade). Nothing in view vanishes at once, and nothing near the goat is touched.
  static constexpr int kMaxMovingDebris = 200;
  /// How far outside the camera's view (metres) a piece must be before it may be taken away.
  static constexpr float kUnseenMargin = 2;
  /// The nearest (metres from the camera) a piece in view may be faded out by the cap.
  static constexpr float kFadeDistance = 15;

  // Templates, one per kind (scene data); null: the kind is never re-created.
  const eng::Template *mp_WoodenBox = nullptr, *mp_AppleBox = nullptr, *mp_WaterMelonBox = nullptr,
                      *mp_MangoBox = nullptr, *mp_Cart = nullptr, *mp_CartWheel = nullptr, *mp_BananaTree = nullptr,
                      *mp_Fence = nullptr, *mp_Grapes = nullptr, *mp_Pumpkin = nullptr, *mp_Cabbage = nullptr,
                      *mp_SunFlower = nullptr, *mp_RedFlower = nullptr, *mp_WoodBunch = nullptr, *mp_Pot = nullptr,
                      *mp_FruitBox = nullptr, *mp_Barrel = nullptr, *mp_WoodenBucket = nullptr,
                      *mp_WoodenBox1 = nullptr, *mp_WoodenBox2 = nullptr, *mp_WoodenBox3 = nullptr;
  const eng::Template *mp_CITY_MailBox = nullptr, *mp_CITY_StreetSign1 = nullptr, *mp_CITY_StreetSign2 = nullptr,
                      *mp_CITY_StreetSign3 = nullptr, *mp_CITY_StreetSign4 = nullptr, *mp_CITY_StreetSign5 = nullptr,
                      *mp_CITY_StreetSign6 = nullptr, *mp_CITY_StreetSign7 = nullptr, *mp_CITY_StreetSign8 = nullptr,
                      *mp_CITY_StreetSign9 = nullptr, *mp_CITY_StreetSign10 = nullptr, *mp_CITY_StreetSign11 = nullptr,
                      *mp_CITY_StreetSign12 = nullptr, *mp_CITY_StreetSign13 = nullptr, *mp_CITY_StreetSign14 = nullptr,
                      *mp_CITY_GarbageCollector = nullptr, *mp_CITY_PaperBox = nullptr, *mp_CITY_DustBin = nullptr,
                      *mp_CITY_GarbageBag = nullptr, *mp_CITY_PathBlocker = nullptr, *mp_CITY_WoodenCarte = nullptr,
                      *mp_CITY_Barricade = nullptr, *mp_CITY_FireHydrant = nullptr, *mp_CITY_StreetLamp = nullptr,
                      *mp_CITY_BiCycle = nullptr, *mp_CITY_TrafficLight = nullptr;

  /// The player's goat; distances are measured from it. Taken from the goat controller at start.
  eng::ObjectRef Character;
  /// The queue, head first; created on first use.
  std::optional<std::deque<ObjectRecreationClass>> mc_ObjectsToBeCreated;

  /// Queues a hit object's parent once; parents without ObjectID are never queued.
  void OnDestroyObject(eng::GameObject* parentObject);
  bool checkForObjectAlreadyAddedInQueueForRecreation(const eng::ObjectRef& obj) const;
  /// The template of a kind, or null (NONE, COIN_BOX, or an empty slot).
  const eng::Template* getPrefabToInstantiate(eOBJECT_TYPE kind) const;
  void createObjectAfterSomeDelay();
  void DestroyCollidedObject();
  /// Takes away (unseen) or fades (far in view) moving pieces while more than kMaxMovingDebris
  /// move; the count taken or set fading this frame.
  int trimMovingDebris();
  /// Pieces taken away or faded by the cap since the scene started.
  int trimmedPieces() const { return trimmed_; }
  /// The recorded position lies level with or behind the main camera's plane.
  static bool isOutOfView(eng::Vec3 position);

  size_t queueLength() const { return mc_ObjectsToBeCreated ? mc_ObjectsToBeCreated->size() : 0; }

  void awake() override;
  void start() override;
  void lateUpdate() override;
  void onDestroy() override;
  void inspect(eng::DumpWriter& out) const override;

 private:
  int trimmed_ = 0;
  // The cap's lists, kept so a frame over the cap reuses their storage.
  std::vector<eng::GameObject*> moving_;
  std::vector<std::pair<float, eng::GameObject*>> seen_;
  /// The goat is at least `distance` from `position` (false when there is no goat).
  bool goatFarFrom(eng::Vec3 position, float distance) const;
};
