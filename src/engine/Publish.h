/*
 * Holds the program-wide choice of advert, leaderboard and preloader provider, along with the
 * portal link texts. Each choice starts at its LOCAL constant and can be changed at run time,
 * while the links are const. Being inline statics, they exist once for the whole program, so a
 * change made in one place is seen everywhere.
 */
#pragma once
// Publishing switches selecting web-portal services (all off in this build).
#include <cstdint>
#include <string>

struct Publish {
    static inline bool isShowAds = false;
    // Within each provider group the constants are distinct powers of two, so they can also be
    // tested as bits.
    static constexpr uint32_t ADS_LOCAL = 1;
    static constexpr uint32_t ADS_OSKELI = 2;
    static inline uint32_t adsType = ADS_LOCAL;
    static constexpr uint32_t LEADERBOARD_TYPE_OSKELI = 1;
    static constexpr uint32_t LEADERBOARD_TYPE_TARNQUILL = 2;
    static constexpr uint32_t LEADERBOARD_TYPE_LOCAL = 4;
    static inline uint32_t leaderboardType = LEADERBOARD_TYPE_LOCAL;
    static constexpr uint32_t PRELOADER_LOCAL = 1;
    static constexpr uint32_t PRELOADER_OSKELI = 2;
    static constexpr uint32_t PRELOADER_OSKELI_LIVEUPDATE = 4;
    static inline uint32_t preloaderType = PRELOADER_LOCAL;
    static inline const std::string linkPlayToSite;
    static inline const std::string linkPlayToSite2;
    static inline const std::string linkWalktrough;
    static inline const std::string linkAddGameToYourSite;
    static inline const std::string linkPlayToSiteMessage = "Play the latest version of this game on our portal site!";
    static inline const std::string linkDeveloperMail = "mailto:developer@example.com";
    static inline const std::string linkIPhoneVersion = "https://apps.example.com/corvilane";
};
