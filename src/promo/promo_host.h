#pragma once

#include <string>

namespace brindova {

// What the promotions ask of the game that shows them: where the promotion server is, and a way out of
// the game to another game's address (through the grown-up's challenge where that is on).
class PromoHost {
public:
    [[nodiscard]] virtual const std::string& promoServer() const = 0;
    virtual void openLink(const std::string& url) = 0;

protected:
    ~PromoHost() = default;
};

}  // namespace brindova
