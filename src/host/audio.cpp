#include "host/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

#include "host/trace.h"

namespace host {

namespace {
// The game's sounds are written at 22.05 kHz in one channel and none is ever panned, so the mixer runs at that
// rate in one channel: a sound's samples are held as its file has them (no resampling or spreading at load), and
// SDL spreads the mix over the device's channels.
constexpr int kRate = 22050;
constexpr int kChannels = 1;
constexpr int kFrameBytes = kChannels * 2;  // signed 16-bit
constexpr int kMixChannels = 32;
constexpr double kTickMs = 1000.0 / 30.0;
}  // namespace

struct SoundData {
  Mix_Chunk* chunk = nullptr;        // the decoded samples (owned)
  std::vector<std::uint8_t> owned;   // samples we made ourselves (fromSamples, silence)
  std::uint8_t* buf = nullptr;
  std::uint32_t bytes = 0;
  double lengthMs = 0;
  bool closed = false;

  ~SoundData() {
    if (chunk) Mix_FreeChunk(chunk);
  }
};

struct AudioSystem {
  struct Slot {
    std::uint64_t generation = 0;  // the handle now owning the mixer channel
    bool busy = false;             // virtual clock: channel taken
  };

  // Shared with the mixer thread (guarded by m): the channel owners and finished generations.
  std::mutex m;
  std::vector<Slot> slots = std::vector<Slot>(kMixChannels);
  std::vector<std::uint64_t> finished;

  // Game thread only.
  bool open = false;
  AudioClock clock = AudioClock::Virtual;
  std::uint64_t nextGeneration = 1;
  std::uint64_t vtick = 0;
  std::map<std::uint64_t, std::shared_ptr<SoundChannel>> active;  // by generation = start order
  std::string mode;

  // Never destroyed: the mixer thread's completion callback and channels owned by statics (freed after
  // main returns) still reach it at exit.
  static AudioSystem& get() {
    static auto& s = *new AudioSystem;
    return s;
  }

  static void onChannelFinished(int ch) {
    // Mixer thread, or the game thread inside Mix_HaltChannel: only queue.
    auto& s = get();
    std::lock_guard lock(s.m);
    if (ch >= 0 && ch < static_cast<int>(s.slots.size()) && s.slots[ch].generation != 0) {
      s.finished.push_back(s.slots[ch].generation);
    }
  }

  double nowMs() const {
    return clock == AudioClock::Virtual ? static_cast<double>(vtick) * kTickMs
                                        : static_cast<double>(SDL_GetTicks64());
  }

  std::shared_ptr<SoundChannel> play(const std::shared_ptr<SoundData>& data, double startMs, int loops,
                                     double volume) {
    if (!open || !data || data->closed) return nullptr;
    if (!(startMs > 0)) startMs = 0;  // also NaN
    const int plays = std::max(1, loops);

    // The played part: from the start offset (whole frames) to the end.
    std::uint32_t offset = 0;
    if (startMs < data->lengthMs) {
      offset = static_cast<std::uint32_t>(std::floor(startMs * kRate / 1000.0)) * kFrameBytes;
      offset = std::min(offset, data->bytes);
    } else {
      offset = data->bytes;
    }
    const std::uint32_t sliceBytes = data->bytes - offset;
    const double sliceMs = static_cast<double>(sliceBytes / kFrameBytes) * 1000.0 / kRate;

    // A free mixer channel.
    int ch = -1;
    if (clock == AudioClock::Device) {
      ch = Mix_GroupAvailable(-1);
    } else {
      std::lock_guard lock(m);
      for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        if (!slots[i].busy) {
          ch = i;
          break;
        }
      }
    }
    if (ch < 0) return nullptr;

    std::shared_ptr<SoundChannel> c(new SoundChannel());
    c->data_ = data;
    c->mixChannel_ = ch;
    c->generation_ = nextGeneration++;
    c->playing_ = true;
    c->volume_ = volume;
    c->startMs_ = std::min(startMs, data->lengthMs);
    c->sliceMs_ = sliceMs;
    c->plays_ = plays;
    c->startTime_ = static_cast<std::uint64_t>(clock == AudioClock::Virtual ? vtick : SDL_GetTicks64());
    {
      std::lock_guard lock(m);
      slots[ch].generation = c->generation_;
      slots[ch].busy = true;
    }
    active.emplace(c->generation_, c);

    if (clock == AudioClock::Virtual) {
      const double totalMs = sliceMs * plays;
      auto ticks = static_cast<std::uint64_t>(std::ceil(totalMs / kTickMs - 1e-9));
      c->endTime_ = vtick + std::max<std::uint64_t>(1, ticks);
      return c;
    }

    if (sliceBytes == 0 || !data->buf) {
      // Nothing to hear: it has played out at once.
      std::lock_guard lock(m);
      finished.push_back(c->generation_);
      return c;
    }
    Mix_Chunk* slice = Mix_QuickLoad_RAW(data->buf + offset, sliceBytes);
    if (!slice) {
      release(c);
      return nullptr;
    }
    c->slice_ = slice;
    Mix_Volume(ch, toMixVolume(volume));
    const int extraPlays = plays - 1;  // the mixer counts repeats after the first play
    if (Mix_PlayChannel(ch, slice, extraPlays) < 0) {
      release(c);
      return nullptr;
    }
    return c;
  }

  static int toMixVolume(double v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
  }

  // Drops a channel from the mixer's books (game thread). The slice is freed with the handle.
  void release(const std::shared_ptr<SoundChannel>& c) {
    c->playing_ = false;
    {
      std::lock_guard lock(m);
      auto& slot = slots[c->mixChannel_];
      if (slot.generation == c->generation_) {
        slot.busy = false;
        if (clock == AudioClock::Virtual) slot.generation = 0;
      }
    }
    active.erase(c->generation_);
  }

  void stop(SoundChannel& c) {
    if (!c.playing_) return;  // ended, stopped, or stale
    auto it = active.find(c.generation_);
    if (it == active.end()) return;
    auto keep = it->second;
    if (clock == AudioClock::Device && c.slice_) {
      bool owner;
      {
        std::lock_guard lock(m);
        owner = slots[c.mixChannel_].generation == c.generation_;
      }
      if (owner) Mix_HaltChannel(c.mixChannel_);  // queues this generation; ignored as not playing
    }
    release(keep);
  }

  void advanceTick() {
    if (clock != AudioClock::Virtual) return;
    ++vtick;
    std::lock_guard lock(m);
    for (const auto& [gen, c] : active) {
      if (c->playing_ && c->endTime_ <= vtick) finished.push_back(gen);
    }
  }

  void deliver() {
    std::vector<std::uint64_t> due;
    {
      std::lock_guard lock(m);
      due.swap(finished);
    }
    for (std::uint64_t gen : due) {
      auto it = active.find(gen);
      if (it == active.end()) continue;  // stopped, or already delivered
      auto c = it->second;
      if (!c->playing_) continue;
      release(c);
      auto fn = c->onComplete_;
      if (fn) fn();
    }
  }

  void stopAll() {
    std::vector<std::shared_ptr<SoundChannel>> all;
    for (auto& [g, c] : active) all.push_back(c);
    for (auto& c : all) stop(*c);
  }
};

namespace {
AudioSystem& sys() { return AudioSystem::get(); }

bool openMixer() {
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  // No format changes allowed: SDL converts, so decoded samples always have our layout.
  if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, 1024, nullptr, 0) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  Mix_AllocateChannels(kMixChannels);
  Mix_ChannelFinished(&AudioSystem::onChannelFinished);
  return true;
}

bool openDummy() {
  if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  return openMixer();
}
}  // namespace

// ---------------------------------------------------------------- Audio

void Audio::setPlaybackMode(const std::string& mode) { sys().mode = mode; }
const std::string& Audio::playbackMode() { return sys().mode; }

AudioClock Audio::open(AudioClock wanted) {
  auto& s = sys();
  if (s.open) close();
  bool ok = false;
  if (wanted == AudioClock::Device) {
    ok = openMixer();
    if (ok) {
      s.clock = AudioClock::Device;
    } else {
      trace("Audio: no sound device:", SDL_GetError(), "- sounds run silent");
    }
  }
  if (!ok) {
    s.clock = AudioClock::Virtual;
    if (!openDummy()) trace("Audio: the mixer could not be opened:", SDL_GetError());
  }
  {
    std::lock_guard lock(s.m);
    s.slots.assign(kMixChannels, {});
    s.finished.clear();
  }
  s.active.clear();
  s.vtick = 0;
  s.open = true;
  return s.clock;
}

void Audio::close() {
  auto& s = sys();
  if (!s.open) return;
  s.stopAll();
  if (Mix_QuerySpec(nullptr, nullptr, nullptr)) {
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    Mix_CloseAudio();
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  {
    std::lock_guard lock(s.m);
    s.finished.clear();
  }
  s.open = false;
}

bool Audio::isOpen() { return sys().open; }
AudioClock Audio::clock() { return sys().clock; }
int Audio::channelCount() { return kMixChannels; }
int Audio::mixerRate() { return kRate; }
void Audio::advanceTick() { sys().advanceTick(); }
void Audio::deliverCompletions() { sys().deliver(); }
int Audio::playingCount() { return static_cast<int>(sys().active.size()); }
void Audio::stopAll() { sys().stopAll(); }

// ---------------------------------------------------------------- Sound

Sound::Sound(std::shared_ptr<SoundData> data, std::string name) : data_(std::move(data)), name_(std::move(name)) {}
Sound::~Sound() = default;

std::shared_ptr<Sound> Sound::load(const std::string& path, const std::string& name) {
  if (!sys().open) Audio::open(AudioClock::Virtual);
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) {
    trace("Sound: cannot open", path);
    return nullptr;
  }
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
  if (!chunk) {
    trace("Sound: cannot decode", path, Mix_GetError());
    return nullptr;
  }
  // A converted file (another rate or layout) is decoded into a buffer sized for the conversion's widest step;
  // only the converted samples are kept.
  if (chunk->allocated && chunk->alen > 0) {
    if (auto* fitted = static_cast<Uint8*>(SDL_realloc(chunk->abuf, chunk->alen))) chunk->abuf = fitted;
  }
  auto d = std::make_shared<SoundData>();
  d->chunk = chunk;
  d->buf = chunk->abuf;
  d->bytes = chunk->alen - chunk->alen % kFrameBytes;
  d->lengthMs = static_cast<double>(d->bytes / kFrameBytes) * 1000.0 / kRate;
  return std::make_shared<Sound>(std::move(d), name);
}

std::shared_ptr<Sound> Sound::fromSamples(std::vector<std::int16_t> samples, const std::string& name) {
  auto d = std::make_shared<SoundData>();
  d->owned.resize(samples.size() * sizeof(std::int16_t));
  if (!d->owned.empty()) std::memcpy(d->owned.data(), samples.data(), d->owned.size());
  d->buf = d->owned.data();
  d->bytes = static_cast<std::uint32_t>(d->owned.size());
  d->lengthMs = static_cast<double>(d->bytes / kFrameBytes) * 1000.0 / kRate;
  return std::make_shared<Sound>(std::move(d), name);
}

std::shared_ptr<Sound> Sound::silence(double lengthMs, const std::string& name) {
  const auto frames = static_cast<size_t>(std::max(0.0, std::round(lengthMs * kRate / 1000.0)));
  return fromSamples(std::vector<std::int16_t>(frames * kChannels, 0), name);
}

std::shared_ptr<SoundChannel> Sound::play(double startMs, int loops, double volume) {
  return sys().play(data_, startMs, loops, volume);
}

double Sound::length() const { return data_ && !data_->closed ? data_->lengthMs : 0; }

void Sound::close() {
  if (!data_ || data_->closed) return;
  auto& s = sys();
  std::vector<std::shared_ptr<SoundChannel>> mine;
  for (auto& [g, c] : s.active)
    if (c->data_ == data_) mine.push_back(c);
  for (auto& c : mine) s.stop(*c);
  data_->closed = true;
}

bool Sound::isClosed() const { return !data_ || data_->closed; }

// ---------------------------------------------------------------- SoundChannel

SoundChannel::~SoundChannel() {
  if (slice_) Mix_FreeChunk(static_cast<Mix_Chunk*>(slice_));
}

void SoundChannel::stop() { sys().stop(*this); }

void SoundChannel::setVolume(double v) {
  volume_ = v;
  auto& s = sys();
  if (!playing_ || s.clock != AudioClock::Device || !slice_) return;
  bool owner;
  {
    std::lock_guard lock(s.m);
    owner = s.slots[mixChannel_].generation == generation_;
  }
  if (owner) Mix_Volume(mixChannel_, AudioSystem::toMixVolume(v));
}

double SoundChannel::position() const {
  if (sliceMs_ <= 0) return startMs_;
  const auto& s = sys();
  double elapsed = s.clock == AudioClock::Virtual ? static_cast<double>(s.vtick - startTime_) * kTickMs
                                                  : static_cast<double>(SDL_GetTicks64() - startTime_);
  if (!playing_) elapsed = std::min(elapsed, sliceMs_ * plays_);
  const double total = sliceMs_ * plays_;
  if (elapsed >= total) return startMs_ + sliceMs_;
  return startMs_ + std::fmod(elapsed, sliceMs_);
}

bool SoundChannel::isPlaying() const { return playing_; }

}  // namespace host
