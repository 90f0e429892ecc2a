#include "editor/libedit_calls.h"

#include "platform/posix/shared_library.h"

namespace editor {

namespace {

// Sets `function` to the function `name` in `library`: false when it has none.
template <typename Function>
bool Find(void* library, const char* name, Function& function) {
  void* found = platform::FindInLibrary(library, name);
  function = reinterpret_cast<Function>(found);
  return found != nullptr;
}

// Opens the library the build found, by its shared object name, and finds
// every function in it; null when any of that fails. The library stays
// loaded for the rest of the run: the editor's end, at exit, still calls
// into it.
const LibeditCalls* Load() {
  void* library = platform::OpenLibrary(DICTIONARY_LIBEDIT_FILE);
  if (library == nullptr) return nullptr;
  static LibeditCalls calls;
  // Each function is found by its member's name, as the header's macros
  // leave it.
#define DICTIONARY_NAME(function) #function
#define DICTIONARY_FIND(function) Find(library, DICTIONARY_NAME(function), calls.function)
  const bool found =
      DICTIONARY_FIND(el_init) && DICTIONARY_FIND(el_end) && DICTIONARY_FIND(el_wset) &&
      DICTIONARY_FIND(el_get) && DICTIONARY_FIND(el_wgets) && DICTIONARY_FIND(el_wgetc) &&
      DICTIONARY_FIND(el_wline) && DICTIONARY_FIND(el_winsertstr) &&
      DICTIONARY_FIND(el_deletestr) && DICTIONARY_FIND(el_cursor) && DICTIONARY_FIND(el_resize) &&
      DICTIONARY_FIND(history_winit) && DICTIONARY_FIND(history_wend) && DICTIONARY_FIND(history_w);
#undef DICTIONARY_FIND
#undef DICTIONARY_NAME
  if (!found) {
    platform::CloseLibrary(library);
    return nullptr;
  }
  return &calls;
}

}  // namespace

const LibeditCalls* Libedit() {
  static const LibeditCalls* const loaded = Load();
  return loaded;
}

}  // namespace editor
