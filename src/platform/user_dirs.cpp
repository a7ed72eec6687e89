/*
 * Reads the environment anew on each call and only builds a path; no folder is created or checked.
 */
#include "platform/user_dirs.h"

#include <cstdlib>

namespace tv {

std::string UserCacheDir() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/tavorin";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.cache/tavorin";
    return {};
}

}  // namespace tv
