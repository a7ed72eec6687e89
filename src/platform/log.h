#pragma once
// Debug log. Lines go to stderr and, when set, to a log file. Formats of the
// session's lines are fixed by the protocol code that writes them; this layer
// only adds nothing and never reformats.
#include <string>
#include <string_view>

namespace tv::log {

void Line(std::string_view text);
void SetFile(const std::string& path);  // empty: stderr only
void SetQuiet(bool quiet);              // tests: keep stderr clean
// Local date and time as the send/receive lines show it.
std::string NowText();

}  // namespace tv::log

#define TV_LOG(text) ::tv::log::Line(text)
