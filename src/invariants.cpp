#include "invariants.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>

#include "walk.h"

namespace {

// InspectTree's check of the order; `seen` is left holding the entries
// reachable from `root`. Every entry the walk reaches is counted, and an
// entry reached a second time, by a second link, ends it as a fault.
TreeReport Inspect(const NODE* root, std::unordered_set<const NODE*>& seen) {
  TreeReport report;
  const NODE* previous = nullptr;
  WalkInOrder(root, [&](const NODE& entry) {
    ++report.entries;
    if (!seen.insert(&entry).second) {
      report.fault = "an entry is reached by two links";
      return false;
    }
    if (report.sound() && previous != nullptr && KeyLess(entry.Word, previous->Word)) {
      report.fault =
          "in-order words out of order: \"" + previous->Word + "\" before \"" + entry.Word + "\"";
    }
    previous = &entry;
    return true;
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
  // Comparing counts is enough here because the loop above has ruled out freed entries.
  if (report.entries != tree.slabs().Live()) {
    report.fault = std::to_string(report.entries) + " entries in the tree, " +
                   std::to_string(tree.slabs().Live()) + " made and not freed";
    return report;
  }
  if (const node* greatest = tree.known_greatest()) {
    // In an empty tree this stays null, so a greatest entry still kept is a fault.
    const NODE* last = tree.get();
    while (last != nullptr && last->ptr) last = last->ptr.get();
    if (greatest != last) {
      report.fault = "the greatest entry kept is not the last in order";
      return report;
    }
  }
  if (const OrderIndex* index = tree.index()) report.fault = index->FaultAgainst(tree.get());
  return report;
}

void AssertTreeIsSound([[maybe_unused]] const Tree& tree) {
#if defined(DICTIONARY_CHECK_TREE) || !defined(NDEBUG)
  TreeReport report = InspectTree(tree);
  if (!report.sound()) {
    std::fprintf(stderr, "dictionary: broken tree: %s\n", report.fault.c_str());
    std::abort();
  }
#endif
}
