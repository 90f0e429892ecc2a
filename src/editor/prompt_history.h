// Which history a line typed at a prompt goes to, and is recalled from: the
// prompts of one kind share one, so that Up at the menu gives the choice
// made last, not the word typed before it.
#pragma once

#include <string_view>

namespace editor {

enum class PromptHistory {
  kNone,      // a one-character answer (y or n, 1 or 2): not recorded
  kChoices,   // the menu's choice
  kWords,     // a word, at the prompts of choices 1 to 4: one set of words
  kMeanings,  // a meaning
};

inline constexpr int kPromptHistories = 4;  // the values of PromptHistory

// The history of the dialogue's prompt `prompt` (the last line written
// before the read), told by the words the dialogue's prompts use: the menu
// asks for a "Choice", the meaning prompts name the "MEANING", every other
// prompt that names a "WORD" asks for one, and the rest (the continue
// prompts) ask for one character.
PromptHistory HistoryFor(std::string_view prompt);

}  // namespace editor
