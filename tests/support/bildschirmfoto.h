#pragma once

// Pictures for a person to look at. With QUIB_SCREENSHOTS naming a folder (run the tests under
// Xvfb with QT_QPA_PLATFORM=xcb), the GUI tests write PNGs of what they drew there; without it
// nothing is written.

#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

// The folder for the pictures; empty when none are wanted.
inline QString BildschirmfotoOrdner()
{
    return qEnvironmentVariable("QUIB_SCREENSHOTS");
}

// aBild as aName (a file name with its extension) in that folder.
inline void Bildschirmfoto(const QImage& aBild, const QString& aName)
{
    if (const QString ordner = BildschirmfotoOrdner(); !ordner.isEmpty())
        aBild.save(QDir(ordner).filePath(aName));
}

inline void Bildschirmfoto(QWidget& aWidget, const QString& aName)
{
    if (!BildschirmfotoOrdner().isEmpty())
        Bildschirmfoto(aWidget.grab().toImage(), aName);
}
