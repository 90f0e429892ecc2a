// Phase clocks for the benchmark: how long building, listing and freeing
// take in one run, timed around the menu's choices. Only the benchmark's
// copy of the program is built with DICTIONARY_PHASE_CLOCKS; it writes the
// totals to standard error at exit. In every other build a clock is an empty
// object and costs nothing, so the program's output is unchanged.
#pragma once

#include <optional>

#ifdef DICTIONARY_PHASE_CLOCKS
#include <chrono>
#include <cstdio>
#endif

// What the time goes on. When Create replaces a tree, freeing the old one
// counts as freeing and also as building.
enum class Phase { kBuilding, kListing, kFreeing };

#ifdef DICTIONARY_PHASE_CLOCKS

// The seconds spent in each phase so far; written to standard error, as
// "building S listing S freeing S", when the program ends.
struct PhaseTotals {
  double seconds[3] = {};  // by Phase
  ~PhaseTotals() {
    std::fprintf(
        stderr, "building %.6f listing %.6f freeing %.6f\n", seconds[0], seconds[1], seconds[2]);
  }
};

inline PhaseTotals& Totals() {
  static PhaseTotals totals;
  return totals;
}

// Adds the time from its making to its end to `phase`; with no phase,
// times nothing.
class PhaseClock {
 public:
  explicit PhaseClock(std::optional<Phase> phase) : phase_(phase) { Totals(); }
  ~PhaseClock() {
    if (!phase_) return;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started_;
    Totals().seconds[static_cast<int>(*phase_)] += elapsed.count();
  }
  PhaseClock(const PhaseClock&) = delete;
  PhaseClock& operator=(const PhaseClock&) = delete;

 private:
  std::optional<Phase> phase_;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

#else

class PhaseClock {
 public:
  explicit PhaseClock(std::optional<Phase>) {}
  PhaseClock(const PhaseClock&) = delete;
  PhaseClock& operator=(const PhaseClock&) = delete;
};

#endif
