#include "invariants.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "walk.h"

namespace {

// InspectTree's checks of the links and the order; `seen` is left holding
// the entries reachable from `root`.
TreeReport Inspect(const NODE* root, std::unordered_set<const NODE*>& seen) {
  TreeReport report;
  // First make sure the links form a tree, without trusting them: a walk
  // that met an entry twice could go round for ever.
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

}  // namespace

TreeReport InspectTree(const NODE* root) {
  std::unordered_set<const NODE*> seen;
  return Inspect(root, seen);
}

TreeReport InspectTree(const Tree& tree) {
  std::unordered_set<const NODE*> seen;
  TreeReport report = Inspect(tree.get(), seen);
  if (!report.sound()) return report;
  for (const NODE* entry : tree.slabs().FreeEntries()) {
    if (seen.count(entry) != 0) {
      report.fault = "a freed entry is in the tree";
      return report;
    }
  }
  if (report.entries != tree.slabs().Live()) {
    report.fault = std::to_string(report.entries) + " entries in the tree, " +
                   std::to_string(tree.slabs().Live()) + " made and not freed";
    return report;
  }
  if (const OrderIndex* index = tree.index()) report.fault = index->FaultAgainst(tree.get());
  return report;
}

void AssertTreeIsSound([[maybe_unused]] const Tree& tree) {
#ifndef NDEBUG
  TreeReport report = InspectTree(tree);
  if (!report.sound()) {
    std::fprintf(stderr, "dictionary: broken tree: %s\n", report.fault.c_str());
    std::abort();
  }
#endif
}
