#pragma once

namespace brindova {

class Clip;
class Facial;

// The checklist: it drops in from above the screen with a mark for each treatment done, at any
// moment, also while a treatment runs, and goes back up at `ok` or `closeBtn`.
class CheckList {
public:
    explicit CheckList(Facial& level);

    static constexpr double kOpenY = 260;
    static constexpr double kClosedY = -1150;
    static constexpr double kSlideSeconds = 0.5;

    void open();
    void close();

private:
    Facial& level_;
    Clip& list_;
};

}  // namespace brindova
