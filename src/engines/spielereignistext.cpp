#include "engines/spielereignistext.h"

#include <array>
#include <cstddef>

#include "model/idstext.h"
#include "model/tspiel.h"
#include "model/tteam.h"

namespace {

// The text of a literal identifier, looked up once per language and thread at each place: every
// match action builds its text anew.
#define Ids(aID)                                                                                                \
    ([]() -> const QString& {                                                                                  \
        thread_local TIdsTextGemerkt gemerkt;                                                                  \
        return gemerkt.Text(QStringLiteral(aID));                                                              \
    }())

// The parts of one text, joined once all are known: every match action carries a text, and
// the team names are written straight into it instead of being built on their own first. A
// part refers to text that outlives the builder (the match's own names, catalogue texts,
// literals); numbers are kept here.
class TTextTeile
{
public:
    TTextTeile& operator<<(QStringView aText)
    {
        Neu().Text = aText;
        FLaenge += aText.size();
        return *this;
    }
    TTextTeile& operator<<(const QString& aText) { return *this << QStringView(aText); }
    // A text made for the call would be gone before the parts are joined.
    TTextTeile& operator<<(QString&&) = delete;
    TTextTeile& Zahl(int aZahl)
    {
        Q_ASSERT(FAnzahlZahlen < FZahlen.size());
        QString& zahl = FZahlen[FAnzahlZahlen++];
        zahl = QString::number(aZahl);
        return *this << zahl;
    }
    // A team's full name; a missing team gives "?" with aFragezeichen, else nothing.
    TTextTeile& Name(const TTeam* aTeam, bool aFragezeichen = false)
    {
        if (!aTeam)
            return aFragezeichen ? *this << u"?" : *this;
        Neu().Team = aTeam;
        FLaenge += aTeam->TeamnameVollLaenge();
        return *this;
    }
    // " (" + team 1 + " gegen " + team 2, the part every text shares.
    TTextTeile& Paarung(const TSpiel& aSpiel, bool aFragezeichen = false)
    {
        *this << u" (";
        Name(aSpiel.Team1(), aFragezeichen) << Ids("IDS_54");
        return Name(aSpiel.Team2(), aFragezeichen);
    }
    // The designation of a preliminary, group or Monster-DYP match.
    TTextTeile& Benennung(const TSpiel& aSpiel)
    {
        *this << aSpiel.DisziplinBez();
        switch (aSpiel.SpielTyp()) {
        case TSpiel::TypGruppe:
            return *this << Ids("IDS_117");
        case TSpiel::TypMonsterDYP:
            return (*this << Ids("IDS_122")).Zahl(aSpiel.Rundennummer());
        default:
            return (*this << Ids("IDS_106")).Zahl(aSpiel.Rundennummer());
        }
    }

    QString Text() const
    {
        QString text;
        text.reserve(FLaenge);
        for (std::size_t i = 0; i < FAnzahl; ++i) {
            if (FTeile[i].Team)
                FTeile[i].Team->TeamnameVollAnhaengen(text);
            else
                text += FTeile[i].Text;
        }
        return text;
    }

private:
    struct TTeil {
        QStringView Text;
        const TTeam* Team = nullptr;
    };
    TTeil& Neu()
    {
        // The longest text has 10 parts.
        Q_ASSERT(FAnzahl < FTeile.size());
        return FTeile[FAnzahl++];
    }

    std::array<TTeil, 12> FTeile;
    std::size_t FAnzahl = 0;
    qsizetype FLaenge = 0;
    // At most two numbers: the round and the match.
    std::array<QString, 2> FZahlen;
    std::size_t FAnzahlZahlen = 0;
};

} // namespace

QString SpielEreignistext(const TSpiel& aSpiel, int aEreignis)
{
    const bool ko = aSpiel.SpielTyp() == TSpiel::TypKO;
    TTextTeile t;

    // Events with a layout of their own.
    switch (aEreignis) {
    case 7:
        (t << aSpiel.DisziplinBez() << Ids("IDS_106")).Zahl(aSpiel.Rundennummer()) << Ids("IDS_155");
        t.Zahl(aSpiel.Spielnummer());
        t.Paarung(aSpiel) << Ids("IDS_159");
        return t.Text();
    case 10:
        if (ko)
            t << aSpiel.Bezeichnung();
        else
            t.Benennung(aSpiel);
        t << Ids("IDS_257");
        t.Paarung(aSpiel) << u").";
        return t.Text();
    case 17:
        (t << aSpiel.RundenBez() << aSpiel.DisziplinBez() << Ids("IDS_108")).Zahl(aSpiel.Spielnummer());
        t.Paarung(aSpiel, true) << Ids("IDS_159");
        return t.Text();
    case 18:
        if (ko)
            return QString();
        (t.Benennung(aSpiel) << Ids("IDS_108")).Zahl(aSpiel.Spielnummer());
        t.Paarung(aSpiel) << Ids("IDS_159");
        return t.Text();
    default:
        break;
    }

    // A knock-out match: its designation, a phrase and the pairing (or the pairing and an end).
    const auto koPaarung = [&](QStringView aEnde) {
        t << aSpiel.Bezeichnung();
        t.Paarung(aSpiel) << aEnde;
        return t.Text();
    };
    const auto koPhrase = [&](QStringView aPhrase, QStringView aEnde) {
        t << aSpiel.Bezeichnung() << aPhrase;
        t.Paarung(aSpiel) << aEnde;
        return t.Text();
    };
    const auto koOhneKlammer = [&](QStringView aPhrase) {
        t << aSpiel.Bezeichnung() << aPhrase;
        t.Name(aSpiel.Team1()) << Ids("IDS_54");
        t.Name(aSpiel.Team2());
        return t.Text();
    };
    // A preliminary, group or Monster-DYP match: its designation, a phrase before the match
    // number and an end behind the pairing.
    const auto text = [&](QStringView aPhrase, QStringView aEnde) {
        (t.Benennung(aSpiel) << aPhrase).Zahl(aSpiel.Spielnummer());
        t.Paarung(aSpiel) << aEnde;
        return t.Text();
    };
    switch (aEreignis) {
    case 0:
        return ko ? koPaarung(Ids("IDS_116")) : text(Ids("IDS_108"), Ids("IDS_116"));
    case 1:
    case 11:
        return ko ? koPaarung(Ids("IDS_142")) : text(Ids("IDS_108"), Ids("IDS_142"));
    case 2:
        return ko ? koPaarung(Ids("IDS_177")) : text(Ids("IDS_108"), Ids("IDS_177"));
    case 3:
        return ko ? koPhrase(Ids("IDS_202"), u")") : text(Ids("IDS_191"), Ids("IDS_193"));
    case 4:
        return ko ? koPhrase(Ids("IDS_216"), u")") : text(Ids("IDS_108"), Ids("IDS_207"));
    case 5:
        return ko ? koPhrase(Ids("IDS_230"), u")") : text(Ids("IDS_219"), Ids("IDS_221"));
    case 6:
        return ko ? koPhrase(Ids("IDS_244"), u")") : text(Ids("IDS_108"), Ids("IDS_235"));
    case 8:
        return ko ? koPhrase(Ids("IDS_255"), u").") : text(Ids("IDS_247"), u").");
    case 40:
        return ko ? koPhrase(Ids("IDS_411"), u")") : text(Ids("IDS_410"), u")");
    case 41:
        return ko ? koOhneKlammer(Ids("IDS_412")) : text(Ids("IDS_412"), u")");
    case 42: {
        const QStringView phrase = u", Wiederaufruf zurückgesetzt Spiel ";
        return ko ? koOhneKlammer(phrase) : text(phrase, u")");
    }
    case 50:
        return ko ? koPhrase(u", Freilos ersetzt in Spiel", u").")
                  : text(u", Freilos ersetzt in Spiel ", u").");
    default:
        return QString();
    }
}

#undef Ids
