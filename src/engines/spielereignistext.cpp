#include "engines/spielereignistext.h"

#include "model/idstext.h"
#include "model/tspiel.h"
#include "model/tteam.h"

namespace {

QString Ids(const char* aID)
{
    return IdsText(QString::fromLatin1(aID));
}

QString Name(const TTeam* aTeam, bool aFragezeichen = false)
{
    if (!aTeam)
        return aFragezeichen ? QStringLiteral("?") : QString();
    return aTeam->TeamnameVoll();
}

// " (" + team 1 + " gegen " + team 2, the part every text shares.
QString Paarung(const TSpiel& aSpiel, bool aFragezeichen = false)
{
    return QStringLiteral(" (") + Name(aSpiel.Team1(), aFragezeichen) + Ids("IDS_54")
         + Name(aSpiel.Team2(), aFragezeichen);
}

// The designation of a preliminary, group or Monster-DYP match.
QString Benennung(const TSpiel& aSpiel)
{
    switch (aSpiel.SpielTyp()) {
    case TSpiel::TypGruppe:
        return aSpiel.DisziplinBez() + Ids("IDS_117");
    case TSpiel::TypMonsterDYP:
        return aSpiel.DisziplinBez() + Ids("IDS_122") + QString::number(aSpiel.Rundennummer());
    default:
        return aSpiel.DisziplinBez() + Ids("IDS_106") + QString::number(aSpiel.Rundennummer());
    }
}

struct TText {
    QString Phrase; // before the match number
    QString Ende;   // behind the pairing
};

} // namespace

QString SpielEreignistext(const TSpiel& aSpiel, int aEreignis)
{
    const bool ko = aSpiel.SpielTyp() == TSpiel::TypKO;
    const QString nummer = QString::number(aSpiel.Spielnummer());

    // Events with a layout of their own.
    switch (aEreignis) {
    case 7:
        return aSpiel.DisziplinBez() + Ids("IDS_106") + QString::number(aSpiel.Rundennummer()) + Ids("IDS_155")
             + nummer + Paarung(aSpiel) + Ids("IDS_159");
    case 10:
        return (ko ? aSpiel.Bezeichnung() : Benennung(aSpiel)) + Ids("IDS_257") + Paarung(aSpiel)
             + QStringLiteral(").");
    case 17:
        return aSpiel.RundenBez() + aSpiel.DisziplinBez() + Ids("IDS_108") + nummer + Paarung(aSpiel, true)
             + Ids("IDS_159");
    case 18:
        return ko ? QString() : Benennung(aSpiel) + Ids("IDS_108") + nummer + Paarung(aSpiel) + Ids("IDS_159");
    default:
        break;
    }

    TText text;
    QString koText; // the whole knock-out text
    const QString bez = aSpiel.Bezeichnung();
    const QString paarung = Paarung(aSpiel);
    const QString paarungZu = paarung + QStringLiteral(")");
    const QString teamsOhneKlammer = Name(aSpiel.Team1()) + Ids("IDS_54") + Name(aSpiel.Team2());
    switch (aEreignis) {
    case 0:
        text = {Ids("IDS_108"), Ids("IDS_116")};
        koText = bez + paarung + Ids("IDS_116");
        break;
    case 1:
    case 11:
        text = {Ids("IDS_108"), Ids("IDS_142")};
        koText = bez + paarung + Ids("IDS_142");
        break;
    case 2:
        text = {Ids("IDS_108"), Ids("IDS_177")};
        koText = bez + paarung + Ids("IDS_177");
        break;
    case 3:
        text = {Ids("IDS_191"), Ids("IDS_193")};
        koText = bez + Ids("IDS_202") + paarungZu;
        break;
    case 4:
        text = {Ids("IDS_108"), Ids("IDS_207")};
        koText = bez + Ids("IDS_216") + paarungZu;
        break;
    case 5:
        text = {Ids("IDS_219"), Ids("IDS_221")};
        koText = bez + Ids("IDS_230") + paarungZu;
        break;
    case 6:
        text = {Ids("IDS_108"), Ids("IDS_235")};
        koText = bez + Ids("IDS_244") + paarungZu;
        break;
    case 8:
        text = {Ids("IDS_247"), QStringLiteral(").")};
        koText = bez + Ids("IDS_255") + paarung + QStringLiteral(").");
        break;
    case 40:
        text = {Ids("IDS_410"), QStringLiteral(")")};
        koText = bez + Ids("IDS_411") + paarungZu;
        break;
    case 41:
        text = {Ids("IDS_412"), QStringLiteral(")")};
        koText = bez + Ids("IDS_412") + teamsOhneKlammer;
        break;
    case 42:
        text = {QStringLiteral(", Wiederaufruf zurückgesetzt Spiel "), QStringLiteral(")")};
        koText = bez + text.Phrase + teamsOhneKlammer;
        break;
    case 50:
        text = {QStringLiteral(", Freilos ersetzt in Spiel "), QStringLiteral(").")};
        koText = bez + QStringLiteral(", Freilos ersetzt in Spiel") + paarung + QStringLiteral(").");
        break;
    default:
        return QString();
    }
    if (ko)
        return koText;
    return Benennung(aSpiel) + text.Phrase + nummer + paarung + text.Ende;
}
