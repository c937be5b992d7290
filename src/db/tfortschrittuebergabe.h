#pragma once

// A window's progress port for work that runs on a thread that is not the window's: every call
// is queued to the user-interface thread and dropped once the window is gone. Memo lines arrive
// each in order; of the status text and the bar's position only the newest counts, so a fast
// loop of thousands of players queues one update at a time, not one per player.

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "model/ports/iladefortschrittport.h"

class TFortschrittUebergabe : public ILadeFortschrittPort
{
public:
    // aZiel lives as long as aFenster (typically aFenster itself).
    TFortschrittUebergabe(ILadeFortschrittPort* aZiel, QObject* aFenster)
        : FZustand(std::make_shared<TZustand>())
    {
        FZustand->Ziel = aZiel;
        FZustand->Fenster = aFenster;
    }

    void SetzeStatus(const QString& aText) override
    {
        {
            const std::lock_guard<std::mutex> sperre(FZustand->Sperre);
            FZustand->Status = aText;
        }
        PosteNeuestes();
    }
    void MemoZeile(const QString& aZeile) override
    {
        // The newest status and position first, so that the lines keep their place among them.
        PosteNeuestes();
        Posten([zustand = FZustand, aZeile] {
            if (zustand->Fenster)
                zustand->Ziel->MemoZeile(aZeile);
        });
    }
    void SetzeFortschritt(int aMinimum, int aMaximum, int aPosition) override
    {
        {
            const std::lock_guard<std::mutex> sperre(FZustand->Sperre);
            FZustand->Balken = TBalken{aMinimum, aMaximum, aPosition};
        }
        PosteNeuestes();
    }
    // The window's thread serves its events on its own.
    void Verarbeiten() override {}

private:
    struct TBalken {
        int Minimum = 0;
        int Maximum = 0;
        int Position = 0;
    };
    struct TZustand {
        std::mutex Sperre;
        std::optional<QString> Status;
        std::optional<TBalken> Balken;
        bool Unterwegs = false;
        ILadeFortschrittPort* Ziel = nullptr;
        QPointer<QObject> Fenster;
    };

    // One queued update carries whatever is newest when it runs.
    void PosteNeuestes()
    {
        {
            const std::lock_guard<std::mutex> sperre(FZustand->Sperre);
            if (FZustand->Unterwegs)
                return;
            FZustand->Unterwegs = true;
        }
        Posten([zustand = FZustand] {
            std::optional<QString> status;
            std::optional<TBalken> balken;
            {
                const std::lock_guard<std::mutex> sperre(zustand->Sperre);
                status.swap(zustand->Status);
                balken.swap(zustand->Balken);
                zustand->Unterwegs = false;
            }
            if (!zustand->Fenster)
                return;
            if (balken)
                zustand->Ziel->SetzeFortschritt(balken->Minimum, balken->Maximum, balken->Position);
            if (status)
                zustand->Ziel->SetzeStatus(*status);
        });
    }

    static void Posten(std::function<void()> aAufruf)
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, std::move(aAufruf), Qt::QueuedConnection);
    }

    std::shared_ptr<TZustand> FZustand;
};
