#pragma once
// The operator's addresses outside the game protocol: its web pages, the
// support channel and the download link put into share texts. Settings, so a
// deployment changes them in one place.
#include <string>

struct OperatorLinks {
    // Host of "Terms.php", "privacy-policy.php", ...; empty: the game
    // server's own base address, which is where a development server sits.
    std::string webHost;
    // Support channel (a web page or a messenger link); empty: webHost + "support.php".
    std::string supportUrl;
    // Support group (players helping players); empty: webHost + "support-group.php".
    std::string supportGroupUrl;
    // The app's download page; empty: webHost + "download".
    std::string downloadUrl;

    static OperatorLinks& Current();
    std::string Host() const;  // always ends in "/"
    std::string Page(const std::string& page) const { return Host() + page; }
    std::string Support() const { return supportUrl.empty() ? Page("support.php") : supportUrl; }
    std::string SupportGroup() const { return supportGroupUrl.empty() ? Page("support-group.php") : supportGroupUrl; }
    std::string Download() const { return downloadUrl.empty() ? Page("download") : downloadUrl; }
};
