#pragma once
// Debug log. Formats of the session's lines are fixed by the code that writes
// them; this layer adds nothing and never reformats.
//
// Lines collect in memory and go out in one write per frame (Flush, called by
// the runtime after each frame, and whenever a frame has logged a lot), so a
// flood of server events costs no system call per line. With a log file set,
// lines go to the file only, and to stderr as well when echo is asked for;
// without one they go to stderr. The file rotates: past its size limit it
// becomes FILE.1, the previous FILE.1 becomes FILE.2, and older ones go.
#include <cstddef>
#include <string>
#include <string_view>

namespace tv::log {

void Line(std::string_view text);

// One line built in place, for lines written on every server event: append
// to text() and the line is logged when the Entry goes out of scope.
class Entry {
public:
    Entry();
    ~Entry();
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    std::string& text() { return *text_; }
    Entry& operator<<(std::string_view s) {
        text_->append(s);
        return *this;
    }

private:
    std::string* text_;
};

inline constexpr std::size_t kDefaultMaxFileBytes = 10u << 20;
inline constexpr int kDefaultKeptFiles = 2;

// Empty: no file (stderr). The file is appended to.
void SetFile(const std::string& path, std::size_t maxBytes = kDefaultMaxFileBytes, int keptFiles = kDefaultKeptFiles);
void SetEcho(bool toStderr);  // with a file: copy every line to stderr too
void SetQuiet(bool quiet);    // tests: nothing on stderr, whatever else is asked
// Writes what was logged since the last flush.
void Flush();

// Local date and time as the send/receive lines show it.
std::string NowText();
void AppendNowText(std::string& out);

}  // namespace tv::log

#define TV_LOG(text) ::tv::log::Line(text)
