#include "platform/log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>

namespace tv::log {
namespace {
std::ofstream& File() {
    static std::ofstream f;
    return f;
}
bool& Quiet() {
    static bool q = false;
    return q;
}
}  // namespace

void Line(std::string_view text) {
    if (!Quiet()) {
        std::cerr.write(text.data(), static_cast<std::streamsize>(text.size()));
        std::cerr.put('\n');
    }
    auto& f = File();
    if (f.is_open()) {
        f.write(text.data(), static_cast<std::streamsize>(text.size()));
        f.put('\n');
        f.flush();
    }
}

void SetFile(const std::string& path) {
    auto& f = File();
    if (f.is_open()) f.close();
    if (!path.empty()) f.open(path, std::ios::out | std::ios::app);
}

void SetQuiet(bool quiet) { Quiet() = quiet; }

std::string NowText() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%d-%m-%Y %H:%M:%S", &tm);
    return buf;
}

}  // namespace tv::log
