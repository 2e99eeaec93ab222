#pragma once

namespace RVL {
namespace Testing {

inline constexpr double Pi = 3.14159265358979323846;

} // namespace Testing
} // namespace RVL
