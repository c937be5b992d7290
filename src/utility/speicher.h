#pragma once

// The process's memory set-up. Memory the process has not touched before is expensive to fault
// in 4 KB at a time (on virtual machines tens of microseconds a page), which made the first
// load of a tournament about twice as slow as every later one. Large loads therefore take their
// fresh memory from the main thread's heap in huge pages.

#include <cstddef>

// Called once at program start, before the first large allocation: large blocks stay on the
// heap (up to 32 MB) and up to 64 MB of free heap top is kept instead of being handed back and
// faulted in again; the limits glibc's allocator reaches by itself after the first large block
// is freed, set from the start.
void SpeicherEinrichten();

// Before a load that needs about aBedarf bytes (at most 32 MB are prepared): makes sure the
// main thread's heap has that much room at its top and asks for huge pages for the heap grown
// since SpeicherEinrichten. Without SpeicherEinrichten, or on another thread, it does nothing.
// aSofort: how much of fresh room to fault in at once (the text about to be read into it).
void HaldeVorbereiten(std::size_t aBedarf, std::size_t aSofort = 0);
