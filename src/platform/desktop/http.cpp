/*
 * Runs text and picture downloads without blocking the thread that calls it. A request becomes a
 * Transfer, which waits in waiting_ until start() and then lives in transfers_, keyed by its curl
 * handle, while poll() moves it on. poll() takes each ended transfer out of the map and gives it
 * to finish(), which calls the text callback or sends the picture's bytes through decode() to the
 * worker. Decoded pictures come back through handOverDecoded() at the end of a poll(), matched by
 * id to the callback kept in decoding_.
 */
#include "platform/desktop/http.h"

#include <algorithm>
#include <vector>

namespace brindova {

CurlHttp::CurlHttp(HttpLimits limits, bool waitForStart) : limits_(limits) {
    if (!waitForStart) start();
}

CurlHttp::~CurlHttp() {
    // Null when start() never ran or libcurl could not be loaded: then there are no handles to
    // free.
    if (curl_ == nullptr) return;
    for (auto& [easy, transfer] : transfers_) {
        // A handle has to leave the multi handle before it is cleaned up, and the multi handle
        // goes after them all. Callbacks of unfinished transfers are dropped uncalled.
        if (transfer->started) curl_->multiRemoveHandle(multi_, easy);
        curl_->easyCleanup(easy);
    }
    curl_->multiCleanup(multi_);
    curl_->globalCleanup();
}

void CurlHttp::start() {
    if (started_) return;
    // Set before the loop below: begin() would otherwise put each transfer back into waiting_
    // while that vector is being walked.
    started_ = true;
    curl_ = CurlLibrary::get();
    if (curl_ != nullptr) {
        curl_->globalInit(CURL_GLOBAL_DEFAULT);
        multi_ = curl_->multiInit();
    }
    for (auto& [url, transfer] : waiting_) begin(url, std::move(transfer));
    waiting_.clear();
}

// Called by libcurl during multiPerform, perhaps many times for one body. The cap is held against
// the running total: with a cap of 1048576 and 1048000 bytes stored, a piece of 576 is kept and
// one of 577 ends the transfer.
std::size_t CurlHttp::receive(char* data, std::size_t size, std::size_t count, void* transfer) {
    auto& t = *static_cast<Transfer*>(transfer);
    const std::size_t n = size * count;
    // Returning less than was given ends the transfer with an error.
    if (t.body.size() + n > t.cap) return 0;
    t.body.append(data, n);
    return n;
}

void CurlHttp::begin(const std::string& url, std::unique_ptr<Transfer> transfer) {
    if (!started_) {
        waiting_.emplace_back(url, std::move(transfer));
        return;
    }
    CURL* easy = curl_ != nullptr ? curl_->easyInit() : nullptr;
    if (easy == nullptr) return;
    transfer->easy = easy;
    curl_->easySetopt(easy, CURLOPT_URL, url.c_str());
    // A feed names the addresses: nothing but the web, also after a redirect.
    curl_->easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_->easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_->easySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_->easySetopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_->easySetopt(easy, CURLOPT_CONNECTTIMEOUT, limits_.connectSeconds);
    curl_->easySetopt(easy, CURLOPT_TIMEOUT, limits_.totalSeconds);
    // Signals belong to the whole process, which also has a decoding thread, so libcurl must not
    // use them for its timeouts.
    curl_->easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Stops a body early when the server announces its length; receive() catches the ones that
    // come without a length.
    curl_->easySetopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->cap));
    curl_->easySetopt(easy, CURLOPT_WRITEFUNCTION, &CurlHttp::receive);
    // The raw pointer outlives the move into transfers_ below, since only the unique_ptr moves and
    // the Transfer stays where it is.
    curl_->easySetopt(easy, CURLOPT_WRITEDATA, transfer.get());
    transfer->started = curl_->multiAddHandle(multi_, easy) == CURLM_OK;
    transfers_[easy] = std::move(transfer);
}

void CurlHttp::getText(const std::string& url, TextDone done) {
    auto t = std::make_unique<Transfer>();
    t->cap = limits_.maxTextBytes;
    t->text = std::move(done);
    begin(url, std::move(t));
}

void CurlHttp::getPicture(const std::string& url, PictureDone done) {
    auto t = std::make_unique<Transfer>();
    t->cap = limits_.maxPictureBytes;
    t->picture = std::move(done);
    begin(url, std::move(t));
}

void CurlHttp::poll() {
    if (curl_ == nullptr) return;
    int running = 0;
    curl_->multiPerform(multi_, &running);
    // A message does not outlast the removal of its handle, so the handle and the verdict are
    // copied here first.
    std::vector<std::pair<CURL*, bool>> ended;
    int queued = 0;
    while (CURLMsg* msg = curl_->multiInfoRead(multi_, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        long status = 0;
        curl_->easyGetinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &status);
        // libcurl reports a 404 as a transfer that went well.
        ended.emplace_back(msg->easy_handle, msg->data.result == CURLE_OK && status >= 200 && status < 400);
    }
    // These never joined the multi handle, so no message will ever come for them.
    for (const auto& [easy, transfer] : transfers_)
        if (!transfer->started) ended.emplace_back(easy, false);
    // Handed over after the loop: a `done` may start new downloads.
    for (const auto& [easy, ok] : ended) {
        auto it = transfers_.find(easy);
        if (it == transfers_.end()) continue;
        // Out of the map before its callback runs: a download started there inserts into
        // transfers_, and libcurl may give it the address of the handle just cleaned up.
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        transfers_.erase(it);
        if (transfer->started) curl_->multiRemoveHandle(multi_, easy);
        curl_->easyCleanup(easy);
        finish(std::move(transfer), ok);
    }
    handOverDecoded();
}

void CurlHttp::finish(std::unique_ptr<Transfer> transfer, bool ok) {
    if (transfer->text) {
        if (ok) transfer->text(std::move(transfer->body));
        else transfer->text(std::nullopt);
    } else if (transfer->picture) {
        if (ok) decode(std::move(transfer->body), std::move(transfer->picture));
        else transfer->picture(nullptr);
    }
}

std::size_t CurlHttp::heldPictureBytes() {
    std::size_t total = handedOver_.bytes();
    for (const auto& [id, d] : decoding_) total += d.bytes;
    return total;
}

void CurlHttp::decode(std::string body, PictureDone done) {
    // Refused on what the header claims, before a pixel is made: a picture that is not a PNG or a JPEG,
    // one larger than the game ever shows, or one the game has no room left to hold.
    const std::optional<PictureHeader> header = readPictureHeader(body);
    if (!header || !header->fits(limits_.picture)) {
        done(nullptr);
        return;
    }
    // What the pixels will take, not the compressed body: a header of 500,000 pixels counts as
    // 2,000,000 bytes.
    const auto bytes = static_cast<std::size_t>(header->pixels()) * sizeof(std::uint32_t);
    // Pictures still being decoded count in full, so several arriving together cannot all claim
    // the same free room.
    if (heldPictureBytes() + bytes > limits_.maxHeldPictureBytes) {
        done(nullptr);
        return;
    }
    const std::uint64_t id = nextDecode_++;
    decoding_.emplace(id, Decoding{std::move(done), bytes});
    worker_.add(id, std::move(body));
}

void CurlHttp::handOverDecoded() {
    for (auto& [id, picture] : worker_.take()) {
        auto it = decoding_.find(id);
        if (it == decoding_.end()) continue;
        PictureDone done = std::move(it->second.done);
        // Erased before the callback, so the bytes are not counted twice and pending() no longer
        // includes this picture.
        decoding_.erase(it);
        if (picture) handedOver_.add(picture);
        done(std::move(picture));
    }
}

}  // namespace brindova
