#pragma once
namespace bjadi::low {
struct Part {};
}  // namespace bjadi::low
