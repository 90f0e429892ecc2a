#include "platform/posix/shared_library.h"

#include <dlfcn.h>

namespace platform {

void* OpenLibrary(const char* file) { return ::dlopen(file, RTLD_NOW | RTLD_LOCAL); }

void* FindInLibrary(void* library, const char* name) { return ::dlsym(library, name); }

void CloseLibrary(void* library) { ::dlclose(library); }

}  // namespace platform
