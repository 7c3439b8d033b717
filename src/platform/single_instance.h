#pragma once

namespace brindova {

// Holds the pointer to the one object of a kind the game reaches from anywhere (the start clip, the
// router, the sound registry, the spa): set while that object is built, and cleared when it goes, also
// when its constructor throws part way, so nothing can reach it half-built or freed afterwards. Make it
// the object's last member, so it is set just before the constructor's body runs.
template <class T>
class SingleInstance {
public:
    SingleInstance(T*& slot, T& self) : slot_(slot), self_(&self) { slot_ = self_; }
    ~SingleInstance() {
        if (slot_ == self_) slot_ = nullptr;
    }
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

private:
    T*& slot_;
    T* self_;
};

}  // namespace brindova
