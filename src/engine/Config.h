#pragma once
// The persistent settings store "config". Every key of the game, its default and its type are listed here.
#include <cstdint>
#include <string>

#include "host/store.h"

struct Config {
    // The stored value, or the default when the key is absent or null.
    static host::Value getConfig(const std::string& key, const host::Value& def = std::string());
    // Stores a deep copy of the value under the key and flushes the store at once (inside a Batch: when the
    // batch ends).
    static void setConfig(const std::string& key, const host::Value& value);

    // While a batch is alive, setConfig only stores; every value stored meanwhile is committed in one write
    // when the outermost batch ends, so that a crash leaves all of them or none.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // Typed reads (the default as the game passes it, converted like the stored value).
    static int64_t getInt(const std::string& key, const host::Value& def);
    static bool getFlag(const std::string& key, const host::Value& def);

    // Key of a per-level value: prefix followed by the level number ("levelScore" 12 -> "levelScore12").
    static std::string levelKey(const std::string& prefix, int64_t level);
};

// The persisted keys and their defaults.
struct ConfigKeys {
    static inline const std::string LevelActive = "LevelActive";          // whole number 1..31, default "1"
    static inline const std::string GameScore = "GameScore";              // whole number, default "0"
    static inline const std::string LevelScores = "LevelScores";          // + n, whole number, default "0"
    static inline const std::string levelScore = "levelScore";            // + n, whole number 0..999, default 0
    static inline const std::string levelTime = "levelTime";              // + n, whole seconds, default 0
    static inline const std::string levelStars = "levelStars";            // + n, 1..3, default 0
    static inline const std::string soundVolume = "soundVolume";          // 0/1, default "1"
    static inline const std::string musicVolume = "musicVolume";          // 0/1, default "1"
    static inline const std::string achievementKill30 = "achievementKill30";              // 0..30, default 0
    static inline const std::string achievementFirstVictory = "achievementFirstVictory";  // flag, default false
    static inline const std::string achievementGrow100 = "achievementGrow100";            // whole number, default 0
    static inline const std::string achievementLevel20 = "achievementLevel20";            // flag, default false
    static inline const std::string achievementStars60 = "achievementStars60";            // flag, default false
};
