// Depth-first walks over a tree of entries. Each keeps its stack in a vector
// on the heap, so a chain of any length is walked with constant call depth.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "dictionary.h"

// Calls visit(entry, level) for every entry of the subtree at `root`, which
// sits at `level`: first the subtree on the side `First`, then the entry,
// then the subtree on the side `Second`. A child's level is one more than its
// parent's. With First = &node::tl this is the in-order walk; with
// First = &node::ptr it goes from the greatest word down.
template <std::unique_ptr<node> node::*First, std::unique_ptr<node> node::*Second, class Visit>
void WalkSymmetric(const node* root, int level, Visit visit) {
  std::vector<std::pair<const node*, int>> pending;  // entries whose First side is done
  const node* entry = root;
  while (entry != nullptr || !pending.empty()) {
    for (; entry != nullptr; entry = (entry->*First).get()) pending.emplace_back(entry, level++);
    auto [next, next_level] = pending.back();
    pending.pop_back();
    visit(*next, next_level);
    entry = (next->*Second).get();
    level = next_level + 1;
  }
}

// Calls visit(entry) in ascending key order.
template <class Visit>
void WalkInOrder(const node* root, Visit visit) {
  WalkSymmetric<&node::tl, &node::ptr>(root, 0, [&](const node& entry, int) { visit(entry); });
}

// Calls visit(entry) for each entry before its lesser-or-equal subtree, and
// that subtree before the greater one.
template <class Visit>
void WalkPreOrder(const node* root, Visit visit) {
  std::vector<const node*> pending;
  if (root != nullptr) pending.push_back(root);
  while (!pending.empty()) {
    const node* entry = pending.back();
    pending.pop_back();
    visit(*entry);
    if (entry->ptr) pending.push_back(entry->ptr.get());
    if (entry->tl) pending.push_back(entry->tl.get());
  }
}

// Calls visit(entry) for each entry after its lesser-or-equal subtree and
// then its greater subtree.
template <class Visit>
void WalkPostOrder(const node* root, Visit visit) {
  std::vector<const node*> pending;  // the path down to the current entry
  const node* entry = root;
  const node* last_visited = nullptr;
  while (entry != nullptr || !pending.empty()) {
    for (; entry != nullptr; entry = entry->tl.get()) pending.push_back(entry);
    const node* top = pending.back();
    if (top->ptr && top->ptr.get() != last_visited) {
      entry = top->ptr.get();  // the greater side is still to do
    } else {
      visit(*top);
      last_visited = top;
      pending.pop_back();
    }
  }
}
