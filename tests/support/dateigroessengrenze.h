#pragma once

// A full disk on demand: while the guard lives, no file of this process may grow past a given
// size, so a write that crosses it stops part-way (the signal that would end the process is
// ignored; the write fails with EFBIG). The old limit and signal handling come back at the end,
// so the rest of the test process is unaffected.

#include <QtGlobal>

#include <csignal>

#include <sys/resource.h>

#include <gtest/gtest.h>

class TDateigroessenGrenze
{
public:
    explicit TDateigroessenGrenze(qint64 aBytes)
    {
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &FAlt), 0);
        FAltesSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit grenze = FAlt;
        grenze.rlim_cur = static_cast<rlim_t>(aBytes);
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &grenze), 0);
    }
    ~TDateigroessenGrenze()
    {
        ::setrlimit(RLIMIT_FSIZE, &FAlt);
        std::signal(SIGXFSZ, FAltesSignal);
    }
    TDateigroessenGrenze(const TDateigroessenGrenze&) = delete;
    TDateigroessenGrenze& operator=(const TDateigroessenGrenze&) = delete;

private:
    rlimit FAlt{};
    void (*FAltesSignal)(int) = SIG_DFL;
};
