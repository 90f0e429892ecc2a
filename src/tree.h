// What holds a dictionary: the link to its root, the slab set its entries
// come from, and the order index that finds places in it when walks from the
// root grow long.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "node.h"
#include "order_index.h"
#include "slabs.h"
#include "visit_count.h"

// How a tree uses the order index. Only tests ask for anything but the
// usual: that it be built before the first operation, or never, and that
// its blocks have fewer slots.
struct IndexUse {
  enum class When { kWhenWalksCost, kAlways, kNever } when = When::kWhenWalksCost;
  std::size_t slots_per_block = OrderIndex::kMaxSlots;
};

// The use every tree starts with: the usual, but in the copy of the program
// compiled with DICTIONARY_FORCE_INDEX (a test build), whose trees build
// their index before the first operation, in blocks of three slots, so that
// every operation goes through it at many levels.
#ifdef DICTIONARY_FORCE_INDEX
inline constexpr IndexUse kDefaultIndexUse{IndexUse::When::kAlways, 3};
#else
inline constexpr IndexUse kDefaultIndexUse{};
#endif

// A tree with the entries it owns. Used where a pointer to the root would
// be: get(), -> and a test for emptiness all look at the root. Moving a
// tree into another releases the other's entries first, all at once.
//
// Every change of a link after the tree is built goes through Hang and
// Remove, which keep the order index, when there is one, in step with the
// tree. Find, Hang and Remove each find the place (the entry, or the empty
// link, that the walk from the root by the placement rule finds), by the
// index or by that walk, then change the links once. They walk until walks
// have cost more than building the index would (a tree typed in no
// particular order never gets one); then they build it and ask it from then
// on. When memory for the index runs out, it is dropped and the operations
// walk, and it is tried again only as walk_cost.h says.
class Tree {
 public:
  // An empty tree, with no chunk yet, that uses the index as `use` says.
  explicit Tree(const IndexUse& use = kDefaultIndexUse) : use_(use) {}
  Tree(Tree&& other) noexcept { TakeOver(other); }
  Tree& operator=(Tree&& other) noexcept {
    if (this != &other) TakeOver(other);
    return *this;
  }

  // Read-only, so that the links change only as said above.
  const node* get() const { return root_.get(); }
  const node* operator->() const { return root_.get(); }
  explicit operator bool() const { return static_cast<bool>(root_); }

  // Puts `root`, entries of this tree's slab set linked by hand (as a build
  // links them), in the place of the root, and gives back what was there.
  // Drops the order index and forgets the greatest entry, which links
  // changed outside Hang and Remove would leave behind.
  Link ReplaceRoot(Link root) noexcept;
  Slabs& slabs() { return slabs_; }  // where the tree's entries are made and freed
  const Slabs& slabs() const { return slabs_; }

  // The entry of the copy of `key` nearest the root, or null.
  node* Find(const std::string& key);
  // Hangs `entry`, whose links are empty, at the empty link where the walk
  // from the root by the placement rule ends.
  void Hang(Link entry);
  enum class Removal { kNotFound, kLeaf, kInner };
  // Takes the copy of `key` nearest the root out of the tree, keeping the
  // in-order sequence sorted: a leaf or an entry with one side gives its
  // place to that side; an entry with two takes over the word and meaning
  // of its successor, whose greater side takes the successor's place. The
  // entry taken out goes back to the slab set.
  Removal Remove(const std::string& key);

  // Makes the tree use the index as `use` says from its next operation on.
  void UseIndex(const IndexUse& use) { use_ = use; }
  // The order index, or null while the tree has none.
  const OrderIndex* index() const { return indexed_ ? &index_ : nullptr; }
  // The last entry in order as the tree keeps it, or null while it is not
  // known (always while the tree has an index).
  const node* known_greatest() const { return greatest_; }
  // The entries and index slots visited by Find, Hang and Remove so far
  // (counted only in the build that VisitCount says).
  std::size_t visits() const { return visits_.value() + index_.visits(); }

 private:
  // What a removal changes: the link that leads to the entry, or null when
  // there is no copy of the word; and, for an entry with two sides, the link
  // that leads to its successor.
  struct Found {
    Link* link;
    Link* successor;
  };

  // Releases this tree's entries and takes over those of `other`, with its
  // index and its use; `other` is left empty.
  void TakeOver(Tree& other) noexcept;
  // Builds the index when walks have cost enough, or the tree's use asks for
  // it, and memory did not run out for it too recently.
  void BuildIndexIfWorthIt();
  // Leaves the tree without an index, with an empty one of blocks
  // `slots_per_block` wide, and forgets the walks' charge and the greatest
  // entry.
  void DropIndex(std::size_t slots_per_block = OrderIndex::kMaxSlots) noexcept;
  // Drops the index for want of memory, putting off the next try.
  void IndexRanOutOfMemory() noexcept;
  // Counts a walk of `steps` entries towards building the index.
  void Charge(std::size_t steps);
  // Where the walk from the root by the placement rule towards `key` ends,
  // and the entries it has stepped past on the way.
  struct Walked {
    Link* link;  // the empty link where `key` would hang, or the first copy's
    std::size_t steps;
  };
  // The walk to the empty link where `key` would hang; with kStopAtCopy, it
  // stops instead at the first copy of `key` it meets, if any.
  template <bool kStopAtCopy>
  Walked WalkFromRoot(const std::string& key);
  // The position of the copy of `key` nearest the root, or kNone; `found`
  // gets it.
  std::size_t PositionOf(const std::string& key, OrderIndex::Around& found) const;
  // The link that leads to the entry in `slot` at `position`, whose
  // neighbours' slots `before()` and `after()` give (a null entry where not
  // known).
  template <class Before, class After>
  Link& LinkTo(std::size_t position, const OrderIndex::Slot& slot, Before before, After after);
  // Where `entry` hangs, found by the index, which takes it in, or by the walk.
  Link& PlaceByIndex(node& entry);
  Link& PlaceByWalk(node& entry);
  // What removing `key` changes, found by the index, which lets go of the
  // slot that leaves, or by the walk.
  Found RemovalByIndex(const std::string& key);
  Found RemovalByWalk(const std::string& key);
  // The last entry in order, at the end of the greater sides from the root,
  // found by walking them when not known; null for an empty tree.
  node* Greatest();

  Slabs slabs_;
  Link root_;
  OrderIndex index_;
  bool indexed_ = false;
  // While the tree has no index: the last entry in order, or null when not
  // known. A word greater than every other hangs on its greater side, so
  // words added in ascending order never walk (the index, when there is
  // one, finds that place without a search of its own).
  node* greatest_ = nullptr;
  std::size_t costly_steps_ = 0;  // walk steps past each walk's allowance, since the last build
  std::size_t retry_charge_ = 0;  // the charge a build waits for after memory ran out, or 0
  VisitCount visits_;             // see visits()
  IndexUse use_;                  // when the index is built, and its blocks' width
};
