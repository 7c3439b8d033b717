#pragma once

namespace brindova {

enum class Ease { Linear, QuadOut, BackInOut };

// The eased share of the way at time t (0..1).
double ease(Ease kind, double t);

}  // namespace brindova
