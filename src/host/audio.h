#pragma once
// Sound playback on SDL_mixer. A Sound is decoded sample data; play() starts it on a free mixer
// channel and gives a SoundChannel, or nothing when no channel is free. Every sound (music too)
// is a plain sample chunk, so two music channels can sound together during a cross-fade.
//
// Loop count: the number of times the sound plays in all, from the start offset each time;
// 0 and 1 both play it once. A volume above 1 plays at full volume.
//
// Completions are queued by the mixer thread and delivered on the game's thread by
// Audio::deliverCompletions(), which the app calls between ticks. A channel handle carries a
// generation: once its sound has ended or been stopped, the handle touches nothing, even when
// the mixer reuses its channel number for another sound.
//
// Virtual clock (HeadlessApp): nothing is sent to a device; a playing sound ends at the tick its
// sample length, offset and loops give, so completions arrive at the same tick in every run.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host {

struct SoundData;
class SoundChannel;

class Sound : public std::enable_shared_from_this<Sound> {
 public:
  // Decodes an OGG or WAV file; nullptr (and a trace line) when it cannot.
  static std::shared_ptr<Sound> load(const std::string& path, const std::string& name = {});
  // A sound of raw signed 16-bit samples at the mixer's rate, one channel (tests, tools).
  static std::shared_ptr<Sound> fromSamples(std::vector<std::int16_t> samples,
                                            const std::string& name = {});
  // A silent sound of the given length (tests of the virtual clock).
  static std::shared_ptr<Sound> silence(double lengthMs, const std::string& name = {});

  ~Sound();

  // Plays from startMs into the sound; loops as above; volume 0..1 (above 1 plays at 1).
  std::shared_ptr<SoundChannel> play(double startMs = 0, int loops = 0, double volume = 1);
  // Length in milliseconds.
  double length() const;
  // Stops its channels and releases the samples; later plays give nothing.
  void close();
  bool isClosed() const;
  const std::string& name() const { return name_; }

  explicit Sound(std::shared_ptr<SoundData> data, std::string name);

 private:
  std::shared_ptr<SoundData> data_;
  std::string name_;
};

class SoundChannel : public std::enable_shared_from_this<SoundChannel> {
 public:
  ~SoundChannel();
  // Stops the sound at once; no completion follows. A stale handle stops nothing.
  void stop();
  // The volume as last set (a value above 1 is kept, and plays at 1).
  double volume() const { return volume_; }
  void setVolume(double v);
  // Milliseconds into the sound of the present play.
  double position() const;
  bool isPlaying() const;
  // Called once on the game's thread when the sound has played out (not on stop()).
  void setOnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); }

 private:
  friend struct AudioSystem;
  friend class Sound;
  SoundChannel() = default;
  std::shared_ptr<SoundData> data_;
  void* slice_ = nullptr;  // the mixer chunk over the played part of the samples
  int mixChannel_ = -1;
  std::uint64_t generation_ = 0;
  bool playing_ = false;
  double volume_ = 1;
  double startMs_ = 0;
  double sliceMs_ = 0;
  int plays_ = 1;
  std::uint64_t startTime_ = 0;  // device ms or virtual ms at start
  std::uint64_t endTime_ = 0;    // virtual mode: the virtual ms at which it ends
  std::function<void()> onComplete_;
};

enum class AudioClock { Device, Virtual };

struct Audio {
  // Records the host's playback mode ("ambient"); nothing else to do on desktop.
  static void setPlaybackMode(const std::string& mode);
  static const std::string& playbackMode();

  // Opens the mixer (22.05 kHz, 16-bit, one channel, 32 mixing channels). With the virtual clock the
  // mixer is opened on SDL's dummy driver only to decode; nothing plays on a device. When a real
  // device cannot be opened the virtual clock is used instead. Returns the clock in use.
  static AudioClock open(AudioClock wanted);
  static void close();
  static bool isOpen();
  static AudioClock clock();
  static int channelCount();
  static int mixerRate();

  // Virtual clock: advance by one tick (1/30 s) and queue the completions that fall due.
  static void advanceTick();
  // Delivers queued completions on the calling (game) thread.
  static void deliverCompletions();
  // Channels now playing.
  static int playingCount();
  // Stops everything playing (no completions).
  static void stopAll();
};

}  // namespace host
