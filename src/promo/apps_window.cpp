/*
 * Fetches a feed when built, fills the slots with its pictures and links, and opens a link when a
 * touch comes over a slot. The constructor hides the window and starts the fetch; onFeed does the
 * rest when the answer comes, so a failed download or an unusable feed leaves the window hidden,
 * with no slot handlers. onTouch and onSlotOver share slotTouched_: a press clears it and the
 * first slot reached sets it.
 */
#include "promo/apps_window.h"

#include "platform/stage.h"
#include "promo/picture_loader.h"

namespace brindova {

AppsWindow::AppsWindow(const ClipInit& init, PromoHost* host) : Clip(init), host_(host) {
    // The artwork must hold every slot and its picture holder.
    for (int slot = 1; slot <= kSlots; ++slot) static_cast<void>(need("gameThumb_" + std::to_string(slot) + "/pic"));
    hide();
    stage().onPointer(PointerKind::Press, this, &AppsWindow::onTouch);
    const std::string server = host_ ? host_->promoServer() : std::string();
    stage().fetchText(this, server + kFeedPath, [this](std::optional<std::string> body) { onFeed(std::move(body)); });
}

void AppsWindow::onFeed(std::optional<std::string> body) {
    if (!body) return;
    feed_ = PromoFeed::parse(*body);
    if (!feed_) return;
    for (int slot = 1; slot <= kSlots; ++slot) {
        thumbs_[static_cast<std::size_t>(slot)] = feed_->text("Thumb" + std::to_string(slot));
        links_[static_cast<std::size_t>(slot)] = feed_->text("Link" + std::to_string(slot));
    }
    if (feed_->says("ShowIcons")) show();
    for (int slot = 1; slot <= kSlots; ++slot) {
        Clip& pic = need("gameThumb_" + std::to_string(slot) + "/pic");
        const std::string& url = thumbs_[static_cast<std::size_t>(slot)];
        if (isWebAddress(url))
            stage().fetchPicture(&pic, url, [&pic](PicturePtr picture) {
                if (picture) showInHolder(pic, pic.addChild(pic.stage().buildEmpty()), picture);
            });
        need("gameThumb_" + std::to_string(slot)).on(PointerKind::Over, this, &AppsWindow::onSlotOver);
    }
}

void AppsWindow::onTouch(PointerEvent&) { slotTouched_ = false; }

void AppsWindow::onSlotOver(PointerEvent& event) {
    const int slot = event.current->nameNumber();
    if (slot < 1 || slot > kSlots || slotTouched_) return;
    // Set before the link is looked at, so a slot without a link uses up the touch too.
    slotTouched_ = true;
    const std::string& link = links_[static_cast<std::size_t>(slot)];
    if (!link.empty() && host_ != nullptr) host_->openLink(link);
}

}  // namespace brindova
