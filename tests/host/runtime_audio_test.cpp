#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>

#include <chrono>
#include <thread>

#include "host/audio.h"
#include "host/headless_app.h"
#include "host/trace.h"

using host::Audio;
using host::AudioClock;
using host::HeadlessApp;
using host::Sound;

namespace {

// A tick counter on the stage, so completions can be stamped with the frame they arrive in.
struct Frames {
  explicit Frames(HeadlessApp& app) {
    app.stage().addEventListener(host::EventType::EnterFrame, [this](host::Event&) { ++frame; });
  }
  int frame = 0;
};

// The frame whose start delivers the completion of a sound played before the first tick.
int completionFrame(double lengthMs, double startMs, int loops) {
  HeadlessApp app;
  Frames f(app);
  auto snd = Sound::silence(lengthMs);
  auto ch = snd->play(startMs, loops, 1);
  if (!ch) return -1;
  int at = -1;
  ch->setOnComplete([&] { at = f.frame + 1; });  // delivered before this tick's enter-frame
  for (int i = 0; i < 2000 && at < 0; ++i) app.tick();
  return at;
}

}  // namespace

TEST(AudioVirtualClock, CompletionTickFollowsLengthOffsetAndLoops) {
  struct Case {
    const char* what;
    double lengthMs, startMs;
    int loops, frame;
  };
  // One tick is 33.33 ms; a sound ends at the first tick at or after its last sample.
  const Case cases[] = {
      {"plain", 100, 0, 0, 3},
      {"loop count 1 is one play", 100, 0, 1, 3},
      {"loop count 3 is three plays", 100, 0, 3, 9},
      {"offset slices the sound", 100, 50, 0, 2},
      {"offset applies to every loop", 100, 40, 4, 8},
      {"offset past the end ends at once", 100, 500, 0, 1},
      {"negative offset is the start", 100, -20, 0, 3},
      {"music loops", 1000, 0, 50, 1500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(completionFrame(c.lengthMs, c.startMs, c.loops), c.frame);
  }
}

TEST(AudioVirtualClock, CompletionArrivesAtTheSameTickInEveryRunOnTheGameThread) {
  auto run = [] {
    HeadlessApp app({.settingsDir = "", .seed = 7});
    Frames f(app);
    auto snd = Sound::silence(250);
    std::vector<std::pair<int, std::thread::id>> got;
    app.tick(4);
    auto a = snd->play(0, 2, 0.5);
    auto b = snd->play(120, 0, 1);
    a->setOnComplete([&] { got.push_back({f.frame, std::this_thread::get_id()}); });
    b->setOnComplete([&] { got.push_back({-f.frame, std::this_thread::get_id()}); });
    app.tick(40);
    return got;
  };
  auto first = run();
  auto second = run();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first, second);
  for (const auto& [frame, thread] : first) EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST(AudioVirtualClock, StopGivesNoCompletionAndAStaleHandleStopsNothing) {
  HeadlessApp app;
  auto snd = Sound::silence(100);
  int completions = 0;

  auto first = snd->play();
  first->setOnComplete([&] { ++completions; });
  app.tick(3);
  ASSERT_EQ(completions, 1);
  EXPECT_FALSE(first->isPlaying());

  // The freed mixer channel goes to the next sound; the old handle must not reach it.
  auto second = snd->play(0, 10);
  ASSERT_TRUE(second);
  first->stop();
  first->setVolume(0);
  EXPECT_TRUE(second->isPlaying());
  EXPECT_EQ(second->volume(), 1);

  bool secondDone = false;
  second->setOnComplete([&] { secondDone = true; });
  second->stop();
  EXPECT_FALSE(second->isPlaying());
  app.tick(60);
  EXPECT_FALSE(secondDone);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Audio::playingCount(), 0);
}

TEST(AudioVirtualClock, VolumeIsKeptAsSetAndChannelsRunOut) {
  HeadlessApp app;
  auto snd = Sound::silence(1000);
  auto loud = snd->play(0, 0, 1.5);
  ASSERT_TRUE(loud);
  EXPECT_EQ(loud->volume(), 1.5);
  loud->setVolume(0.07);
  EXPECT_EQ(loud->volume(), 0.07);

  std::vector<std::shared_ptr<host::SoundChannel>> held{loud};
  while (auto c = snd->play()) held.push_back(c);
  EXPECT_GE(static_cast<int>(held.size()), 32);
  EXPECT_EQ(static_cast<int>(held.size()), Audio::channelCount());
  // Stopping one frees one.
  held[5]->stop();
  EXPECT_TRUE(snd->play());
  EXPECT_FALSE(snd->play());
}

TEST(AudioVirtualClock, PositionAdvancesWithTicksAndWraps) {
  HeadlessApp app;
  auto snd = Sound::silence(100);
  auto ch = snd->play(20, 3);
  EXPECT_DOUBLE_EQ(ch->position(), 20);
  app.tick(2);  // 66.7 ms in: the 80 ms slice is on its first play
  EXPECT_NEAR(ch->position(), 20 + 2000.0 / 30, 1e-9);
  app.tick(1);  // 100 ms in: wrapped to 20 ms into the slice
  EXPECT_NEAR(ch->position(), 20 + (100 - 80), 1e-9);
}

TEST(AudioVirtualClock, ClosingASoundStopsItAndLaterPlaysGiveNothing) {
  HeadlessApp app;
  auto snd = Sound::silence(500);
  bool done = false;
  auto ch = snd->play();
  ch->setOnComplete([&] { done = true; });
  snd->close();
  EXPECT_FALSE(ch->isPlaying());
  EXPECT_FALSE(snd->play());
  EXPECT_EQ(snd->length(), 0);
  app.tick(30);
  EXPECT_FALSE(done);
}

TEST(AudioVirtualClock, ACompletionHandlerMayStartTheNextSound) {
  HeadlessApp app;
  auto snd = Sound::silence(50);
  int plays = 0;
  std::function<void()> again;
  std::shared_ptr<host::SoundChannel> ch;
  again = [&] {
    if (++plays < 5) {
      ch = snd->play();
      ch->setOnComplete(again);
    }
  };
  ch = snd->play();
  ch->setOnComplete(again);
  app.tick(20);
  EXPECT_EQ(plays, 5);
}

TEST(AudioDevice, CompletionFromTheMixerThreadIsDeliveredOnTheGameThread) {
  // SDL's dummy driver stands in for a device: the mixer runs on its own thread.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (Audio::open(AudioClock::Device) != AudioClock::Device) GTEST_SKIP() << "no audio driver";
  std::vector<std::int16_t> samples(static_cast<size_t>(Audio::mixerRate()) / 20, 1000);  // 50 ms
  auto snd = Sound::fromSamples(samples);
  EXPECT_NEAR(snd->length(), 50, 0.1);

  std::thread::id deliveredOn;
  int completions = 0;
  auto a = snd->play(0, 2, 2.0);
  ASSERT_TRUE(a);
  a->setOnComplete([&] {
    ++completions;
    deliveredOn = std::this_thread::get_id();
  });
  auto b = snd->play(0, 1000);
  ASSERT_TRUE(b);
  bool bDone = false;
  b->setOnComplete([&] { bDone = true; });
  b->stop();  // the mixer reports the halt too; it must not count as a completion

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (completions == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Audio::deliverCompletions();
  }
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(deliveredOn, std::this_thread::get_id());
  EXPECT_FALSE(bDone);

  // The old handles are stale now: stopping them leaves a new sound on the same channels alone.
  auto c = snd->play(0, 1000);
  ASSERT_TRUE(c);
  a->stop();
  b->stop();
  EXPECT_TRUE(c->isPlaying());
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  Audio::deliverCompletions();
  EXPECT_TRUE(c->isPlaying());
  c->stop();
  Audio::close();
}

namespace {

// A WAV file: `frames` frames of a saw wave; `dataBytesClaimed` overrides the data chunk's stated size.
std::string wavFile(int rate, int channels, int bits, int frames, bool extraChunk = false,
                    std::int64_t dataBytesClaimed = -1) {
  std::string w;
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xFF); };
  auto u16 = [&](std::uint16_t v) { w += static_cast<char>(v & 0xFF); w += static_cast<char>(v >> 8); };
  const int bytesPerFrame = channels * bits / 8;
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * bytesPerFrame);
  w += "RIFF";
  u32(0);  // patched below
  w += "WAVEfmt ";
  u32(16); u16(1); u16(static_cast<std::uint16_t>(channels)); u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * bytesPerFrame)); u16(static_cast<std::uint16_t>(bytesPerFrame));
  u16(static_cast<std::uint16_t>(bits));
  if (extraChunk) {  // an odd-sized chunk, padded, before the samples
    w += "LIST";
    u32(3);
    w += "abc";
    w += '\0';
  }
  w += "data";
  u32(dataBytesClaimed >= 0 ? static_cast<std::uint32_t>(dataBytesClaimed) : dataBytes);
  for (int i = 0; i < frames * channels; ++i) {
    const int v = (i % 64) * 900 - 28000;
    if (bits == 16) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    else w += static_cast<char>((v >> 8) + 128);
  }
  const std::uint32_t riff = static_cast<std::uint32_t>(w.size() - 8);
  for (int i = 0; i < 4; ++i) w[4 + i] = static_cast<char>((riff >> (8 * i)) & 0xFF);
  return w;
}

struct SoundFile {
  std::string path;
  explicit SoundFile(const std::string& bytes) {
    char tmpl[] = "/tmp/corvilane-sound-XXXXXX";
    const int fd = mkstemp(tmpl);
    path = tmpl;
    std::FILE* f = fdopen(fd, "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  ~SoundFile() { std::remove(path.c_str()); }
};

// The frame whose start delivers the completion of a sound played before the first tick.
int completionFrameOf(const std::shared_ptr<Sound>& snd) {
  HeadlessApp app;
  Frames f(app);
  auto ch = snd->play();
  if (!ch) return -1;
  int at = -1;
  ch->setOnComplete([&] { at = f.frame + 1; });
  for (int i = 0; i < 2000 && at < 0; ++i) app.tick();
  return at;
}

}  // namespace

// A sound's length is the mixer's own decoding of its file, whatever the file's rate and layout, and its completion
// arrives at the tick of an equally long sound made from samples.
TEST(AudioFiles, AWavFileIsAsLongAsTheMixersDecodingAndCompletesAtTheSameTick) {
  struct Case {
    const char* what;
    int rate, channels, bits, frames;
    bool extraChunk;
  };
  const Case cases[] = {
      {"22.05 kHz mono, as the game's sounds", 22050, 1, 16, 22050 / 4 + 7, false},
      {"another chunk before the samples", 22050, 1, 16, 1001, true},
      {"44.1 kHz stereo", 44100, 2, 16, 4410 * 3 + 1, false},
      {"11.025 kHz mono", 11025, 1, 16, 3000, false},
      {"a tick long exactly", 22050, 1, 16, 735, false},
      {"48 kHz (the mixer decodes it)", 48000, 1, 16, 4800, false},
      {"8-bit (the mixer decodes it)", 22050, 1, 8, 2205, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SoundFile file(wavFile(c.rate, c.channels, c.bits, c.frames, c.extraChunk));
    auto snd = Sound::load(file.path);
    ASSERT_TRUE(snd);
    Mix_Chunk* chunk = Mix_LoadWAV(file.path.c_str());
    ASSERT_TRUE(chunk);
    int channels = 0;
    ASSERT_TRUE(Mix_QuerySpec(nullptr, nullptr, &channels));
    const int mixerFrames = static_cast<int>(chunk->alen / (2 * channels));
    Mix_FreeChunk(chunk);
    EXPECT_DOUBLE_EQ(snd->length(), mixerFrames * 1000.0 / Audio::mixerRate());
    auto reference = Sound::fromSamples(std::vector<std::int16_t>(static_cast<size_t>(mixerFrames) * channels, 0));
    EXPECT_EQ(completionFrameOf(snd), completionFrameOf(reference));
  }
}

TEST(AudioFiles, ATruncatedWavPlaysWhatItHoldsAndAFileThatIsNoSoundIsRefused) {
  HeadlessApp app;
  SoundFile truncated(wavFile(22050, 1, 16, 2205, false, 2205 * 2 * 10));  // claims ten times its samples
  auto snd = Sound::load(truncated.path);
  ASSERT_TRUE(snd);
  EXPECT_DOUBLE_EQ(snd->length(), 100);

  SoundFile junk("RIFF, but no sound in it");
  host::TraceCapture capture;
  EXPECT_FALSE(Sound::load(junk.path));
  EXPECT_TRUE(capture.contains("Sound: cannot decode"));
}

TEST(AudioDevice, AWavFilePlaysTwiceFromDifferentOffsetsAndCompletes) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (Audio::open(AudioClock::Device) != AudioClock::Device) GTEST_SKIP() << "no audio driver";
  SoundFile file(wavFile(22050, 1, 16, 22050 / 10));  // 100 ms
  auto snd = Sound::load(file.path);
  ASSERT_TRUE(snd);
  EXPECT_DOUBLE_EQ(snd->length(), 100);
  int completions = 0;
  for (double start : {0.0, 50.0}) {
    auto ch = snd->play(start, 2);
    ASSERT_TRUE(ch);
    ch->setOnComplete([&] { ++completions; });
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (completions < 2 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Audio::deliverCompletions();
  }
  EXPECT_EQ(completions, 2);
  Audio::close();
}
