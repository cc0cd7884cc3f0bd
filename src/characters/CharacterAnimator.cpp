/*
 * Each frame settles the three flags, then copies them to the animator that start() looked up and
 * gave its idle variation.
 */
#include "characters/CharacterAnimator.h"

#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"

void CharacterAnimator::start() {
  _self = getComponent<eng::Animator>();
  SetRandomIdleNumber();
}

void CharacterAnimator::SetRandomIdleNumber() {
  if (eng::Animator* a = _self.get()) a->setInteger("IdleNumber", engine().random().range(0, 11));
}

void CharacterAnimator::update() {
  // The losing flags are overwritten, not masked: with walk and run both set, clearing walk later
  // leaves all three false.
  if (walk) {
    idle = run = false;
  } else if (idle) {
    run = false;
  }
  eng::Animator* a = _self.get();
  if (!a) return;
  // Written only on change.
  if (a->getBool(idleParam_) != idle) a->setBool(idleParam_, idle);
  if (a->getBool(walkParam_) != walk) a->setBool(walkParam_, walk);
  if (a->getBool(runParam_) != run) a->setBool(runParam_, run);
}

void CharacterAnimator::inspect(eng::DumpWriter& out) const {
  out.fields(*this, inspected);
  const eng::Animator* a = _self.get();
  // 0 stands for a missing animator but can also be a real draw.
  out.field("IdleNumber", a ? a->getInteger("IdleNumber") : 0);
}
