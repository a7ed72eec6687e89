#pragma once
// The lobby with the package store on a temporary cache folder, archives
// made on the spot, and a fake HTTP transfer the test feeds byte by byte.
#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/packages/package_archive.h"
#include "session/packages/download_flag_manager.h"
#include "session/packages/packages.h"
#include "lobby/packages/preload_addressable.h"
#include "lobby/packages/ui_manager_lobby.h"
#include "unit/lobby/lobby_fixture.h"

namespace pkgtest {

namespace fs = std::filesystem;

inline std::string TempDir(const std::string& prefix) {
    std::string t = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
    return mkdtemp(t.data()) ? t : std::string();
}

// One archive entry: 'f' file, 'd' folder, 's' symlink, 'h' hardlink, 'p' fifo.
struct Entry {
    std::string name;
    char type = 'f';
    std::string data;  // file bytes, or the link's target
};

// A gzip-compressed tar archive.
inline std::string MakeArchive(const std::vector<Entry>& entries) {
    std::vector<char> buf(4 << 20);
    size_t used = 0;
    archive* a = archive_write_new();
    archive_write_add_filter_gzip(a);
    archive_write_set_format_pax_restricted(a);
    archive_write_open_memory(a, buf.data(), buf.size(), &used);
    for (const Entry& e : entries) {
        archive_entry* ae = archive_entry_new();
        archive_entry_set_pathname(ae, e.name.c_str());
        archive_entry_set_perm(ae, 0644);
        switch (e.type) {
            case 'd': archive_entry_set_filetype(ae, AE_IFDIR); break;
            case 's':
                archive_entry_set_filetype(ae, AE_IFLNK);
                archive_entry_set_symlink(ae, e.data.c_str());
                break;
            case 'h':
                archive_entry_set_filetype(ae, AE_IFREG);
                archive_entry_set_hardlink(ae, e.data.c_str());
                break;
            case 'p': archive_entry_set_filetype(ae, AE_IFIFO); break;
            default:
                archive_entry_set_filetype(ae, AE_IFREG);
                archive_entry_set_size(ae, static_cast<la_int64_t>(e.data.size()));
        }
        archive_write_header(a, ae);
        if (e.type == 'f') archive_write_data(a, e.data.data(), e.data.size());
        archive_entry_free(ae);
    }
    archive_write_close(a);
    archive_write_free(a);
    return std::string(buf.data(), used);
}

inline std::string Sha256(const std::string& bytes) {
    const std::string dir = TempDir("tavorin-sha-");
    const std::string f = dir + "/b";
    std::ofstream(f, std::ios::binary) << bytes;
    std::string sha = tv::packages::Sha256File(f);
    fs::remove_all(dir);
    return sha;
}

// A small Dragon Tiger package, laid out as the server packs it.
inline std::string DragonTigerArchive() {
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'/>";
    std::string big(70000, 'x');  // enough bytes to show progress in steps
    return MakeArchive({{"manifest.json", 'f', R"({"key":"dragon_tiger"})"},
                        {"images/", 'd', ""},
                        {"images/table.svg", 'f', svg + "<!--" + big + "-->"},
                        {"sounds/", 'd', ""},
                        {"sounds/dt_sfx_3.ogg", 'f', "OggS"}});
}

struct PackageFixture : lobbytest::LobbyFixture {
    PackageFixture() {
        cache = TempDir("tavorin-pkg-");
        packages::SetCacheDir(cache);
        packages::BuildSession(*rt->scenes.Persistent());
        store = packages::Store();
    }
    ~PackageFixture() override {
        packages::SetCacheDir({});
        fs::remove_all(cache);
    }

    // The catalogue listing `archive` as the Dragon Tiger package (with
    // `sha` in place of its hash when given).
    void AnswerCatalog(const std::string& archive, std::string sha = {}) {
        if (sha.empty()) sha = Sha256(archive);
        Json c = {{"packages",
                   {{"dragon_tiger",
                     {{"url", "http://127.0.0.1:3000/packages/dragon_tiger.tar.gz"},
                      {"size", archive.size()},
                      {"sha256", sha},
                      {"scene", "DragonTiger"}}}}}};
        ASSERT_TRUE(http.Answer("catalog.json", 200, c.dump()));
    }

    tvtest::FakeHttp::Request* Transfer() {
        for (auto& p : http.pending)
            if (p.req.url.find(".tar.gz") != std::string::npos) return &p;
        return nullptr;
    }

    // Delivers the archive's bytes up to `upto` into the transfer's file, as
    // the HTTP client does, with a progress report.
    void Stream(const std::string& archive, size_t upto) {
        tvtest::FakeHttp::Request* t = Transfer();
        ASSERT_NE(t, nullptr);
        auto& at = written[t->id];
        if (at == 0) {
            at = static_cast<size_t>(t->req.resumeFrom);
            int fd = open(t->req.bodyFile.c_str(), O_WRONLY | O_CREAT, 0644);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(ftruncate(fd, t->req.resumeFrom), 0);
            close(fd);
        }
        std::ofstream(t->req.bodyFile, std::ios::binary | std::ios::app) << archive.substr(at, upto - at);
        at = upto;
        // A copy: the callback may cancel its own request, as the seam allows.
        auto progress = t->req.onProgress;
        if (progress) progress({static_cast<int64_t>(upto), static_cast<int64_t>(archive.size())});
    }
    // Ends the transfer: a success, or `error` (a cut).
    void End(const std::string& error = {}) {
        tvtest::FakeHttp::Request* t = Transfer();
        ASSERT_NE(t, nullptr);
        tvtest::FakeHttp::Request r = std::move(*t);
        http.pending.erase(http.pending.begin() + (t - http.pending.data()));
        tv::HttpResponse res;
        res.status = error.empty() ? 200 : 0;
        res.error = error;
        r.done(res);
    }
    void Deliver(const std::string& archive) {
        Stream(archive, archive.size());
        End();
    }

    PreloadAddressable* Tile(const std::string& name = "Tile_DragonTiger") {
        tv::Node* n = Find(name);
        return n ? n->GetBehaviour<PreloadAddressable>() : nullptr;
    }
    bool Active(const std::string& path) {
        tv::Node* n = Find(path);
        return n && n->ActiveInHierarchy();
    }
    float Fill() { return Find("Tile_DragonTiger/progressBar")->Img().fillAmount; }
    // Nothing of the package counts as present, nor lies half-unpacked.
    void ExpectNothingInstalled() {
        EXPECT_FALSE(store->IsInstalled("dragon_tiger"));
        EXPECT_FALSE(fs::exists(cache + "/dragon_tiger"));
        std::error_code ec;
        if (fs::exists(cache + "/.staging")) {
            EXPECT_TRUE(fs::is_empty(cache + "/.staging", ec));
        }
    }

    // The lobby's alert says the game could not be downloaded; OK closes it.
    void ExpectDownloadFailedAlert() {
        Advance(0.4);
        EXPECT_TRUE(Find("alertPopup")->IsOpen());
        EXPECT_EQ(Text("alertPopupMsg"), "Dragon Tiger could not be downloaded. Please try again.");
        Tap(Find("CLOSE_ALERT"));
        Advance(0.4);
    }
    int CatalogAsks() const {
        int n = 0;
        for (const auto& u : http.urls) n += u.find("catalog.json") != std::string::npos;
        return n;
    }

    std::string cache;
    tv::PackageStore* store = nullptr;
    std::map<tv::HttpId, size_t> written;
};

}  // namespace pkgtest
