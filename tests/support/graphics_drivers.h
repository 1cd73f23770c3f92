#pragma once

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace hoopcraft::testing {

// SDL unloads EGL, and with it Mesa's driver, when the window closes. Kept loaded, the driver's
// own allocations still name its libraries when the leak checker runs at exit, which is what
// tests/lsan.supp matches them by. Call it once a window is open.
inline void KeepGraphicsDriversLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        if (name && (std::strstr(name, "/dri/") || std::strstr(name, "libEGL") ||
                     std::strstr(name, "libGL") || std::strstr(name, "libglapi") ||
                     std::strstr(name, "libLLVM") || std::strstr(name, "libgallium"))) {
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}

}  // namespace hoopcraft::testing
