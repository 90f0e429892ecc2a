#include "editor/prompt_history.h"

namespace editor {

PromptHistory HistoryFor(std::string_view prompt) {
  const auto names = [prompt](std::string_view word) {
    return prompt.find(word) != std::string_view::npos;
  };
  if (names("Choice")) return PromptHistory::kChoices;
  if (names("MEANING")) return PromptHistory::kMeanings;
  if (names("WORD")) return PromptHistory::kWords;
  return PromptHistory::kNone;
}

}  // namespace editor
