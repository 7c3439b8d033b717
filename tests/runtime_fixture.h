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

inline std::string fixtureDir(const std::string& name) { return std::string(BRINDOVA_SOURCE_DIR) + "/tests/fixtures/" + name; }

inline HarnessOptions runtimeOptions() {
    HarnessOptions o;
    o.assetsDir = fixtureDir("runtime");
    o.registerClasses = [](ClassRegistry& r) { r.add<TestBound>("TestBound"); };
    return o;
}

}  // namespace brindova::testing
