#include "platform/tween.h"

namespace brindova {

double ease(Ease kind, double t) {
    switch (kind) {
        case Ease::Linear:
            return t;
        case Ease::QuadOut:
            return t * (2 - t);
        case Ease::BackInOut: {
            constexpr double s = 1.70158 * 1.525;
            double u = t * 2;
            if (u < 1) return 0.5 * (u * u * ((s + 1) * u - s));
            u -= 2;
            return 0.5 * (u * u * ((s + 1) * u + s) + 2);
        }
    }
    return t;
}

}  // namespace brindova
