/*
 * Checks the trace text format and its capture, the seeded random source, the replaceable ad,
 * analytics and web view services, and the refusal of unsuitable links. The trace sink, the
 * service instances and the web view factory are global to the process, so tests that install one
 * put the default back before they end. The service tests install a recording double, call it
 * through the general interface and compare the recorded text in call order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/random.h"
#include "host/services.h"
#include "host/trace.h"

TEST(Trace, ItemsAreJoinedWithSingleBlanksAndNumbersReadBack) {
  struct Case {
    std::string got, want;
  };
  // Doubles use the shortest digits that read back to the same value, so 1.0 gives 1. An empty
  // string still counts as an item, which leaves two blanks between a and b.
  const Case cases[] = {
      {host::traceJoin("time -", 2.500000000000001), "time - 2.500000000000001"},
      {host::traceJoin(1.0, 0.1, 1e21, -0.5), "1 0.1 1e+21 -0.5"},
      {host::traceJoin(0.9999999999999999), "0.9999999999999999"},
      {host::traceJoin(std::int64_t{-7}, 30u, 'c'), "-7 30 c"},
      {host::traceJoin(true, false, nullptr), "true false null"},
      {host::traceJoin(std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()),
       "NaN -Infinity"},
      {host::traceJoin("a", std::string(""), "b"), "a  b"},
      {host::traceJoin(std::variant<std::monostate, bool, std::int64_t, double, std::string>{}), "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Trace, CapturesNestAndTheSinkGetsTheRest) {
  std::vector<std::string> sunk;
  host::setTraceSink([&](const std::string& l) { sunk.push_back(l); });
  host::trace("to sink");
  {
    host::TraceCapture outer;
    host::trace("outer", 1);
    {
      // The innermost live capture takes the line alone; when it goes out of scope, the outer one
      // receives lines again, so "inner" is missing from the outer list.
      host::TraceCapture inner;
      host::trace("inner");
      EXPECT_EQ(inner.lines(), std::vector<std::string>{"inner"});
    }
    host::trace("outer", 2);
    EXPECT_EQ(outer.lines(), (std::vector<std::string>{"outer 1", "outer 2"}));
  }
  // The sink holds a reference to the local vector, so it must be removed before the test returns.
  host::setTraceSink({});
  EXPECT_EQ(sunk, std::vector<std::string>{"to sink"});
}

TEST(Random, SeededSequencesRepeatAndStayInTheUnitInterval) {
  host::seedRandom(42);
  std::vector<double> a;
  for (int i = 0; i < 10000; ++i) a.push_back(host::random());
  host::seedRandom(42);
  double lo = 1, hi = 0, sum = 0;
  for (int i = 0; i < 10000; ++i) {
    const double v = host::random();
    // Exact equality is meant: the same seed must replay the same doubles, not merely close ones.
    ASSERT_EQ(v, a[i]);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    sum += v;
  }
  EXPECT_GE(lo, 0);
  EXPECT_LT(hi, 1);
  // The mean of 10000 uniform draws has a standard deviation near 0.003, so 0.02 leaves ample
  // room.
  EXPECT_NEAR(sum / 10000, 0.5, 0.02);
  host::seedRandom(43);
  EXPECT_NE(host::random(), a[0]);
}

TEST(Services, DesktopClientsReportNotSupported) {
  host::AdClient::setInstance(nullptr);
  host::AnalyticsClient::setInstance(nullptr);
  host::WebView::setFactory({});
  EXPECT_FALSE(host::AdClient::instance().isSupported());
  EXPECT_FALSE(host::AnalyticsClient::instance().isSupported());
  EXPECT_FALSE(host::WebView::isSupported());
  // Without a factory, create still gives an object whose calls do nothing, so callers need no
  // null check.
  auto view = host::WebView::create();
  ASSERT_TRUE(view);
  view->loadURL("https://example.org/");  // does nothing
  view->dispose();
}

TEST(Services, TheAdDoubleRecordsCallsAndFiresEvents) {
  host::AdClient::setInstance(std::make_unique<host::FakeAdClient>());
  auto& ad = host::AdClient::instance();
  // Both references name the one object the client slot owns, so neither may be used after
  // setInstance replaces it.
  auto& fake = dynamic_cast<host::FakeAdClient&>(ad);
  ASSERT_TRUE(ad.isSupported());
  ad.setUnitIds("unit-1", "unit-2");
  ad.showBanner(host::BannerSize::MediumRectangle, host::BannerPosition::MiddleCenter);
  ad.showBanner(host::BannerSize::Standard, host::BannerPosition::BottomCenter);
  ad.hideBanner();
  ad.prepareInterstitial();
  ad.showInterstitial();
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"setUnitIds unit-1 unit-2",
                                                  "showBanner MediumRectangle MiddleCenter",
                                                  "showBanner Standard BottomCenter", "hideBanner",
                                                  "prepareInterstitial", "showInterstitial"}));

  // A handler that unsubscribes itself during delivery hears one event; others go on hearing.
  int received = 0, failed = 0, other = 0;
  // Declared ahead of the handler, which captures it by reference and reads the value only at
  // delivery, after addEventListener has returned it.
  host::ServiceListenerId id = 0;
  id = ad.addEventListener(host::AdEvent::BannerReceived, [&] {
    ++received;
    ad.removeEventListener(id);
  });
  ad.addEventListener(host::AdEvent::BannerReceived, [&] { ++other; });
  ad.addEventListener(host::AdEvent::BannerFailed, [&] { ++failed; });
  fake.fireEvent(host::AdEvent::BannerReceived);
  fake.fireEvent(host::AdEvent::BannerReceived);
  fake.fireEvent(host::AdEvent::BannerFailed);
  EXPECT_EQ(received, 1);
  // Two events reach this listener even though its neighbour was removed in the middle of the
  // first delivery, so removal must not make the loop skip an entry.
  EXPECT_EQ(other, 2);
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(ad.hasEventListener(host::AdEvent::InterstitialReceived));
  host::AdClient::setInstance(nullptr);
}

TEST(Services, AnalyticsAndWebViewDoublesRecordTheirCalls) {
  host::AnalyticsClient::setInstance(std::make_unique<host::FakeAnalyticsClient>());
  auto& an = host::AnalyticsClient::instance();
  ASSERT_TRUE(an.isSupported());
  an.setApiKey("KEY");
  an.startSession();
  EXPECT_EQ(dynamic_cast<host::FakeAnalyticsClient&>(an).calls,
            (std::vector<std::string>{"setApiKey KEY", "startSession"}));
  host::AnalyticsClient::setInstance(nullptr);

  // Shared ownership keeps the record readable whatever happens to the view.
  auto log = std::make_shared<std::vector<std::string>>();
  host::FakeWebView* made = nullptr;
  host::WebView::setFactory([&] {
    auto v = std::make_unique<host::FakeWebView>(log);
    // A plain pointer for firing events later; the view returned by create keeps the ownership, so
    // this is valid only as long as that lives.
    made = v.get();
    return v;
  });
  ASSERT_TRUE(host::WebView::isSupported());
  auto view = host::WebView::create();
  int loaded = 0;
  view->addEventListener(host::WebViewEvent::PageLoaded, [&] { ++loaded; });
  view->setStage(nullptr);
  view->assignFocus();
  view->setViewPort(0, 12.5, 552, 445);
  view->loadURL("https://example.org/games");
  made->firePageLoaded();
  view->clearViewPort();
  view->dispose();
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(*log, (std::vector<std::string>{"setStage null", "assignFocus", "setViewPort 0 12.5 552 445",
                                            "loadURL https://example.org/games", "clearViewPort", "dispose"}));
  // The factory captures locals by reference and must not outlive them.
  host::WebView::setFactory({});
}

TEST(Services, OnlyWebAndMailLinksAreOpened) {
  // Refused before anything is handed to the system (nothing is launched by this test).
  host::TraceCapture capture;
  // The https entry has an accepted scheme but contains a line break, so checking the prefix alone
  // would not refuse it.
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "", "ftp://example.org",
                          "https://example.org/\nsecond line", "/usr/bin/xterm"}) {
    EXPECT_FALSE(host::openLink(bad)) << bad;
  }
  // One traced refusal is enough here; the loop checks each link's result.
  EXPECT_TRUE(capture.contains("openLink: refused"));
}
