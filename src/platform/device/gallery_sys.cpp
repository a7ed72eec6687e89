// The desktop gallery: the desktop's file chooser (zenity, else kdialog) run
// as a child process and watched from Poll(), so the frame never waits for
// it; without either (or without a display) the app's own picker.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/device/gallery.h"
#include "platform/log.h"

extern char** environ;

namespace tv {

namespace {

// Looks for an executable file in each PATH folder. Empty entries, as in ":/usr/bin", are skipped,
// so the current folder is not searched on their account.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string dirs = path;
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/" + program;
        if (end > start && access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// A set `done_` marks a pick in progress. Its answer comes either from `answer_`, flagged by
// `answered_`, or from a child process watched through `pid_` and `fd_`; both ways end in Finish,
// called from Poll.
class DesktopGallery : public Gallery {
public:
    explicit DesktopGallery(bool external) : external_(external) {}
    ~DesktopGallery() override { Stop(); }

    GalleryPermission ReadPermission() override { return GalleryPermission::Granted; }
    bool IsBusy() const override { return static_cast<bool>(done_); }

    void PickImage(const std::string& title, const std::string& mimeType, Done done) override {
        // A second pick is dropped and its callback is not called, so callers should check IsBusy
        // first.
        if (IsBusy()) return;
        done_ = std::move(done);
        std::string path;
        // A queued answer goes before any chooser, so a scripted run opens no window.
        if (TakeQueuedAnswer(path)) {
            answer_ = std::move(path);
            answered_ = true;
            return;
        }
        const std::vector<std::string> args = ChooserArgs(title, mimeType);
        // A chooser that is absent and one that fails to start are treated alike: the app's own
        // picker takes over.
        if (args.empty() || !Spawn(args)) {
            if (inAppPicker) {
                // The callback holds `this`, so the gallery must outlive the app's picker for as
                // long as that can still answer.
                inAppPicker([this](const std::string& chosen) { Answer(chosen); });
            } else {
                log::Line("gallery: no file chooser and no picker of the app's own");
                Answer("");
            }
        }
    }

    void Poll() override {
        if (answered_) {
            answered_ = false;
            Finish(answer_);
            return;
        }
        if (pid_ <= 0) return;
        char buf[4096];
        for (;;) {
            // The pipe does not block: with nothing to read this returns -1 and the loop ends.
            // Emptying it on each Poll keeps a chooser with much to print from stalling on a full
            // pipe.
            const ssize_t n = read(fd_, buf, sizeof buf);
            if (n > 0) {
                output_.append(buf, static_cast<size_t>(n));
                continue;
            }
            break;
        }
        int status = 0;
        const pid_t r = waitpid(pid_, &status, WNOHANG);
        // Zero means the chooser is still open, so the pick stays pending until a later frame.
        if (r == 0) return;
        // The chooser may have printed its path after the loop above and before it exited, so the
        // pipe is emptied once more before it is closed.
        for (ssize_t n; (n = read(fd_, buf, sizeof buf)) > 0;) output_.append(buf, static_cast<size_t>(n));
        close(fd_);
        fd_ = -1;
        pid_ = -1;
        std::string chosen = output_;
        while (!chosen.empty() && (chosen.back() == '\n' || chosen.back() == '\r')) chosen.pop_back();
        // A chooser that was closed exits non-zero and prints nothing.
        const bool ok = r > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        Finish(ok ? chosen : std::string());
    }

private:
    std::vector<std::string> ChooserArgs(const std::string& title, const std::string&) const {
        // An empty list means no chooser can be used: it was switched off, there is no X11 or
        // Wayland display to show it on, or neither program is installed.
        if (!external_) return {};
        const char* x = std::getenv("DISPLAY");
        const char* w = std::getenv("WAYLAND_DISPLAY");
        if (!(x && *x) && !(w && *w)) return {};
        const std::string caption = title.empty() ? "Select Image" : title;
        if (OnPath("zenity"))
            return {"zenity", "--file-selection", "--title=" + caption,
                    "--file-filter=Pictures | *.png *.PNG *.jpg *.JPG *.jpeg *.JPEG"};
        if (OnPath("kdialog"))
            return {"kdialog", "--title", caption, "--getopenfilename", ".", "*.png *.PNG *.jpg *.JPG *.jpeg *.JPEG"};
        return {};
    }

    bool Spawn(const std::vector<std::string>& args) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        // The child's standard output becomes the pipe, which is how the chosen path gets back.
        // Its error output is discarded, so toolkit warnings stay out of the client's own.
        posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
        posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<char*> argv;
        // These pointers refer to the strings in `args`, which must stay unchanged until the spawn
        // call returns.
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_t pid = -1;
        const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        // The child has its own copy of the write end. If the parent kept this one, the pipe would
        // never report its end and each pick would leak a descriptor.
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            log::Line("gallery: could not start " + args[0]);
            return false;
        }
        // Only the parent's read end is made non-blocking, which Poll relies on; the chooser's
        // writes behave as usual.
        fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
        fd_ = fds[0];
        pid_ = pid;
        output_.clear();
        log::Line("gallery: " + args[0] + " opened");
        return true;
    }

    // Used on destruction: asks an open chooser to quit, then waits for it so that no zombie is
    // left. The wait lasts until the process has gone, and the pending callback is not called.
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

    // From the app's own picker, which may answer at once: delivered at the
    // next Poll like every answer.
    void Answer(const std::string& path) {
        answer_ = path;
        answered_ = true;
    }

    void Finish(const std::string& path) {
        // The callback is moved out and `done_` cleared before the call, so IsBusy is already
        // false while it runs and a PickImage made from inside it is accepted.
        Done done = std::move(done_);
        done_ = nullptr;
        if (done) done(path);
    }

    bool external_;
    Done done_;
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string output_;
    bool answered_ = false;
    std::string answer_;
};

}  // namespace

std::unique_ptr<Gallery> MakeDesktopGallery(bool externalChooser) {
    return std::make_unique<DesktopGallery>(externalChooser);
}

}  // namespace tv
