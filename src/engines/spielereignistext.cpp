#include "engines/spielereignistext.h"

#include <QStringBuilder>

#include "model/idstext.h"
#include "model/tspiel.h"
#include "model/tteam.h"

namespace {

// The identifier is a literal: its key needs no allocation per look-up.
#define Ids(aID) IdsText(QStringLiteral(aID))

QString Name(const TTeam* aTeam, bool aFragezeichen = false)
{
    if (!aTeam)
        return aFragezeichen ? QStringLiteral("?") : QString();
    return aTeam->TeamnameVoll();
}

// " (" + team 1 + " gegen " + team 2, the part every text shares.
QString Paarung(const TSpiel& aSpiel, bool aFragezeichen = false)
{
    return QStringLiteral(" (") % Name(aSpiel.Team1(), aFragezeichen) % Ids("IDS_54")
         % Name(aSpiel.Team2(), aFragezeichen);
}

// The designation of a preliminary, group or Monster-DYP match.
QString Benennung(const TSpiel& aSpiel)
{
    switch (aSpiel.SpielTyp()) {
    case TSpiel::TypGruppe:
        return aSpiel.DisziplinBez() % Ids("IDS_117");
    case TSpiel::TypMonsterDYP:
        return aSpiel.DisziplinBez() % Ids("IDS_122") % QString::number(aSpiel.Rundennummer());
    default:
        return aSpiel.DisziplinBez() % Ids("IDS_106") % QString::number(aSpiel.Rundennummer());
    }
}

} // namespace

QString SpielEreignistext(const TSpiel& aSpiel, int aEreignis)
{
    const bool ko = aSpiel.SpielTyp() == TSpiel::TypKO;
    const QString nummer = QString::number(aSpiel.Spielnummer());

    // Events with a layout of their own.
    switch (aEreignis) {
    case 7:
        return aSpiel.DisziplinBez() % Ids("IDS_106") % QString::number(aSpiel.Rundennummer()) % Ids("IDS_155")
             % nummer % Paarung(aSpiel) % Ids("IDS_159");
    case 10:
        return (ko ? aSpiel.Bezeichnung() : Benennung(aSpiel)) % Ids("IDS_257") % Paarung(aSpiel)
             % QStringLiteral(").");
    case 17:
        return aSpiel.RundenBez() % aSpiel.DisziplinBez() % Ids("IDS_108") % nummer % Paarung(aSpiel, true)
             % Ids("IDS_159");
    case 18:
        return ko ? QString() : Benennung(aSpiel) % Ids("IDS_108") % nummer % Paarung(aSpiel) % Ids("IDS_159");
    default:
        break;
    }

    // Only the text the match needs is built: every match action carries one, and the names
    // and catalogue texts are looked up for each.
    const auto paarung = [&aSpiel]() -> QString { return Paarung(aSpiel); };
    const auto paarungZu = [&aSpiel]() -> QString { return Paarung(aSpiel) % QStringLiteral(")"); };
    const auto teamsOhneKlammer = [&aSpiel]() -> QString {
        return Name(aSpiel.Team1()) % Ids("IDS_54") % Name(aSpiel.Team2());
    };
    // A preliminary, group or Monster-DYP match: its designation, a phrase before the match
    // number and an end behind the pairing.
    const auto text = [&](const QString& aPhrase, const QString& aEnde) -> QString {
        return Benennung(aSpiel) % aPhrase % nummer % Paarung(aSpiel) % aEnde;
    };
    switch (aEreignis) {
    case 0:
        return ko ? aSpiel.Bezeichnung() % paarung() % Ids("IDS_116") : text(Ids("IDS_108"), Ids("IDS_116"));
    case 1:
    case 11:
        return ko ? aSpiel.Bezeichnung() % paarung() % Ids("IDS_142") : text(Ids("IDS_108"), Ids("IDS_142"));
    case 2:
        return ko ? aSpiel.Bezeichnung() % paarung() % Ids("IDS_177") : text(Ids("IDS_108"), Ids("IDS_177"));
    case 3:
        return ko ? aSpiel.Bezeichnung() % Ids("IDS_202") % paarungZu() : text(Ids("IDS_191"), Ids("IDS_193"));
    case 4:
        return ko ? aSpiel.Bezeichnung() % Ids("IDS_216") % paarungZu() : text(Ids("IDS_108"), Ids("IDS_207"));
    case 5:
        return ko ? aSpiel.Bezeichnung() % Ids("IDS_230") % paarungZu() : text(Ids("IDS_219"), Ids("IDS_221"));
    case 6:
        return ko ? aSpiel.Bezeichnung() % Ids("IDS_244") % paarungZu() : text(Ids("IDS_108"), Ids("IDS_235"));
    case 8:
        return ko ? aSpiel.Bezeichnung() % Ids("IDS_255") % paarung() % QStringLiteral(").")
                  : text(Ids("IDS_247"), QStringLiteral(")."));
    case 40:
        return ko ? aSpiel.Bezeichnung() % Ids("IDS_411") % paarungZu() : text(Ids("IDS_410"), QStringLiteral(")"));
    case 41:
        return ko ? aSpiel.Bezeichnung() % Ids("IDS_412") % teamsOhneKlammer()
                  : text(Ids("IDS_412"), QStringLiteral(")"));
    case 42: {
        const QString phrase = QStringLiteral(", Wiederaufruf zurückgesetzt Spiel ");
        return ko ? aSpiel.Bezeichnung() % phrase % teamsOhneKlammer() : text(phrase, QStringLiteral(")"));
    }
    case 50:
        return ko ? aSpiel.Bezeichnung() % QStringLiteral(", Freilos ersetzt in Spiel") % paarung() % QStringLiteral(").")
                  : text(QStringLiteral(", Freilos ersetzt in Spiel "), QStringLiteral(")."));
    default:
        return QString();
    }
}

#undef Ids
