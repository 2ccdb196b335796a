// Pictures, sounds, stores and trace captures owned by statics are released after main returns, when the
// host's own state would already be gone unless it is kept alive. The owner below is a global, so its
// destructor runs after every function-local static made during the run; a fault shows as a crash or a
// sanitizer report at exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "host/assets.h"
#include "host/audio.h"
#include "host/display.h"
#include "host/store.h"
#include "host/trace.h"

namespace {

struct LateOwner {
  std::shared_ptr<host::Container> picture;
  std::shared_ptr<host::Sound> sound;
  std::shared_ptr<host::SoundChannel> channel;
  std::unique_ptr<host::TraceCapture> capture;
  std::string folder;

  ~LateOwner() {
    if (!picture) return;
    host::trace("late owner:", "released");
    auto& config = host::KeyValueStore::getLocal("config");
    config.set("late", 2.0);
    const bool flushed = config.flush();
    picture.reset();
    if (channel) channel->stop();
    channel.reset();
    sound.reset();
    capture.reset();
    host::assets();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (!flushed) std::abort();
  }
};

LateOwner lateOwner;

TEST(ExitOrder, StaticOwnersMayOutliveTheHostsOwnState) {
  lateOwner.folder = ::testing::TempDir() + "/exit_order_store";
  std::filesystem::create_directories(lateOwner.folder);
  host::KeyValueStore::setFolder(lateOwner.folder);
  host::KeyValueStore::getLocal("config").set("early", 1.0);
  lateOwner.capture = std::make_unique<host::TraceCapture>();

  auto picture = std::make_shared<host::Container>();
  auto label = std::make_shared<host::TextField>();
  label->setAutoSize("left");
  label->setText("late");  // opens a font
  EXPECT_GT(label->textWidth(), 0);
  picture->addChild(label);
  std::vector<std::shared_ptr<host::DisplayObject>> frames;
  for (int i = 0; i < 3; ++i) frames.push_back(std::make_shared<host::Bitmap>(std::make_shared<host::BitmapData>(4, 4)));
  picture->addChild(std::make_shared<host::Clip>(frames));
  lateOwner.picture = picture;

  host::Audio::open(host::AudioClock::Virtual);
  lateOwner.sound = host::Sound::silence(5000);
  lateOwner.channel = lateOwner.sound->play(0, 50, 1);
  ASSERT_NE(lateOwner.channel, nullptr);

  host::trace("during the run");
  EXPECT_TRUE(lateOwner.capture->contains("during the run"));
}

}  // namespace
