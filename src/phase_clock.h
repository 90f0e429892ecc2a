// Phase clocks for the benchmark: how long building, listing and freeing
// take in one run. Only the benchmark's copy of the program is built with
// DICTIONARY_PHASE_CLOCKS; it writes the totals to standard error at exit.
// In every other build a clock is an empty object and costs nothing, so the
// program's output is unchanged.
#pragma once

#ifdef DICTIONARY_PHASE_CLOCKS
#include <chrono>
#include <cstdio>
#endif

// What the time goes on. Freeing is counted wherever it happens, so when
// Create replaces a tree, freeing the old one counts also as building.
enum class Phase { kBuilding, kListing, kFreeing, kOther };

#ifdef DICTIONARY_PHASE_CLOCKS

// The seconds spent in each phase so far; written to standard error, as
// "building S listing S freeing S", when the program ends.
struct PhaseTotals {
  double seconds[4] = {};  // by Phase; kOther is not written
  ~PhaseTotals() {
    std::fprintf(
        stderr, "building %.6f listing %.6f freeing %.6f\n", seconds[0], seconds[1], seconds[2]);
  }
};

inline PhaseTotals& Totals() {
  static PhaseTotals totals;
  return totals;
}

// Adds the time from its making to its end to `phase`.
class PhaseClock {
 public:
  explicit PhaseClock(Phase phase) : phase_(phase) { Totals(); }
  ~PhaseClock() {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started_;
    Totals().seconds[static_cast<int>(phase_)] += elapsed.count();
  }
  PhaseClock(const PhaseClock&) = delete;
  PhaseClock& operator=(const PhaseClock&) = delete;

 private:
  Phase phase_;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

#else

class PhaseClock {
 public:
  explicit PhaseClock(Phase) {}
  PhaseClock(const PhaseClock&) = delete;
  PhaseClock& operator=(const PhaseClock&) = delete;
};

#endif
