// The simulated desktop (see sim/desktop.h once it lands).
namespace nimbo::sim {}
