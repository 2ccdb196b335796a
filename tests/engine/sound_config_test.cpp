/*
 * Tests the settings store, the value conversions under it, and the sound engine that reads its
 * two switches from that store. Each fixture points the host at a temporary folder of its own and
 * deletes it afterwards. The engine reads the switches into Defs when it is constructed, so stored
 * values must be written before make() and direct changes to Defs come after it. Fades have no
 * clock of their own: each fadeMusic call is one frame, and the tests count those calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "engine/Config.h"
#include "engine/Data.h"
#include "engine/Defs.h"
#include "engine/SoundEngine.h"
#include "host/audio.h"
#include "host/headless_app.h"
#include "host/store.h"

namespace fs = std::filesystem;

namespace {

// The process id in the name keeps test processes that run side by side apart. Leftovers of an
// earlier run with the same name are removed first, so the store starts empty.
fs::path freshFolder(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("corvilane-engine-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

}  // namespace

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Later Config calls work in this folder, so a test cannot read values another one stored.
        host::KeyValueStore::setFolder(folder.string());
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

// Defaults come as text or as whole numbers, and getInt must turn both into a number: the text "1"
// reads as 1.
TEST_F(StoreTest, FreshStoreGivesEveryKeyItsDefault) {
    struct Case {
        std::string key;
        host::Value def;
        int64_t expected;
    };
    const Case cases[] = {
        {ConfigKeys::LevelActive, std::string("1"), 1},
        {ConfigKeys::GameScore, std::string("0"), 0},
        {Config::levelKey(ConfigKeys::LevelScores, 4), std::string("0"), 0},
        {Config::levelKey(ConfigKeys::levelScore, 12), int64_t{0}, 0},
        {Config::levelKey(ConfigKeys::levelTime, 12), int64_t{0}, 0},
        {Config::levelKey(ConfigKeys::levelStars, 30), int64_t{0}, 0},
        {ConfigKeys::soundVolume, std::string("1"), 1},
        {ConfigKeys::musicVolume, std::string("1"), 1},
        {ConfigKeys::achievementKill30, int64_t{0}, 0},
        {ConfigKeys::achievementGrow100, int64_t{0}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Config::getInt(c.key, c.def), c.expected) << c.key;
    for (const std::string& k : {ConfigKeys::achievementFirstVictory, ConfigKeys::achievementLevel20,
                                 ConfigKeys::achievementStars60})
        EXPECT_FALSE(Config::getFlag(k, false)) << k;
    // The level number is added directly after the name, without a separator or leading zeros.
    EXPECT_EQ(Config::levelKey("levelScore", 12), "levelScore12");
}

// The largest int64_t would be rounded if it passed through a double, and the real number needs
// all its digits to come back equal.
TEST_F(StoreTest, EveryValueTypeRoundTripsThroughTheDisk) {
    struct Case {
        const char* key;
        host::Value value;
    };
    const Case cases[] = {
        {"flag", true},
        {"whole", int64_t{-42}},
        {"big", std::numeric_limits<int64_t>::max()},
        {"real", 2.500000000000001},
        {"text", std::string("levelStars3")},
        {"empty text", std::string()},
    };
    for (const Case& c : cases) Config::setConfig(c.key, c.value);
    // reload every store from the folder: the values came from disk, flushed at once
    host::KeyValueStore::setFolder(folder.string());
    for (const Case& c : cases) {
        // No stored value equals "default", so a lost key cannot pass as a match.
        host::Value got = Config::getConfig(c.key, std::string("default"));
        // A different index means the value came back as another type, for example a flag as a
        // number.
        EXPECT_EQ(got.index(), c.value.index()) << c.key;
        EXPECT_EQ(got, c.value) << c.key;
    }
    // a key holding null reads as absent
    Config::setConfig("gone", std::monostate{});
    EXPECT_EQ(Config::getConfig("gone", int64_t{7}), host::Value(int64_t{7}));
    EXPECT_EQ(Config::getConfig("never"), host::Value(std::string()));
}

// Changing v after the call must not reach the stored text.
TEST_F(StoreTest, StoredValueIsACopy) {
    host::Value v = std::string("abc");
    Config::setConfig("k", v);
    std::get<std::string>(v) += "def";
    EXPECT_EQ(Config::getConfig("k"), host::Value(std::string("abc")));
}

TEST(DataTest, Conversions) {
    struct Case {
        host::Value v;
        int64_t asInt;
        bool asBool;
    };
    // Text is trimmed before it is parsed, and text that is no number gives 0. Real numbers lose
    // their fraction towards zero, so -2.9 becomes -2. A value too large stops at the int64_t
    // maximum and NaN gives 0, since a plain cast of either would be undefined. For toBool, the
    // text "true" counts as true but the text "1" does not.
    const Case cases[] = {
        {std::string("1"), 1, false},
        {std::string(" 31 "), 31, false},
        {std::string("abc"), 0, false},
        {std::string("true"), 0, true},
        {int64_t{1}, 1, true},
        {2.9, 2, false},
        {-2.9, -2, false},
        {1e300, std::numeric_limits<int64_t>::max(), false},
        {std::nan(""), 0, false},
        {true, 1, false},
        {std::monostate{}, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Data::toInt(c.v), c.asInt) << Data::toText(c.v);
        EXPECT_EQ(Data::toBool(c.v), c.asBool) << Data::toText(c.v);
    }
    EXPECT_EQ(Data::clone(host::Value(2.5)), host::Value(2.5));
}

// ------------------------------------------------------------------ sound engine

class SoundEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = freshFolder(std::string("snd-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        app = std::make_unique<host::HeadlessApp>(host::HeadlessOptions{folder.string(), 1, 1});
        Defs::gameState = Defs::GS_MENU;
    }
    void TearDown() override {
        // The engine goes first, while the app it was created under still exists, and the folder
        // last, when neither can write to it.
        engine.reset();
        app.reset();
        fs::remove_all(folder);
        Defs::gameState = 0;
    }
    void make() {
        engine = std::make_unique<SoundEngine>();
        engine->musicMenu = host::Sound::silence(60000, "menu");
        engine->loadGameMusic(host::Sound::silence(60000, "game"));
    }
    fs::path folder;
    std::unique_ptr<host::HeadlessApp> app;
    std::unique_ptr<SoundEngine> engine;
};

TEST_F(SoundEngineTest, SwitchesAreReadFromTheStore) {
    make();
    EXPECT_EQ(Defs::musicVolume, 1);
    EXPECT_EQ(Defs::soundsVolume, 1);
    Config::setConfig(ConfigKeys::musicVolume, int64_t{0});
    // The two switches are stored with different types on purpose: a whole number and a text must
    // both read as off.
    Config::setConfig(ConfigKeys::soundVolume, std::string("0"));
    make();
    EXPECT_EQ(Defs::musicVolume, 0);
    EXPECT_EQ(Defs::soundsVolume, 0);
}

// A switch holds 0 or 1: anything else stored reads as the nearer one (a negative music volume would play
// silently with its box showing on, and one above 1 would keep a fade from ever ending).
TEST_F(SoundEngineTest, StoredSwitchValuesOutsideZeroAndOneReadAsTheNearerOne) {
    struct Case {
        host::Value stored;
        double reads;
    };
    // As whole numbers, 1e300 stops at the largest int64_t and so reads as 1, while -0.5 loses its
    // fraction and reads as 0. Text that is no number also reads as 0, which means off.
    const Case cases[] = {
        {int64_t{-1}, 0}, {int64_t{7}, 1},          {std::string("-3"), 0}, {std::string("2"), 1},
        {1e300, 1},       {-0.5, 0},                {int64_t{1}, 1},        {int64_t{0}, 0},
        {true, 1},        {std::string("nope"), 0},
    };
    for (const Case& c : cases) {
        Config::setConfig(ConfigKeys::musicVolume, c.stored);
        Config::setConfig(ConfigKeys::soundVolume, c.stored);
        make();
        EXPECT_EQ(Defs::musicVolume, c.reads) << Data::toText(c.stored);
        EXPECT_EQ(Defs::soundsVolume, c.reads) << Data::toText(c.stored);
    }
    // A fade-in from a stored 7 ends like any other.
    Config::setConfig(ConfigKeys::musicVolume, int64_t{7});
    make();
    engine->playMusicMenu(true, true);
    // Fourteen frames are enough for a switch of 1; with the stored 7 taken as it is, the volume
    // would still be far from its goal.
    for (int frame = 0; frame < 14; ++frame) engine->fadeMusic();
    EXPECT_FALSE(engine->isFadeMenuMusic);
}

// A refused sound gives a null channel and adds nothing to the engine's list, so callers must
// check the result before using it.
TEST_F(SoundEngineTest, PlaySoundRules) {
    make();
    auto snd = host::Sound::silence(5000, "fx");
    struct Case {
        const char* name;
        bool giveSound;
        double switchOn;
        double volume;
        bool plays;
        double channelVolume;
    };
    const Case cases[] = {
        {"no sound", false, 1, 1, false, 0},
        {"effects off", true, 0, 1, false, 0},
        {"volume 0", true, 1, 0, false, 0},
        {"volume above 1 plays at 1", true, 1, 1.5, true, 1},
        {"half volume", true, 1, 0.5, true, 0.5},
    };
    for (const Case& c : cases) {
        Defs::soundsVolume = c.switchOn;
        // Taken anew for each row, because channels of earlier rows are still in the list.
        const size_t before = engine->sounds.size();
        auto ch = engine->playSound(c.giveSound ? snd : nullptr, 0.2, c.volume, 50);
        EXPECT_EQ(static_cast<bool>(ch), c.plays) << c.name;
        EXPECT_EQ(engine->sounds.size(), before + (c.plays ? 1 : 0)) << c.name;
        if (ch) {
            EXPECT_DOUBLE_EQ(ch->volume(), c.channelVolume) << c.name;
        }
    }
    // Clearing must both empty the list and stop the channels, which the count of playing channels
    // confirms.
    engine->clear();
    EXPECT_TRUE(engine->sounds.empty());
    EXPECT_EQ(host::Audio::playingCount(), 0);
}

// The fade starts at 0.07 and adds 0.07 per frame: after 13 frames it is 0.98. The fourteenth
// would give 1.05, so the volume is set to exactly 1 and the fade ends.
TEST_F(SoundEngineTest, FadeInReachesFullVolumeInItsFourteenthFrame) {
    make();
    engine->playMusicMenu(true, true);
    ASSERT_TRUE(engine->chanelMusicMenu);
    EXPECT_DOUBLE_EQ(engine->chanelMusicMenu->volume(), 0.07);
    for (int frame = 1; frame <= 13; ++frame) {
        engine->fadeMusic();
        EXPECT_NEAR(engine->chanelMusicMenu->volume(), 0.07 * (frame + 1), 1e-9) << frame;
        EXPECT_TRUE(engine->isFadeMenuMusic) << frame;
    }
    engine->fadeMusic();
    EXPECT_EQ(engine->chanelMusicMenu->volume(), 1);
    EXPECT_FALSE(engine->isFadeMenuMusic);
    EXPECT_TRUE(engine->chanelMusicMenu->isPlaying());
}

// From 1, fourteen steps of 0.07 leave 0.02. The fifteenth would go below zero, so the channel is
// stopped instead.
TEST_F(SoundEngineTest, FadeOutStopsInItsFifteenthFrame) {
    make();
    engine->playMusicGame(true, false);
    // Holding the channel here lets the test look at it after the fade, whatever the engine does
    // with its own member.
    auto ch = engine->chanelMusicGame;
    ASSERT_TRUE(ch);
    EXPECT_EQ(ch->volume(), 1);
    engine->playMusicGame(false, true);
    for (int frame = 1; frame <= 14; ++frame) {
        engine->fadeMusic();
        EXPECT_NEAR(ch->volume(), 1 - 0.07 * frame, 1e-9) << frame;
        EXPECT_TRUE(ch->isPlaying()) << frame;
    }
    engine->fadeMusic();
    EXPECT_FALSE(ch->isPlaying());
    EXPECT_FALSE(engine->isFadeGameMusic);
}

// The game state picks the track: menu and level selection use the menu music, playing and
// finishing a level the game music, credits none. With the music switched off, no channel is
// created even in the menu.
TEST_F(SoundEngineTest, MusicOfTheState) {
    struct Case {
        uint32_t state;
        double music;
        bool menu, game;
    };
    const Case cases[] = {
        {Defs::GS_MENU, 1, true, false},       {Defs::GS_SELECTLEVEL, 1, true, false},
        {Defs::GS_GAME, 1, false, true},       {Defs::GS_LEVELFINISH, 1, false, true},
        {Defs::GS_GAMEFINISH, 1, false, true}, {Defs::GS_GAMEPREPARE, 1, false, true},
        {Defs::GS_CREDITS, 1, false, false},   {Defs::GS_MENU, 0, false, false},
    };
    for (const Case& c : cases) {
        make();
        // Set after make(), because the constructor writes the stored switch into
        // Defs::musicVolume.
        Defs::musicVolume = c.music;
        Defs::gameState = c.state;
        engine->playMusic(true, false);
        EXPECT_EQ(static_cast<bool>(engine->chanelMusicMenu), c.menu) << c.state;
        EXPECT_EQ(static_cast<bool>(engine->chanelMusicGame), c.game) << c.state;
        // Stops this row's channel so that it does not play on under the next engine.
        host::Audio::stopAll();
    }
    make();
    engine->musicGame = nullptr;
    Defs::gameState = Defs::GS_GAME;
    engine->playMusic(true, true);
    EXPECT_FALSE(engine->chanelMusicGame) << "no game music loaded: nothing";
}

TEST_F(SoundEngineTest, SwitchesFlipStoreAndStartOrStopMusic) {
    make();
    Defs::gameState = Defs::GS_LEVELFINISH;
    engine->playMusicGame(true, true);
    engine->fadeMusic();
    engine->musicVolumeReverse();  // off in the middle of a fade: both channels stop at once
    EXPECT_EQ(Defs::musicVolume, 0);
    EXPECT_FALSE(engine->chanelMusicGame->isPlaying());
    // The new switch value is stored at once, as a whole number, even where the default was a
    // text.
    EXPECT_EQ(Config::getConfig(ConfigKeys::musicVolume), host::Value(int64_t{0}));
    engine->fadeMusic();
    EXPECT_FALSE(engine->isFadeGameMusic) << "the next fade frame ends the fade";

    engine->musicVolumeReverse();  // on in the level-finish state: game music at full volume at once
    EXPECT_EQ(Defs::musicVolume, 1);
    ASSERT_TRUE(engine->chanelMusicGame->isPlaying());
    EXPECT_EQ(engine->chanelMusicGame->volume(), 1);
    EXPECT_EQ(Config::getConfig(ConfigKeys::musicVolume), host::Value(int64_t{1}));

    // Unlike music, a running effect is not stopped by its switch; the switch only decides whether
    // a new one may start.
    auto loop = engine->playSound(host::Sound::silence(5000, "loop"), 0, 1, 50);
    engine->soundsVolumeReverse();
    EXPECT_EQ(Defs::soundsVolume, 0);
    EXPECT_EQ(Config::getConfig(ConfigKeys::soundVolume), host::Value(int64_t{0}));
    EXPECT_TRUE(loop->isPlaying()) << "effects already playing go on";
    EXPECT_FALSE(engine->playSound(host::Sound::silence(5000, "x")));
    engine->soundsVolumeReverse();
    EXPECT_EQ(Config::getConfig(ConfigKeys::soundVolume), host::Value(int64_t{1}));
}

TEST_F(SoundEngineTest, DeactivationSilencesActivationFadesTheStateMusicIn) {
    make();
    Defs::gameState = Defs::GS_SELECTLEVEL;
    engine->playMusicMenu(true, false);
    auto fx = engine->playSound(host::Sound::silence(5000, "fx"), 0, 1, 50);
    // deactivate
    engine->playMusic(false, false);
    engine->clear();
    EXPECT_FALSE(engine->chanelMusicMenu->isPlaying());
    EXPECT_FALSE(fx->isPlaying());
    // activate
    engine->playMusic(true, true);
    ASSERT_TRUE(engine->chanelMusicMenu->isPlaying());
    EXPECT_DOUBLE_EQ(engine->chanelMusicMenu->volume(), 0.07);
    for (int i = 0; i < 14; ++i) engine->fadeMusic();
    EXPECT_EQ(engine->chanelMusicMenu->volume(), 1);
}

// One fadeMusic call moves both fades, but the fade-in ends a frame earlier than the fade-out.
TEST_F(SoundEngineTest, LeavingTheGameCrossFades) {
    make();
    // Starting from 0 makes the switch below turn the music on, at full volume and without a fade.
    Defs::musicVolume = 0;
    Defs::gameState = Defs::GS_GAME;
    engine->musicVolumeReverse();  // switched on inside a level
    auto game = engine->chanelMusicGame;
    ASSERT_TRUE(game);
    engine->playMusicGame(false, true);
    engine->playMusicMenu(true, true);
    for (int i = 0; i < 14; ++i) engine->fadeMusic();
    // After fourteen frames the game music is still playing at 1 - 14 * 0.07 = 0.02, while the
    // menu music has reached 1. The next frame stops the game channel.
    EXPECT_TRUE(game->isPlaying());
    EXPECT_EQ(engine->chanelMusicMenu->volume(), 1);
    engine->fadeMusic();
    EXPECT_FALSE(game->isPlaying());
}
