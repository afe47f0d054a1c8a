namespace bjadi::tools {
int run() { return 0; }
}  // namespace bjadi::tools
namespace bjadi::admin {
int other() { return 0; }
}  // namespace bjadi::admin
