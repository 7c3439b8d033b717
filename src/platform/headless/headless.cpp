#include "platform/headless/headless.h"

#include <sndfile.h>

#include <filesystem>
#include <sstream>

#include "platform/library.h"

namespace brindova {

bool HeadlessRenderer::prepare(const GraphicDef& graphic, double, double) {
    return std::filesystem::is_regular_file(graphic.svgPath);
}

void HeadlessRenderer::present(const std::vector<DrawItem>& items) {
    ++presented_;
    last_ = items;
}

PicturePtr HeadlessRenderer::capture() {
    return std::make_shared<Picture>(static_cast<int>(screen_.x), static_cast<int>(screen_.y));
}

PicturePtr HeadlessRenderer::render(const std::vector<DrawItem>&, int width, int height) {
    return std::make_shared<Picture>(width, height);
}

bool HeadlessAudio::load(const std::string& asset) {
    if (lengths_.count(asset) != 0) return true;
    const std::string path = dir_ + "/" + asset + ".ogg";
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (f == nullptr) return false;
    sf_close(f);
    if (info.samplerate <= 0 || info.frames <= 0) return false;
    lengths_[asset] = 1000.0 * static_cast<double>(info.frames) / info.samplerate;
    return true;
}

double HeadlessAudio::lengthOf(const std::string& asset) const {
    auto it = lengths_.find(asset);
    return it == lengths_.end() ? 0 : it->second;
}

PlaybackId HeadlessAudio::start(const std::string& asset, double fromMs, double volume) {
    if (refuse_ || lengths_.count(asset) == 0) return 0;
    const PlaybackId id = next_++;
    playbacks_[id] = Playback{asset, std::max(0.0, fromMs), volume};
    std::ostringstream text;
    text << asset;
    log_.add("sound", text.str());
    return id;
}

void HeadlessAudio::stop(PlaybackId id) { playbacks_.erase(id); }

void HeadlessAudio::setVolume(PlaybackId id, double volume) {
    auto it = playbacks_.find(id);
    if (it != playbacks_.end()) it->second.volume = volume;
}

double HeadlessAudio::position(PlaybackId id) {
    auto it = playbacks_.find(id);
    return it == playbacks_.end() ? 0 : it->second.position;
}

std::vector<PlaybackId> HeadlessAudio::takeEnded() {
    std::vector<PlaybackId> out;
    out.swap(ended_);
    return out;
}

void HeadlessAudio::advance(double ms) {
    for (auto it = playbacks_.begin(); it != playbacks_.end();) {
        it->second.position += ms;
        if (it->second.position >= lengths_[it->second.asset]) {
            ended_.push_back(it->first);
            it = playbacks_.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<HeadlessAudio::Playing> HeadlessAudio::playing() const {
    std::vector<Playing> out;
    for (const auto& [id, p] : playbacks_) out.push_back(Playing{id, p.asset, p.position, p.volume});
    return out;
}

Record MemoryStorage::read(const std::string& name) {
    auto it = records.find(name);
    return it == records.end() ? Record{} : it->second;
}

bool MemoryStorage::flush(const std::string& name, const Record& record) {
    if (failWrites) return false;
    records[name] = record;
    for (const auto& [key, value] : record) {
        std::ostringstream text;
        text << name << ' ' << key << ' ' << value;
        log_.add("record", text.str());
    }
    return true;
}

void OfflineHttp::getText(const std::string& url, TextDone done) {
    requested.push_back(url);
    texts_.emplace_back(url, std::move(done));
}

void OfflineHttp::getPicture(const std::string& url, PictureDone done) {
    requested.push_back(url);
    pictures_.emplace_back(url, std::move(done));
}

void OfflineHttp::poll() {
    auto texts = std::move(texts_);
    auto pictures = std::move(pictures_);
    texts_.clear();
    pictures_.clear();
    for (auto& [url, done] : texts) {
        auto it = answers.find(url);
        done(it == answers.end() ? std::nullopt : std::optional<std::string>(it->second));
    }
    for (auto& [url, done] : pictures) done(nullptr);
}

void RecordingLinks::open(const std::string& url) {
    if (isOpenableLink(url)) log_.add("link", url);
}

bool RecordingGallery::add(const Picture& picture) {
    pictures.push_back(picture);
    log_.add("picture", "brindova-" + std::to_string(pictures.size()) + ".png");
    return true;
}

}  // namespace brindova
