#pragma once

// What team registrations the database worker carries, kept beside it for the user-interface
// thread: the bus enters each registration it posts, the worker puts in what it holds after each
// message and each tick, and the pre-registration sync reads both without waiting for the worker
// (which may sit in a statement for its whole bound, with posts queued behind it). The worker of
// one start owns one such record with its bus.

#include <QtGlobal>

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "model/ports/iworkerbus.h"

class TWorkeranmeldungen
{
public:
    // Posting thread: a registration on its way to the worker; its number in the order of posts.
    quint64 Unterwegs(const TAnmeldungBeimWorker& aAnmeldung)
    {
        const std::lock_guard<std::mutex> sperre(FMutex);
        FUnterwegs.emplace(++FGepostet, aAnmeldung);
        return FGepostet;
    }
    // Worker thread: the registrations it carries now, replacing what it carried before; it has
    // taken every post up to the number aAngekommen (0: none since it last told).
    void Setze(std::vector<TAnmeldungBeimWorker> aGetragen, quint64 aAngekommen = 0)
    {
        const std::lock_guard<std::mutex> sperre(FMutex);
        FGetragen = std::move(aGetragen);
        FUnterwegs.erase(FUnterwegs.begin(), FUnterwegs.upper_bound(aAngekommen));
    }
    // Any thread: what the worker carries and what is on its way to it.
    [[nodiscard]] std::vector<TAnmeldungBeimWorker> Getragen() const
    {
        const std::lock_guard<std::mutex> sperre(FMutex);
        std::vector<TAnmeldungBeimWorker> alle = FGetragen;
        for (const auto& [nummer, anmeldung] : FUnterwegs)
            alle.push_back(anmeldung);
        return alle;
    }

private:
    mutable std::mutex FMutex;
    std::vector<TAnmeldungBeimWorker> FGetragen;
    std::map<quint64, TAnmeldungBeimWorker> FUnterwegs;
    quint64 FGepostet = 0;
};
