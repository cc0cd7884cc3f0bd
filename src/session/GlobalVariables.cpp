/*
 * Writes the header's initial values back into each mutable setting; the two lists must be kept
 * equal.
 */
#include "session/GlobalVariables.h"

void GlobalVariables::resetToDefaults() {
  mGamePlayMode = eGAMEPLAY_MODE::TIMETRIAL;
  mGameTheme = eGAME_THEME::VILLAGE;
  g_sSceneToBeLoaded = "GoatSelectionScene";
  g_iTotalGoatCharacters = 5;
  g_iTotalThemes = 2;
  g_iCurrentGoatSelected = 1;
  g_bIsAnimationAvailable = true;
  g_bIsMoveBack = true;
}
