/*
 * Notes a stop signal in a flag that the program polls, and later ends the process by that signal.
 */
#include "StopSignals.h"

#include <signal.h>

#include <cstdlib>
#include <initializer_list>

namespace {

volatile sig_atomic_t stopSignal = 0;

void onStopSignal(int sig) { stopSignal = sig; }

}  // namespace

void installStopSignals() {
    for (int sig : {SIGINT, SIGTERM}) {
        struct sigaction old {};
        sigaction(sig, nullptr, &old);
        if (old.sa_handler == SIG_IGN) continue;  // started to ignore it (in the background, say): so be it
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(sig, &action, nullptr);
    }
}

bool stopRequested() { return stopSignal != 0; }

void endByStopSignal() {
    const int sig = stopSignal != 0 ? static_cast<int>(stopSignal) : SIGTERM;
    // The default action must be back first, or raise would only run onStopSignal again. The exit
    // below is the fallback, with 130 for SIGINT (2).
    signal(sig, SIG_DFL);
    raise(sig);
    std::_Exit(128 + sig);
}
