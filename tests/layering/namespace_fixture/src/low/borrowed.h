#pragma once
namespace bjadi::tools {
struct Borrowed {};
}  // namespace bjadi::tools
namespace bjadi::lower {
struct Lookalike {};
}  // namespace bjadi::lower
