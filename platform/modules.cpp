/*
 * Finds the running program's folder through /proc, loads a shared module from there or from the
 * library folder, and hands back the address of one named symbol. The module is not closed after a
 * successful lookup, which keeps that address valid.
 */
#include "platform/modules.h"

#include <dlfcn.h>
#include <unistd.h>


namespace vx {

namespace {

// The folder of the running program, with its trailing "/"; empty when the
// host does not say.
std::string program_folder() {
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return "";
  // readlink adds no terminator, so its count sets the length.
  path.resize(static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

void* module_entry(const std::string& file, const char* symbol, std::string& problem) {
  const std::string folder = program_folder();
  const std::string places[] = {folder + file, folder + "../lib/volirex/" + file};
  for (const std::string& place : places) {
    // The first place that has the file decides: if loading fails there, the second is not tried.
    if (::access(place.c_str(), F_OK) != 0) continue;
    void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      const char* why = ::dlerror();
      problem = why ? why : place;
      return nullptr;
    }
    void* entry = ::dlsym(module, symbol);
    if (!entry) problem = place + " is not a module of this version";
    return entry;
  }
  problem = file + " is not installed (neither beside the program nor in ../lib/volirex/)";
  return nullptr;
}

}  // namespace vx
