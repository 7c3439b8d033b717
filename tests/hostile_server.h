#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "loopback_listener.h"

namespace brindova::testing {

// A server on 127.0.0.1 that answers as a hostile one would. Each path has a body ("{server}" stands for
// the server's own address) and a pace: at once, or one byte a second after the headers, for as long as
// the client stays. Every connection is served on a thread of its own, so a slow one holds up no other.
class HostileServer {
public:
    struct Page {
        std::string body;
        bool drip = false;  // one byte a second
    };
    explicit HostileServer(std::map<std::string, Page> pages) : listener_(64, "the hostile server"), pages_(std::move(pages)) {
        accepter_ = std::thread([this] { accept_loop(); });
    }
    ~HostileServer() {
        stop_ = true;
        listener_.shutdown();
        accepter_.join();
        for (auto& t : connections_) t.join();
    }
    [[nodiscard]] std::string url(const std::string& path) const { return listener_.url(path); }
    // Connections now being fed a byte a second.
    [[nodiscard]] int dripping() const { return dripping_; }
    [[nodiscard]] std::vector<std::string> requested() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requested_;
    }

private:
    void accept_loop() {
        while (!stop_) {
            const int c = accept(listener_.fd(), nullptr, nullptr);
            if (c < 0) return;
            connections_.emplace_back([this, c] { serve(c); });
        }
    }
    void serve(int c) {
        char buf[4096];
        const ssize_t n = read(c, buf, sizeof buf);
        const std::string request(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
        const auto start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requested_.push_back(path);
        }
        auto it = pages_.find(path);
        Page page = it == pages_.end() ? Page{"not here", false} : it->second;
        for (auto at = page.body.find("{server}"); at != std::string::npos; at = page.body.find("{server}"))
            page.body.replace(at, 8, url(""));
        const std::string head = std::string(it == pages_.end() ? "HTTP/1.1 404 X" : "HTTP/1.1 200 OK") +
                                 "\r\nContent-Length: " + std::to_string(page.body.size()) + "\r\nConnection: close\r\n\r\n";
        if (!page.drip) {
            sendAll(c, head + page.body);
        } else if (sendAll(c, head)) {
            ++dripping_;
            for (std::size_t i = 0; i < page.body.size() && !stop_; ++i) {
                if (!sendAll(c, page.body.substr(i, 1))) break;
                for (int tenth = 0; tenth < 10 && !stop_; ++tenth) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            --dripping_;
        }
        close(c);
    }
    static bool sendAll(int c, const std::string& bytes) {
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t w = send(c, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (w <= 0) return false;
            done += static_cast<std::size_t>(w);
        }
        return true;
    }

    LoopbackListener listener_;
    std::map<std::string, Page> pages_;
    mutable std::mutex mutex_;
    std::vector<std::string> requested_;
    std::atomic<bool> stop_{false};
    std::atomic<int> dripping_{0};
    std::thread accepter_;
    std::vector<std::thread> connections_;
};

}  // namespace brindova::testing
