/*
 * Turns match calls, re-calls and table swaps into form-encoded posts to one configured address.
 * AktionAusfuehren picks the position table that fits the action, Formular reads the action's
 * parameter lists through it, and Sende hands the finished body to the inherited Poste, whose
 * result becomes the action's. The position tables let one form builder serve actions that keep
 * the same values in different places, so a table must change together with the parameter order of
 * its action.
 */
#include "net/tkozoomworkerv2.h"

#include "model/tdaten.h"
#include "model/ports/iworkerbus.h"
#include "net/onlinehttp.h"
#include "utility/nxlogging.h"

namespace {

// The call (114), re-call (140) and the two tables of a swap (133).
constexpr TKozoomWorkerV2::TSpielform kAufruf{4, 0, 4, 5, 1, 8, 3, 6, 8, 7};
constexpr TKozoomWorkerV2::TSpielform kWiederaufruf{4, 0, 6, 7, 3, 8, 5, 2, 1, 8};
// Both swap tables read the same action: the first two entries of kTausch2 lie eight positions
// after those of kTausch1 (4 and 12, 0 and 8), the others one position after (12 and 13, 10 and
// 11).
constexpr TKozoomWorkerV2::TSpielform kTausch1{4, 0, 12, 10, 4, 16, 8, 14, 18, 16};
constexpr TKozoomWorkerV2::TSpielform kTausch2{12, 8, 13, 11, 5, 17, 9, 15, 19, 17};

// A position beyond the end of the list gives 0, so a parameter list that is too short still
// yields a form, with "0" in that field.
QString Zahl(const TDatenbankAktion& aAktion, int aIndex)
{
    return QString::number(aAktion.Int_Param().value(aIndex));
}

} // namespace

// A missing parameter becomes an empty text or, for the type, 0, and construction goes on without
// an error.
TKozoomWorkerV2::TKozoomWorkerV2(const QVariantMap& aParameter, QObject* aParent)
    : TAktionsSender(QStringLiteral("Kozoom"), NachrichtKozoomAktion, QStringLiteral("OMKozoomAktion"),
                     QStringLiteral("Kozoom_unzustellbar.sav"), aParent)
    , FKey(aParameter.value(QStringLiteral("Key")).toString())
    , FToken(aParameter.value(QStringLiteral("Token")).toString())
    , FUrl(aParameter.value(QStringLiteral("URL")).toString())
    , FType(aParameter.value(QStringLiteral("Type")).toInt())
{
}

TKozoomWorkerV2::~TKozoomWorkerV2() = default;

TNxLogger* TKozoomWorkerV2::Logger() const
{
    return TDaten::KozoomLogger();
}

void TKozoomWorkerV2::Init()
{
    TNxLogger* log = Logger();
    if (log->isTrace())
        log->trace(Modul(), QStringLiteral("KozoomWorkerV2 initialisiert."), NXLCAT_STARTUP);
    TAktionsSender::Init();
    // The type only selects the reply here; with a value other than 1 or 2 there is no reply, just
    // the log line.
    if (FType == 1)
        Antworte(AntwortInfo, QString(LiveScoreName) + QStringLiteral(" Livestream-Task erstellt."));
    else if (FType == 2)
        Antworte(AntwortInfo, QString(LiveScoreName) + QStringLiteral(" App-Task erstellt."));
    log->info(Modul(), QStringLiteral("Kozoom-Task erstellt."), NXLCAT_STARTUP);
}

void TKozoomWorkerV2::Aufraeumen()
{
    TNxLogger* log = Logger();
    if (log->isDebug())
        log->debug(Modul(), QStringLiteral("Kozoom-Task wird beendet."), NXLCAT_SHUTDOWN);
    Antworte(AntwortInfo, QString(LiveScoreName) + QStringLiteral("-Task wird beendet."));
    TAktionsSender::Aufraeumen();
}

TFormular TKozoomWorkerV2::Formular(const TDatenbankAktion& aAktion, const TSpielform& aForm) const
{
    const QStringList& texte = aAktion.String_Param();
    TFormular form;
    form.Feld(QStringLiteral("key"), FKey, true);
    form.Feld(QStringLiteral("token"), FToken, true);
    for (int i = 0; i < 4; ++i) {
        QString name = texte.value(aForm.Namen + i);
        // "Muster, Max" goes out as "Muster,Max"; a name the action lacks stays empty, but its
        // field is still added.
        name.replace(QStringLiteral(", "), QStringLiteral(","));
        form.Feld(QStringLiteral("player%1name").arg(i + 1), name, true);
    }
    for (int i = 0; i < 4; ++i)
        form.Feld(QStringLiteral("player%1id").arg(i + 1), texte.value(aForm.IDs + i), true);
    // The round number comes directly before the code, which is padded to two digits: round 2 with
    // code 5 gives "205", with code 12 "212".
    form.Feld(QStringLiteral("discipline"),
              Zahl(aAktion, aForm.KORunde)
                  + QStringLiteral("%1").arg(aAktion.Int_Param().value(aForm.Disziplincode), 2, 10, QLatin1Char('0')),
              true);
    form.Feld(QStringLiteral("numberofsets"), Zahl(aAktion, aForm.Saetze), true);
    form.Feld(QStringLiteral("tournamentprogress"), texte.value(aForm.Runde), true);
    form.Feld(QStringLiteral("tablenumber"), Zahl(aAktion, aForm.Tisch), true);
    form.Zeile("tournamentsoftware=quib");
    form.Feld(QStringLiteral("recall"), Zahl(aAktion, aForm.Wiederaufruf), true);
    form.Feld(QStringLiteral("recallteamnumber"), Zahl(aAktion, aForm.WiederaufrufTeam), true);
    form.Feld(QStringLiteral("tabletype"), Zahl(aAktion, aForm.Tischtyp), true);
    return form;
}

bool TKozoomWorkerV2::Sende(const TDatenbankAktion& aAktion, const TSpielform& aForm, const QString& aAntwortText,
                            const QString& aErfolgText)
{
    return Poste(aAktion, FUrl, {{"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"}},
                 Formular(aAktion, aForm).Rumpf(), aAntwortText, aErfolgText);
}

bool TKozoomWorkerV2::AktionAusfuehren(const TDatenbankAktion& aAktion)
{
    const QString aufruf = QStringLiteral("Spielaufruf ");
    switch (aAktion.Aktion()) {
    case AKTION_SPIEL_AUFRUFEN:
        return Sende(aAktion, kAufruf, QStringLiteral("Antwort: "), aufruf);
    case AKTION_WIEDERAUFRUF:
        return Sende(aAktion, kWiederaufruf, QStringLiteral("Antwort: "), QStringLiteral("Wiederaufruf "));
    case AKTION_TISCHE_TAUSCHEN: {
        bool alle = true;
        // A table is posted only if its number is present and not -1 and its flag is set. Sende
        // stands before "&& alle" so that the second post still goes out when the first failed;
        // one failure makes the whole action false.
        if (aAktion.Int_Param().value(2, -1) != -1 && aAktion.Bool_Param().value(0))
            alle = Sende(aAktion, kTausch1, QStringLiteral("Antwort (Tisch Tauschen 1): "), aufruf) && alle;
        if (aAktion.Int_Param().value(3, -1) != -1 && aAktion.Bool_Param().value(1))
            alle = Sende(aAktion, kTausch2, QStringLiteral("Antwort (Tisch Tauschen 2): "), aufruf) && alle;
        return alle;
    }
    // Other actions count as done without a post, as does a swap where neither table qualifies.
    default:
        return true;
    }
}

#include "moc_tkozoomworkerv2.cpp"
