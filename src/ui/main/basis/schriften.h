#pragma once

// The program's two font families. The Windows fonts of the original forms are not on Debian;
// DejaVu Sans and DejaVu Sans Mono (fonts-dejavu-core) take their place everywhere, so that
// texts measure the same on every machine.

#include <QFont>
#include <QString>

namespace schriften {

inline const QString kSans = QStringLiteral("DejaVu Sans");
inline const QString kMono = QStringLiteral("DejaVu Sans Mono");

// DejaVu Sans at aPunkt points (aFett: bold).
[[nodiscard]] QFont Sans(int aPunkt, bool aFett = false);
// DejaVu Sans Mono at aPunkt points.
[[nodiscard]] QFont Mono(int aPunkt, bool aFett = false);

} // namespace schriften
