// What an end-to-end test may judge of a clicker's pace on a busy machine:
// not how close its periods come to the delay (one stall of the X server or
// the recorder delivers several presses at once), but that no press came
// sooner than the delay lets the clicker send it.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace pressomat::test_support {

// The beat keeps its phase through a wake up to half a millisecond late, so
// a press may come that much before its place; and then some for rounding.
inline constexpr double kPaceAllowanceMs = 1.0;

// Of the times presses reached a recorder (ms, in order), the first that
// came before a clicker could send it that sends its first click no sooner
// than `fromMs` and lets at least `periodMs` pass from each click to the
// next: the k-th press (from 0) cannot arrive before fromMs + k * periodMs,
// less kPaceAllowanceMs. A busy machine only delivers presses later. None
// when every press kept that pace.
std::optional<std::size_t> firstPressTooSoon(const std::vector<double>& receivedMs, double fromMs,
                                             double periodMs);

}  // namespace pressomat::test_support
