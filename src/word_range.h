// The stored words that start with a prefix, found by walking only the
// in-order range of such words; what Tab completes from at a terminal.
#pragma once

#include <cstddef>
#include <string_view>

#include "completions.h"
#include "node.h"
#include "order_index.h"
#include "tree.h"

// The distinct words of the tree `root` that start with `prefix`, the first
// `cap` of them listed, in order. `visited`, when given, counts the entries
// looked at: the path down to the first word not below the prefix, then the
// range itself, never the rest of the tree.
Completions WordsStartingWith(const node* root, std::string_view prefix, std::size_t cap,
                              std::size_t* visited = nullptr);

// The same, found through a tree's order index: from the first position
// not below the prefix, along the sequence.
Completions WordsStartingWith(const OrderIndex& index, std::string_view prefix, std::size_t cap);

// A completion source over the tree `root`, for a read at the console.
CompletionSource StoredWords(const node* root);
// A completion source over `tree`, through its order index where it has
// one; the tree must outlive the read.
CompletionSource StoredWords(const Tree& tree);
