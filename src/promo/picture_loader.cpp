/*
 * Downloads one picture and shows it in holders, scaled to fit. placeIn adds an empty clip to the
 * holder and fills it at once if the picture is there; otherwise arrive fills the recorded clips
 * that are still alive.
 */
#include "promo/picture_loader.h"

#include <algorithm>

#include "platform/services.h"
#include "platform/stage.h"

namespace brindova {

void showInHolder(Clip& holder, Clip& view, const PicturePtr& picture) {
    const Rect frame = holder.boundsIn(&holder);
    if (frame.empty() || picture->width <= 0 || picture->height <= 0) {
        view.setPicture(picture);
        return;
    }
    // Fitted inside the frame, centred, keeping the picture's own proportions.
    const double scale = std::min(frame.width() / picture->width, frame.height() / picture->height);
    // A 200 x 200 picture in a 100 x 50 frame takes the smaller ratio, 0.25, and is drawn 50 x 50
    // with 25 free on either side.
    const double w = picture->width * scale, h = picture->height * scale;
    const Point c = frame.centre();
    view.setPicture(picture, Rect{c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2});
}

PictureLoader::PictureLoader(const Clip& owner, const std::string& url) {
    if (!isWebAddress(url)) return;
    owner.stage().fetchPicture(&owner, url, [this](PicturePtr picture) { arrive(std::move(picture)); });
}

void PictureLoader::placeIn(Clip& holder) {
    Clip& view = holder.addChild(holder.stage().buildEmpty());
    if (picture_) showInHolder(holder, view, picture_);
    // Swept at each call, so clips that have gone do not pile up in the list.
    std::erase_if(views_, [](const View& v) { return v.life.expired(); });
    views_.push_back(View{&holder, &view, view.life()});
}

void PictureLoader::arrive(PicturePtr picture) {
    if (!picture) return;
    picture_ = std::move(picture);
    for (const View& v : views_)
        if (!v.life.expired()) showInHolder(*v.holder, *v.clip, picture_);
    views_.clear();
}

}  // namespace brindova
