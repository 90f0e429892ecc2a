#include "invariants.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "walk.h"

TreeReport InspectTree(const NODE* root) {
  TreeReport report;
  // First make sure the links form a tree, without trusting them: a walk
  // that met an entry twice could go round for ever.
  std::unordered_set<const NODE*> seen;
  std::vector<const NODE*> pending;
  if (root != nullptr) pending.push_back(root);
  while (!pending.empty()) {
    const NODE* entry = pending.back();
    pending.pop_back();
    if (!seen.insert(entry).second) {
      report.fault = "an entry is reachable twice";
      return report;
    }
    if (entry->tl) pending.push_back(entry->tl.get());
    if (entry->ptr) pending.push_back(entry->ptr.get());
  }
  report.entries = seen.size();

  const NODE* previous = nullptr;
  WalkInOrder(root, [&](const NODE& entry) {
    if (report.sound() && previous != nullptr && KeyLess(entry.Word, previous->Word)) {
      report.fault =
          "in-order words out of order: \"" + previous->Word + "\" before \"" + entry.Word + "\"";
    }
    previous = &entry;
  });
  return report;
}

void AssertTreeIsSound([[maybe_unused]] const NODE* root) {
#ifndef NDEBUG
  TreeReport report = InspectTree(root);
  if (!report.sound()) {
    std::fprintf(stderr, "dictionary: broken tree: %s\n", report.fault.c_str());
    std::abort();
  }
#endif
}
