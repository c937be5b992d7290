/*
 * Chooses the short code that names a discipline's folder and snapshots. Whether a code can serve
 * as a name is decided by KuerzelFuerDateien alone; KuerzelTaugt and KuerzelFuerSlot both lean on
 * it, so test and repair cannot disagree. For a discipline being added, the list from
 * VergebeneKuerzel is what FreiesKuerzel expects as its taken codes. Nothing here reserves a code:
 * it counts as taken once its discipline sits in a slot of the tournament.
 */
#include "model/disziplinkuerzel.h"

#include "engines/tdisziplin.h"
#include "model/ordnerpfad.h"
#include "model/tturnier.h"
#include "utility/nxlogging.h"

const QStringList& FesteDisziplinCodes()
{
    static const QStringList codes{QStringLiteral("OD"), QStringLiteral("OE"), QStringLiteral("HD"), QStringLiteral("HE"),
                                   QStringLiteral("DD"), QStringLiteral("DE"), QStringLiteral("JD"), QStringLiteral("JE"),
                                   QStringLiteral("SD"), QStringLiteral("SE"), QStringLiteral("DY"), QStringLiteral("GD"),
                                   QStringLiteral("GE")};
    return codes;
}

QString SlotKuerzel(int aSlot)
{
    // Slots 13 to 26 hold the further disciplines B1 to B14.
    constexpr int kSlots = 27;
    const QStringList& feste = FesteDisziplinCodes();
    if (aSlot < 0 || aSlot >= kSlots)
        return {};
    if (aSlot < feste.size())
        return feste.at(aSlot);
    // Counts on from the end of the fixed list: slot 13 gives 13 - 13 + 1 = "B1", slot 26 gives
    // "B14". Another fixed code would shift this numbering.
    return QStringLiteral("B%1").arg(aSlot - feste.size() + 1);
}

bool KuerzelTaugt(const QString& aCode)
{
    // With an empty replacement an unusable code such as ".." comes back empty and so differs from
    // aCode; the test for empty keeps an empty code from matching that result.
    return !aCode.isEmpty() && KuerzelFuerDateien(aCode, QString()) == aCode;
}

QString KuerzelFuerSlot(const QString& aCode, int aSlot)
{
    const QString code = KuerzelFuerDateien(aCode, SlotKuerzel(aSlot));
    if (code != aCode) {
        if (TNxLogger* log = getDefaultLogger())
            log->warn(QStringLiteral("Disziplin"),
                      QStringLiteral("Kürzel der Disziplin %1 taugt nicht als Ordnername, ersetzt durch %2").arg(aSlot).arg(code),
                      NXLCAT_NONE);
    }
    return code;
}

QStringList VergebeneKuerzel(const TTurnier& aTurnier)
{
    // Empty slots are skipped, so a position in this list is not a slot number.
    QStringList codes;
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        if (const TDisziplin* disziplin = aTurnier.Disziplin(slot))
            codes << disziplin->Bezeichnung();
    }
    return codes;
}

namespace {

void MeldeAnderesKuerzel(const QString& aWunsch, const QString& aCode)
{
    if (TNxLogger* log = getDefaultLogger())
        log->info(QStringLiteral("Disziplin"),
                  QStringLiteral("Kürzel %1 ist im Turnier schon vergeben, die neue Disziplin heißt %2").arg(aWunsch, aCode),
                  NXLCAT_NONE);
}

} // namespace

QString FreiesKuerzel(const QString& aWunsch, const QStringList& aAusweich, const QStringList& aVergeben)
{
    // Codes that differ only by case name one folder where the file system ignores case.
    const auto frei = [&aVergeben](const QString& aCode) {
        return !aCode.isEmpty() && !aVergeben.contains(aCode, Qt::CaseInsensitive);
    };
    // The wish is tested only for being free, not with KuerzelTaugt as the later candidates are;
    // callers bring it in usable form.
    if (frei(aWunsch))
        return aWunsch;
    for (const QString& code : aAusweich) {
        if (frei(code) && KuerzelTaugt(code)) {
            MeldeAnderesKuerzel(aWunsch, code);
            return code;
        }
    }
    QString stamm = aWunsch;
    // "Leo" becomes "Le" and is tried as "Le2", "Le3" and so on; "OD" is kept whole and tried as
    // "OD2".
    if (stamm.size() >= 3) {
        stamm.chop(1);
        // A character of two halves goes whole.
        if (!stamm.isEmpty() && stamm.back().isHighSurrogate())
            stamm.chop(1);
    }
    // 34 characters without 0 and 1. A taken code blocks at most one candidate, even without case,
    // so 26 other disciplines cannot use them all up.
    static const QString kZeichen = QStringLiteral("23456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    for (const QChar zeichen : kZeichen) {
        const QString code = stamm + zeichen;
        if (frei(code) && KuerzelTaugt(code)) {
            MeldeAnderesKuerzel(aWunsch, code);
            return code;
        }
    }
    // Not reached with the 27 slots of a tournament; the code stays as wished.
    if (TNxLogger* log = getDefaultLogger())
        log->error(QStringLiteral("Disziplin"), QStringLiteral("Kein freies Kürzel für ") + aWunsch, NXLCAT_NONE);
    return aWunsch;
}
