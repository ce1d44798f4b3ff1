#pragma once

// Registers the editor's benchmarks (one timer tick and its repaint, at two window sizes).
void registerEditorBenchmarks();
