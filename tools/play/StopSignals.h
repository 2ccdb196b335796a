#pragma once
// SIGINT and SIGTERM stop corvilane-play between frames, as they stop any command-line tool: the run ends
// early without a result, its temporary folder is removed, and the process then ends by that same signal.

// Takes both signals (before the host starts, which would otherwise turn them into a quit event nobody reads).
void installStopSignals();
// True once one of them arrived.
bool stopRequested();
// Ends the process by the signal that arrived.
[[noreturn]] void endByStopSignal();
