#pragma once
// Heap allocations made through operator new since the test binary started:
// a steady-state test reads it before and after a run of frames.
long AllocationCount();
