#include "ui/main/basis/schriften.h"

namespace schriften {

namespace {

QFont Schrift(const QString& aFamilie, int aPunkt, bool aFett)
{
    QFont schrift(aFamilie);
    schrift.setPointSize(aPunkt > 0 ? aPunkt : 8);
    schrift.setBold(aFett);
    // No silent fallback to another family: the layout is measured with DejaVu.
    schrift.setStyleHint(QFont::SansSerif, QFont::PreferMatch);
    return schrift;
}

} // namespace

QFont Sans(int aPunkt, bool aFett)
{
    return Schrift(kSans, aPunkt, aFett);
}

QFont Mono(int aPunkt, bool aFett)
{
    QFont schrift = Schrift(kMono, aPunkt, aFett);
    schrift.setStyleHint(QFont::Monospace, QFont::PreferMatch);
    return schrift;
}

} // namespace schriften
