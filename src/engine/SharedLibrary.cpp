#include "engine/SharedLibrary.h"

#include <dlfcn.h>

#include "engine/Log.h"

namespace zoble::engine {

SharedLibrary::SharedLibrary(std::initializer_list<const char*> sonames)
    : names_(sonames.begin(), sonames.end()) {}

// Never closed: function pointers taken from it may be kept until the program ends.
SharedLibrary::~SharedLibrary() = default;

bool SharedLibrary::Open() {
  if (tried_) return handle_ != nullptr;
  tried_ = true;
  std::string why;
  for (const std::string& n : names_) {
    // Lazy binding: the functions inside it and its dependencies are bound on their first call, not
    // all of them (a codec library's thousands) while the first frame waits.
    handle_ = dlopen(n.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (handle_) return true;
    if (const char* e = dlerror()) why = e;
  }
  Debug::LogWarning("cannot open " + (names_.empty() ? std::string("a library") : names_.front()) +
                    (why.empty() ? std::string() : " (" + why + ")"));
  return false;
}

void* SharedLibrary::Find(const char* symbol) const { return handle_ ? dlsym(handle_, symbol) : nullptr; }

}  // namespace zoble::engine
