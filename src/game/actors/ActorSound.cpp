/*
 * Finds sounds by name, remembers the name each came from, and passes play requests to the sound
 * engine. Playing by name goes through get and then the pointer overload, so each request reaches
 * the listener once.
 */
#include "game/actors/ActorSound.h"

#include <map>

#include "engine/Defs.h"
#include "engine/SoundEngine.h"
#include "host/assets.h"
#include "host/audio.h"

namespace {
// Created on first use. The keys are raw pointers that do not keep a sound alive; get overwrites
// an entry when an address comes up again.
std::map<const host::Sound*, std::string>& names() {
    static std::map<const host::Sound*, std::string> m;
    return m;
}
}  // namespace

ActorSound::SoundPtr ActorSound::get(const std::string& name) {
    SoundPtr s = host::assets().sound(name);
    if (s) names()[s.get()] = name;
    return s;
}

std::string ActorSound::nameOf(const SoundPtr& sound) {
    if (!sound) return {};
    auto it = names().find(sound.get());
    return it != names().end() ? it->second : sound->name();
}

ActorSound::ChannelPtr ActorSound::play(const SoundPtr& sound, double volume, int loops) {
    // Told before the engine check, so requests are seen even when no engine exists.
    if (listener && sound) listener(nameOf(sound), volume, loops);
    if (!sound || Defs::soundEngine == nullptr) return nullptr;
    return Defs::soundEngine->playSound(sound, 0, volume, loops);
}

ActorSound::ChannelPtr ActorSound::play(const std::string& name, double volume, int loops) {
    SoundPtr s = get(name);
    if (!s) {
        // A missing asset still counts as a request, so that what the game asked for stays visible.
        if (listener) listener(name, volume, loops);
        return nullptr;
    }
    return play(s, volume, loops);
}
