// The menu scene's pages, shared by its controller, its camera and its page components.
#pragma once

enum class eCURRENTPAGE : int {
  None = 0,
  Menu = 1,
  GoatSelection = 2,
  Theme = 3,
  Mode = 4,
  Settings = 5,
};

const char* pageName(eCURRENTPAGE page);
