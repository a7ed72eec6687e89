// The curl backend against a small loopback server (Python's http.server,
// plain and TLS) that answers a few fixed paths and parses uploads itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/http/http.h"
#include "platform/json/json.h"

// Starts a Python server as a child process once for the whole suite and runs the HTTP client
// against it over real sockets. The server's two ports come back through its stdout, and the pipe
// to its stdin is what keeps it running. Each test gets its own client from the fixture, sends
// requests and then polls until a callback has set a flag. Bodies follow a byte pattern that both
// the script and the C++ side can compute, so downloads are compared in full without any stored
// test data.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Byte i of a body is i % 251, whatever offset the answer starts at: a range from 100000 begins
// with byte 102. No power of two is a multiple of 251, so a block lost or repeated at a buffer
// boundary shows up in a comparison. Port 0 lets the system choose free ports, printed as one line
// once both listeners are bound. "/slow" promises 1000000 bytes, sends 1000 and stalls for 20
// seconds, which gives tests a transfer that is under way but doesn't finish. HEAD shares the GET
// code and keeps Content-Length while leaving the body out.
const char* kServerScript = R"PY(
import hashlib, json, os, ssl, sys, threading, time
from http.server import ThreadingHTTPServer, BaseHTTPRequestHandler

BLOCK = bytes(range(251))

def pattern(n, start=0):
    off = start % 251
    return (BLOCK * (n // 251 + 2))[off:off + n - start]

def parse_multipart(ctype, data):
    boundary = ctype.split("boundary=", 1)[1].strip('"').encode()
    chunks = data.split(b"--" + boundary)
    if chunks[-1] not in (b"--\r\n", b"--"):
        raise ValueError("no closing boundary")
    fields, files = {}, []
    for chunk in chunks[1:-1]:
        if not chunk.startswith(b"\r\n") or not chunk.endswith(b"\r\n"):
            raise ValueError("bad part framing")
        head, sep, payload = chunk[2:-2].partition(b"\r\n\r\n")
        if not sep:
            raise ValueError("part without headers")
        headers = {}
        for line in head.decode().split("\r\n"):
            k, v = line.split(":", 1)
            headers[k.strip().lower()] = v.strip()
        params = {}
        for item in headers["content-disposition"].split(";")[1:]:
            k, v = item.strip().split("=", 1)
            params[k] = v.strip('"')
        if "filename" in params:
            files.append({"field": params["name"], "fileName": params["filename"],
                          "type": headers.get("content-type", ""), "size": len(payload),
                          "sha256": hashlib.sha256(payload).hexdigest()})
        else:
            fields[params["name"]] = payload.decode()
    return fields, files

class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def log_message(self, *args):
        pass
    def reply(self, code, body=b"", ctype="application/octet-stream", extra=()):
        self.send_response(code)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        for k, v in extra:
            self.send_header(k, v)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)
    def do_HEAD(self):
        self.do_GET()
    def do_GET(self):
        p = self.path
        if p.startswith("/bytes/"):
            n = int(p[7:])
            rng = self.headers.get("Range")
            if rng and rng.startswith("bytes=") and rng.endswith("-"):
                s = int(rng[6:-1])
                if s >= n:
                    return self.reply(416)
                return self.reply(206, pattern(n, s), extra=[("Content-Range", "bytes %d-%d/%d" % (s, n - 1, n))])
            return self.reply(200, pattern(n))
        if p.startswith("/norange/"):
            return self.reply(200, pattern(int(p[9:])))
        if p == "/redirect":
            return self.reply(302, extra=[("Location", "/bytes/10")])
        if p == "/redirect-file":
            return self.reply(302, extra=[("Location", "file:///etc/hostname")])
        if p == "/loop":
            return self.reply(302, extra=[("Location", "/loop")])
        if p == "/slow":
            self.send_response(200)
            self.send_header("Content-Length", "1000000")
            self.end_headers()
            try:
                self.wfile.write(pattern(1000))
                self.wfile.flush()
                time.sleep(20)
            except OSError:
                pass
            return
        self.reply(404, b"no such thing", "text/plain")
    def do_POST(self):
        data = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        if self.path == "/echo":
            answer = {"type": self.headers.get("Content-Type", ""), "body": data.decode()}
            return self.reply(200, json.dumps(answer).encode(), "application/json")
        if self.path != "/upload":
            return self.reply(404)
        try:
            fields, files = parse_multipart(self.headers["Content-Type"], data)
        except Exception as e:
            return self.reply(400, str(e).encode(), "text/plain")
        self.reply(200, json.dumps({"fields": fields, "files": files}).encode(), "application/json")

class Server(ThreadingHTTPServer):
    daemon_threads = True
    def handle_error(self, request, client_address):
        pass  # clients that hang up early are part of the tests

plain = Server(("127.0.0.1", 0), Handler)
tls = Server(("127.0.0.1", 0), Handler)
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(sys.argv[1], sys.argv[2])
tls.socket = ctx.wrap_socket(tls.socket, server_side=True)
for s in (plain, tls):
    threading.Thread(target=s.serve_forever, daemon=True).start()
print(plain.server_address[1], tls.server_address[1], flush=True)
sys.stdin.read()  # the test closes our stdin when it is done (or dies)
os._exit(0)
)PY";

// Must stay in step with pattern() in the script. Here start may not exceed n, because n - start
// is unsigned and would wrap to a huge reserve.
std::vector<uint8_t> Pattern(size_t n, size_t start = 0) {
    std::vector<uint8_t> out;
    out.reserve(n - start);
    for (size_t i = start; i < n; ++i) out.push_back(static_cast<uint8_t>(i % 251));
    return out;
}

// Gives lower-case hex, two digits a byte (0x2f becomes "2f"), so the result compares directly
// with Python's hexdigest(). SHA-256 yields 32 bytes, hence 64 characters.
std::string Sha256Hex(const std::vector<uint8_t>& data) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(data.data(), data.size(), md, &len, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < len; ++i) {
        out += hex[md[i] >> 4];
        out += hex[md[i] & 15];
    }
    return out;
}

// A file that can't be opened reads as empty, so comparing with a non-empty pattern also catches a
// missing file.
std::vector<uint8_t> ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream is closed on return, so the bytes are in place before a
// following request opens the file.
void WriteFile(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Looks the program up in PATH and returns its pid, or -1 if it could not be started. A descriptor
// of -1 leaves that stream inherited. The caller has to wait for the child.
pid_t Spawn(std::vector<std::string> args, int stdinFd = -1, int stdoutFd = -1) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // dup2 leaves the copy at 0 or 1 without the close-on-exec flag, so the child keeps its stdin
    // and stdout while the O_CLOEXEC originals disappear on exec.
    if (stdinFd >= 0) posix_spawn_file_actions_adddup2(&fa, stdinFd, 0);
    if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&fa, stdoutFd, 1);
    std::vector<char*> argv;
    // These pointers lead into args, which is taken by value and so stays alive until the spawn
    // call has returned.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp returns its error instead of setting errno, and pid has no dependable value
    // after a failure, so it is put back to -1.
    if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

// Waits for the program and is true only for a normal exit with status 0; a failed start or death
// by a signal gives false. Only stdout is silenced, so error messages still reach the test output.
bool RunQuiet(std::vector<std::string> args) {
    int devnull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    pid_t pid = Spawn(std::move(args), -1, devnull);
    close(devnull);
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class HttpCurl : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string tmpl = (fs::temp_directory_path() / "tavorin-http-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, which is why it needs a modifiable string
        // and why the path is taken from tmpl afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        cert = (dir / "cert.pem").string();
        const std::string key = (dir / "key.pem").string();
        ASSERT_TRUE(RunQuiet({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                              "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                              "subjectAltName=IP:127.0.0.1"}))
            << "openssl could not make the test certificate";
        const std::string script = (dir / "server.py").string();
        // The temporary stream is closed at the end of this statement, so the script is complete
        // before Python is started.
        std::ofstream(script) << kServerScript;

        int in[2], out[2];
        // Close-on-exec matters for in[1]: if the child inherited the write end of its own stdin,
        // it would not see end of file when the test closes its copy.
        ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
        ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
        server = Spawn({"python3", script, cert, key}, in[0], out[1]);
        // The parent gives up the child's ends. If out[1] stayed open here, a Python that died
        // early would not show as end of file, and the read loop below would sit out its timeout.
        close(in[0]);
        close(out[1]);
        serverStdin = in[1];
        ASSERT_GT(server, 0) << "python3 is needed for the HTTP tests";

        std::string line;
        pollfd pfd{out[0], POLLIN, 0};
        // The line may arrive in pieces, so text is gathered until the newline. The 15 seconds
        // apply to each wait, not to the whole loop. A timeout or end of file leaves the line
        // short, and the check below then fails and prints what did arrive.
        while (line.find('\n') == std::string::npos && poll(&pfd, 1, 15000) > 0) {
            char buf[128];
            ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            line.append(buf, static_cast<size_t>(n));
        }
        close(out[0]);
        int plainPort = 0, tlsPort = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%d %d", &plainPort, &tlsPort), 2) << "server said: " << line;
        base = "http://127.0.0.1:" + std::to_string(plainPort);
        tlsBase = "https://127.0.0.1:" + std::to_string(tlsPort);
    }

    static void TearDownTestSuite() {
        if (serverStdin >= 0) close(serverStdin);
        // The guard matters beyond tidiness: kill with a pid of -1, the value kept when nothing
        // was started, would signal every process the user may signal. Waiting afterwards reaps
        // the child, and only then is its directory removed.
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
        fs::remove_all(dir);
    }

    // Drives the client the way the frame loop does.
    bool PollUntil(const std::function<bool()>& pred, double seconds = 15) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is tested before the clock, so a true condition returns without polling,
        // and a result from the last poll counts even if the time has just run out.
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            http->Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // The condition never holds, so this polls for the full time. Tests use it to give an unwanted
    // callback the chance to show itself.
    void PollFor(double seconds) {
        PollUntil([] { return false; }, seconds);
    }

    // Makes a request look synchronous by polling until its callback has run. The callback writes
    // to locals of this function, so it has to run before the return. A wait of 15 seconds without
    // an answer is recorded as a test failure.
    tv::HttpResponse Fetch(tv::HttpRequest req) {
        bool done = false;
        tv::HttpResponse res;
        http->Send(owner_, std::move(req), [&](const tv::HttpResponse& r) {
            res = r;
            done = true;
        });
        EXPECT_TRUE(PollUntil([&] { return done; }));
        return res;
    }
    tv::HttpResponse Get(const std::string& url) {
        tv::HttpRequest req;
        req.url = url;
        return Fetch(std::move(req));
    }

    // GoogleTest builds a new fixture object for each test, so the client is new each time and
    // Pending() counts just that test's requests. The static members below are shared by the whole
    // suite.
    std::unique_ptr<tv::Http> http = tv::MakeCurlHttp();
    tv::OwnerId owner_;
    static inline fs::path dir;
    static inline std::string cert, base, tlsBase;
    // -1 means not started or not opened; the teardown relies on it when the setup stops early.
    static inline pid_t server = -1;
    static inline int serverStdin = -1;
};

TEST_F(HttpCurl, GetDeliversBytesHeadGivesTheSizeAndRedirectsAreFollowed) {
    auto res = Get(base + "/bytes/70000");
    EXPECT_TRUE(res.ok()) << res.error;
    EXPECT_EQ(res.status, 200);
    EXPECT_EQ(res.body, Pattern(70000));
    EXPECT_EQ(res.contentLength, 70000);

    tv::HttpRequest head;
    head.method = tv::HttpRequest::Method::Head;
    head.url = base + "/bytes/123456";
    res = Fetch(head);
    EXPECT_TRUE(res.ok()) << res.error;
    // The size comes from the Content-Length header alone, as a HEAD answer carries no body.
    EXPECT_EQ(res.contentLength, 123456);
    EXPECT_TRUE(res.body.empty());

    res = Get(base + "/redirect");
    EXPECT_TRUE(res.ok()) << res.error;
    EXPECT_EQ(res.body, Pattern(10));
    EXPECT_EQ(http->Pending(), 0u);
}

TEST_F(HttpCurl, FailuresCompleteWithAnErrorOnALaterPoll) {
    struct Case {
        std::string url;
        double timeout;
        int status;
        std::string error;  // expected to be contained; empty: any
    };
    // Status 0 is expected wherever the transfer itself fails, even if headers had already come
    // in: "/slow" has sent its 200 before the half second is up, and "/loop" answers 302 each
    // time. The port 1 case counts on nothing listening there.
    const Case cases[] = {
        {base + "/missing", 30, 404, "HTTP 404"},
        {base + "/redirect-file", 30, 0, ""},  // redirects stay on http(s)
        {base + "/loop", 30, 0, ""},
        {base + "/slow", 0.5, 0, ""},
        {"http://127.0.0.1:1/", 30, 0, ""},
        {"file:///etc/hostname", 30, 0, "only http and https"},
        {"ftp://127.0.0.1/x", 30, 0, "only http and https"},
        {"", 30, 0, "only http and https"},
        {"/relative/path.png", 30, 0, "only http and https"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        tv::HttpRequest req;
        req.url = c.url;
        req.timeoutSeconds = c.timeout;
        bool done = false;
        tv::HttpResponse res;
        http->Send(owner_, req, [&](const tv::HttpResponse& r) {
            res = r;
            done = true;
        });
        // Holds for the refused URLs too, which need no network to fail. A caller can therefore
        // rely on Send having returned its id before the callback runs.
        EXPECT_FALSE(done) << "completed inside Send";
        ASSERT_TRUE(PollUntil([&] { return done; }));
        EXPECT_FALSE(res.ok());
        EXPECT_EQ(res.status, c.status);
        // Searching for an empty string succeeds at position 0, which is how an empty expectation
        // accepts any message.
        EXPECT_NE(res.error.find(c.error), std::string::npos) << res.error;
    }
    EXPECT_EQ(Get(base + "/missing").text(), "no such thing");  // the error body still arrives
}

TEST_F(HttpCurl, MultipartPostArrivesIntactWithUploadProgress) {
    // Binary with line breaks and dashes, big enough for several sends.
    std::vector<uint8_t> shot(3 * 1024 * 1024 + 17);
    // A fixed seed gives the same bytes on each run. The shift by 16 takes the higher bits of the
    // generator, because its lowest bits repeat after very few steps.
    uint32_t x = 12345;
    for (auto& b : shot) b = static_cast<uint8_t>((x = x * 1103515245 + 12345) >> 16);
    // Plants text that resembles the start of a boundary line every 4096 bytes, so a body cut at
    // line breaks or dashes would arrive damaged. The i + 6 bound keeps the last copy inside the
    // buffer.
    for (size_t i = 0; i + 6 < shot.size(); i += 4096) std::memcpy(&shot[i], "\r\n--\r\n", 6);

    tv::HttpRequest req;
    req.method = tv::HttpRequest::Method::PostMultipart;
    req.url = base + "/upload";
    // The line break inside "note" has to come through as part of the value, neither converted nor
    // taken for the end of the part.
    req.formFields = {{"user_id", "64f0c0ffee"}, {"amount", "500"}, {"note", "a b\r\nc"}};
    req.files.push_back({"image", "shot.png", "image/png", shot});
    std::vector<tv::HttpProgress> seen;
    req.onProgress = [&](const tv::HttpProgress& p) { seen.push_back(p); };
    auto res = Fetch(req);
    ASSERT_TRUE(res.ok()) << res.error << " " << res.text();

    Json got = Json::parse(res.text());
    EXPECT_EQ(got["fields"], Json::parse(R"({"user_id": "64f0c0ffee", "amount": "500", "note": "a b\r\nc"})"));
    ASSERT_EQ(got["files"].size(), 1u);
    EXPECT_EQ(got["files"][0]["field"], "image");
    EXPECT_EQ(got["files"][0]["fileName"], "shot.png");
    EXPECT_EQ(got["files"][0]["type"], "image/png");
    EXPECT_EQ(got["files"][0]["size"], shot.size());
    // The server returns a hash instead of echoing three megabytes; together with the size it
    // shows that the file arrived unchanged.
    EXPECT_EQ(got["files"][0]["sha256"], Sha256Hex(shot));

    ASSERT_FALSE(seen.empty());
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i].done, seen[i - 1].done);
    EXPECT_EQ(seen.back().done, seen.back().total);
    EXPECT_GT(seen.back().total, static_cast<int64_t>(shot.size()));  // the whole form, not just the file
}

TEST_F(HttpCurl, PlainPostSendsTheBodyAsItIs) {
    tv::HttpRequest req;
    req.method = tv::HttpRequest::Method::Post;
    req.url = base + "/echo";
    req.body = R"({"phoneNumber":"+919876543210"})";
    req.headers = {"Content-Type: application/json"};
    auto res = Fetch(req);
    ASSERT_TRUE(res.ok()) << res.error;
    Json got = Json::parse(res.text());
    // The server reports the header it received, so this shows that the caller's content type was
    // sent, not a default for posts.
    EXPECT_EQ(got["type"], "application/json");
    EXPECT_EQ(got["body"], req.body);
}

TEST_F(HttpCurl, DownloadsToAFileWithProgressAndResumes) {
    const size_t n = 5 * 1024 * 1024 + 3;
    const fs::path file = dir / "package.bin";
    std::vector<tv::HttpProgress> seen;
    tv::HttpRequest req;
    req.url = base + "/bytes/" + std::to_string(n);
    req.bodyFile = file.string();
    req.onProgress = [&](const tv::HttpProgress& p) { seen.push_back(p); };
    auto res = Fetch(req);
    ASSERT_TRUE(res.ok()) << res.error;
    // With bodyFile set, the bytes go to disk and the response's own body stays empty.
    EXPECT_TRUE(res.body.empty());
    EXPECT_EQ(ReadFile(file), Pattern(n));
    ASSERT_FALSE(seen.empty());
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i].done, seen[i - 1].done);
    EXPECT_EQ(seen.back().done, static_cast<int64_t>(n));
    EXPECT_EQ(seen.back().total, static_cast<int64_t>(n));

    // A resume starts at resumeFrom even when the file holds stale bytes past it.
    auto partial = Pattern(100000);
    // The file is now 100500 bytes long. Resuming from its end instead of from resumeFrom would
    // leave the 0xEE run in place, and the comparison with the pattern would fail.
    partial.insert(partial.end(), 500, 0xEE);
    WriteFile(file, partial);
    seen.clear();
    req.resumeFrom = 100000;
    res = Fetch(req);
    ASSERT_TRUE(res.ok()) << res.error;
    // 206 shows that a range was really asked for; a full download would produce the same file but
    // answer 200.
    EXPECT_EQ(res.status, 206);
    EXPECT_EQ(ReadFile(file), Pattern(n));
    ASSERT_FALSE(seen.empty());
    // Progress on a resume counts the bytes already held, so it starts at 100000 or above and
    // still ends at the full size.
    EXPECT_GE(seen.front().done, 100000);
    EXPECT_EQ(seen.back().done, static_cast<int64_t>(n));

    // Refusals never damage what is already on disk.
    struct Case {
        const char* name;
        std::string path;
        int64_t resumeFrom;
    };
    // Three ways to be refused: a plain 404; a 200 with the whole body, which would spoil the file
    // if written at offset 1000; and a start past the end, which the script answers with 416.
    const Case refusals[] = {
        {"error status", "/missing", 0},
        {"server ignores the range", "/norange/" + std::to_string(n), 1000},
        {"resume beyond the file", "/bytes/" + std::to_string(n), static_cast<int64_t>(n) + 10},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, so damage done by one refusal can't carry over into the
        // next.
        WriteFile(file, Pattern(5000));
        req.url = base + c.path;
        req.resumeFrom = c.resumeFrom;
        req.onProgress = nullptr;
        res = Fetch(req);
        EXPECT_FALSE(res.ok());
        EXPECT_EQ(ReadFile(file), Pattern(5000));
    }
}

TEST_F(HttpCurl, CancelledRequestsNeverCallBack) {
    tv::OwnerId ownerA, ownerB;
    int calledA = 0, progressA = 0;
    bool doneB = false;
    for (int i = 0; i < 2; ++i) {
        tv::HttpRequest req;
        req.url = base + "/slow";
        req.onProgress = [&](const tv::HttpProgress&) { ++progressA; };
        http->Send(ownerA, req, [&](const tv::HttpResponse&) { ++calledA; });
    }
    tv::HttpRequest quick;
    quick.url = base + "/bytes/10";
    // Waits until data is flowing for owner A, so the cancel below hits a running transfer and not
    // just queued requests.
    ASSERT_TRUE(PollUntil([&] { return progressA > 0; }));
    http->Send(ownerB, quick, [&](const tv::HttpResponse& r) { doneB = r.ok(); });
    http->CancelOwner(ownerA);
    // Checked without a poll in between: cancelling takes both of A's requests out of the count at
    // once and leaves B's alone.
    EXPECT_EQ(http->Pending(), 1u);
    const int progressAtCancel = progressA;
    ASSERT_TRUE(PollUntil([&] { return doneB; }));
    // B finishing shows the client still works after the cancel; the extra time lets any late
    // callback for A appear.
    PollFor(0.3);
    EXPECT_EQ(calledA, 0);
    EXPECT_EQ(progressA, progressAtCancel);

    // A request may cancel itself from its own progress callback.
    bool selfDone = false;
    int selfProgress = 0;
    // The progress callback reads this by reference. It runs on a later poll, after Send has
    // returned, so it finds the real id and not 0.
    tv::HttpId self = 0;
    tv::HttpRequest slow;
    slow.url = base + "/slow";
    slow.onProgress = [&](const tv::HttpProgress&) {
        ++selfProgress;
        http->Cancel(self);
    };
    self = http->Send(ownerA, slow, [&](const tv::HttpResponse&) { selfDone = true; });
    ASSERT_TRUE(PollUntil([&] { return selfProgress > 0; }));
    PollFor(0.3);
    // Exactly one call: the cancel takes effect from inside the callback, with no further progress
    // and no completion afterwards.
    EXPECT_EQ(selfProgress, 1);
    EXPECT_FALSE(selfDone);
    EXPECT_EQ(http->Pending(), 0u);
}

TEST_F(HttpCurl, CallbacksMayCancelSiblingsAndStartNewRequests) {
    tv::OwnerId owner, other;
    int siblingsCalled = 0;
    bool followUp = false;
    // Successes, a 404 and a refused scheme share one owner. Whichever completes first cancels the
    // rest, including those that may have finished during the same poll.
    for (const char* path : {"/bytes/10", "/bytes/20", "/missing", "ftp://x"}) {
        tv::HttpRequest req;
        req.url = path[0] == '/' ? base + path : path;
        http->Send(owner, req, [&](const tv::HttpResponse&) {
            ++siblingsCalled;
            // This also cancels the owner of the request being reported. The callback goes on
            // using its captures, so the client has to keep it alive until it returns.
            http->CancelOwner(owner);
            tv::HttpRequest next;
            next.url = base + "/bytes/30";
            // The new request belongs to the other owner, so cancelling the first group doesn't
            // reach it.
            http->Send(other, next, [&](const tv::HttpResponse& r) { followUp = r.body == Pattern(30); });
        });
    }
    ASSERT_TRUE(PollUntil([&] { return followUp; }));
    PollFor(0.2);
    // One call in total, although four requests were sent.
    EXPECT_EQ(siblingsCalled, 1);
    EXPECT_EQ(http->Pending(), 0u);
}

TEST_F(HttpCurl, TlsIsVerifiedAndAnExtraCaIsTrusted) {
    auto res = Get(tlsBase + "/bytes/10");
    EXPECT_FALSE(res.ok()) << "a self-signed certificate must be refused";

    tv::HttpRequest req;
    req.url = tlsBase + "/bytes/10";
    // Trusting the server's own certificate is enough because it is self-signed, and its IP entry
    // satisfies the name check. The failed request above shows that this setting makes the
    // difference.
    req.caFile = cert;
    res = Fetch(req);
    EXPECT_TRUE(res.ok()) << res.error;
    EXPECT_EQ(res.body, Pattern(10));
}

}  // namespace
