#pragma once
// The client's folder in the user's cache, by the XDG base directory rules:
// $XDG_CACHE_HOME/tavorin, else $HOME/.cache/tavorin; a relative value in
// either variable is no value. Empty when neither gives one (the caller
// then picks its own fallback).
#include <string>

namespace tv {

std::string UserCacheDir();

}  // namespace tv
