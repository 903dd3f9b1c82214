#pragma once
// Heap allocations made through operator new since the benchmark binary
// started: a steady-state benchmark reads it before and after its frames.
// The binary's global operator new is replaced by one that counts
// (AllocationCounter.cpp), for every benchmark in it.

long AllocationCount();
