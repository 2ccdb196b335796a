/*
 * Plays effects and two music tracks, and fades the music in steps. playMusic picks the menu or
 * game channel from Defs::gameState, and startMusic or stopMusic then works on that channel's own
 * volume, speed and flag. A fade is only set up there: fadeMusic must be called repeatedly to
 * carry it to its end. The two switches in Defs gate every start and are written back to the
 * settings when toggled.
 */
#include "engine/SoundEngine.h"

#include "engine/Config.h"
#include "engine/Data.h"
#include "engine/Defs.h"
#include "host/assets.h"
#include "host/audio.h"

namespace {
// A switch holds 0 or 1: a stored value outside them reads as the nearer one.
double readSwitch(const std::string& key) {
    const int64_t v = Config::getInt(key, std::string("1"));
    return v <= 0 ? 0 : 1;
}
}  // namespace

SoundEngine::SoundEngine() {
    Defs::musicVolume = readSwitch(ConfigKeys::musicVolume);
    Defs::soundsVolume = readSwitch(ConfigKeys::soundVolume);
    musicMenu = host::assets().sound("snd_musicMenu");
}

SoundEngine::ChannelPtr SoundEngine::playSound(const SoundPtr& sound, double start, double volume, int32_t loops) {
    if (!sound) return nullptr;
    if (Defs::soundsVolume == 0) return nullptr;
    if (volume == 0) return nullptr;
    // The effects switch is known to be non-zero here, so with the switch at 1 a request of 3
    // plays at 1. Requests up to 1 pass through unscaled.
    if (volume > 1) volume = 1 * Defs::soundsVolume;
    ChannelPtr channel = sound->play(start, loops, volume);
    if (!channel) return nullptr;
    // The engine shares ownership of the channel until clear() stops and drops it.
    sounds.push_back(channel);
    return channel;
}

void SoundEngine::stopSound(const SoundPtr& sound) {
    if (sound) sound->close();
}

void SoundEngine::clear() {
    for (auto& c : sounds)
        if (c) c->stop();
    sounds = {};
}

void SoundEngine::loadGameMusic(const SoundPtr& sound) { musicGame = sound; }

void SoundEngine::playMusic(bool start, bool fade) {
    // With music off even a stop request ends here, which is why musicVolumeReverse stops both
    // channels itself.
    if (Defs::musicVolume == 0) return;
    const uint32_t s = Defs::gameState;
    // With oneSound set the game track serves every state. Otherwise the state is tested as a bit
    // mask, and a state in neither group changes nothing.
    if (oneSound) {
        playMusicGame(start, fade);
    } else if (s & (Defs::GS_MENU | Defs::GS_SELECTLEVEL)) {
        playMusicMenu(start, fade);
    } else if (s & (Defs::GS_GAME | Defs::GS_LEVELFINISH | Defs::GS_GAMEFINISH | Defs::GS_GAMEPREPARE)) {
        playMusicGame(start, fade);
    }
}

void SoundEngine::startMusic(ChannelPtr& channel, const SoundPtr& music, bool fade, double& fadeVolume,
                             double& fadeSpeed, bool& isFade) {
    if (Defs::musicVolume == 0 || !music) return;
    // A fade-in starts at 0.07 and gains 0.07 on each fadeMusic call. With the switch at 1 the
    // 14th call reaches 1.05, which fadeChannel cuts to 1.
    if (fade) {
        isFade = true;
        fadeSpeed = fadeStep;
        fadeVolume = fadeStep;
        if (channel) channel->stop();
        channel = music->play(0, musicLoops, fadeStep);
    } else {
        channel = music->play(0, musicLoops, Defs::musicVolume);
    }
}

void SoundEngine::stopMusic(ChannelPtr& channel, bool fade, double& fadeVolume, double& fadeSpeed, bool& isFade) {
    if (!channel) return;
    // An immediate stop also cancels a running fade. A fade-out counts down from full volume: from
    // 1, the 15th step falls below zero and only then does the channel stop.
    isFade = fade;
    fadeVolume = Defs::musicVolume;
    if (fade) fadeSpeed = -fadeStep;
    else channel->stop();
}

void SoundEngine::playMusicMenu(bool start, bool fade) {
    if (start) {
        startMusic(chanelMusicMenu, musicMenu, fade, chanelMusicMenuVolume, chanelMusicMenuFadeSpeed,
                   isFadeMenuMusic);
    } else {
        stopMusic(chanelMusicMenu, fade, chanelMusicMenuVolume, chanelMusicMenuFadeSpeed, isFadeMenuMusic);
    }
}

void SoundEngine::playMusicGame(bool start, bool fade) {
    if (start) {
        startMusic(chanelMusicGame, musicGame, fade, chanelMusicGameVolume, chanelMusicGameFadeSpeed,
                   isFadeGameMusic);
    } else {
        stopMusic(chanelMusicGame, fade, chanelMusicGameVolume, chanelMusicGameFadeSpeed, isFadeGameMusic);
    }
}

void SoundEngine::fadeChannel(ChannelPtr& channel, double& fadeVolume, double fadeSpeed, bool& isFade) {
    if (!isFade) return;
    fadeVolume += fadeSpeed;
    if (fadeVolume > 0 && fadeVolume < Defs::musicVolume) {
        if (channel) channel->setVolume(fadeVolume);
        return;
    }
    // Either end of the range finishes the fade: at the top the volume is set exactly, at the
    // bottom the channel is stopped.
    isFade = false;
    if (fadeVolume >= Defs::musicVolume) {
        if (channel) channel->setVolume(Defs::musicVolume);
    } else if (channel) {
        channel->stop();
    }
}

void SoundEngine::fadeMusic() {
    fadeChannel(chanelMusicGame, chanelMusicGameVolume, chanelMusicGameFadeSpeed, isFadeGameMusic);
    fadeChannel(chanelMusicMenu, chanelMusicMenuVolume, chanelMusicMenuFadeSpeed, isFadeMenuMusic);
}

void SoundEngine::soundsVolumeReverse() {
    Defs::soundsVolume = Defs::soundsVolume == 0 ? 1 : 0;
    Config::setConfig(ConfigKeys::soundVolume, static_cast<int64_t>(Defs::soundsVolume));
}

void SoundEngine::musicVolumeReverse() {
    if (Defs::musicVolume == 0) {
        Defs::musicVolume = 1;
        // The switch has to be 1 before this call, since playMusic returns at once while it is 0.
        playMusic(true, false);
    } else {
        Defs::musicVolume = 0;
        if (chanelMusicMenu) chanelMusicMenu->stop();
        if (chanelMusicGame) chanelMusicGame->stop();
    }
    Config::setConfig(ConfigKeys::musicVolume, static_cast<int64_t>(Defs::musicVolume));
}
