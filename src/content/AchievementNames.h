// The ten achievements' names and what each asks, shown by the achievements list in play and by
// the settings page's badges.
#pragma once

namespace content {

// Paired by index with the descriptions below: entry 2 is "Joy Rider" and "Jump into the car".
// Reorder both arrays together. An eleventh title would not compile, but leaving one out would
// compile and make the last entry a null pointer.
inline constexpr const char* kAchievementTitles[10] = {"Point Hunter", "High Scorer",  "Joy Rider", "Stall Crasher",
                                                       "Box Breaker",  "Banana Split", "Red Light", "Road Rage",
                                                       "Bowling Goat", "Sign Language"};
// The amounts are plain text and set no threshold themselves, so a changed goal such as the 15
// fruit shops has to be changed here by hand too.
inline constexpr const char* kAchievementDescriptions[10] = {"Score 200 points in one session",
                                                             "Score 500 points in one session",
                                                             "Jump into the car",
                                                             "Knock over 15 fruit shops",
                                                             "Smash 30 small wooden boxes",
                                                             "Topple 20 banana trees",
                                                             "Knock down 15 traffic lights",
                                                             "Ram 5 traffic cars",
                                                             "Knock down 5 people",
                                                             "Flatten 10 street signs"};

}  // namespace content
