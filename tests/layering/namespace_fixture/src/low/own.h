#pragma once
namespace bjadi::low {
struct Own {};
}  // namespace bjadi::low
namespace bjadi::low::detail {
struct Inner {};
}  // namespace bjadi::low::detail
namespace bjadi {
using low::Own;
namespace inner = low::detail;
}  // namespace bjadi
