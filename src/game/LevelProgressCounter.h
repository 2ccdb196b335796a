#pragma once
// The finish timer: fills while an active object touches the finish line, drains otherwise;
// full after 2.5 s of net hold time. Publishes its fill as Defs::levelProgress.

namespace host { class Container; }

class LevelProgressCounter {
public:
    explicit LevelProgressCounter(host::Container* container);

    double time = 0;     // seconds held, net of draining
    double delay = 2.5;  // hold time that wins the level

    // dt is +1/30 or -1/30; returns true when the timer is full.
    bool update(double dt);
    void resetTimer();
    void setTimerMaxValue();
    void pause(bool on);

private:
    host::Container* container_;  // kept, not used
};
