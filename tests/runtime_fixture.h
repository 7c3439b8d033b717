#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/headless/harness.h"

namespace brindova::testing {

// A bound class of the fixture library: its constructor finds the child its first frame placed.
class TestBound : public Clip {
public:
    explicit TestBound(const ClipInit& init) : Clip(init), innerSeenByConstructor(child("inner") != nullptr) {
        addFrameScript(1, [this] { ++firstFrameScriptRuns; });
        stop();
    }
    bool innerSeenByConstructor;
    int firstFrameScriptRuns = 0;
};

// Goes on to frame 3 of whatever holds it as soon as it is built.
class TestGoesOnToThree : public Clip {
public:
    explicit TestGoesOnToThree(const ClipInit& init) : Clip(init) {
        addFrameScript(1, [this] { parent()->gotoAndStop(3); });
    }
};

// Adds siblings from its first frame's script.
class TestAddsSiblings : public Clip {
public:
    explicit TestAddsSiblings(const ClipInit& init) : Clip(init) {
        addFrameScript(1, [this] {
            for (int i = 0; i < 64; ++i) parent()->addChild(stage().buildEmpty());
        });
    }
};

// Starts on its second frame.
class TestStartsOnTwo : public Clip {
public:
    explicit TestStartsOnTwo(const ClipInit& init) : Clip(init) { gotoAndStop(2); }
};

inline std::string fixtureDir(const std::string& name) { return std::string(BRINDOVA_SOURCE_DIR) + "/tests/fixtures/" + name; }

inline HarnessOptions runtimeOptions() {
    HarnessOptions o;
    o.assetsDir = fixtureDir("runtime");
    o.registerClasses = [](ClassRegistry& r) {
        r.add<TestBound>("TestBound");
        r.add<TestGoesOnToThree>("TestGoesOnToThree");
        r.add<TestAddsSiblings>("TestAddsSiblings");
        r.add<TestStartsOnTwo>("TestStartsOnTwo");
    };
    return o;
}

}  // namespace brindova::testing
