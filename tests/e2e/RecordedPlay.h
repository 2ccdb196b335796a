#pragma once
// Levels won in the real game by replaying their recorded winning taps (tests/support/RecordedTaps.h).

#include <vector>

#include "../support/RecordedTaps.h"
#include "GameRun.h"
#include "engine/Defs.h"

namespace e2e {

// The taps that win level n.
inline std::vector<PlayTap> winningTaps(uint32_t level) {
    return testsupport::winningTaps(CORVILANE_SOLUTIONS_FILE, level);
}

// Plays a started level (its ready frame has run) from its first play frame: each tap goes in at the start of
// its play frame plus the delay, as corvilane-play counts them. Returns the play frame in which the level was
// won, 0 when it was not won within maxFrames.
inline int playTaps(GameRun& run, const std::vector<PlayTap>& taps, int delay = 0, int maxFrames = 1800) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
        for (const PlayTap& t : taps)
            if (t.frame + delay == frame) run.app->tap(t.x, t.y);
        run.tick();
        if (Defs::gameState == Defs::GS_LEVELFINISH) return frame;
    }
    return 0;
}

}  // namespace e2e
