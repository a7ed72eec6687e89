/*
 * Lists the picture files found in the image folders and hands the chosen path back through a
 * callback. Awake hooks the picker into the photo service; a request through that hook reaches
 * Open, which keeps the callback and fills the list. A tap on a row or on the close button ends in
 * Choose, which answers the callback.
 */
#include "lobby/shop/image_picker.h"

#include "lobby/sound/sound_manager.h"
#include "ui/kit.h"

ImagePicker::~ImagePicker() {
    // The hook captures this object, so it has to be removed before the object goes.
    tv::Photos().inAppPicker = nullptr;
    // A request still waiting is answered with an empty path, so its caller is not left without a
    // reply.
    if (done_) done_("");
}

void ImagePicker::Awake() {
    tv::Photos().inAppPicker = [this](tv::Gallery::Done done) { Open(std::move(done)); };
}

void ImagePicker::Open(tv::Gallery::Done done) {
    done_ = std::move(done);
    Json files = Json::array();
    for (const std::string& folder : tv::ImageFolders())
        for (const std::string& file : tv::ImageFilesIn(folder)) files.push_back(file);
    if (list) list->Refill(files);
    if (TxtEmpty) TxtEmpty->SetActive(files.empty());
    ui::Open(node);
}

void ImagePicker::Choose(const std::string& path) {
    if (SoundManager::Inst) SoundManager::Inst->PlaySFX(0);
    ui::Close(node);
    // The callback is moved out and the slot emptied before the call, so a callback that opens the
    // picker again can store a new one without it being wiped here.
    tv::Gallery::Done done = std::move(done_);
    done_ = nullptr;
    if (done) done(path);
}

void BuildImagePicker(tv::Node& root) {
    ui::Popup pop = ui::BuildPopup(&root, "ImagePicker", ui::PopupSpec({820, 560}).WithClose("CLOSE_PICKER"));
    auto* p = pop.root->AddBehaviour<ImagePicker>();
    ui::OnClick(pop.close, [p] { p->Choose(""); });
    ui::TitleBand(pop.panel, "TitleBand", {0, -250}, {380, 58}, "SELECT IMAGE", ui::kTextHeading, "TxtHeader");
    p->list = ui::BuildScrollList(pop.panel, "Files", {0, 20}, {740, 400}, "Content");
    p->list->rowHeight = 60;
    p->list->rowFactory = [p](tv::Node* content, const Json& file) {
        // An entry that is not a string becomes an empty path, which Choose would report as no
        // choice.
        const std::string path = file.is_string() ? file.get<std::string>() : std::string();
        tv::Node* row = ui::Panel(content, "File", {0, 0}, {720, 56}, ui::kCard);
        ui::Label(row, "Name", {0, 0}, {690, 40}, path, ui::kTextBody, ui::kCream, false, tv::HAlign::Left);
        ui::OnClick(row, [p, path] { p->Choose(path); });
        return row;
    };
    p->TxtEmpty = ui::Label(pop.panel, "TxtEmpty", {0, 0}, {700, 80}, "No pictures in Pictures, Downloads or Desktop.",
                            ui::kTextLabel, ui::kQuiet);
    p->TxtEmpty->SetActive(false);
}
