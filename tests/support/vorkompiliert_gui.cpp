// The translation unit that carries the widget test programs' precompiled headers (tests/support/CMakeLists.txt).
