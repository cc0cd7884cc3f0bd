/*
 * Achievement state lives in PlayerPrefs under numbered keys: an unlocked flag, the progress and
 * the target. Enabling the page writes the targets if needed, registers the page and fills the
 * entries; lateUpdate then unlocks whatever has reached its target. Apart from that, update
 * scrolls the list by dragging, with a glide after release and a soft pull back at both limits.
 */
#include "goals/AchievementsHandler.h"

#include <cmath>

#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/ScreenText.h"
#include "session/PlayerPrefs.h"

namespace {
eng::Ref<AchievementsHandler> gInstance;

// Achievement n has its target at index n - 1, so number 4 needs 15. All ten are stored, though
// the page itself handles m_iTotalAchievements, 5 by default.
constexpr int kTargets[10] = {200, 500, 1, 15, 30, 20, 15, 5, 5, 10};

bool unlocked(int n) { return PlayerPrefs::GetInt(PrefKeys::achievementBool(n)) != 0; }
int progress(int n) { return PlayerPrefs::GetInt(PrefKeys::achievementCurrent(n)); }
int target(int n) { return PlayerPrefs::GetInt(PrefKeys::achievementTarget(n)); }

// Texts are found by child position: 1 is the title, 2 the description, 3 the progress. Reordering
// an entry's children would put texts in the wrong place.
void setChildText(eng::GameObject* entry, size_t child, const std::string& text) {
  if (eng::GameObject* c = entry ? entry->child(child) : nullptr)
    if (auto* t = c->getComponent<eng::ui::ScreenText>()) t->text = text;
}
}  // namespace

AchievementsHandler* AchievementsHandler::Instance() {
  AchievementsHandler* a = gInstance.get();
  // A page already asked to be destroyed no longer counts, even before onDestroy clears the
  // reference.
  return a && !a->gameObject().destroyRequested() ? a : nullptr;
}

void AchievementsHandler::awake() {
  // Progress towards a locked achievement starts again each time the page comes with a scene.
  for (int n = 1; n <= m_iTotalAchievements; ++n)
    if (!unlocked(n)) PlayerPrefs::SetInt(PrefKeys::achievementCurrent(n), 0);
}

void AchievementsHandler::onDestroy() {
  // Another page may have registered since; its registration must stay.
  if (gInstance.get() == this) gInstance.reset();
}

int AchievementsHandler::targetOf(int n) {
  const int stored = target(n);
  // A stored target above 0 wins. Outside 1 to 10 the table has no entry, so the stored value is
  // returned as it is.
  return stored > 0 || n < 1 || n > 10 ? stored : kTargets[n - 1];
}

void AchievementsHandler::setAchievemntTargetFirstTime(int achievementCount, int targetVal) {
  PlayerPrefs::SetInt(PrefKeys::achievementTarget(achievementCount), targetVal);
}

void AchievementsHandler::onEnable() {
  // The flag makes this happen once per set of saved preferences, so a later change to kTargets
  // does not replace targets already stored.
  if (PlayerPrefs::GetInt(PrefKeys::SetGameDataFirstTime) == 0) {
    PlayerPrefs::SetInt(PrefKeys::SetGameDataFirstTime, 1);
    for (int n = 1; n <= 10; ++n) setAchievemntTargetFirstTime(n, kTargets[n - 1]);
  }
  gInstance = this;
  setValuesOnAchievement();
}

void AchievementsHandler::setValuesOnAchievement() {
  for (int n = 1; n <= m_iTotalAchievements && n <= static_cast<int>(achievementObjects.size()); ++n) {
    eng::GameObject* entry = achievementObjects[n - 1].get();
    if (!entry) continue;
    if (n - 1 < static_cast<int>(AchievementsTitle.size())) setChildText(entry, 1, AchievementsTitle[n - 1]);
    if (n - 1 < static_cast<int>(AchievementsDescription.size()))
      setChildText(entry, 2, AchievementsDescription[n - 1]);
    eng::GameObject* progressText = entry->child(3);
    if (unlocked(n)) {
      if (progressText) progressText->setActive(false);
      continue;
    }
    // An achievement unlocked here still shows its progress in this pass, such as "15/15"; the
    // next fill hides the text.
    if (progress(n) >= target(n)) PlayerPrefs::SetInt(PrefKeys::achievementBool(n), 1);
    setChildText(entry, 3, std::to_string(progress(n)) + "/" + std::to_string(target(n)));
  }
}

void AchievementsHandler::checkForAchievementsComplete() {
  // Targets have to be stored before this runs, because a target of 0 would be met by a progress
  // of 0.
  for (int n = 1; n <= m_iTotalAchievements; ++n)
    if (!unlocked(n) && progress(n) >= target(n)) PlayerPrefs::SetInt(PrefKeys::achievementBool(n), 1);
}

void AchievementsHandler::lateUpdate() { checkForAchievementsComplete(); }

void AchievementsHandler::ResetAchievement() {
  for (int n = 1; n <= m_iTotalAchievements; ++n) PlayerPrefs::SetInt(PrefKeys::achievementBool(n), 0);
}

void AchievementsHandler::update() {
  const eng::Input& in = engine().input();
  const float y = in.mousePosition().y;
  if (in.mouseButtonDown(0)) {
    initx = y;
    onpress = true;
  }
  if (in.mouseButtonUp(0)) {
    onpress = false;
    offset *= 0.9f;
  } else if (onpress) {
    // initx holds the pointer's height from the previous frame, so ydiff is one frame's movement.
    // A move of 40 gives an offset of 0.212, and the list shifts by twice that, 0.424.
    ydiff = y - initx;
    initx = y;
    offset = ydiff * 0.0053f;
    isMoving = ydiff >= 0.1f || ydiff <= -0.1f;
  } else {
    // With no button held the offset loses a tenth each frame, which lets the list glide to a
    // stop.
    offset *= 0.9f;
  }
  eng::GameObject* list = dragObj.get();
  if (!list) return;
  eng::Vec3 p = list->transform().localPosition();
  p.y += 2 * offset;
  // Real time: the list also opens from the pause page, over a world that stands still.
  const float pull = eng::clamp01(10 * engine().time().unscaledDeltaTime);
  // The pull closes part of the overshoot each frame: at 0.02 s it is 0.2, so 0.5 past the limit
  // becomes 0.4. Clamping it to 1 keeps a long frame from throwing the list past the limit to the
  // other side.
  if (p.y >= UpperLimit) p.y += (UpperLimit - p.y) * pull;
  if (p.y <= LowerLimit) p.y += (LowerLimit - p.y) * pull;
  list->transform().setLocalPosition(p);
}

void AchievementsHandler::inspect(eng::DumpWriter& out) const {
  out.field("m_iTotalAchievements", m_iTotalAchievements);
  out.field("registered", gInstance.get() == this);
  out.field("offset", offset);
  out.field("onpress", onpress);
  out.field("isMoving", isMoving);
}

std::span<const eng::Binding<AchievementsHandler>> AchievementsHandler::elements() {
  using H = AchievementsHandler;
  static const eng::Binding<H> table[] = {{"AchievementList", &H::dragObj}};
  return table;
}
