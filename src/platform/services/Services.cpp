/*
 * Records advert, share and more-games requests in a process-wide list and logs them, without
 * waiting for any answer. Only the more-games request goes further, passing its configured address
 * to the URL opener, which checks it before handing it to SDL.
 */
#include "platform/services/Services.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace eng {

namespace {
std::vector<std::string> gRequests;
std::string gMoreGamesUrl;
// Starts true, so nothing reaches the browser until setHeadless(false) is called.
bool gHeadless = true;
}  // namespace

void AdvertService::showInterstitial(std::string_view placement) {
  gRequests.emplace_back(placement);
  log("advert: interstitial requested for placement \"" + std::string(placement) + "\"");
}

void AdvertService::openMoreGames() {
  // Recorded before the address is checked, so the request is listed even when no page opens.
  gRequests.emplace_back("more-games");
  log("advert: more-games page requested");
  if (!gMoreGamesUrl.empty()) UrlOpener::open(gMoreGamesUrl);
}

void AdvertService::share(std::string_view channel) {
  gRequests.emplace_back("share:" + std::string(channel));
  log("advert: share requested on \"" + std::string(channel) + "\"");
}

void AdvertService::setMoreGamesUrl(std::string url) { gMoreGamesUrl = std::move(url); }
const std::vector<std::string>& AdvertService::requests() { return gRequests; }
void AdvertService::clearRequests() { gRequests.clear(); }

void UrlOpener::setHeadless(bool headless) { gHeadless = headless; }

bool UrlOpener::open(const std::string& url) {
  // Only web addresses: a setting must never make the game open a local file or run a handler.
  const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  if (!web || url.find_first_of(" \t\r\n\"'") != std::string::npos) {
    warn("url: refusing to open \"" + url + "\" (only http and https addresses are opened)");
    return false;
  }
  // Comes after the check, so headless runs refuse the same addresses as real ones.
  if (gHeadless) {
    log("url: would open " + url);
    return true;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    warn("url: cannot open " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace eng
