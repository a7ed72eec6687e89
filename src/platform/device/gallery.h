#pragma once
// The device's picture gallery: asks whether pictures may be read and lets
// the player pick one. On the desktop the picker is the desktop's own file
// chooser (zenity or kdialog when one is installed), else the app's own
// picker of image files (`inAppPicker`, which a screen installs).
//
// Answers arrive on the main thread inside Poll(), never inside PickImage().
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tv {

enum class GalleryPermission { Denied, Granted, Ask };

class Gallery {
public:
    using Done = std::function<void(const std::string& path)>;  // empty: cancelled

    virtual ~Gallery() = default;
    virtual GalleryPermission ReadPermission() = 0;
    // One picker at a time.
    virtual bool IsBusy() const = 0;
    // Opens the picker for one picture of `mimeType` ("image/*").
    virtual void PickImage(const std::string& title, const std::string& mimeType, Done done) = 0;
    virtual void Poll() = 0;

    // The next picker answers `path` at once, without showing itself (the
    // automation driver's pick-file; an empty path answers "cancelled").
    void AnswerNext(std::string path) { answers_.push_back(std::move(path)); }
    bool HasQueuedAnswer() const { return !answers_.empty(); }

    // The app's own picker, for a desktop without a file chooser: shows the
    // files of ImageFolders() and calls the answer with the chosen path
    // (empty when closed without a choice).
    std::function<void(Done)> inAppPicker;

    // The app's temporary cache folder ($XDG_CACHE_HOME/tavorin/tmp, else
    // ~/.cache/tavorin/tmp; made when asked for).
    static std::string TemporaryCacheDir();

protected:
    // Takes the queued answer, if any.
    bool TakeQueuedAnswer(std::string& path);

private:
    std::deque<std::string> answers_;
};

// Folders where a player's pictures usually are, that exist: the pictures
// folder of the XDG user dirs, Downloads, Desktop and home.
std::vector<std::string> ImageFolders();
// The PNG and JPEG files directly inside `folder`, sorted by name.
std::vector<std::string> ImageFilesIn(const std::string& folder);

// The desktop gallery (gallery_sys.cpp); without `externalChooser` (a
// headless run) it always uses the app's own picker.
std::unique_ptr<Gallery> MakeDesktopGallery(bool externalChooser);

Gallery& Photos();
void SetGallery(Gallery* g);

// For tests: the permission is a field and every pick waits for Finish().
class FakeGallery : public Gallery {
public:
    GalleryPermission permission = GalleryPermission::Granted;
    int opened = 0;
    std::string lastTitle, lastMime;
    GalleryPermission ReadPermission() override { return permission; }
    bool IsBusy() const override { return static_cast<bool>(pending_); }
    void PickImage(const std::string& title, const std::string& mimeType, Done done) override;
    void Poll() override;
    // The player chose `path` (empty: cancelled).
    void Finish(const std::string& path);

private:
    Done pending_;
    bool answerQueued_ = false;
    std::string queued_;
};

}  // namespace tv
