/*
 * Stands in for screen, sound, storage, network and gallery with plain data in memory, so a run
 * depends on calls and not on real time. Sounds are positions in milliseconds: load reads an
 * asset's length, start needs that length, advance moves the positions on, and ended ids wait
 * until takeEnded. Requests likewise wait in lists until poll answers them. Frames are only
 * counted and kept, while SoftwarePainter really does change pixels.
 */
#include "platform/headless/headless.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "platform/library.h"

namespace brindova {

void HeadlessRenderer::prepare(const std::vector<const GraphicDef*>& graphics, double, double) { checks_.start(graphics); }

Preparation HeadlessRenderer::advancePreparing(bool finish) {
    return checks_.advance(preparedPerAdvance, finish,
                           [](const GraphicDef& graphic) { return std::filesystem::is_regular_file(graphic.svgPath); });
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

// Only successes are remembered, so an asset that failed is looked for again at the next call.
bool HeadlessAudio::load(const std::string& asset) {
    if (lengths_.count(asset) != 0) return true;
    const std::string path = fileOf(asset);
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (f == nullptr) return false;
    sf_close(f);
    if (info.samplerate <= 0 || info.frames <= 0) return false;
    // Frames over rate gives seconds: 22050 frames at 44100 a second are 500 ms.
    lengths_[asset] = 1000.0 * static_cast<double>(info.frames) / info.samplerate;
    return true;
}

double HeadlessAudio::lengthOf(const std::string& asset) const {
    auto it = lengths_.find(asset);
    return it == lengths_.end() ? 0 : it->second;
}

// Returns 0 where nothing started; ids count up from 1, so 0 is free to mean that. A negative
// fromMs begins at 0, and one past the end is accepted and ends at the next advance.
PlaybackId HeadlessAudio::start(const std::string& asset, const std::string& name, double fromMs, double volume) {
    if (refuse_ || lengths_.count(asset) == 0) return 0;
    const PlaybackId id = next_++;
    playbacks_[id] = Playback{asset, std::max(0.0, fromMs), volume};
    log_.soundStarted(id, name, volume);
    return id;
}

// A stopped playback is not put among the ended ones, so takeEnded reports only those that ran
// out.
void HeadlessAudio::stop(PlaybackId id) { playbacks_.erase(id); }

void HeadlessAudio::setVolume(PlaybackId id, double volume) {
    auto it = playbacks_.find(id);
    if (it == playbacks_.end()) return;
    it->second.volume = volume;
    log_.soundVolume(id, volume);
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

// Ended ids not yet taken make this 0. Otherwise the shortest remainder counts: 500 ms at 200 and
// 1000 ms at 900 give 100. The clamp covers a playback started past its end.
double HeadlessAudio::msUntilHeard() const {
    if (!ended_.empty()) return 0;
    double soonest = kNothingPlays;
    for (const auto& [id, p] : playbacks_) soonest = std::min(soonest, lengthOf(p.asset) - p.position);
    return std::max(0.0, soonest);
}

void HeadlessAudio::advance(double ms) {
    for (auto it = playbacks_.begin(); it != playbacks_.end();) {
        it->second.position += ms;
        // Reaching the length exactly counts as ended. The entry exists because start refuses
        // assets without one, and erase hands back the next iterator since the old one is no
        // longer valid.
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

// Replaces the whole stored record and logs one line for each of its fields, changed or not. With
// failWrites set, nothing is stored or logged.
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
    // The lists are moved out first because a callback may ask for more: that request joins the
    // emptied member list and waits for the next poll, instead of growing the vector being walked.
    auto texts = std::move(texts_);
    auto pictures = std::move(pictures_);
    texts_.clear();
    pictures_.clear();
    for (auto& [url, done] : texts) {
        auto it = answers.find(url);
        done(it == answers.end() ? std::nullopt : std::optional<std::string>(it->second));
    }
    for (auto& [url, done] : pictures) {
        auto it = pictureAnswers.find(url);
        done(it == pictureAnswers.end() ? nullptr : std::make_shared<Picture>(it->second));
    }
}

bool RecordingGallery::add(const Picture& picture) {
    if (!refusal.empty()) {
        log_.add("picture-failed", refusal);
        return false;
    }
    pictures.push_back(picture);
    // The size is taken after the push, so the first picture is numbered 1.
    log_.add("picture", photoFileName(static_cast<int>(pictures.size())));
    return true;
}

namespace {
// Paint over a premultiplied pixel, `coverage` of it.
std::uint32_t over(std::uint32_t dst, Paint paint, double coverage) {
    const double a = std::clamp(paint.alpha * coverage, 0.0, 1.0);
    auto channel = [&](int shift, double src) {
        // The old value already carries its alpha, so it is only scaled by 1 - a. White at half
        // coverage over 0 gives 127.5, rounded to 128, in all four channels.
        const double d = static_cast<double>((dst >> shift) & 0xFF);
        return static_cast<std::uint32_t>(std::lround(src * a * 255 + d * (1 - a))) << shift;
    };
    return channel(24, 1.0) | channel(16, ((paint.rgb >> 16) & 0xFF) / 255.0) |
           channel(8, ((paint.rgb >> 8) & 0xFF) / 255.0) | channel(0, (paint.rgb & 0xFF) / 255.0);
}

// Calls fn(x, y, pixel centre) for the pixels of `area`, clipped to the picture.
template <class F>
void forPixels(Picture& picture, const Rect& area, F fn) {
    // Bounds round outward and the last pixel is included, so fn also sees pixels just outside the
    // area and must test them itself. An area wholly off the picture leaves an empty range.
    const int x0 = std::max(0, static_cast<int>(std::floor(area.x0)));
    const int y0 = std::max(0, static_cast<int>(std::floor(area.y0)));
    const int x1 = std::min(picture.width - 1, static_cast<int>(std::ceil(area.x1)));
    const int y1 = std::min(picture.height - 1, static_cast<int>(std::ceil(area.y1)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            fn(picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(x)],
               Point{x + 0.5, y + 0.5});
}
}  // namespace

void SoftwarePainter::line(Picture& picture, const Affine& toPixels, Point from, Point to, double width, Paint paint) {
    const Point a = toPixels.apply(from), b = toPixels.apply(to);
    // The root of the determinant is the transform's mean scale: doubling both axes gives 4, so a
    // width of 3 becomes a radius of 3.
    const double r = width * std::sqrt(std::abs(toPixels.determinant())) / 2;
    Rect area;
    area.join(a);
    area.join(b);
    area = Rect{area.x0 - r - 1, area.y0 - r - 1, area.x1 + r + 1, area.y1 + r + 1};
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    forPixels(picture, area, [&](std::uint32_t& px, Point p) {
        // The nearest point of the segment, as a fraction from a to b. Clamping it makes the ends
        // round, and a line of no length becomes a dot.
        const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
        const double dist = std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
        // With a radius of 2, a centre 1.5 away is fully covered, one at 2 half, and one at 2.5
        // not at all.
        const double coverage = std::clamp(r - dist + 0.5, 0.0, 1.0);
        if (coverage > 0) px = over(px, paint, coverage);
    });
    picture.touch(Rect{area.x0 - 1, area.y0 - 1, area.x1 + 1, area.y1 + 1});
}

void SoftwarePainter::fillRect(Picture& picture, const Affine& toPixels, const Rect& rect, Paint paint) {
    const Rect area = toPixels.apply(rect);
    forPixels(picture, area, [&](std::uint32_t& px, Point p) {
        // The centre decides: a box starting at x 2.6 leaves out pixel 2, whose centre is 2.5, and
        // begins with pixel 3.
        if (area.contains(p)) px = over(px, paint, 1);
    });
    picture.touch(Rect{area.x0 - 1, area.y0 - 1, area.x1 + 1, area.y1 + 1});
}

void SoftwarePainter::clear(Picture& picture) {
    std::fill(picture.pixels.begin(), picture.pixels.end(), 0u);
    picture.touch();
    // Set after touch, so the picture ends up marked blank whatever touch does to the mark.
    picture.blank = true;
}

}  // namespace brindova
