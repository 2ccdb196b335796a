#pragma once
// Sound helpers shared by the actors: named sounds from the asset library, played through the sound
// engine, with an optional listener that sees every play request (the actors' tests use it).
#include <functional>
#include <memory>
#include <string>

namespace host {
class Sound;
class SoundChannel;
}  // namespace host

struct ActorSound {
    using SoundPtr = std::shared_ptr<host::Sound>;
    using ChannelPtr = std::shared_ptr<host::SoundChannel>;

    // The named sound of the asset library (none when the asset is missing); remembers its name.
    static SoundPtr get(const std::string& name);
    // The name a sound was made under ("" for none or an unknown sound).
    static std::string nameOf(const SoundPtr& sound);
    // Plays through Defs::soundEngine from the start; the channel, or none (no engine, effects off, no sound).
    static ChannelPtr play(const SoundPtr& sound, double volume = 1, int loops = 0);
    static ChannelPtr play(const std::string& name, double volume = 1, int loops = 0);

    // Sees every play request: the sound's name, the volume and the loop count.
    static inline std::function<void(const std::string& name, double volume, int loops)> listener;
};
