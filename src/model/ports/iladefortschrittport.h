#pragma once

// Feedback of a long load to the window that asked for it: a status text, lines for the
// status memo, a progress bar and a chance to serve pending window messages.

#include <QString>

class ILadeFortschrittPort
{
public:
    virtual ~ILadeFortschrittPort() = default;

    virtual void SetzeStatus(const QString& aText) = 0;
    virtual void MemoZeile(const QString& aZeile) = 0;
    virtual void SetzeFortschritt(int aMinimum, int aMaximum, int aPosition) = 0;
    // Lets the user interface process what is pending (the load runs on its thread).
    virtual void Verarbeiten() = 0;
};
