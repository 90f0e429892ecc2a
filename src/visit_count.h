// The count of entries and index slots an operation visits: the measure of
// its cost that the cost tests hold to a bound.
#pragma once

#include <cstddef>

// Counts where the program is compiled with DICTIONARY_COUNT_VISITS (a test
// build); elsewhere it holds nothing, always reads 0 and counting costs
// nothing.
class VisitCount {
 public:
  void Add(std::size_t visits = 1) {
#ifdef DICTIONARY_COUNT_VISITS
    count_ += visits;
#else
    (void)visits;
#endif
  }
  std::size_t value() const {
#ifdef DICTIONARY_COUNT_VISITS
    return count_;
#else
    return 0;
#endif
  }

 private:
#ifdef DICTIONARY_COUNT_VISITS
  std::size_t count_ = 0;
#endif
};
