#include "platform/gl_driver_preload.h"

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace tess {

std::string GlDriverPreload::driverPath() {
  constexpr const char* kDriver = "/swrast_dri.so";
  if (const char* dirs = std::getenv("LIBGL_DRIVERS_PATH"); dirs && *dirs) {
    std::string first(dirs);
    return first.substr(0, first.find(':')) + kDriver;
  }
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&SDL_Init), &info) || !info.dli_fname) return {};
  std::string library(info.dli_fname);
  const std::size_t slash = library.rfind('/');
  if (slash == std::string::npos) return {};
  return library.substr(0, slash) + "/dri" + kDriver;
}

GlDriverPreload::GlDriverPreload() {
  const std::string path = driverPath();
  if (path.empty() || ::access(path.c_str(), R_OK) != 0) return;
  try {
    // As Mesa's loader opens it; kept loaded, as the context will keep it.
    thread_ = std::thread([path] { ::dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL); });
  } catch (const std::system_error&) {
    // No thread to be had: the context loads the driver itself.
  }
}

GlDriverPreload::~GlDriverPreload() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace tess
