// Random preference files: whatever is on disk at start, the store must not
// crash, must read its values with their strict types, and the next change
// must leave a file that reads back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/log.h"
#include "platform/prefs/prefs.h"

namespace {

const std::string& Dir() {
    static const std::string dir = [] {
        std::string tmpl =
            (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/tavorin-fuzz-prefs-XXXXXX");
        if (!mkdtemp(tmpl.data())) std::abort();
        return tmpl;
    }();
    return dir;
}

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (tv::log::SetQuiet(true), true);
    (void)quiet;
    const std::string path = Dir() + "/prefs.json";
    std::remove((path + ".damaged").c_str());
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        tv::Prefs p(path);
        (void)p.HasKey("Last_Login_User");
        (void)p.GetString("Last_Login_User");
        (void)p.GetInt("LNG", -1);
        p.SetString("mobile", "9876543210");
    }
    tv::Prefs again(path);
    Check(!again.damaged());
    Check(again.GetString("mobile") == "9876543210");
    return 0;
}
