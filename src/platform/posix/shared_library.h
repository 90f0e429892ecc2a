// A shared library opened while the program runs, as the line editor opens
// libedit: only where a line is about to be edited, so that a run that reads
// a file or a pipe never loads it.
#pragma once

namespace platform {

// Opens the shared library `file`, with all its functions bound now; null
// when it cannot be opened.
void* OpenLibrary(const char* file);

// The address of the function `name` in `library`, or null when it has none.
void* FindInLibrary(void* library, const char* name);

void CloseLibrary(void* library);

}  // namespace platform
