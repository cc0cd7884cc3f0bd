/*
 * Instantiates the loading page as the scene wakes, and leaves the scene unchanged when no
 * template is set.
 */
#include "menu/LoadingHandler.h"

#include "platform/core/DumpWriter.h"

void LoadingHandler::awake() {
  if (!LoadingPage) return;
  eng::GameObject& page = engine().instantiate(*LoadingPage);
  page.setName("LoadingPage");
}

void LoadingHandler::inspect(eng::DumpWriter& out) const {
  out.field("LoadingPage", LoadingPage ? LoadingPage->name : std::string());
}
