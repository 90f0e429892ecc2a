// Depth-first walks over a tree of entries. Each keeps its stack in a deque
// on the heap, so a chain of any length is walked with constant call depth;
// a deque grows block by block, never copying what it holds, so a deep
// stack costs only the memory it fills.
// A visit may return false to stop the walk there (a listing whose output is
// lost stops that way); a visit that returns nothing walks the whole tree.
#pragma once

#include <deque>
#include <type_traits>
#include <utility>

#include "node.h"

namespace walk_detail {

// Calls visit(args...) and tells whether the walk goes on.
template <class Visit, class... Args>
bool KeepWalking(Visit& visit, Args&&... args) {
  if constexpr (std::is_void_v<std::invoke_result_t<Visit&, Args...>>) {
    visit(std::forward<Args>(args)...);
    return true;
  } else {
    return visit(std::forward<Args>(args)...);
  }
}

}  // namespace walk_detail

// The symmetric (in-order) walk, with the two sides as parameters: calls
// visit(entry, level) for every entry of the subtree at `root`, which sits at
// `level`: first the subtree on the side `First`, then the entry, then the
// subtree on the side `Second`. A child's level is one more than its
// parent's. With First = &node::tl this is the in-order walk; with
// First = &node::ptr it goes from the greatest word down.
template <Link node::*First, Link node::*Second, class Visit>
void WalkSymmetric(const node* root, int level, Visit visit) {
  // The entries still to visit, each with its level: an entry is pushed on
  // the way down its First side and visited once that side is done.
  std::deque<std::pair<const node*, int>> pending;
  const node* entry = root;
  while (entry != nullptr || !pending.empty()) {
    for (; entry != nullptr; entry = (entry->*First).get()) {
      // The Second side is walked once the First side is done: ask for it
      // now, so that it has arrived by then.
      if (const node* later = (entry->*Second).get()) PrefetchEntry(later);
      pending.emplace_back(entry, level++);
    }
    auto [next, next_level] = pending.back();
    pending.pop_back();
    if (!pending.empty()) {
      // After next's Second subtree, the walk goes down the First side of
      // the Second side of the entry below next: that entry was asked for
      // when it was pushed, so its links have arrived; ask for the first
      // step down now, so that it too has arrived when the walk gets there.
      if (const node* after = (pending.back().first->*Second).get()) {
        if (const node* down = (after->*First).get()) PrefetchEntry(down);
      }
    }
    if (!walk_detail::KeepWalking(visit, *next, next_level)) return;
    entry = (next->*Second).get();
    level = next_level + 1;
  }
}

// Calls visit(entry) in ascending key order.
template <class Visit>
void WalkInOrder(const node* root, Visit visit) {
  WalkSymmetric<&node::tl, &node::ptr>(
      root, 0, [&](const node& entry, int) { return walk_detail::KeepWalking(visit, entry); });
}

// Calls visit(entry) for each entry before its lesser-or-equal subtree, and
// that subtree before the greater one.
template <class Visit>
void WalkPreOrder(const node* root, Visit visit) {
  std::deque<const node*> pending;
  if (root != nullptr) pending.push_back(root);
  while (!pending.empty()) {
    const node* entry = pending.back();
    pending.pop_back();
    if (!walk_detail::KeepWalking(visit, *entry)) return;
    if (entry->ptr) pending.push_back(entry->ptr.get());
    if (entry->tl) pending.push_back(entry->tl.get());
  }
}

// Calls visit(entry) for each entry after its lesser-or-equal subtree and
// then its greater subtree.
template <class Visit>
void WalkPostOrder(const node* root, Visit visit) {
  std::deque<const node*> pending;  // the path down to the current entry
  const node* entry = root;
  const node* last_visited = nullptr;
  while (entry != nullptr || !pending.empty()) {
    for (; entry != nullptr; entry = entry->tl.get()) pending.push_back(entry);
    const node* top = pending.back();
    if (top->ptr && top->ptr.get() != last_visited) {
      entry = top->ptr.get();  // the greater side is still to do
    } else {
      if (!walk_detail::KeepWalking(visit, *top)) return;
      last_visited = top;
      pending.pop_back();
    }
  }
}
