#pragma once
// Effects on demand and the two looping music channels (menu, game) with fades; the effect and music
// switches Defs::soundsVolume / Defs::musicVolume, read from and stored to the settings store.
// CMain makes the one instance (std::make_unique<SoundEngine>()) after host::assets() is usable, publishes it
// in Defs::soundEngine, and calls fadeMusic() first thing every frame.
#include <cstdint>
#include <memory>
#include <vector>

namespace host {
class Sound;
class SoundChannel;
}  // namespace host

class SoundEngine {
public:
    using SoundPtr = std::shared_ptr<host::Sound>;
    using ChannelPtr = std::shared_ptr<host::SoundChannel>;

    static constexpr double fadeStep = 0.07;
    static constexpr int32_t musicLoops = 10000;

    SoundEngine();

    double chanelMusicGameVolume = 0;
    double chanelMusicGameFadeSpeed = 0;
    bool isFadeGameMusic = false;
    double chanelMusicMenuVolume = 0;
    double chanelMusicMenuFadeSpeed = 0;
    bool isFadeMenuMusic = false;
    ChannelPtr chanelMusicMenu;
    ChannelPtr chanelMusicGame;
    SoundPtr musicGame;
    SoundPtr musicMenu;
    bool oneSound = false;
    std::vector<ChannelPtr> sounds;

    // start in milliseconds; a volume above 1 plays at 1; none when no sound, effects off or volume 0.
    ChannelPtr playSound(const SoundPtr& sound, double start = 0, double volume = 1, int32_t loops = 0);
    void stopSound(const SoundPtr& sound);
    void clear();
    void loadGameMusic(const SoundPtr& sound);
    void playMusic(bool start, bool fade);
    void playMusicMenu(bool start = true, bool fade = false);
    void playMusicGame(bool start = true, bool fade = false);
    void fadeMusic();
    void soundsVolumeReverse();
    void musicVolumeReverse();

private:
    void startMusic(ChannelPtr& channel, const SoundPtr& music, bool fade, double& fadeVolume, double& fadeSpeed,
                    bool& isFade);
    void stopMusic(ChannelPtr& channel, bool fade, double& fadeVolume, double& fadeSpeed, bool& isFade);
    static void fadeChannel(ChannelPtr& channel, double& fadeVolume, double fadeSpeed, bool& isFade);
};
