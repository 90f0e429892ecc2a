// Building a tree from a run of entries, each hung where a plain walk from
// the root would hang it, but without walking from the root each time.
//
// Why the result is the same tree. While a tree only grows, no entry ever
// moves and no link, once filled, changes; a walk from the root for a key
// therefore passes through an entry x exactly when the key lies in x's range
// (lo, hi], the keys that every entry above x sends towards x by the
// placement rule. The finger is the path to the entry hung last, each step
// with its range; ranges shrink down the path, so the deepest step whose
// range holds the next key is found by one look at the last step or a binary
// search, and the walk from the root would pass through that step. Starting
// the walk there gives the same link. A batch goes one step further: its keys
// are walked, interleaved, through the tree as it stood before the batch, and
// then hung in the order they came. Each such walk ends at a link that was
// empty before the batch; the walk from the root in the tree that the
// earlier keys of the batch have grown makes the same turns up to that link,
// since those keys hung entries only at links that were empty, and then goes
// on through the entries those keys hung there. Hanging a key continues past
// exactly those entries, so every entry hangs where one-by-one insertion
// from the root would hang it.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "node.h"

// Takes complete entries one by one and builds from them the tree that
// hanging each, in turn, at the end of a walk from the root gives. Entries
// are hung in batches; Finish hangs the last one and hands the tree over.
// The only allocation is the finger's growth, after a batch is hung: when it
// fails, every entry is in the tree and the finger is left a shorter path
// from the root, which serves as well, so nothing leaks and the tree stays
// sound.
class TreeBuilder {
 public:
  // Entries waiting to be hung: enough walks to keep the memory system busy,
  // few enough that their entries stay in the fastest cache.
  static constexpr std::size_t kBatch = 16;

  TreeBuilder() = default;
  TreeBuilder(const TreeBuilder&) = delete;
  TreeBuilder& operator=(const TreeBuilder&) = delete;

  // Takes an entry with both links empty; hangs the batch once it is full.
  void Take(std::unique_ptr<node> entry);
  // Hangs whatever waits and hands over the root; empty when no entry was
  // taken. The builder is left empty.
  std::unique_ptr<node> Finish();

 private:
  // One step of the finger: an entry on the path from the root to the entry
  // hung last, and the range of keys whose walk from the root reaches it.
  struct Step {
    node* entry;
    const std::string* lo;  // keys here are greater than *lo; null: no lower bound
    const std::string* hi;  // keys here are at most *hi; null: no upper bound
  };

  // Hangs the waiting entries, in the order they were taken.
  void HangBatch();
  // The index of the deepest step of the finger whose range holds `key`;
  // only while the finger is not empty.
  std::size_t DeepestHolding(const std::string& key) const;
  // Makes the finger the path to `last`, which was hung in the subtree of
  // the step at `from` (the deepest step that held its key).
  void RebuildFinger(std::size_t from, const node* last);

  std::unique_ptr<node> root_;
  std::vector<Step> finger_;  // a path from the root; empty while the tree is
  std::array<std::unique_ptr<node>, kBatch> waiting_;
  std::size_t waiting_count_ = 0;
};
