#pragma once

namespace RVL {
namespace TestSupport {

// Registers, in the process's factory registry, the factory of every optical class that exists,
// as the program does at start-up, so that tests can create opticals by class id. Safe to call
// from any number of tests: classes already registered are left alone.
//
// Each optical class adds its line here when it lands.
void RegisterOpticalFactories();

} // namespace TestSupport
} // namespace RVL
