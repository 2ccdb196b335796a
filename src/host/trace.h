#pragma once
// The debug trace: trace(items...) writes one line of its items joined by single blanks.
// Numbers print as the shortest text that reads back to the same value (1, 2.500000000000001),
// flags as true/false and an empty value as null. Lines go to stdout unless a sink or a
// TraceCapture takes them.
#include <charconv>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace host {

using TraceSink = std::function<void(const std::string& line)>;

// Replaces the default sink (stdout); an empty function restores it.
void setTraceSink(TraceSink sink);
// Writes one finished line to the innermost capture, or else to the sink.
void traceLine(const std::string& line);

std::string traceText(double v);
std::string traceText(float v);
inline std::string traceText(bool v) { return v ? "true" : "false"; }
inline std::string traceText(std::nullptr_t) { return "null"; }
inline std::string traceText(std::monostate) { return "null"; }
inline std::string traceText(const std::string& v) { return v; }
inline std::string traceText(std::string_view v) { return std::string(v); }
inline std::string traceText(const char* v) { return v ? std::string(v) : std::string("null"); }
inline std::string traceText(char v) { return std::string(1, v); }
template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>)
std::string traceText(T v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
template <typename T>
std::string traceText(const std::optional<T>& v) {
  return v ? traceText(*v) : std::string("null");
}
template <typename... T>
std::string traceText(const std::variant<T...>& v) {
  return std::visit([](const auto& x) { return traceText(x); }, v);
}

// The items of a trace line joined by single blanks.
template <typename... T>
std::string traceJoin(const T&... items) {
  std::string out;
  bool first = true;
  ((out += (first ? (first = false, "") : " "), out += traceText(items)), ...);
  return out;
}

template <typename... T>
void trace(const T&... items) {
  traceLine(traceJoin(items...));
}

// While alive, collects every trace line (the innermost capture wins) instead of the sink.
class TraceCapture {
 public:
  TraceCapture();
  ~TraceCapture();
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  std::vector<std::string> lines() const;
  void clear();
  // True when some captured line contains the text.
  bool contains(std::string_view text) const;

  void add(const std::string& line);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace host
