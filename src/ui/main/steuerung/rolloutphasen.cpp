/*
 * Describes the roll-out panel as data: a table of control templates, and for each phase a picture
 * of title, height and control changes. Phasenbild picks the builder for the phase, and the
 * builder appends entries to TPhasenBild::Elemente. A control may occur several times in that
 * list, and the builders count on the later entry prevailing, so the order of the appends matters.
 * DYPGelost extends the picture of VorStart, and the running phases share LaufendGemeinsam. The
 * functions at the end work out the numbers for hints, round limits and whether a start is
 * possible.
 */
#include "ui/main/steuerung/rolloutphasen.h"

#include <algorithm>

namespace {

using A = TSteuerArt;
using P = TPanelOrt;

// The knock-out rows: level label at 69, 157 and 243, matches +19, tables +38, buttons +57.
void KOZeile(std::vector<TSteuerelementVorlage>& aListe, const char* aLabel, const char* aLabelID,
             const char* const (&aNamen)[6], int aTop)
{
    // The row is 82 high, from aTop to the lower edge of its buttons. With aTop 157 the matches
    // stand at 176, the tables at 195 and the buttons from 214 to 239, just above the next row at
    // 243.
    aListe.push_back({aLabel, A::Label, P::Vorrunde, QRect(8, aTop, 120, 13), aLabelID, nullptr, false, true, true, false});
    aListe.push_back({aNamen[0], A::Label, P::Vorrunde, QRect(16, aTop + 19, 193, 13), "IDS_27", nullptr, false, true, false, false});
    aListe.push_back({aNamen[1], A::Label, P::Vorrunde, QRect(225, aTop + 19, 40, 13), nullptr, "0 / 0", false, true, false, true});
    aListe.push_back({aNamen[2], A::Label, P::Vorrunde, QRect(16, aTop + 38, 193, 13), "IDS_30", nullptr, false, true, false, false});
    aListe.push_back({aNamen[3], A::Label, P::Vorrunde, QRect(225, aTop + 38, 40, 13), nullptr, "0 / 0", false, true, false, true});
    aListe.push_back({aNamen[4], A::Button, P::Vorrunde, QRect(124, aTop + 57, 50, 25), "IDS_14", nullptr, false, true, false, false});
    aListe.push_back({aNamen[5], A::Button, P::Vorrunde, QRect(180, aTop + 57, 75, 25), "IDS_77", nullptr, false, true, false, false});
}

// The position in these arrays carries the meaning: 0 and 2 are captions, 1 and 3 their counts, 4
// and 5 the buttons. KOZeile places the controls by index, and KORundeLaeuft hides index 4 for a
// client, so the three arrays must keep the same order.
constexpr const char* kProfi[6] = {"LblSpieleProfiKO", "LblSpieleAnzahlProfiKO", "LblTischeProfiKO",
                                   "LblTischeAnzahlProfiKO", "BtnTischeProfiKO", "BtnPlanProfiKO"};
constexpr const char* kAmateur[6] = {"LblSpieleAmateurKO", "LblSpieleAnzahlAmateurKO", "LblTischeAmateurKO",
                                     "LblTischeAnzahlAmateurKO", "BtnTischeAmateurKO", "BtnPlanAmateurKO"};
constexpr const char* kRookie[6] = {"LblSpieleRookieKO", "LblSpieleAnzahlRookieKO", "LblTischeRookieKO",
                                    "LblTischeAnzahlRookieKO", "BtnTischeRookieKO", "BtnPlanRookieKO"};

// The names are the keys by which SteuerelementVorlage and the phase pictures find a control, so
// renaming one here means renaming it in the builders too.
std::vector<TSteuerelementVorlage> BaueVorlagen()
{
    std::vector<TSteuerelementVorlage> v;
    // Before the start.
    v.push_back({"PnlVorStart", A::Panel, P::RollOut, QRect(1, 21, 281, 151), nullptr, nullptr, true, true, false, false});
    v.push_back({"LblTeamsAngemeldet", A::Label, P::VorStart, QRect(16, 8, 120, 13), "IDS_2", nullptr, true, true, false, false});
    v.push_back({"LblTeamanzahl", A::Label, P::VorStart, QRect(142, 8, 25, 13), nullptr, "3", true, true, false, true});
    v.push_back({"LblTeamWarnung", A::Label, P::VorStart, QRect(184, 8, 89, 13), "IDS_3", nullptr, false, true, false, false});
    v.push_back({"LblTischeZugeordnet", A::Label, P::VorStart, QRect(16, 30, 120, 13), "IDS_4", nullptr, true, true, false, false});
    v.push_back({"LblTischeanzahl", A::Label, P::VorStart, QRect(142, 30, 25, 13), nullptr, "3", true, true, false, true});
    v.push_back({"LblHinweisTische", A::Label, P::VorStart, QRect(184, 30, 89, 13), "IDS_5", nullptr, true, true, false, false});
    v.push_back({"LblRundenGeplant", A::Label, P::VorStart, QRect(16, 52, 120, 13), "IDS_11", nullptr, true, true, false, false});
    v.push_back({"EdtRundenanzahl", A::Edit, P::VorStart, QRect(142, 49, 27, 21), nullptr, "3", true, true, false, true});
    v.push_back({"LblHinweisRunden", A::Label, P::VorStart, QRect(184, 52, 89, 13), "IDS_12", nullptr, true, true, false, false});
    v.push_back({"BtnTeams", A::Button, P::VorStart, QRect(16, 88, 75, 25), "IDS_13", nullptr, true, true, false, false});
    v.push_back({"BtnTische", A::Button, P::VorStart, QRect(97, 88, 75, 25), "IDS_14", nullptr, true, true, false, false});
    v.push_back({"BtnStarten", A::Button, P::VorStart, QRect(178, 88, 75, 25), "IDS_15", nullptr, true, true, true, false});
    v.push_back({"CBxMeldungenInfo", A::CheckBox, P::VorStart, QRect(16, 120, 250, 17), "IDS_18", nullptr, true, true, false, false});
    // Shares the top row with LblTeamsAngemeldet. VorStart shows this box for the
    // draw-your-partner discipline, after giving the other controls places one row lower.
    v.push_back({"CBxMonsterDYP", A::CheckBox, P::VorStart, QRect(16, 8, 250, 17), "IDS_19", nullptr, false, true, false, false});
    // Preliminaries running, before and during the knock-out rounds.
    v.push_back({"PnlVorrunde", A::Panel, P::RollOut, QRect(1, 21, 281, 188), nullptr, nullptr, false, true, false, false});
    v.push_back({"LblAktuelleRunde", A::Label, P::Vorrunde, QRect(16, 8, 120, 13), "IDS_20", nullptr, true, true, false, false});
    v.push_back({"LblAktuelleRundennummer", A::Label, P::Vorrunde, QRect(225, 8, 40, 13), nullptr, "0 / 0", true, true, false, true});
    v.push_back({"LblSpiele", A::Label, P::Vorrunde, QRect(16, 27, 193, 13), "IDS_27", nullptr, true, true, false, false});
    v.push_back({"LblAnzahlSpiele", A::Label, P::Vorrunde, QRect(225, 27, 40, 13), nullptr, "0 / 0", true, true, false, true});
    v.push_back({"LblTische", A::Label, P::Vorrunde, QRect(16, 46, 193, 13), "IDS_30", nullptr, true, true, false, false});
    v.push_back({"LblTischeanzahl2", A::Label, P::Vorrunde, QRect(225, 46, 40, 13), nullptr, "0 / 0", true, true, false, true});
    v.push_back({"LblMaxRunden", A::Label, P::Vorrunde, QRect(16, 65, 120, 13), "IDS_35", nullptr, true, true, false, false});
    v.push_back({"LblMaxRunden2", A::Label, P::Vorrunde, QRect(184, 65, 89, 13), "IDS_12", nullptr, true, true, false, false});
    v.push_back({"EdtMaxRunden", A::Edit, P::Vorrunde, QRect(136, 62, 27, 21), nullptr, "3", true, true, false, true});
    // Sits directly against the edit: 136 + 27 = 163. Moving or widening EdtMaxRunden means moving
    // this as well.
    v.push_back({"UpDownRunden", A::UpDown, P::Vorrunde, QRect(163, 62, 17, 21), nullptr, nullptr, true, true, false, false});
    v.push_back({"LblVorrundenEnde", A::Label, P::Vorrunde, QRect(16, 89, 230, 13), nullptr, "Ende Vorrunde ca. ", false, true, false, false});
    v.push_back({"DtpVorrundenEnde", A::Zeit, P::Vorrunde, QRect(185, 84, 57, 21), nullptr, nullptr, false, false, false, false});
    v.push_back({"LblUhr", A::Label, P::Vorrunde, QRect(248, 89, 25, 13), "IDS_38", nullptr, false, true, false, false});
    v.push_back({"BtnTabelle", A::Button, P::Vorrunde, QRect(16, 154, 67, 25), "IDS_39", nullptr, true, true, false, false});
    v.push_back({"BtnTische2", A::Button, P::Vorrunde, QRect(89, 154, 50, 25), "IDS_14", nullptr, true, true, false, false});
    v.push_back({"BtnVorrundenBeenden", A::Button, P::Vorrunde, QRect(145, 154, 120, 25), "IDS_55", nullptr, true, false, true, false});
    v.push_back({"BtnNeueRunde", A::Button, P::Vorrunde, QRect(145, 185, 120, 25), "IDS_58", nullptr, false, false, true, false});
    // Overlaps BtnTabelle at its template place, 144 against 154. MonsterDYPLaeuft, which shows
    // this button, moves BtnTabelle up to 112 first.
    v.push_back({"BtnSpieler", A::Button, P::Vorrunde, QRect(16, 144, 57, 25), "IDS_59", nullptr, false, false, false, false});
    v.push_back({"BtnBeenden", A::Button, P::Vorrunde, QRect(145, 144, 120, 25), "IDS_62", nullptr, false, false, true, false});
    v.push_back({"CBxAutomatischeTischlosung", A::CheckBox, P::Vorrunde, QRect(16, 108, 163, 17), "IDS_64", nullptr, false, false, false, false});
    v.push_back({"CBxVorzeitigesLosen", A::CheckBox, P::Vorrunde, QRect(16, 131, 170, 17), "IDS_68", nullptr, true, true, false, false});
    // The knock-out rows lie over the round limit and buttons of the preliminaries. That works
    // because KORundeLaeuft hides those controls when it shows the rows.
    KOZeile(v, "LblProfiRunde", "IDS_69", kProfi, 69);
    KOZeile(v, "LblAmateurRunde", "IDS_78", kAmateur, 157);
    KOZeile(v, "LblRookieRunde", "IDS_87", kRookie, 243);
    // Finished.
    v.push_back({"PnlBeendet", A::Panel, P::RollOut, QRect(1, 21, 281, 30), nullptr, nullptr, false, true, false, false});
    v.push_back({"CBxPlatzierungenInfo", A::CheckBox, P::Beendet, QRect(16, 5, 250, 17), "IDS_94", nullptr, true, true, false, false});
    return v;
}

// The three helpers below each set one property. An empty optional, a null text ID and
// TAktiv::Unveraendert leave the others as an earlier entry or phase set them.
TElementZustand Zeigen(const char* aName, bool aSichtbar)
{
    return {aName, aSichtbar, std::nullopt, std::nullopt, nullptr, TAktiv::Unveraendert};
}
TElementZustand Nach(const char* aName, int aLinks, int aOben)
{
    return {aName, std::nullopt, QPoint(aLinks, aOben), std::nullopt, nullptr, TAktiv::Unveraendert};
}
TElementZustand Text(const char* aName, const char* aID)
{
    return {aName, std::nullopt, std::nullopt, std::nullopt, aID, TAktiv::Unveraendert};
}

// Appends to the list, so it has to follow the entries that would show the same controls.
void Verstecke(TPhasenBild& aBild, std::initializer_list<const char*> aNamen)
{
    for (const char* name : aNamen)
        aBild.Elemente.push_back(Zeigen(name, false));
}

// The panels: exactly one of the three is shown.
void Panels(TPhasenBild& aBild, const char* aSichtbar)
{
    // Compares the text, since equal string literals need not share an address. A name that
    // matches none of the three would hide them all.
    for (const char* panel : {"PnlVorStart", "PnlVorrunde", "PnlBeendet"})
        aBild.Elemente.push_back(Zeigen(panel, qstrcmp(panel, aSichtbar) == 0));
}

// The controls of the before-start panel that the draw-your-partner discipline moves down by
// one row, so that its Monster-DYP box has the top row.
constexpr const char* kVorStartVerschoben[] = {
    "LblTeamsAngemeldet", "LblTeamanzahl", "LblTeamWarnung", "LblTischeanzahl",  "LblHinweisTische",
    "LblTischeZugeordnet", "LblRundenGeplant", "EdtRundenanzahl", "LblHinweisRunden", "BtnTeams",
    "BtnTische",          "BtnStarten",       "CBxMeldungenInfo"};
// The row pitch of the templates: the first row is at 8 and the second at 30. Moving everything
// down by 22 frees the row at 8.
constexpr int kDYPVersatz = 22;

// Starts with the picture of an ordinary discipline, then appends the differences for
// draw-your-partner and for a client. The client block comes last because it corrects height and
// positions that the earlier steps have set.
TPhasenBild VorStart(const TPhasenLage& aLage)
{
    TPhasenBild b;
    b.TitelArt = aLage.DYP ? TTitelArt::Fest : TTitelArt::Name;
    b.TitelID = aLage.DYP ? "IDS_0" : "IDS_1";
    b.Elemente = {Text("LblTeamsAngemeldet", "IDS_2"), Text("LblTischeZugeordnet", "IDS_4"),
                  Text("LblRundenGeplant", "IDS_11"),  Text("BtnTeams", "IDS_13"),
                  Text("BtnTische", "IDS_14"),         Text("BtnStarten", "IDS_15"),
                  Text("CBxMeldungenInfo", "IDS_18")};
    // The information box needs both conditions. Without it the panel is 23 lower in height, 150
    // instead of 173.
    const bool info = aLage.InfoSichtbar && !aLage.MultiTable;
    b.Hoehe = info ? 173 : 150;
    b.Elemente.push_back(Zeigen("CBxMeldungenInfo", info));
    Panels(b, "PnlVorStart");
    b.Elemente.push_back({"BtnStarten", std::nullopt, std::nullopt, std::nullopt, nullptr, TAktiv::Startbar});
    b.Start = TStartBefehl::Starten;
    // Every moved control at its place, so that the phase called twice lays out as once.
    const int versatz = aLage.DYP ? kDYPVersatz : 0;
    for (const char* name : kVorStartVerschoben) {
        // Measured from the template and not from the current place, so repeated calls do not add
        // up. The lookup returns null for an unknown name and is dereferenced unchecked, so each
        // name in the list needs a template.
        const QRect lage = SteuerelementVorlage(QString::fromLatin1(name))->Lage;
        b.Elemente.push_back(Nach(name, lage.left(), lage.top() + versatz));
    }
    if (aLage.DYP) {
        // Grows by the same row the controls moved: 173 becomes 195, and 150 becomes 172.
        b.Hoehe += kDYPVersatz;
        b.Elemente.push_back(Text("CBxMonsterDYP", "IDS_19"));
        // Replaces IDS_2 from the start of the list; placed before that entry, it would be
        // overridden by it.
        b.Elemente.push_back(Text("LblTeamsAngemeldet", "IDS_102"));
        b.Elemente.push_back(Text("LblTeamWarnung", "IDS_3"));
        b.Elemente.push_back(Text("BtnTeams", "IDS_59"));
        // Before the draw this button draws the teams, so it takes another caption, and its
        // enabling follows Losbar instead of Startbar.
        b.Elemente.push_back({"BtnStarten", std::nullopt, std::nullopt, std::nullopt, "IDS_109", TAktiv::Losbar});
        b.Elemente.push_back(Zeigen("CBxMonsterDYP", true));
        // The Monster-DYP box then decides the start command and the visible round controls.
        b.Start = TStartBefehl::Unveraendert;
    }
    if (aLage.Client) {
        // With the button row gone, the height shrinks by 40 and the information box moves up by
        // as much: 120 - 40 = 80, or 102 with the extra draw-your-partner row. This must follow
        // the loop above, which puts the box at 120 or 142.
        Verstecke(b, {"BtnTeams", "BtnTische", "BtnStarten"});
        b.Elemente.push_back({"CBxMonsterDYP", std::nullopt, std::nullopt, std::nullopt, nullptr, TAktiv::Nein});
        b.EditsNurLesen = true;
        b.Hoehe -= 40;
        b.Elemente.push_back(Nach("CBxMeldungenInfo", 16, aLage.DYP ? 102 : 80));
    }
    return b;
}

// Takes the whole before-start picture, including the row offset and the client changes, and
// appends what the draw has altered. Changes to VorStart therefore show up here as well.
TPhasenBild DYPGelost(const TPhasenLage& aLage)
{
    TPhasenBild b = VorStart(aLage);
    b.TitelArt = TTitelArt::Fest;
    b.TitelID = "IDS_144";
    // Back to the team caption, since VorStart gave the label IDS_102 for the undrawn state.
    b.Elemente.push_back(Text("LblTeamsAngemeldet", "IDS_2"));
    b.Elemente.push_back(Zeigen("LblTeamWarnung", false));
    b.Elemente.push_back({"BtnStarten", std::nullopt, std::nullopt, std::nullopt, "IDS_15", TAktiv::Startbar});
    // The registrations button is hidden once the teams are drawn; its caption is reset all the
    // same for a later phase.
    b.Elemente.push_back({"BtnTeams", false, std::nullopt, std::nullopt, "IDS_13", TAktiv::Unveraendert});
    // Drawn teams are not played as a Monster-DYP: the box keeps its tick and takes no click.
    b.Elemente.push_back({"CBxMonsterDYP", std::nullopt, std::nullopt, std::nullopt, nullptr, TAktiv::Nein});
    // The planned rounds count teams again.
    for (const char* name : {"LblRundenGeplant", "EdtRundenanzahl", "LblHinweisRunden"})
        b.Elemente.push_back(Zeigen(name, true));
    // VorStart leaves the command undecided for a draw-your-partner discipline. After the draw it
    // is the normal start, whatever the Monster-DYP box says.
    b.Start = TStartBefehl::Starten;
    if (aLage.Client)
        Verstecke(b, {"BtnStarten"});
    return b;
}

// The part shared by the group, Monster-DYP and normal preliminaries. Callers run it early and
// append their own entries afterwards.
void LaufendGemeinsam(TPhasenBild& aBild)
{
    Panels(aBild, "PnlVorrunde");
    for (const char* name : {"LblAktuelleRunde", "LblAktuelleRundennummer", "LblSpiele", "LblAnzahlSpiele",
                             "LblTische", "LblTischeanzahl2"})
        aBild.Elemente.push_back(Zeigen(name, true));
    // The knock-out phases move the match total to the top row at 8, and VorKORunde changes its
    // caption. Place and text are therefore set again here, not assumed.
    aBild.Elemente.push_back(Nach("LblSpiele", 16, 27));
    aBild.Elemente.push_back(Nach("LblAnzahlSpiele", 225, 27));
    aBild.Elemente.push_back(Text("LblSpiele", "IDS_27"));
}

// Besides showing its controls, this phase restores the places, width and captions that other
// phases change, so it does not depend on which phase came before.
TPhasenBild Laeuft(const TPhasenLage& aLage)
{
    TPhasenBild b;
    b.TitelID = "IDS_111";
    // The client case is tested first, because a client has no new-round button and
    // NeueRundeSichtbar must not enlarge its panel. Elsewhere the button's row from 185 to 210
    // costs 30 more.
    b.Hoehe = aLage.Client ? 140 : (aLage.NeueRundeSichtbar ? 240 : 210);
    LaufendGemeinsam(b);
    for (const char* name : {"LblMaxRunden", "LblMaxRunden2", "EdtMaxRunden", "UpDownRunden", "CBxVorzeitigesLosen",
                             "BtnTabelle", "BtnTische2", "BtnVorrundenBeenden"})
        b.Elemente.push_back(Zeigen(name, true));
    b.Elemente.push_back(Text("LblMaxRunden", "IDS_35"));
    b.Elemente.push_back(Nach("EdtMaxRunden", 136, 62));
    b.Elemente.push_back(Nach("BtnTabelle", 16, 154));
    b.Elemente.push_back(Nach("BtnTische2", 89, 154));
    // Width 120 is stated because GruppenLaeuft widens the same button to 145.
    b.Elemente.push_back({"BtnVorrundenBeenden", std::nullopt, QPoint(145, 154), 120, "IDS_55", TAktiv::FlagVorrundenBeenden});
    b.Elemente.push_back({"BtnNeueRunde", aLage.NeueRundeSichtbar, QPoint(145, 185), std::nullopt, "IDS_58",
                          TAktiv::FlagNeueRunde});
    b.Elemente.push_back(Nach("CBxAutomatischeTischlosung", 16, 108));
    if (aLage.Client) {
        // Comes after the entries above that show some of these controls, among them BtnNeueRunde
        // when NeueRundeSichtbar is set.
        Verstecke(b, {"BtnVorrundenBeenden", "BtnTische2", "BtnNeueRunde", "BtnSpieler", "CBxVorzeitigesLosen",
                      "UpDownRunden", "LblMaxRunden2"});
        b.Elemente.push_back(Text("LblMaxRunden", "Runden"));
        // With the spin buttons and the hint gone, the edit moves right until its edge at 238 + 27
        // = 265 lines up with the counts at 225 + 40.
        b.Elemente.push_back(Nach("EdtMaxRunden", 238, 62));
        // Takes the place just below the edit, which ends at 62 + 21 = 83.
        b.Elemente.push_back(Nach("BtnTabelle", 16, 84));
        b.EditsNurLesen = true;
    }
    return b;
}

// Group play has no adjustable round limit, so those controls are hidden and the rest closes up:
// the tables line ends at 59, the draw box stands at 72 and the buttons at 94.
TPhasenBild GruppenLaeuft(const TPhasenLage& aLage)
{
    TPhasenBild b;
    b.TitelID = "IDS_119";
    b.Hoehe = 150;
    LaufendGemeinsam(b);
    Verstecke(b, {"LblMaxRunden", "EdtMaxRunden", "UpDownRunden", "LblMaxRunden2", "CBxVorzeitigesLosen"});
    for (const char* name : {"BtnTabelle", "BtnTische2", "BtnVorrundenBeenden"})
        b.Elemente.push_back(Zeigen(name, true));
    b.Elemente.push_back(Nach("BtnTabelle", 16, 94));
    b.Elemente.push_back(Nach("BtnTische2", 89, 94));
    // The same button as in the normal preliminaries, but with its own caption and more width;
    // Laeuft sets both back.
    b.Elemente.push_back({"BtnVorrundenBeenden", std::nullopt, QPoint(145, 94), 145, "IDS_123", TAktiv::FlagVorrundenBeenden});
    b.Elemente.push_back(Nach("CBxAutomatischeTischlosung", 16, 72));
    if (aLage.Client)
        Verstecke(b, {"BtnTische2", "BtnVorrundenBeenden"});
    return b;
}

// Has two button rows, at 112 and 144. The first ends at 137, which leaves the second clear.
TPhasenBild MonsterDYPLaeuft(const TPhasenLage& aLage)
{
    TPhasenBild b;
    b.TitelArt = TTitelArt::Fest;
    b.TitelID = "IDS_124";
    b.Hoehe = 200;
    LaufendGemeinsam(b);
    Verstecke(b, {"LblMaxRunden", "EdtMaxRunden", "UpDownRunden", "LblMaxRunden2", "CBxVorzeitigesLosen",
                  "BtnVorrundenBeenden"});
    b.Elemente.push_back(Zeigen("BtnTabelle", true));
    b.Elemente.push_back(Zeigen("BtnTische2", true));
    b.Elemente.push_back(Nach("BtnTabelle", 16, 112));
    b.Elemente.push_back(Nach("BtnTische2", 89, 112));
    // Takes the right-hand place beside BtnTische2, free because BtnVorrundenBeenden is hidden
    // here. Unlike in Laeuft, it is shown without asking NeueRundeSichtbar.
    b.Elemente.push_back({"BtnNeueRunde", true, QPoint(145, 112), std::nullopt, "IDS_128", TAktiv::FlagNeueRunde});
    b.Elemente.push_back({"BtnSpieler", true, QPoint(16, 144), std::nullopt, nullptr, TAktiv::Ja});
    b.Elemente.push_back({"BtnBeenden", true, QPoint(145, 144), std::nullopt, nullptr, TAktiv::FlagBeenden});
    b.Elemente.push_back(Nach("CBxAutomatischeTischlosung", 16, 85));
    // Leaves a client the table button alone out of the two rows.
    if (aLage.Client)
        Verstecke(b, {"BtnTische2", "BtnNeueRunde", "BtnSpieler", "BtnBeenden"});
    return b;
}

// The pause between preliminaries and knock-out rounds: just the match total and one button
// remain, so the panel shrinks to 90.
TPhasenBild VorKORunde(const TPhasenLage& aLage)
{
    TPhasenBild b;
    b.TitelID = "IDS_129";
    b.Hoehe = 90;
    Panels(b, "PnlVorrunde");
    Verstecke(b, {"LblAktuelleRunde", "LblAktuelleRundennummer", "LblMaxRunden", "LblMaxRunden2", "EdtMaxRunden",
                  "UpDownRunden", "BtnNeueRunde", "CBxVorzeitigesLosen", "LblVorrundenEnde", "DtpVorrundenEnde",
                  "LblUhr", "LblTische", "LblTischeanzahl2", "CBxAutomatischeTischlosung", "BtnTabelle",
                  "BtnTische2"});
    // The round line is hidden, so the match total moves up into its row at 8.
    b.Elemente.push_back({"LblSpiele", true, QPoint(16, 8), std::nullopt, "IDS_131", TAktiv::Unveraendert});
    b.Elemente.push_back({"LblAnzahlSpiele", true, QPoint(225, 8), std::nullopt, nullptr, TAktiv::Unveraendert});
    // Multi-table mode alone does not hide the button; it takes category 5 as well. For a client
    // it is hidden in any case.
    const bool endrunde = !(aLage.MultiTable && aLage.Kategorie5) && !aLage.Client;
    // The button that ended the preliminaries now starts the final round, with a new caption and
    // its own enabling rule.
    b.Elemente.push_back({"BtnVorrundenBeenden", endrunde, QPoint(145, 37), std::nullopt, "IDS_132",
                          TAktiv::EndrundeStartbar});
    b.Elemente.push_back(Nach("BtnTabelle", 66, 37));
    return b;
}

TPhasenBild KORundeLaeuft(const TPhasenLage& aLage)
{
    TPhasenBild b;
    b.TitelArt = TTitelArt::Kurzname;
    b.TitelID = "IDS_134";
    // Rookie is tested before amateur because its row is the lowest. The rows have fixed places
    // and do not close up, so with a rookie but no amateur round the height is still 364 and the
    // row at 157 stays empty.
    b.Hoehe = aLage.RookieKO ? 364 : (aLage.AmateurKO ? 276 : 190);
    if (aLage.DYP) {
        // MonsterDYPLaeuft shows and enables these buttons. The general list below hides only
        // BtnNeueRunde of them, so the other two must be dealt with here.
        for (const char* name : {"BtnNeueRunde", "BtnSpieler", "BtnBeenden"})
            b.Elemente.push_back({name, false, std::nullopt, std::nullopt, nullptr, TAktiv::Nein});
    }
    Panels(b, "PnlVorrunde");
    Verstecke(b, {"LblAktuelleRunde", "LblAktuelleRundennummer", "LblMaxRunden", "LblMaxRunden2", "EdtMaxRunden",
                  "UpDownRunden", "BtnTabelle", "BtnVorrundenBeenden", "BtnNeueRunde", "CBxVorzeitigesLosen",
                  "LblVorrundenEnde", "DtpVorrundenEnde", "LblUhr", "BtnTische2", "CBxAutomatischeTischlosung"});
    b.Elemente.push_back(Nach("CBxAutomatischeTischlosung", 16, 46));
    // The totals keep their visibility.
    b.Elemente.push_back({"LblSpiele", std::nullopt, QPoint(16, 8), std::nullopt, "IDS_27", TAktiv::Unveraendert});
    b.Elemente.push_back(Nach("LblAnzahlSpiele", 225, 8));
    b.Elemente.push_back({"LblTische", std::nullopt, QPoint(16, 27), std::nullopt, "IDS_30", TAktiv::Unveraendert});
    b.Elemente.push_back(Nach("LblTischeanzahl2", 225, 27));
    // Writes a state for the whole row even when it is not wanted, so a row shown by an earlier
    // call disappears again.
    const auto zeile = [&b](const char* aLabel, const char* const (&aNamen)[6], bool aSichtbar) {
        b.Elemente.push_back(Zeigen(aLabel, aSichtbar));
        for (const char* name : aNamen)
            b.Elemente.push_back(Zeigen(name, aSichtbar));
    };
    zeile("LblProfiRunde", kProfi, true);
    zeile("LblAmateurRunde", kAmateur, aLage.AmateurKO);
    zeile("LblRookieRunde", kRookie, aLage.RookieKO);
    // Index 4 is each row's table button. The step has to follow the three calls above, which show
    // it together with its row; the plan buttons at index 5 stay.
    if (aLage.Client)
        Verstecke(b, {kProfi[4], kAmateur[4], kRookie[4]});
    return b;
}

// The picture is the same whatever the situation, so the parameter is unused and merely keeps the
// builders' signatures alike.
TPhasenBild Beendet(const TPhasenLage& /*aLage*/)
{
    TPhasenBild b;
    b.TitelArt = TTitelArt::Kurzname;
    b.TitelID = "IDS_133";
    // The finished panel starts at 21 and is 30 high, which gives 51.
    b.Hoehe = 51;
    Panels(b, "PnlBeendet");
    return b;
}

} // namespace

const std::vector<TSteuerelementVorlage>& SteuerelementVorlagen()
{
    // Built on the first call and constant from then on, so pointers into the list stay valid
    // until the program ends.
    static const std::vector<TSteuerelementVorlage> vorlagen = BaueVorlagen();
    return vorlagen;
}

// Searches the list from the front for an exact, case-sensitive match. The result points into the
// static list and must not be deleted; an unknown name gives null.
const TSteuerelementVorlage* SteuerelementVorlage(const QString& aName)
{
    const auto& vorlagen = SteuerelementVorlagen();
    const auto it = std::find_if(vorlagen.begin(), vorlagen.end(),
                                 [&](const TSteuerelementVorlage& v) { return aName == QLatin1String(v.Name); });
    return it == vorlagen.end() ? nullptr : &*it;
}

TPhasenBild Phasenbild(const TPhasenLage& aLage)
{
    // Has no default, so a compiler can warn when a new phase lacks a case. A value outside the
    // enum falls through to the empty picture below.
    switch (aLage.Phase) {
    case TPhase::VorStart:
        return VorStart(aLage);
    case TPhase::DYPGelost:
        return DYPGelost(aLage);
    case TPhase::Laeuft:
        return Laeuft(aLage);
    case TPhase::GruppenLaeuft:
        return GruppenLaeuft(aLage);
    case TPhase::MonsterDYPLaeuft:
        return MonsterDYPLaeuft(aLage);
    case TPhase::VorKORunde:
        return VorKORunde(aLage);
    case TPhase::KORundeLaeuft:
        return KORundeLaeuft(aLage);
    case TPhase::Beendet:
        return Beendet(aLage);
    }
    return {};
}

QString Hinweis(const QStringList& aTeile)
{
    // The parts "a" and "b" become "(a b)"; an empty list still gives "()".
    return QLatin1Char('(') + aTeile.join(QLatin1Char(' ')) + QLatin1Char(')');
}

// Before the draw aTeams counts single entries, two of which form a team. 10 entries then make 5
// pairs, at most 2 suggested tables and 4 rounds.
TVorStartZahlen VorStartZahlen(int aTeams, int aTischeZugeordnet, int aTischeGesamt, bool aDYPVorLosen,
                               bool aMonsterDYP)
{
    TVorStartZahlen z;
    const int paare = aDYPVorLosen ? aTeams / 2 : aTeams;
    // A match needs two teams, or four undrawn entries. The integer division drops the remainder:
    // 9 teams suggest 4 tables, or fewer if fewer exist.
    z.TischeHinweis = std::min(aTischeGesamt, aDYPVorLosen ? aTeams / 4 : aTeams / 2);
    // The preset stops at 7 while the hint shows the full number: 12 teams give 7 planned and 11
    // in the hint. The lower bound of 0 catches an empty list, where paare - 1 is -1.
    z.Rundenanzahl = std::clamp(paare - 1, 0, 7);
    z.RundenHinweis = std::max(0, paare - 1);
    // The draw needs no tables yet, but an even number of entries unless Monster-DYP is chosen.
    // The real start needs at least one assigned table and accepts an odd number of teams.
    if (aDYPVorLosen)
        z.Startbar = aTeams >= 2 && (aTeams % 2 == 0 || aMonsterDYP);
    else
        z.Startbar = aTeams >= 2 && aTischeZugeordnet > 0;
    return z;
}

int MaxRundenObergrenze(int aTeams)
{
    // The rounds a full round robin takes: an even count gives one less, an odd count the count
    // itself because one team sits out each round. Both 7 and 8 teams give 7; 0 teams give -1.
    return aTeams + aTeams % 2 - 1;
}

// Keeps the wished limit from falling below the rounds already there, plus one if the next is to
// be played. With 8 teams and 3 rounds, a wish of 10 becomes 7, and a wish of 2 becomes 3, or 4
// with the next round.
int BegrenzeMaxRunden(int aWunsch, int aTeams, int aVorrunden, bool aNaechsteMitSpielen)
{
    const int untergrenze = aVorrunden + (aNaechsteMitSpielen ? 1 : 0);
    // The lower bound is applied last and wins a conflict: 8 teams with 7 rounds and one more to
    // play give 8, above the upper limit of 7. std::clamp would not do, as it requires the lower
    // bound not to exceed the upper.
    return std::max(untergrenze, std::min(aWunsch, MaxRundenObergrenze(aTeams)));
}
