#pragma once
// Services around the game: links, screen size, and the mobile ad, analytics and web-view
// clients. On desktop the clients report "not supported"; each has a test double that reports
// supported, records its calls and fires its events, selected at run time with setInstance /
// setFactory.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace host {

class Stage;

// Opens the address in the system browser (SDL_OpenURL; never through a shell). Only http,
// https and mailto addresses are opened; false when refused or failed.
bool openLink(const std::string& url, const std::string& window = "_blank");

struct ScreenResolution {
  int width = 0;
  int height = 0;
};
// The primary display's size in pixels (the design size when there is no video).
ScreenResolution screenResolution();

// Listeners of the service clients; an id, so a handler can remove itself during delivery.
using ServiceListenerId = std::uint64_t;

class ServiceEvents {
 public:
  ServiceListenerId addListener(int type, std::function<void()> fn);
  void removeListener(ServiceListenerId id);
  bool hasListener(int type) const;
  // Calls the listeners of that type registered when the call began and still registered.
  void fire(int type);

 private:
  struct Entry {
    ServiceListenerId id;
    int type;
    std::function<void()> fn;
  };
  std::vector<Entry> entries_;
  ServiceListenerId next_ = 1;
};

enum class AdEvent { BannerReceived, BannerFailed, InterstitialReceived };
enum class BannerSize { MediumRectangle, Standard };
enum class BannerPosition { MiddleCenter, BottomCenter };

class AdClient {
 public:
  // The single instance (the desktop client unless a double was set).
  static AdClient& instance();
  // Selects the client; nullptr restores the desktop one. Set it before anything takes instance().
  static void setInstance(std::unique_ptr<AdClient> client);

  virtual ~AdClient() = default;
  virtual bool isSupported() const { return false; }
  virtual void setUnitIds(const std::string& unit1, const std::string& unit2) {}
  virtual void showBanner(BannerSize size, BannerPosition position) {}
  virtual void hideBanner() {}
  virtual void prepareInterstitial() {}
  virtual void showInterstitial() {}

  ServiceListenerId addEventListener(AdEvent type, std::function<void()> fn) {
    return events_.addListener(static_cast<int>(type), std::move(fn));
  }
  void removeEventListener(ServiceListenerId id) { events_.removeListener(id); }
  bool hasEventListener(AdEvent type) const { return events_.hasListener(static_cast<int>(type)); }

 protected:
  void fire(AdEvent type) { events_.fire(static_cast<int>(type)); }

 private:
  ServiceEvents events_;
};

// Test double: supported, records each call as a line ("setUnitIds a b", "showBanner
// MediumRectangle MiddleCenter", "hideBanner", "prepareInterstitial", "showInterstitial").
class FakeAdClient : public AdClient {
 public:
  bool isSupported() const override { return supported; }
  void setUnitIds(const std::string& unit1, const std::string& unit2) override;
  void showBanner(BannerSize size, BannerPosition position) override;
  void hideBanner() override;
  void prepareInterstitial() override;
  void showInterstitial() override;
  void fireEvent(AdEvent type) { fire(type); }

  bool supported = true;
  std::vector<std::string> calls;
};

class AnalyticsClient {
 public:
  static AnalyticsClient& instance();
  static void setInstance(std::unique_ptr<AnalyticsClient> client);

  virtual ~AnalyticsClient() = default;
  virtual bool isSupported() const { return false; }
  virtual void setApiKey(const std::string& key) {}
  virtual void startSession() {}
};

// Test double: records "setApiKey KEY" and "startSession".
class FakeAnalyticsClient : public AnalyticsClient {
 public:
  bool isSupported() const override { return supported; }
  void setApiKey(const std::string& key) override { calls.push_back("setApiKey " + key); }
  void startSession() override { calls.push_back("startSession"); }

  bool supported = true;
  std::vector<std::string> calls;
};

enum class WebViewEvent { PageLoaded };

class WebView {
 public:
  // Whether a web view can be made here (false on desktop unless a factory was set).
  static bool isSupported();
  // A new web view from the factory (the desktop one does nothing).
  static std::unique_ptr<WebView> create();
  // Selects how web views are made; an empty function restores the desktop one.
  static void setFactory(std::function<std::unique_ptr<WebView>()> factory, bool supported = true);

  virtual ~WebView() = default;
  virtual void setStage(Stage* stage) {}
  virtual void assignFocus() {}
  virtual void setViewPort(double x, double y, double width, double height) {}
  virtual void clearViewPort() {}
  virtual void loadURL(const std::string& url) {}
  virtual void dispose() {}

  ServiceListenerId addEventListener(WebViewEvent type, std::function<void()> fn) {
    return events_.addListener(static_cast<int>(type), std::move(fn));
  }
  void removeEventListener(ServiceListenerId id) { events_.removeListener(id); }

 protected:
  void fire(WebViewEvent type) { events_.fire(static_cast<int>(type)); }

 private:
  ServiceEvents events_;
};

// Test double: records "setStage", "assignFocus", "setViewPort x y w h", "clearViewPort",
// "loadURL url", "dispose" into a shared log.
class FakeWebView : public WebView {
 public:
  explicit FakeWebView(std::shared_ptr<std::vector<std::string>> log) : log_(std::move(log)) {}
  void setStage(Stage* stage) override;
  void assignFocus() override;
  void setViewPort(double x, double y, double width, double height) override;
  void clearViewPort() override;
  void loadURL(const std::string& url) override;
  void dispose() override;
  void firePageLoaded() { fire(WebViewEvent::PageLoaded); }

 private:
  std::shared_ptr<std::vector<std::string>> log_;
};

// The host's context menu: built-in items can be hidden and custom items appended; on desktop
// there is no menu, so it only keeps what it was given.
class ContextMenu {
 public:
  struct Item {
    std::string caption;
    bool separatorBefore = false;
    bool enabled = true;
    bool visible = true;
    std::function<void()> handler;
  };
  void hideBuiltInItems() { builtInHidden_ = true; }
  bool builtInItemsHidden() const { return builtInHidden_; }
  void addCustomItem(Item item) { items_.push_back(std::move(item)); }
  const std::vector<Item>& customItems() const { return items_; }

 private:
  bool builtInHidden_ = false;
  std::vector<Item> items_;
};

}  // namespace host
