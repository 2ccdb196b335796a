/*
 * Connects the program to services outside it: opening links through SDL, reporting the desktop
 * size, dispatching events to listeners by type, and reaching the ad, analytics and web view
 * clients. Each client kind has a function-local static slot that setInstance or setFactory fills.
 * The ad and analytics slots create a base-class object on first use if nothing was installed,
 * while web views are made anew by each create call. The fake clients append a line of text per
 * call, so the order and arguments of calls can be read back.
 */
#include "host/services.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "host/trace.h"

namespace host {

bool openLink(const std::string& url, const std::string& window) {
  // Only web and mail addresses are handed to the system; SDL_OpenURL never goes through a shell.
  std::string lower;
  for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool allowed = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 ||
                       lower.rfind("mailto:", 0) == 0;
  if (!allowed || url.find_first_of("\r\n") != std::string::npos) {
    trace("openLink: refused", url);
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    trace("openLink: failed", url, SDL_GetError());
    return false;
  }
  return true;
}

ScreenResolution screenResolution() {
  // The desktop mode can only be queried once SDL's video subsystem is up; before that, or when
  // the query fails or gives a non-positive size, the fixed size below is returned.
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
      return {mode.w, mode.h};
    }
  }
  return {640, 445};
}

ServiceListenerId ServiceEvents::addListener(int type, std::function<void()> fn) {
  const ServiceListenerId id = next_++;
  entries_.push_back({id, type, std::move(fn)});
  return id;
}

// An id that is not registered, or was already removed, changes nothing.
void ServiceEvents::removeListener(ServiceListenerId id) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [id](const Entry& e) { return e.id == id; }),
                 entries_.end());
}

bool ServiceEvents::hasListener(int type) const {
  return std::any_of(entries_.begin(), entries_.end(), [type](const Entry& e) { return e.type == type; });
}

void ServiceEvents::fire(int type) {
  // Ids are collected first because a listener may add or remove entries, which would invalidate
  // iterators into entries_. Listeners added during the call are therefore not run until the next
  // fire.
  std::vector<ServiceListenerId> ids;
  for (const auto& e : entries_)
    if (e.type == type) ids.push_back(e.id);
  for (ServiceListenerId id : ids) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == entries_.end()) continue;  // removed by an earlier listener
    auto fn = it->fn;                    // the listener may remove itself while running
    fn();
  }
}

namespace {
// The clients are never destroyed: the game publishes them as raw pointers for the whole run.
std::unique_ptr<AdClient>& adSlot() {
  static auto& c = *new std::unique_ptr<AdClient>;
  return c;
}
std::unique_ptr<AnalyticsClient>& analyticsSlot() {
  static auto& c = *new std::unique_ptr<AnalyticsClient>;
  return c;
}
struct WebViewFactory {
  std::function<std::unique_ptr<WebView>()> make;
  bool supported = false;
};
WebViewFactory& webViewFactory() {
  static auto& f = *new WebViewFactory;
  return f;
}
const char* name(BannerSize s) { return s == BannerSize::MediumRectangle ? "MediumRectangle" : "Standard"; }
const char* name(BannerPosition p) { return p == BannerPosition::MiddleCenter ? "MiddleCenter" : "BottomCenter"; }
}  // namespace

AdClient& AdClient::instance() {
  auto& c = adSlot();
  if (!c) c = std::make_unique<AdClient>();
  return *c;
}
// The previous client is destroyed here, so references obtained earlier from instance() must not
// be used afterwards. Passing null makes the next instance() call create a base AdClient.
void AdClient::setInstance(std::unique_ptr<AdClient> client) { adSlot() = std::move(client); }

void FakeAdClient::setUnitIds(const std::string& unit1, const std::string& unit2) {
  calls.push_back("setUnitIds " + unit1 + " " + unit2);
}
void FakeAdClient::showBanner(BannerSize size, BannerPosition position) {
  calls.push_back(std::string("showBanner ") + name(size) + " " + name(position));
}
void FakeAdClient::hideBanner() { calls.push_back("hideBanner"); }
void FakeAdClient::prepareInterstitial() { calls.push_back("prepareInterstitial"); }
void FakeAdClient::showInterstitial() { calls.push_back("showInterstitial"); }

AnalyticsClient& AnalyticsClient::instance() {
  auto& c = analyticsSlot();
  if (!c) c = std::make_unique<AnalyticsClient>();
  return *c;
}
void AnalyticsClient::setInstance(std::unique_ptr<AnalyticsClient> client) {
  analyticsSlot() = std::move(client);
}

bool WebView::isSupported() {
  const auto& f = webViewFactory();
  return f.make && f.supported;
}
// Only the factory matters here, not the supported flag: with a factory set and supported false,
// isSupported() is false yet create() still calls the factory.
std::unique_ptr<WebView> WebView::create() {
  const auto& f = webViewFactory();
  if (f.make) return f.make();
  return std::make_unique<WebView>();
}
void WebView::setFactory(std::function<std::unique_ptr<WebView>()> factory, bool supported) {
  webViewFactory() = {std::move(factory), supported};
}

// Only whether the stage is null gets logged, not which stage it was.
void FakeWebView::setStage(Stage* stage) { log_->push_back(stage ? "setStage" : "setStage null"); }
void FakeWebView::assignFocus() { log_->push_back("assignFocus"); }
void FakeWebView::setViewPort(double x, double y, double width, double height) {
  log_->push_back(traceJoin("setViewPort", x, y, width, height));
}
void FakeWebView::clearViewPort() { log_->push_back("clearViewPort"); }
void FakeWebView::loadURL(const std::string& url) { log_->push_back("loadURL " + url); }
void FakeWebView::dispose() { log_->push_back("dispose"); }

}  // namespace host
