#pragma once

// The Windows code page 1252 of the CSV exports and of older journal and action files.
// ISO-8859-1 needs no helper: QStringConverter::Latin1 does it.

#include <QByteArray>
#include <QString>

// A character outside the code page becomes '?'.
[[nodiscard]] QByteArray ZuWindows1252(const QString& aText);
// The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1
// control characters of the same number, as Windows reads them; ZuWindows1252 writes them back.
[[nodiscard]] QString VonWindows1252(const QByteArray& aBytes);
// Valid UTF-8 (a leading byte-order mark dropped) is read as UTF-8, anything else as Windows-1252.
[[nodiscard]] QString DekodiereUtf8OderWindows1252(const QByteArray& aBytes);
