#pragma once
namespace bjadi {
using low::Own;
struct Loose {};
}  // namespace bjadi
