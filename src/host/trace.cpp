/*
 * Routes each trace line to one destination: the newest live capture, else the installed sink,
 * else stdout. One mutex guards the sink and the capture stack, and each capture has another for
 * its own lines. Where both are held, the global one is taken first.
 */
#include "host/trace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace host {

namespace {

// Never destroyed: objects owned by statics may trace, or drop their capture, after main returns.
std::mutex& traceMutex() {
  static auto& m = *new std::mutex;
  return m;
}
TraceSink& sinkSlot() {
  static auto& sink = *new TraceSink;
  return sink;
}
std::vector<TraceCapture*>& captures() {
  static auto& c = *new std::vector<TraceCapture*>;
  return c;
}

template <typename F>
std::string shortest(F v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace

std::string traceText(double v) { return shortest(v); }
// Has its own overload because widening to double would print 0.1f as 0.10000000149011612 instead
// of 0.1.
std::string traceText(float v) { return shortest(v); }

void setTraceSink(TraceSink sink) {
  std::lock_guard lock(traceMutex());
  sinkSlot() = std::move(sink);
}

void traceLine(const std::string& line) {
  TraceSink sink;
  {
    std::lock_guard lock(traceMutex());
    if (!captures().empty()) {
      // Adding under the global lock keeps the capture alive, since its destructor needs that lock
      // to unregister.
      captures().back()->add(line);
      return;
    }
    // Copied here and called after the lock is released, so a sink may itself trace or replace the
    // sink without deadlocking.
    sink = sinkSlot();
  }
  if (sink) {
    sink(line);
  } else {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
}

struct TraceCapture::State {
  mutable std::mutex m;
  std::vector<std::string> lines;
};

TraceCapture::TraceCapture() : state_(std::make_unique<State>()) {
  std::lock_guard lock(traceMutex());
  captures().push_back(this);
}

TraceCapture::~TraceCapture() {
  std::lock_guard lock(traceMutex());
  auto& c = captures();
  // Removed by address, not popped, because captures may end in any order.
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

void TraceCapture::add(const std::string& line) {
  std::lock_guard lock(state_->m);
  state_->lines.push_back(line);
}

std::vector<std::string> TraceCapture::lines() const {
  std::lock_guard lock(state_->m);
  return state_->lines;
}

void TraceCapture::clear() {
  std::lock_guard lock(state_->m);
  state_->lines.clear();
}

bool TraceCapture::contains(std::string_view text) const {
  std::lock_guard lock(state_->m);
  // An empty text matches any stored line, but gives false when there are none.
  return std::any_of(state_->lines.begin(), state_->lines.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

}  // namespace host
