#pragma once
// The lobby with its money screens on the fake platform, a fake gallery and
// a picture codec whose "pictures" are a small header and raw pixels.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "lobby_fixture.h"
#include "platform/device/gallery.h"
#include "platform/image/picture.h"

namespace moneytest {

// "PNG!" or "JPG!", the width and height as 4 bytes each, then the pixels.
class FakeCodec : public tv::ImageCodec {
public:
    std::optional<tv::Picture> Decode(const std::vector<uint8_t>& b) override {
        if (b.size() < 12 || (std::memcmp(b.data(), "PNG!", 4) != 0 && std::memcmp(b.data(), "JPG!", 4) != 0))
            return std::nullopt;
        tv::Picture p;
        std::memcpy(&p.width, b.data() + 4, 4);
        std::memcpy(&p.height, b.data() + 8, 4);
        p.rgba.assign(b.begin() + 12, b.end());
        if (!p.valid()) return std::nullopt;
        return p;
    }
    std::vector<uint8_t> EncodePng(const tv::Picture& p) override { return Encode("PNG!", p); }
    std::vector<uint8_t> EncodeJpeg(const tv::Picture& p, int) override { return Encode("JPG!", p); }
    static std::vector<uint8_t> Encode(const char* tag, const tv::Picture& p) {
        std::vector<uint8_t> out(tag, tag + 4);
        out.resize(12);
        std::memcpy(out.data() + 4, &p.width, 4);
        std::memcpy(out.data() + 8, &p.height, 4);
        out.insert(out.end(), p.rgba.begin(), p.rgba.end());
        return out;
    }
};

struct MoneyFixture : lobbytest::LobbyFixture {
    MoneyFixture() {
        tmp = std::filesystem::temp_directory_path() /
              ("tavorin-money-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(tmp);
        oldCache = std::getenv("XDG_CACHE_HOME") ? std::getenv("XDG_CACHE_HOME") : "";
        setenv("XDG_CACHE_HOME", tmp.c_str(), 1);
        tv::SetImages(&codec);
        tv::SetGallery(&gallery);
        rt->pollers.push_back([this] { gallery.Poll(); });
        gs->_userData.UID = "100001";
        gs->_userData.Chips = 10500.25;
        EnterLobby();
    }
    ~MoneyFixture() override {
        tv::SetGallery(nullptr);
        tv::SetImages(nullptr);
        if (oldCache.empty())
            unsetenv("XDG_CACHE_HOME");
        else
            setenv("XDG_CACHE_HOME", oldCache.c_str(), 1);
        std::error_code ec;
        std::filesystem::remove_all(tmp, ec);
    }

    // The requests sent on "req" with this event name, in order.
    std::vector<Json> Sent(const std::string& en) const {
        std::vector<Json> out;
        for (auto& [event, payload] : sock->emitted)
            if (event == "req" && payload.value("en", "") == en) out.push_back(payload);
        return out;
    }
    Json LastData(const std::string& en) const {
        auto all = Sent(en);
        return all.empty() ? Json() : all.back()["data"];
    }
    // A picture file of w x h as the fake codec writes it.
    std::string PictureFile(const std::string& name, int w, int h) {
        tv::Picture p;
        p.width = w;
        p.height = h;
        p.rgba.assign(static_cast<size_t>(w) * h * 4, 128);
        const std::string path = (tmp / name).string();
        tv::WriteFileBytes(path, FakeCodec::Encode("JPG!", p));
        return path;
    }
    bool Shown(const std::string& path) {
        tv::Node* n = Find(path);
        return n && n->IsOpen() && n->active();
    }

    FakeCodec codec;
    tv::FakeGallery gallery;
    std::filesystem::path tmp;
    std::string oldCache;
};

// The packs of a method as the server sends them.
inline std::string DepositLists(const std::string& referral = "") {
    return R"({"en":"DEPOSIT_LISTS","err":false,"msg":"","data":{"refferal_code":")" + referral +
           R"(","titles":["UPI","PAYTM","PHONEPE","GPAY"],"store_details":{"_id":"store-upi","stores":[
             {"pack_name":"UPI_500","amount":"500","extra_per":"10"},
             {"pack_name":"UPI_100","amount":"100","extra_per":"0"},
             {"pack_name":"UPI_2000","amount":"2000","extra_per":"15"}]}}})";
}

}  // namespace moneytest
