/*
 * Both heads share the base class, which switches the animator and renderers on or off and picks
 * idle motions when a clip event's message arrives. Subclasses add their own start and fill in the
 * hooks: the menu head starts hidden and makes a sound on idle changes, while the loading head
 * enables itself at once.
 */
#include "menu/GoatHeadAnimationHandler.h"

#include "menu/GoatMenuHandler.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"
#include "platform/core/Singleton.h"
#include "platform/render/MeshRenderer.h"
#include "ui/SoundHandler.h"

namespace {
eng::InstanceSlot<GoatHeadAnimationHandler> gMenuHead;
}

void GoatHeadAnimationHandlerBase::showRenderers(bool on) {
  std::vector<eng::MeshRenderer*> renderers;
  gameObject().getComponentsInChildren(renderers, true);
  for (auto* r : renderers) r->setEnabled(on);
}

void GoatHeadAnimationHandlerBase::EnableAnimator() {
  showRenderers(true);
  if (eng::Animator* a = m_Animator.get()) a->setEnabled(true);
  // The parameter is set 0.3 s after the animator is enabled, and the hook runs only then.
  invoke("enableAniamtions", 0.3f, [this] {
    if (eng::Animator* a = m_Animator.get()) a->setInteger("IdelNo", 100);
    onEnabledAnimations();
  });
}

// Leaving takes two steps: 10 is set at once, and half a second later the parameter returns to 0
// and the head disappears. Hiding it at once would leave no time to see the leaving motion.
void GoatHeadAnimationHandlerBase::DisableAnimator() {
  if (eng::Animator* a = m_Animator.get()) a->setInteger("IdelNo", 10);
  invoke("disbleRenderer", 0.5f, [this] {
    if (eng::Animator* a = m_Animator.get()) {
      a->setInteger("IdelNo", 0);
      a->setEnabled(false);
    }
    showRenderers(false);
  });
}

void GoatHeadAnimationHandlerBase::GoatHeadAnimationChange() {
  // The upper bound is left out, so the result is 0 to 5 and cannot collide with the 10 and 100
  // used for leaving and entering.
  if (eng::Animator* a = m_Animator.get()) a->setInteger("IdelNo", engine().random().range(0, 6));
  onIdleChanged();
}

void GoatHeadAnimationHandlerBase::inspect(eng::DumpWriter& out) const {
  const eng::Animator* a = m_Animator.get();
  out.field("m_Animator", m_Animator);
  out.field("IdelNo", a ? a->getInteger("IdelNo") : 0);
  out.field("animatorEnabled", a ? a->enabled() : false);
}

GoatHeadAnimationHandler* GoatHeadAnimationHandler::Instance() { return gMenuHead.get(); }

void GoatHeadAnimationHandler::awake() {
  eng::registerMessage<GoatHeadAnimationChangeMessage>();
  gMenuHead.set(this);
}

void GoatHeadAnimationHandler::onDestroy() { gMenuHead.clearIf(this); }

void GoatHeadAnimationHandler::start() {
  // This switches everything off, so EnableAnimator has to be called after start; an earlier call
  // would be undone here.
  m_Animator = gameObject().getComponentInChildren<eng::Animator>(true);
  if (eng::Animator* a = m_Animator.get()) a->setEnabled(false);
  showRenderers(false);  // out of sight until the menu page brings it in
}

void GoatHeadAnimationHandler::onIdleChanged() {
  GoatMenuHandler* menu = GoatMenuHandler::Instance();
  // The sound is kept to the menu page, so idle changes behind other pages stay silent.
  if (menu && menu->mCurrentPage == eCURRENTPAGE::Menu)
    if (SoundHandler* s = SoundHandler::Instance()) s->PlayHitSteel();
}

void GoatHeadAnimationHandlerLoading::start() {
  eng::registerMessage<GoatHeadAnimationChangeMessage>();
  // The animator must be found first, because EnableAnimator works through m_Animator.
  m_Animator = gameObject().getComponentInChildren<eng::Animator>(true);
  EnableAnimator();
}

void GoatHeadAnimationHandlerLoading::onEnabledAnimations() { eng::log("123"); }
