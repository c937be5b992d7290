#include "ui/dialogs/kuerzeleingabe.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace {

// Takes every input, made a code: trimmed, cut to the limit, upper case when asked. A line
// edit's own length limit would cut the input before anything could trim it.
class TKuerzelValidator : public QValidator
{
public:
    TKuerzelValidator(bool aGross, QObject* aEltern)
        : QValidator(aEltern)
        , FGross(aGross)
    {
    }

    State validate(QString& aText, int& aPos) const override
    {
        // A byte-order mark (a line pasted from a text saved with one begins with it) shows
        // nothing and names no folder: it goes wherever it stands, and counts for nothing.
        aPos -= static_cast<int>(QStringView(aText).left(aPos).count(QChar(0xFEFF)));
        aText.remove(QChar(0xFEFF));
        qsizetype vorne = 0;
        while (vorne < aText.size() && aText.at(vorne).isSpace())
            ++vorne;
        // Upper case first: a letter may become two ("ß" becomes "SS").
        QString code = FGross ? aText.trimmed().toUpper() : aText.trimmed();
        if (code.size() > MaxKuerzelZeichen) {
            code.truncate(MaxKuerzelZeichen);
            // A character of two halves goes whole.
            if (code.back().isHighSurrogate())
                code.chop(1);
        }
        aPos = static_cast<int>(std::clamp<qsizetype>(aPos - vorne, 0, code.size()));
        aText = code;
        return Acceptable;
    }

private:
    bool FGross;
};

} // namespace

void KuerzelEingabe(QLineEdit& aEdit, bool aGross)
{
    aEdit.setMaxLength(32767);
    aEdit.setValidator(new TKuerzelValidator(aGross, &aEdit));
}
