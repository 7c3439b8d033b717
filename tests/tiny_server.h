#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/picture.h"
#include "platform/sdl/gallery.h"

namespace brindova::testing {

// A small web server on 127.0.0.1: each path has a status and a body, in which "{server}" stands for the
// server's own address; "/silent" accepts and never answers.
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

    // The paths asked for so far, in order.
    [[nodiscard]] std::vector<std::string> requested() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requested_;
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
            {
                std::lock_guard<std::mutex> lock(mutex_);
                requested_.push_back(path);
            }
            if (path == "/silent") {
                silent_.push_back(c);
                continue;
            }
            auto it = pages_.find(path);
            auto [status, body] = it == pages_.end() ? std::pair<int, std::string>{404, "not here"} : it->second;
            // A page may name the server's own address before it is known.
            for (auto at = body.find("{server}"); at != std::string::npos; at = body.find("{server}"))
                body.replace(at, 8, url(""));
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
    mutable std::mutex mutex_;
    std::vector<std::string> requested_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::vector<int> silent_;
    std::thread thread_;
};

inline std::string pngOf(int w, int h) {
    Picture p(w, h);
    std::fill(p.pixels.begin(), p.pixels.end(), 0x80800000u);  // red at half opacity, premultiplied
    const std::string path = ::testing::TempDir() + "brindova-http-" + std::to_string(w) + ".png";
    std::remove(path.c_str());
    EXPECT_TRUE(writeNewPng(p, path));
    FILE* f = std::fopen(path.c_str(), "rb");
    std::string bytes;
    for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<char>(c));
    std::fclose(f);
    return bytes;
}

}  // namespace brindova::testing
