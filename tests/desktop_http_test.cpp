#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include "platform/sdl/gallery.h"
#include "platform/sdl/http.h"

namespace brindova {
namespace {

// A small web server on 127.0.0.1: each path has a status and a body; "/silent" accepts and never answers.
class TinyServer {
public:
    explicit TinyServer(std::map<std::string, std::pair<int, std::string>> pages) : pages_(std::move(pages)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        listen(fd_, 16);
        thread_ = std::thread([this] { serve(); });
    }
    ~TinyServer() {
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
        for (int c : silent_) close(c);
    }
    [[nodiscard]] std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    void serve() {
        while (!stop_) {
            const int c = accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            char buf[4096];
            const ssize_t n = read(c, buf, sizeof buf);
            const std::string request(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
            const auto start = request.find(' ') + 1;
            const std::string path = request.substr(start, request.find(' ', start) - start);
            if (path == "/silent") {
                silent_.push_back(c);
                continue;
            }
            auto it = pages_.find(path);
            const auto [status, body] = it == pages_.end() ? std::pair<int, std::string>{404, "not here"} : it->second;
            const std::string reply = "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " +
                                      std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            for (std::size_t done = 0; done < reply.size();) {
                const ssize_t w = write(c, reply.data() + done, reply.size() - done);
                if (w <= 0) break;
                done += static_cast<std::size_t>(w);
            }
            close(c);
        }
    }
    std::map<std::string, std::pair<int, std::string>> pages_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::vector<int> silent_;
    std::thread thread_;
};

std::string pngOf(int w, int h) {
    Picture p(w, h);
    std::fill(p.pixels.begin(), p.pixels.end(), 0x80800000u);  // red at half opacity, premultiplied
    const std::string path = ::testing::TempDir() + "brindova-http-" + std::to_string(getpid()) + "-" + std::to_string(w) + ".png";
    std::remove(path.c_str());
    EXPECT_TRUE(writeNewPng(p, path));
    FILE* f = std::fopen(path.c_str(), "rb");
    std::string bytes;
    for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<char>(c));
    std::fclose(f);
    std::remove(path.c_str());
    return bytes;
}

class Downloads : public ::testing::Test {
protected:
    TinyServer server{{
        {"/feed.xml", {200, "<feed><game/></feed>"}},
        {"/big.xml", {200, std::string(1024 * 1024 + 1, 'x')}},
        {"/broken", {500, "oops"}},
        {"/pic.png", {200, pngOf(3, 2)}},
        {"/huge.png", {200, pngOf(4097, 1)}},
    }};
    HttpLimits limits = [] {
        HttpLimits l;
        l.totalSeconds = 1;
        return l;
    }();
    CurlHttp http{limits};

    // Polls until every download has ended, as the game's ticks would.
    void settle() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (http.pending() > 0 && std::chrono::steady_clock::now() < until) {
            http.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(http.pending(), 0);
    }
    std::optional<std::string> text(const std::string& url) {
        std::optional<std::string> got = "not called";
        http.getText(url, [&](std::optional<std::string> body) { got = std::move(body); });
        settle();
        return got;
    }
};

TEST_F(Downloads, TextArrivesWholeAndEveryFailureGetsNothing) {
    EXPECT_EQ(text(server.url("/feed.xml")), "<feed><game/></feed>");
    const std::vector<std::pair<const char*, std::string>> failures{
        {"404", server.url("/missing.xml")},
        {"500", server.url("/broken")},
        {"over 1 MiB", server.url("/big.xml")},
        {"refused", "http://127.0.0.1:1/feed.xml"},
        {"never answers", server.url("/silent")},
        {"not the web", "file:///etc/passwd"},
        {"not an address", "::nonsense"},
    };
    for (const auto& [what, url] : failures) EXPECT_EQ(text(url), std::nullopt) << what;
}

TEST_F(Downloads, PicturesDecodeToPremultipliedPixelsOrFail) {
    PicturePtr got;
    http.getPicture(server.url("/pic.png"), [&](PicturePtr p) { got = std::move(p); });
    settle();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->width, 3);
    EXPECT_EQ(got->height, 2);
    EXPECT_NEAR(static_cast<int>(got->pixels[0] >> 24), 0x80, 1);
    EXPECT_NEAR(static_cast<int>((got->pixels[0] >> 16) & 0xFF), 0x80, 1);
    EXPECT_EQ(got->pixels[0] & 0xFFFF, 0u);

    for (const char* path : {"/feed.xml", "/huge.png", "/missing.png"}) {
        bool called = false;
        http.getPicture(server.url(path), [&](PicturePtr p) {
            called = true;
            EXPECT_FALSE(p) << path;
        });
        settle();
        EXPECT_TRUE(called) << path;
    }
}

TEST_F(Downloads, ADoneThatStartsAnotherDownloadIsServedToo) {
    std::optional<std::string> second;
    http.getText(server.url("/feed.xml"), [&](std::optional<std::string>) {
        http.getText(server.url("/feed.xml"), [&](std::optional<std::string> b) { second = std::move(b); });
    });
    settle();
    EXPECT_EQ(second, "<feed><game/></feed>");
}

}  // namespace
}  // namespace brindova
