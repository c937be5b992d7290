/*
 * Computes what match panels, team labels, tooltips and match lists show, as functions that take
 * their input as arguments and return plain values. Colours are settled by precedence: the first
 * condition that applies wins, so the order of the tests is the rule. Layouts work in whole pixels
 * and round down through Abrunden, while the texts of results share one pair of helpers, so
 * tooltips word them alike. The warning part of PanelFarben expects a round kind and elapsed
 * seconds as WarnRundenart and SekundenSeitAufruf produce them.
 */
#include "ui/display/spielpanelregeln.h"

#include <algorithm>
#include <cmath>

#include "engines/tdisziplin.h"
#include "engines/tischzuordnung.h"
#include "engines/tkorunde.h"
#include "model/idstext.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "ui/main/basis/farben.h"
#include "utility/zahlentext.h"

namespace spielpanelregeln {

namespace {

// Rounds towards minus infinity, where a bare cast would round towards zero. TeamLabelLayout
// depends on it: names one pixel too wide give -0.5, which must become -1 and not 0 to be
// recognised as too wide.
int Abrunden(double aWert)
{
    return static_cast<int>(std::floor(aWert));
}

// Lets the tooltips and list rows name a missing team as an empty text instead of testing for null
// themselves.
QString Name(const TTeam* aTeam)
{
    return aTeam ? aTeam->Teamname() : QString();
}

// "Sieg", "Unentschieden" or "Niederlage" for a round result 1, 0 or -1; empty otherwise.
QString Ergebnistext(int aErgebnis)
{
    switch (aErgebnis) {
    case -1:
        return IdsText(QStringLiteral("IDS_9"));
    case 0:
        return IdsText(QStringLiteral("IDS_10"));
    case 1:
        return IdsText(QStringLiteral("IDS_8"));
    default:
        return {};
    }
}

// " (Sieg)" and the line break, or only the line break for a result without text.
QString ErgebnisZeilenende(int aErgebnis)
{
    const QString text = Ergebnistext(aErgebnis);
    return text.isEmpty() ? TooltipUmbruch : QStringLiteral(" (") + text + QLatin1Char(')') + TooltipUmbruch;
}

// An invalid time would leave the bare suffix, so SpiellisteZeile tests isValid before calling
// this.
QString Uhrzeit(const QDateTime& aZeit)
{
    return aZeit.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" Uhr");
}

} // namespace

QColor Gelb(bool aHulkModus)
{
    return aHulkModus ? QColor(0, 205, 0) : QColor(255, 255, 0);
}

// The tests run in the order of a match's life, and an earlier stage that is missing hides the
// later ones: started and finished but not called still gives StatusGestartet.
int SpielStatus(bool aGestartet, bool aAufgerufen, bool aBeendet)
{
    if (!aGestartet)
        return StatusOffen;
    if (!aAufgerufen)
        return StatusGestartet;
    return aBeendet ? StatusBeendet : StatusAufgerufen;
}

// Relies on the table views being numbered three above their plain counterparts: 5 and 2 both give
// 2. Renumbering the views breaks this.
int AnzeigeOrt(int aAnsicht)
{
    return aAnsicht % 3;
}

// Knock-out ids 0, 1 and 2 become 1, 2 and 3, because 0 is taken by the preliminary kind. The -1
// makes PanelFarben return before it looks at the warning times.
int WarnRundenart(int aSpielTyp, int aKORundenID)
{
    switch (aSpielTyp) {
    case TSpiel::TypVorrunde:
    case TSpiel::TypMonsterDYP:
        return 0;
    case TSpiel::TypKO:
        return 1 + aKORundenID;
    default:
        return -1;
    }
}

bool UnentschiedenSichtbar(int aSpielTyp, bool aModusUnentschieden, bool aErgebnisEingabe)
{
    if (aSpielTyp == TSpiel::TypKO)
        return aErgebnisEingabe;
    return aModusUnentschieden || aErgebnisEingabe;
}

// 90 seconds are 1.5 minutes and give 2; 150 seconds are 2.5 and also give 2. An invalid time on
// either side counts as 0 minutes.
int MinutenSeitAufruf(const QDateTime& aAufruf, const QDateTime& aJetzt)
{
    if (!aAufruf.isValid() || !aJetzt.isValid())
        return 0;
    return static_cast<int>(RundeBankers(static_cast<double>(aAufruf.msecsTo(aJetzt)) / 60000.0));
}

// Warnings are compared in seconds because the rounded minutes run ahead: after 90 seconds
// MinutenSeitAufruf already gives 2, while a warning time of 2 minutes is still 30 seconds away.
qint64 SekundenSeitAufruf(const QDateTime& aAufruf, const QDateTime& aJetzt)
{
    if (!aAufruf.isValid() || !aJetzt.isValid())
        return 0;
    return aAufruf.msecsTo(aJetzt) / 1000;
}

// Works in two steps. The first chooses the font colour and the visibility of the information
// panel from the match state, the second replaces the background according to the warning times.
// InfoSichtbar stays empty, meaning unchanged, for views other than AnsichtTischInfo and also
// while custom colours or a lock decide.
TPanelFarben PanelFarben(const TPanelZustand& aZustand)
{
    TPanelFarben farben{Schwarz, Weiss, false, std::nullopt};
    if (!aZustand.MitSpiel)
        return farben;
    const bool tischAnsicht = aZustand.Ansicht >= AnsichtTischRunden;
    // Both colours must be valid; one alone is ignored and the normal rules apply. This test
    // precedes the lock, so a fading call also covers the red of a locked match.
    if (aZustand.CustomColor.isValid() && aZustand.CustomFontColor.isValid()) {
        farben.Custom = true;
        farben.Hintergrund = aZustand.CustomColor;
        farben.Schrift = aZustand.CustomFontColor;
    } else if (aZustand.Gesperrt) {
        farben.Schrift = Rot;
    } else if (!aZustand.Gestartet || aZustand.Aufgerufen || aZustand.Beendet) {
        if (aZustand.Ansicht == AnsichtTischInfo)
            farben.InfoSichtbar = true;
    } else if (tischAnsicht) {
        farben.Schrift = Gelb(aZustand.HulkModus);
        if (aZustand.Ansicht == AnsichtTischInfo)
            farben.InfoSichtbar = false;
    }
    // Custom colours must leave here, or the second step would overwrite their background. A round
    // kind of -1 also skips the dark grey of a match drawn ahead.
    if (aZustand.WarnRundenart < 0 || farben.Custom)
        return farben;

    // Widened before the multiplication, so large minute values cannot overflow an int. A time of
    // 3 becomes 180: at 180 seconds nothing happens yet, at 181 the warning colour appears.
    const qint64 w1 = static_cast<qint64>(aZustand.WarnZeit1) * 60;
    const qint64 w2 = static_cast<qint64>(aZustand.WarnZeit2) * 60;
    const qint64 t = aZustand.SekundenSeitAufruf;
    const QColor ruhe = aZustand.Vorgezogen ? Dunkelgrau : Schwarz;
    // The tests for greater than zero are what switches a warning off; without them a negative
    // time would be passed at once.
    if ((w1 > 0 || w2 > 0) && aZustand.Gestartet && aZustand.Aufgerufen) {
        // The second warning is tested first: once passed it wins over the first.
        if (w2 > 0 && t > w2)
            farben.Hintergrund = Dunkelrot;
        else if (w1 > 0 && t > w1)
            farben.Hintergrund = SehrDunkelrot;
        else
            farben.Hintergrund = ruhe;
    } else {
        farben.Hintergrund = ruhe;
    }
    return farben;
}

// Precedence from the top: no team, the team's own colour, the fading call, then the state of the
// match. A team with its own colour therefore shows neither the winner's green nor the red of a
// lock or block.
TTeamLabelFarben TeamLabelFarben(const TTeamLabelZustand& aZustand)
{
    const auto beide = [](const QColor& aFarbe) { return TTeamLabelFarben{aFarbe, aFarbe}; };
    if (!aZustand.MitTeam)
        return beide(Weiss);
    if (aZustand.TeamFarbe != TTeam::FarbeKeine)
        return beide(farben::AusTColor(aZustand.TeamFarbe));
    if (aZustand.CustomFontColor.isValid())
        return beide(aZustand.CustomFontColor);
    if (!aZustand.MitSpiel)
        return beide(Weiss);
    if (aZustand.Beendet)
        return beide(aZustand.Gewinner ? Gruen : Weiss);
    if (aZustand.SpielGesperrt)
        return beide(Rot);
    // Blocked teams are marked only before the start. For a Mannschaft the red sits on Spieler1,
    // the one slot that TeamLabelLayout gives a width in its single-name layout; otherwise the two
    // names are coloured independently.
    if (!aZustand.Gestartet) {
        if (!aZustand.TeamBlockiert)
            return beide(Weiss);
        if (aZustand.Mannschaft)
            return {Rot, Weiss};
        return {aZustand.Spieler1Blockiert ? Rot : Weiss, aZustand.Spieler2Blockiert ? Rot : Weiss};
    }
    if (aZustand.Aufgerufen)
        return beide(aZustand.WiederaufrufLaeuft ? Rot : Weiss);
    return beide(Gelb(aZustand.HulkModus));
}

bool WiederaufrufRot(const TSpiel& aSpiel, int aTeamnr, bool aWiederaufrufe)
{
    return aWiederaufrufe && aSpiel.Wiederaufruf() && !aSpiel.WiederaufrufBeendet()
        && aSpiel.WiederaufrufTeamNr() == aTeamnr;
}

// With a label of 200, texts of 60 and 40, a slash of 10 and no tag, 90 pixels are free and x is
// 45. The first name gets 105 pixels from the left edge, the slash sits at 105 and the second name
// gets 85 from 115 on.
TTeamLabelGeometrie TeamLabelLayout(int aLabelBreite, int aText1, int aTextSlash, int aText2, int aTagBreite,
                                    bool aEinzeln, int aRand)
{
    TTeamLabelGeometrie g;
    // Held at 0 when the tag is wider than the label. This also keeps the upper bound of the clamp
    // below from dropping under its lower bound, which std::clamp does not allow.
    const int platz = std::max(0, aLabelBreite - aTagBreite);
    // Names that must be cut keep a margin at both sides: a name cut at the label's edge would
    // run up to the "vs" (or, beside the tag, to the tag).
    const int rand = std::clamp(aRand, 0, platz / 4);
    if (aEinzeln) {
        g.Einzeln = true;
        // A name that fits uses the full room and needs no margin. A text of 120 in a room of 100
        // with a margin of 4 starts at 4 and is cut to 92.
        const int innen = aText1 > platz ? rand : 0;
        g.Spieler1Links = innen;
        g.Spieler1Breite = platz - 2 * innen;
        return g;
    }
    const int x = Abrunden((aLabelBreite - aText1 - aTextSlash - aText2 - aTagBreite) / 2.0);
    int links = 0;
    int rechts = platz;
    if (x >= 0) {
        g.Spieler1Breite = aText1 + x;
        g.Spieler2Breite = aText2 + x;
    } else {
        // Too narrow for both names: each keeps half of what the slash leaves, and a name
        // shorter than its half gives the rest to the other. Cutting both by the same pixels
        // would leave a short name as its initial beside most of a long one.
        links = rand;
        rechts = platz - rand;
        const int namen = std::max(0, rechts - links - aTextSlash);
        const int haelfte = namen / 2;
        // Label 100, margin 4, slash 10 and texts of 20 and 120 leave 82 for the names: the first
        // keeps its 20 and the second gets 62 instead of 41. The second half is written as the
        // remainder because an odd 83 splits into 41 and 42.
        if (aText1 <= haelfte)
            g.Spieler1Breite = aText1;
        else if (aText2 <= namen - haelfte)
            g.Spieler1Breite = namen - aText2;
        else
            g.Spieler1Breite = haelfte;
        g.Spieler2Breite = namen - g.Spieler1Breite;
    }
    g.Spieler1Links = links;
    g.SlashLinks = links + g.Spieler1Breite;
    // The second name is placed from the right edge and the slash takes the gap, so a pixel lost
    // by rounding x down ends up beside the slash and not at the edge.
    g.Spieler2Links = std::max(g.SlashLinks, rechts - g.Spieler2Breite);
    g.SlashBreite = g.Spieler2Links - g.SlashLinks;
    return g;
}

// The two round views reserve a fixed 32 pixels between the teams and ignore the width of the "vs"
// text. Elsewhere 300 pixels with a text of 25 leave 263, which gives 131 for each label.
int TeamLabelBreite(int aAnsicht, int aTeamsBreite, int aVsTextBreite)
{
    if (aAnsicht == AnsichtRunden || aAnsicht == AnsichtTischRunden)
        return Abrunden((aTeamsBreite - 32) / 2.0);
    return Abrunden((aTeamsBreite - aVsTextBreite - 12) / 2.0);
}

// Both halves are rounded down separately: a link of 51 in a row of 100 starts at 25, while
// halving the difference of 49 would give 24.
int Zentriert(int aZeilenBreite, int aBreite)
{
    return Abrunden(aZeilenBreite / 2.0) - Abrunden(aBreite / 2.0);
}

QString TischTag(int aTischtyp, bool aMultiTable, int aSpielTyp)
{
    if (!aMultiTable || aSpielTyp != TSpiel::TypKO || aTischtyp <= 0)
        return {};
    // A type without a short name must return empty here, otherwise the label would show a bare
    // pair of brackets.
    const QString kurz = TischtypKurzname(aTischtyp);
    return kurz.isEmpty() ? QString() : QLatin1Char('[') + kurz + QLatin1Char(']');
}

// Starts from the labels stored in the match and replaces them piece by piece. Without a
// discipline both stay as stored; with one, a match type not handled below keeps its discipline
// label but shows the bare round number.
TSpielBezeichnungen SpielBezeichnungen(const TSpiel& aSpiel, const TDisziplin* aDisziplin)
{
    TSpielBezeichnungen b{aSpiel.DisziplinBez(), aSpiel.RundenBez()};
    if (!aDisziplin)
        return b;
    b.RundenBez = QString::number(aSpiel.Rundennummer());
    switch (aSpiel.SpielTyp()) {
    case TSpiel::TypVorrunde:
        b.DisziplinBez = aDisziplin->Bezeichnung() + IdsText(QStringLiteral("IDS_28"));
        break;
    case TSpiel::TypGruppe:
        b.DisziplinBez = aDisziplin->Bezeichnung() + IdsText(QStringLiteral("IDS_34"));
        break;
    case TSpiel::TypKO: {
        static const std::array<const char*, 3> zusatz{"IDS_40", "IDS_70", "IDS_71"};
        const int id = aSpiel.KORundenID();
        // The range test guards the array access; an id outside 0 to 2 yields the discipline name
        // without a suffix.
        b.DisziplinBez = aDisziplin->Bezeichnung()
                       + (id >= 0 && id < 3 ? IdsText(QLatin1String(zusatz[static_cast<std::size_t>(id)])) : QString());
        // A bracket's rounds have names ("Finale"); the round number alone would lose them.
        if (const TKORunde* runde = aDisziplin->KORunde(id))
            b.RundenBez = runde->RundenBezeichnung(aSpiel.Rundennummer(), aSpiel.Finale());
        break;
    }
    case TSpiel::TypMonsterDYP:
        b.DisziplinBez = QStringLiteral("M-DYP");
        break;
    default:
        break;
    }
    return b;
}

// Builds the text in blocks: name, members, opponents by round, knock-out matches. Blocks without
// entries are left out together with their heading.
QString TeamTooltip(const TTeam& aTeam)
{
    const bool mitName = aTeam.Mannschaft() && !aTeam.Mannschaftsname().isEmpty();
    QString text = mitName ? aTeam.Mannschaftsname() : aTeam.GetTeamBezeichnung(true, true, false, false, false, false);
    if (aTeam.Mannschaft() && !aTeam.TeamMitglieder().empty()) {
        text += TooltipUmbruch + TooltipUmbruch + IdsText(QStringLiteral("IDS_418")) + QLatin1Char(':') + TooltipUmbruch;
        for (const TSpieler* spieler : aTeam.TeamMitglieder())
            text += TSpieler::GetName(spieler, true, true, false, false, false) + TooltipUmbruch;
    } else {
        text += TooltipUmbruch;
    }
    if (!aTeam.Gegner().empty()) {
        text += TooltipUmbruch + IdsText(QStringLiteral("IDS_6")) + TooltipUmbruch;
        for (const TGegnerEintrag& gegner : aTeam.Gegner())
            text += QString::number(gegner.Runde) + IdsText(QStringLiteral("IDS_7")) + Name(gegner.Gegner)
                  + ErgebnisZeilenende(aTeam.Ergebnis(gegner.Runde));
    }
    for (const TBeendetesSpiel& beendet : aTeam.BeendeteSpiele()) {
        const TSpiel* spiel = beendet.Spiel;
        if (!spiel || !spiel->IsKOSpiel())
            continue;
        // Sides are matched by TeamID and not by pointer, and either side may be null. The side
        // found decides both which opponent is named and which winner number counts as a win.
        const bool istTeam1 = spiel->Team1() && spiel->Team1()->TeamID() == aTeam.TeamID();
        const bool istTeam2 = spiel->Team2() && spiel->Team2()->TeamID() == aTeam.TeamID();
        const bool gewonnen = (istTeam1 && spiel->Gewinner() == 1) || (istTeam2 && spiel->Gewinner() == 2);
        text += spiel->RundenBez() + QStringLiteral(": ") + Name(istTeam1 ? spiel->Team2() : spiel->Team1())
              + ErgebnisZeilenende(gewonnen ? 1 : -1);
    }
    return text;
}

QString SpielerTooltip(const TTeam& aTeam)
{
    QString text = aTeam.GetTeamBezeichnung(true, true, false, false, false, false);
    if (aTeam.MDYPSpiele().empty())
        return text;
    text += TooltipUmbruch + TooltipUmbruch + IdsText(QStringLiteral("IDS_72")) + TooltipUmbruch;
    for (const TMonsterDYPSpiel& spiel : aTeam.MDYPSpiele()) {
        // Any result other than 1, 0 or -1 has no text and counts as unplayed, so the same helper
        // decides here and at the end of the line.
        if (Ergebnistext(spiel.Ergebnis()).isEmpty()) {
            text += TooltipUmbruch; // not played yet
            continue;
        }
        text += QString::number(spiel.Runde()) + IdsText(QStringLiteral("IDS_7")) + aTeam.Teamname()
              + QStringLiteral(" / ") + Name(spiel.Mitspieler()) + IdsText(QStringLiteral("IDS_74"))
              + Name(spiel.Gegenspieler1()) + QStringLiteral(" / ") + Name(spiel.Gegenspieler2())
              + ErgebnisZeilenende(spiel.Ergebnis());
    }
    return text;
}

// The order of the nine cells is shared with SpiellisteSpaltenbreiten, which treats indices 2 and
// 4 as the team columns. Moving a cell means changing both.
std::array<TListenZelle, SpiellisteSpalten> SpiellisteZeile(const TSpiel& aSpiel)
{
    // The team's own colour wins over the winner's green. A draw has the winner number 0, matches
    // neither team and colours the "vs" cell instead.
    const auto teamZelle = [&aSpiel](const TTeam* aTeam, int aNr) {
        QColor farbe = Weiss;
        if (aTeam && aTeam->Color() != TTeam::FarbeKeine)
            farbe = farben::AusTColor(aTeam->Color());
        else if (aSpiel.Gewinner() == aNr)
            farbe = Gruen;
        return TListenZelle{QStringLiteral("  ") + Name(aTeam), farbe};
    };
    const QString nichtGestartet = QStringLiteral("nicht gestartet");
    const bool aufgerufen = aSpiel.Aufrufzeit().isValid();
    const bool gestoppt = aSpiel.Stopzeit().isValid();
    QString ende = nichtGestartet;
    // The stop time is tested first, so a match with one shows it even if it has no call time.
    if (gestoppt)
        ende = Uhrzeit(aSpiel.Stopzeit());
    else if (aufgerufen)
        ende = QStringLiteral("läuft...");
    return {{
        {aSpiel.DisziplinBez(), Weiss},
        {aSpiel.RundenBez(), Weiss},
        teamZelle(aSpiel.Team1(), 1),
        {QStringLiteral("vs"), aSpiel.Gewinner() == 0 ? Gruen : Weiss},
        teamZelle(aSpiel.Team2(), 2),
        {aSpiel.GetErgebnisString(false), Weiss},
        {aSpiel.Startzeit().isValid() ? Uhrzeit(aSpiel.Startzeit()) : QString(), Weiss},
        {aufgerufen ? Uhrzeit(aSpiel.Aufrufzeit()) : nichtGestartet, Weiss},
        {ende, Weiss},
    }};
}

// Without minimum widths the seven fixed columns take 470 pixels and 6 more are set aside. A width
// of 1000 leaves 524, so each team column gets 262. The minimum entries for the team columns are
// not read.
std::array<int, SpiellisteSpalten> SpiellisteSpaltenbreiten(int aBreite, const std::array<int, SpiellisteSpalten>& aMindest)
{
    std::array<int, SpiellisteSpalten> breiten{60, 50, 0, 20, 0, 100, 80, 80, 80};
    // A column is never narrower than its texts; the two teams share what the others leave.
    int andere = 6;
    for (std::size_t i = 0; i < breiten.size(); ++i) {
        if (i == 2 || i == 4)
            continue;
        breiten[i] = std::max(breiten[i], aMindest[i]);
        andere += breiten[i];
    }
    breiten[2] = breiten[4] = Abrunden((aBreite - andere) / 2.0);
    return breiten;
}

} // namespace spielpanelregeln
