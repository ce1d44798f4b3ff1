#pragma once

// Registers the description generator's benchmarks (reading a long description).
void registerAiGenBenchmarks();
