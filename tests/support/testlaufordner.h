#pragma once

// The temporary folder of a test program's run (see test_main.cpp): TMPDIR points into it, and
// it goes with the program's end together with everything in it.

// Names the run's folder in the run's processes; a test program started with it set (a child
// of a test) uses that folder and leaves its removal to the program that made it.
inline constexpr char kTestLaufordnerVariable[] = "QUIB_TEST_LAUFORDNER";
// The system's temporary folder, for what the test programs share with each other (the ports
// the multi-user tests draw).
inline constexpr char kTestSystemTempVariable[] = "QUIB_TEST_SYSTEMTEMP";
