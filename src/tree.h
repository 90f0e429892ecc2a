// What holds a dictionary: the link to its root and the slab set its
// entries come from.
#pragma once

#include <utility>

#include "node.h"
#include "slabs.h"

// A tree with the entries it owns. Used where a pointer to the root would
// be: get(), -> and a test for emptiness all look at the root. Moving a
// tree into another releases the other's entries first, all at once.
class Tree {
 public:
  Tree() = default;  // empty, with no chunk yet
  Tree(Tree&&) noexcept = default;
  Tree& operator=(Tree&& other) noexcept {
    if (this != &other) {
      Link released = std::move(root_);  // its entry goes with the slab set
      (void)released;
      slabs_ = std::move(other.slabs_);
      root_ = std::move(other.root_);
    }
    return *this;
  }

  NODE* get() const { return root_.get(); }
  NODE* operator->() const { return root_.get(); }
  explicit operator bool() const { return static_cast<bool>(root_); }

  Link& root() { return root_; }     // the link that holds the root, empty for an empty tree
  Slabs& slabs() { return slabs_; }  // where the tree's entries are made and freed
  const Slabs& slabs() const { return slabs_; }

 private:
  Slabs slabs_;
  Link root_;
};
