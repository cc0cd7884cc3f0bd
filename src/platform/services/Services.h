// The least the game needs of adverts and web links: it names an advert placement or asks for the
// more-games page and goes on at once. This build shows no adverts; requests are logged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AdvertService {
 public:
  /// Asks for an interstitial advert for a placement ("pause", "levelfail", ...). Never blocks.
  static void showInterstitial(std::string_view placement);
  /// Opens the more-games page (the configured address, if any).
  static void openMoreGames();
  /// Address opened by openMoreGames(); empty: nothing is opened.
  static void setMoreGamesUrl(std::string url);
  /// Asks to share the game on a channel ("share", "facebook"). This build only logs it.
  static void share(std::string_view channel);
  /// Requests made so far in this process (placements, and "more-games"), for tests.
  static const std::vector<std::string>& requests();
  static void clearRequests();
};

class UrlOpener {
 public:
  /// Opens http(s) addresses in the device's browser; anything else is refused and logged.
  /// Headless runs only log. Returns true when the address was handed on.
  static bool open(const std::string& url);
  static void setHeadless(bool headless);
};

}  // namespace eng
