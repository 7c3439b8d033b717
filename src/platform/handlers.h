#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/events.h"

namespace brindova {

// Who a handler belongs to: a clip, whose life it watches, or nobody (it lasts as long as what holds it).
struct Owner {
    Life life;
    bool hasOwner = false;
    [[nodiscard]] bool gone() const { return hasOwner && life.expired(); }
};

// For handlers that answer every event of their list alike.
struct Untagged {
    bool operator==(const Untagged&) const = default;
};

template <class Signature, class Tag = Untagged>
class HandlerList;

// The handlers of one clip or of the stage, each tagged with what it answers (a pointer event's kind, a
// key's way) and identified by its key: adding one already there has no effect. A handler never runs
// after its owner is gone, and its entry goes at the next add or call, so the list is as long as what
// is alive, however many screens came and went. A call copies nothing: handlers added during it wait
// for the next, handlers removed during it do not run, and entries are only erased once no call is
// under way (a handler may add, remove or call again while it runs). A handler may even destroy the
// list, with the clip that holds it: the call then ends as the handler returns, touching nothing of it.
template <class Tag, class... Args>
class HandlerList<void(Args...), Tag> {
public:
    using Fn = std::function<void(Args...)>;

    HandlerList() = default;
    HandlerList(const HandlerList&) = delete;
    HandlerList& operator=(const HandlerList&) = delete;
    ~HandlerList() {
        if (destroyed_ != nullptr) *destroyed_ = true;
    }

    void add(Tag tag, HandlerKey key, Owner owner, Fn fn) {
        prune();
        for (const Entry& e : entries_)
            if (e.live() && e.tag == tag && e.key == key) return;
        entries_.push_back(Entry{tag, key, std::move(owner), std::make_shared<Fn>(std::move(fn))});
    }
    void add(HandlerKey key, Owner owner, Fn fn) { add(Tag{}, key, std::move(owner), std::move(fn)); }
    void remove(const HandlerKey& key) {
        for (Entry& e : entries_)
            if (e.key == key) e.removed = true;
        prune();
    }
    [[nodiscard]] bool holds(const HandlerKey& key) const {
        for (const Entry& e : entries_)
            if (e.live() && e.key == key) return true;
        return false;
    }
    [[nodiscard]] bool answers(Tag tag) const {
        for (const Entry& e : entries_)
            if (e.live() && e.tag == tag) return true;
        return false;
    }
    // The entries held, those whose owner went since the last add or call included.
    [[nodiscard]] std::size_t size() const { return entries_.size(); }

    // Runs the live handlers of `tag`, in the order they were added.
    void call(Tag tag, Args... args) {
        run([tag](Tag t) { return t == tag; }, nullptr, args...);
    }
    // The same for handlers held by a clip: none runs once `holder` is gone.
    void callWhile(const Life& holder, Tag tag, Args... args) {
        run([tag](Tag t) { return t == tag; }, &holder, args...);
    }
    void callAll(Args... args) {
        run([](Tag) { return true; }, nullptr, args...);
    }

private:
    struct Entry {
        Tag tag;
        HandlerKey key;
        Owner owner;
        // Apart from the entry, so that it stays put while the list grows under it, and shared, so that a
        // handler that destroys the list finishes running.
        std::shared_ptr<const Fn> fn;
        bool removed = false;
        [[nodiscard]] bool live() const { return !removed && !owner.gone(); }
    };

    template <class Wanted>
    void run(const Wanted& wanted, const Life* holder, Args... args) {
        // Each call under way keeps a flag that the destructor raises; nested calls chain theirs, so
        // that every one of them learns the list is gone.
        struct Calling {
            HandlerList* list;
            bool* outer;
            bool destroyed = false;
            explicit Calling(HandlerList& l) : list(&l), outer(l.destroyed_) {
                list->destroyed_ = &destroyed;
                ++list->calling_;
            }
            Calling(const Calling&) = delete;
            Calling& operator=(const Calling&) = delete;
            ~Calling() {
                if (destroyed) {
                    if (outer != nullptr) *outer = true;
                    return;
                }
                list->destroyed_ = outer;
                --list->calling_;
                list->prune();
            }
        } calling{*this};
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (holder != nullptr && holder->expired()) return;
            const Entry& e = entries_[i];
            if (!e.live() || !wanted(e.tag)) continue;
            const std::shared_ptr<const Fn> fn = e.fn;
            (*fn)(args...);
            if (calling.destroyed) return;
        }
    }
    void prune() {
        if (calling_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.live(); });
    }

    std::vector<Entry> entries_;
    int calling_ = 0;
    bool* destroyed_ = nullptr;  // the innermost call under way, told if the list goes
};

}  // namespace brindova
