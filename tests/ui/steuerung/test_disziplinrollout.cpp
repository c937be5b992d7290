// The discipline control panel offscreen: every phase for the data owner and the client against
// the values it must show (visibility, place, caption, enabled state, height, title), the same
// picture after a language switch back and forth, the role test of its commands, the
// draw-your-partner start, the maximum of Swiss rounds and the lock of the standings.

#include "steuerungfixture.h"

#include <QCheckBox>
#include <QToolButton>
#include <QPushButton>
#include <QStyle>

#include "engines/tbackupcontroller.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "model/tspiel.h"
#include "ui/main/frame/tfrmdisziplin.h"
#include "ui/main/steuerung/trollout.h"

namespace {

// One expected control: -1 leaves the enabled state unchecked, a null text the caption.
struct Soll {
    const char* Name;
    bool Sichtbar;
    // A default rectangle, written {} in the table, is a null QRect and leaves the geometry
    // unchecked. That allows a row to ask only whether a control is hidden.
    QRect Lage;
    const char* Text = nullptr;
    int Aktiv = -1;
};

// One row of the phase table. Client and DYP choose the set-up that the test builds before it
// enters Phase; Hoehe is compared both with the height the panel remembers and with the height the
// widget really has. Name becomes part of the test's name and of the picture's file name, so it
// must be unique and consist of letters, digits and underscores.
struct PhasenFall {
    const char* Name;
    TPhase Phase;
    bool Client;
    bool DYP;
    int Hoehe;
    const char* Titel;
    std::vector<Soll> Elemente;
};

// Joins the shared fixture with the table row that GetParam() returns. GoogleTest creates a new
// fixture object for each row, so no panel, tournament or clock carries over from one row to the
// next.
class PhasenTest : public SteuerungTest, public ::testing::WithParamInterface<PhasenFall>
{
};

// Brings the panel into a phase through the setter of that phase. VorStart needs no call because
// Panel() has already ended with SetVorStart(); for the same reason this function cannot bring a
// panel back from a later phase. A value without a case of its own would leave the panel as it is.
void SetzePhase(TDisziplinRollOut& aPanel, TPhase aPhase)
{
    switch (aPhase) {
    case TPhase::VorStart:
        break;
    case TPhase::DYPGelost:
        aPanel.SetDYPGelost();
        break;
    case TPhase::Laeuft:
        aPanel.SetLaeuft();
        break;
    case TPhase::GruppenLaeuft:
        aPanel.SetGruppenLaeuft();
        break;
    case TPhase::MonsterDYPLaeuft:
        aPanel.SetMonsterDYPLaeuft();
        break;
    case TPhase::VorKORunde:
        aPanel.SetVorKORunde();
        break;
    case TPhase::KORundeLaeuft:
        aPanel.SetKORundeLaeuft();
        break;
    case TPhase::Beendet:
        aPanel.SetBeendet();
        break;
    }
}

TEST_P(PhasenTest, SichtbarkeitLageTextUndZustandWieEntworfenAuchNachZweiSprachwechseln)
{
    const PhasenFall& f = GetParam();
    // The role comes before everything else because Panel() runs SetVorStart(), which lays the
    // page out for the owner or for the client. The discipline must follow before Teams() and
    // Tische(), as both work on FDisziplin.
    Client(f.Client);
    if (f.DYP) {
        // Only the round system is set here, not the MonsterDYP flag. The rows for the phase
        // before the start accordingly expect "Losen" on the start button and a warning about the
        // odd number.
        Disziplin(TDisziplin::SlotDY, TDisziplin::SystemMonsterDYP);
        // Seven is odd on purpose: the rows expect "UNGERADE!" and a locked "Losen" button. An
        // even number would change both, and the expected caption "7" as well.
        Teams(7, true);
    } else {
        Disziplin(0);
        Teams(9);
    }
    Tische(3);
    // A professional and a newcomer bracket, no amateur one.
    FDisziplin->SetKORunde(TKORunde::Profi, std::make_unique<TSingleKO>(FDisziplin->ID(), TKORunde::Profi));
    // With the middle bracket absent, the KO rows show that the places do not close up: the first
    // bracket's label stands at y 69, the hidden one keeps 157, and this one stays at 243.
    FDisziplin->SetKORunde(TKORunde::Rookie, std::make_unique<TSingleKO>(FDisziplin->ID(), TKORunde::Rookie));
    TDisziplinRollOut& panel = Panel();
    SetzePhase(panel, f.Phase);

    // PanelHeight() is the height for the expanded state and height() the one the widget has now.
    // They agree here because Panel() has expanded the panel; a collapsed one would differ.
    EXPECT_EQ(panel.PanelHeight(), f.Hoehe);
    EXPECT_EQ(panel.height(), f.Hoehe);
    EXPECT_EQ(panel.Titel(), QString::fromUtf8(f.Titel));
    // Only the controls named in the row are compared with fixed values. A control that the row
    // leaves out is covered just by the snapshot comparisons further down.
    for (const Soll& s : f.Elemente) {
        const TElementBild ist = Bild(QString::fromLatin1(s.Name));
        EXPECT_EQ(ist.Sichtbar, s.Sichtbar) << s.Name;
        if (!s.Lage.isNull()) {
            // A check box's or a button's text wins over its designed width: it may be wider,
            // never narrower.
            if (QByteArray(s.Name).startsWith("CBx") || QByteArray(s.Name).startsWith("Btn")) {
                EXPECT_EQ(ist.Lage.topLeft(), s.Lage.topLeft()) << s.Name;
                EXPECT_EQ(ist.Lage.height(), s.Lage.height()) << s.Name;
                EXPECT_GE(ist.Lage.width(), s.Lage.width()) << s.Name;
            } else {
                EXPECT_EQ(ist.Lage, s.Lage) << s.Name;
            }
        }
        if (s.Text) {
            EXPECT_EQ(ist.Text, QString::fromUtf8(s.Text)) << s.Name;
        }
        if (s.Aktiv >= 0) {
            EXPECT_EQ(ist.Aktiv, s.Aktiv == 1) << s.Name;
        }
    }
    Bildschirmfoto(panel, QStringLiteral("rollout_%1.png").arg(QString::fromLatin1(f.Name)));

    // Called again, and after English and back, every control stands where it stood.
    const std::vector<TElementBild> vorher = Schnappschuss();
    SetzePhase(panel, f.Phase);
    EXPECT_EQ(Schnappschuss(), vorher);
    FTranslation.SetSprache(TSprache::Englisch);
    panel.Translate();
    const std::vector<TElementBild> englisch = Schnappschuss();
    Bildschirmfoto(panel, QStringLiteral("rollout_%1_en.png").arg(QString::fromLatin1(f.Name)));
    // Must stop the test on a difference, since the loop below uses one index for both lists and
    // would otherwise read past the end of the shorter one.
    ASSERT_EQ(englisch.size(), vorher.size());
    for (std::size_t i = 0; i < vorher.size(); ++i) {
        // Texts are left out of the loop, as they are meant to change with the language. The last
        // entry is the panel itself: its rectangle carries PanelHeight() and its name starts with
        // neither prefix, so it takes the strict branch and proves that the language does not
        // alter the height.
        EXPECT_EQ(englisch[i].Sichtbar, vorher[i].Sichtbar) << vorher[i];
        // Check boxes and buttons take their text's width in each language; everything else
        // stands still.
        if (englisch[i].Name.startsWith(QStringLiteral("CBx")) || englisch[i].Name.startsWith(QStringLiteral("Btn"))) {
            EXPECT_EQ(englisch[i].Lage.topLeft(), vorher[i].Lage.topLeft()) << vorher[i];
            EXPECT_EQ(englisch[i].Lage.height(), vorher[i].Lage.height()) << vorher[i];
        } else {
            EXPECT_EQ(englisch[i].Lage, vorher[i].Lage) << vorher[i];
        }
        EXPECT_EQ(englisch[i].Aktiv, vorher[i].Aktiv) << vorher[i];
    }
    FTranslation.SetSprache(TSprache::Deutsch);
    panel.Translate();
    // The second call checks that translating is repeatable. A step that moved or widened a
    // control relative to its present place, and not to its designed one, would add up here and
    // break the comparison with the first snapshot.
    panel.Translate();
    EXPECT_EQ(Schnappschuss(), vorher);
}

// The figures follow from the set-up in the test body: 9 teams or 7 players, and 3 tables.
// Changing those means changing captions such as "9" or "3 / 0". Before the start the layouts are
// shifted copies of each other: the DYP page puts its box on top and moves everything below down
// by 22, so the buttons go from 88 to 110 and the height from 150 to 172. A client lacks the
// button row and is 40 lower, 150 to 110 and 172 to 132. Hidden controls may still carry a
// rectangle, which is then checked too.
const PhasenFall kPhasen[] = {
    {"VorStart", TPhase::VorStart, false, false, 150, "OD (nicht gestartet)",
     {{"PnlVorStart", true, {}},
      {"PnlVorrunde", false, {}},
      {"LblTeamsAngemeldet", true, QRect(16, 8, 120, 13), "Teams angemeldet:"},
      {"LblTeamanzahl", true, QRect(142, 8, 25, 13), "9"},
      {"LblTischeanzahl", true, QRect(142, 30, 25, 13), "3"},
      {"LblHinweisTische", true, QRect(184, 30, 89, 13), "(max. 3 Tische)"},
      {"EdtRundenanzahl", true, QRect(142, 49, 27, 21), "7"},
      {"LblHinweisRunden", true, QRect(184, 52, 89, 13), "(max. 8 Runden)"},
      {"BtnTeams", true, QRect(16, 88, 75, 25), "Teams", 1},
      {"BtnTische", true, QRect(97, 88, 75, 25), "Tische", 1},
      {"BtnStarten", true, QRect(178, 88, 75, 25), "Starten", 1},
      {"CBxMeldungenInfo", false, QRect(16, 120, 250, 17)},
      {"CBxMonsterDYP", false, {}},
      {"LblTeamWarnung", false, {}}}},
    {"VorStartClient", TPhase::VorStart, true, false, 110, "OD (nicht gestartet)",
     {{"BtnTeams", false, {}},
      {"BtnTische", false, {}},
      {"BtnStarten", false, {}},
      {"LblTeamanzahl", true, QRect(142, 8, 25, 13), "9"},
      {"EdtRundenanzahl", true, QRect(142, 49, 27, 21), "7"},
      {"CBxMeldungenInfo", false, QRect(16, 80, 250, 17)}}},
    {"VorStartDYP", TPhase::VorStart, false, true, 172, "DYP (nicht gelost)",
     {{"CBxMonsterDYP", true, QRect(16, 8, 250, 17), "Monster-DYP", 1},
      {"LblTeamsAngemeldet", true, QRect(16, 30, 120, 13), "Spieler angemeldet:"},
      {"LblTeamanzahl", true, QRect(142, 30, 25, 13), "7"},
      {"LblTeamWarnung", true, QRect(184, 30, 89, 13), "UNGERADE!"},
      {"LblHinweisTische", true, QRect(184, 52, 89, 13), "(max. 1 Tische)"},
      {"EdtRundenanzahl", true, QRect(142, 71, 27, 21), "2"},
      {"BtnTeams", true, QRect(16, 110, 75, 25), "Spieler"},
      {"BtnStarten", true, QRect(178, 110, 75, 25), "Losen", 0},
      {"CBxMeldungenInfo", false, QRect(16, 142, 250, 17)}}},
    {"VorStartDYPClient", TPhase::VorStart, true, true, 132, "DYP (nicht gelost)",
     {{"CBxMonsterDYP", true, QRect(16, 8, 250, 17), "Monster-DYP", 0},
      {"BtnTeams", false, {}},
      {"BtnStarten", false, {}},
      {"CBxMeldungenInfo", false, QRect(16, 102, 250, 17)}}},
    {"Laeuft", TPhase::Laeuft, false, false, 210, "OD (Vorrunde läuft)",
     {{"PnlVorStart", false, {}},
      {"PnlVorrunde", true, {}},
      {"LblAktuelleRundennummer", true, QRect(225, 8, 40, 13), "1"},
      {"LblAnzahlSpiele", true, QRect(225, 27, 40, 13), "0 / 0"},
      {"LblTischeanzahl2", true, QRect(225, 46, 40, 13), "3 / 0"},
      {"LblMaxRunden", true, QRect(16, 65, 120, 13), "Runden (maximal):"},
      {"EdtMaxRunden", true, QRect(136, 62, 27, 21), "3"},
      {"UpDownRunden", true, QRect(163, 62, 17, 21)},
      {"LblMaxRunden2", true, QRect(184, 65, 89, 13), "(max. 9 Runden)"},
      {"CBxVorzeitigesLosen", true, QRect(16, 131, 170, 17)},
      {"BtnTabelle", true, QRect(16, 154, 67, 25), "Tabelle", 1},
      {"BtnTische2", true, QRect(89, 154, 50, 25), "Tische", 1},
      {"BtnVorrundenBeenden", true, QRect(145, 154, 120, 25), "Vorrunden beenden", 0},
      {"BtnNeueRunde", false, QRect(145, 185, 120, 25)},
      {"CBxAutomatischeTischlosung", false, QRect(16, 108, 163, 17)}}},
    {"LaeuftClient", TPhase::Laeuft, true, false, 140, "OD (Vorrunde läuft)",
     {{"LblMaxRunden", true, QRect(16, 65, 120, 13), "Runden"},
      {"EdtMaxRunden", true, QRect(238, 62, 27, 21), "3"},
      {"BtnTabelle", true, QRect(16, 84, 67, 25), "Tabelle"},
      {"BtnVorrundenBeenden", false, {}},
      {"BtnTische2", false, {}},
      {"BtnNeueRunde", false, {}},
      {"BtnSpieler", false, {}},
      {"CBxVorzeitigesLosen", false, {}},
      {"UpDownRunden", false, {}},
      {"LblMaxRunden2", false, {}}}},
    // "Gruppenspiele beenden" does not fit beside the other two buttons: it takes a row of its
    // own below them, and the panel is one row higher than designed (150).
    {"Gruppen", TPhase::GruppenLaeuft, false, false, 178, "OD (Gruppenspiele laufen)",
     {{"LblMaxRunden", false, {}},
      {"EdtMaxRunden", false, {}},
      {"UpDownRunden", false, {}},
      {"LblMaxRunden2", false, {}},
      {"CBxVorzeitigesLosen", false, {}},
      {"BtnTabelle", true, QRect(16, 94, 67, 25)},
      {"BtnTische2", true, QRect(89, 94, 50, 25)},
      {"BtnVorrundenBeenden", true, QRect(16, 125, 145, 25), "Gruppenspiele beenden", 0},
      {"CBxAutomatischeTischlosung", false, QRect(16, 72, 163, 17)}}},
    {"GruppenClient", TPhase::GruppenLaeuft, true, false, 150, "OD (Gruppenspiele laufen)",
     {{"BtnTabelle", true, QRect(16, 94, 67, 25)}, {"BtnTische2", false, {}}, {"BtnVorrundenBeenden", false, {}}}},
    {"MonsterDYP", TPhase::MonsterDYPLaeuft, false, true, 200, "Monster-DYP (Vorrunde läuft)",
     {{"BtnTabelle", true, QRect(16, 112, 67, 25)},
      {"BtnTische2", true, QRect(89, 112, 50, 25)},
      {"BtnNeueRunde", true, QRect(145, 112, 120, 25), "Neue Runde losen", 1},
      {"BtnSpieler", true, QRect(16, 144, 57, 25), "Spieler", 1},
      {"BtnBeenden", true, QRect(145, 144, 120, 25), "Beenden", 0},
      {"BtnVorrundenBeenden", false, {}},
      {"EdtMaxRunden", false, {}},
      {"CBxAutomatischeTischlosung", false, QRect(16, 85, 163, 17)}}},
    {"MonsterDYPClient", TPhase::MonsterDYPLaeuft, true, true, 200, "Monster-DYP (Vorrunde läuft)",
     {{"BtnTabelle", true, QRect(16, 112, 67, 25)},
      {"BtnTische2", false, {}},
      {"BtnNeueRunde", false, {}},
      {"BtnSpieler", false, {}},
      {"BtnBeenden", false, {}}}},
    {"VorKORunde", TPhase::VorKORunde, false, false, 90, "OD (Vorrunde beendet)",
     {{"LblSpiele", true, QRect(16, 8, 193, 13), "Teams: "},
      {"LblAnzahlSpiele", true, QRect(225, 8, 40, 13), "9"},
      {"BtnVorrundenBeenden", true, QRect(145, 37, 120, 25), "Endrunde starten", 1},
      {"BtnTabelle", false, QRect(66, 37, 67, 25)},
      {"LblAktuelleRunde", false, {}},
      {"LblTische", false, {}},
      {"BtnTische2", false, {}},
      {"BtnNeueRunde", false, {}}}},
    {"VorKORundeClient", TPhase::VorKORunde, true, false, 90, "OD (Vorrunde beendet)",
     {{"LblAnzahlSpiele", true, QRect(225, 8, 40, 13), "9"}, {"BtnVorrundenBeenden", false, {}}}},
    {"KORunde", TPhase::KORundeLaeuft, false, false, 364, "OD (KO-Runde läuft)",
     {{"LblSpiele", true, QRect(16, 8, 193, 13), "Spiele (laufend / ausstehend):"},
      {"LblTische", true, QRect(16, 27, 193, 13), "Tische (frei / belegt):"},
      {"LblProfiRunde", true, QRect(8, 69, 120, 13), "Profirunde"},
      {"LblSpieleAnzahlProfiKO", true, QRect(225, 88, 40, 13)},
      {"BtnTischeProfiKO", true, QRect(124, 126, 50, 25), "Tische"},
      {"BtnPlanProfiKO", true, QRect(180, 126, 75, 25), "Turnierplan"},
      {"LblAmateurRunde", false, QRect(8, 157, 120, 13)},
      {"BtnTischeAmateurKO", false, {}},
      {"LblRookieRunde", true, QRect(8, 243, 120, 13), "Neulingerunde"},
      {"BtnPlanRookieKO", true, QRect(180, 300, 75, 25)},
      {"BtnVorrundenBeenden", false, {}},
      {"BtnTabelle", false, {}},
      {"CBxAutomatischeTischlosung", false, QRect(16, 46, 163, 17)}}},
    {"KORundeClient", TPhase::KORundeLaeuft, true, false, 364, "OD (KO-Runde läuft)",
     {{"BtnTischeProfiKO", false, {}}, {"BtnTischeRookieKO", false, {}}, {"BtnPlanProfiKO", true, {}}}},
    {"KORundeDYP", TPhase::KORundeLaeuft, false, true, 364, "DYP (KO-Runde läuft)",
     {{"BtnNeueRunde", false, {}, nullptr, 0}, {"BtnSpieler", false, {}, nullptr, 0}, {"BtnBeenden", false, {}, nullptr, 0}}},
    {"Beendet", TPhase::Beendet, false, false, 51, "OD (Beendet)",
     {{"PnlBeendet", true, {}},
      {"PnlVorrunde", false, {}},
      {"PnlVorStart", false, {}},
      {"CBxPlatzierungenInfo", true, QRect(16, 5, 250, 17), "Endplatzierungen im Infofenster anzeigen"}}},
};

// The generator names each test after its row, so a failure reads PhasenTest with "VorStartDYP" at
// its end and not with a bare index. Such a name also selects a single row in a test filter.
INSTANTIATE_TEST_SUITE_P(Phasen, PhasenTest, ::testing::ValuesIn(kPhasen),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

TEST_F(SteuerungTest, ImMultitableTurnierTraegtEineKategorie5VorrundeDenLangenNamen)
{
    // The flag and the category are both in place before Panel() builds the title. The title then
    // uses the long name from SetBezeichnungLang() where the other tests see the short "OD".
    FDaten->Turnier()->SetMultiTableTurnier(true);
    Disziplin(13)->SetKategorie(5);
    Teams(4);
    TDisziplinRollOut& panel = Panel();
    EXPECT_EQ(panel.Titel(), QStringLiteral("Offenes Doppel (nicht gestartet)"));
    panel.SetVorKORunde();
    EXPECT_EQ(panel.Titel(), QStringLiteral("Offenes Doppel (Vorrunde beendet)"));
    // A multitable preliminary hands its standings on; it starts no knock-out rounds itself.
    EXPECT_TRUE(panel.Element("BtnVorrundenBeenden")->isHidden());
    // The discipline is unchanged, yet the title returns to the short name: the long one belongs
    // to the phases up to the end of the preliminaries, so the choice depends on the phase as well
    // as on the category.
    panel.SetKORundeLaeuft();
    EXPECT_EQ(panel.Titel(), QStringLiteral("OD (KO-Runde läuft)"));
}

TEST_F(SteuerungTest, TitelUndTexteAufEnglisch)
{
    Disziplin(0);
    Teams(4);
    Tische(1);
    // Chosen before the panel exists, so the texts must come out in English from building the
    // panel alone, without a call to Translate().
    FTranslation.SetSprache(TSprache::Englisch);
    TDisziplinRollOut& panel = Panel();
    EXPECT_EQ(panel.Titel(), QStringLiteral("OD (not started)"));
    EXPECT_EQ(Bild(QStringLiteral("BtnStarten")).Text, QStringLiteral("Start"));
    // The number is put into the translated pattern, which has one form for all counts: one table
    // still reads "1 tables".
    EXPECT_EQ(Bild(QStringLiteral("LblHinweisTische")).Text, QStringLiteral("(max. 1 tables)"));
    panel.SetLaeuft();
    EXPECT_EQ(panel.Titel(), QStringLiteral("OD (Qualification running)"));
    EXPECT_EQ(Bild(QStringLiteral("BtnVorrundenBeenden")).Text, QStringLiteral("End Qualification"));
    panel.SetBeendet();
    EXPECT_EQ(Bild(QStringLiteral("CBxPlatzierungenInfo")).Text, QStringLiteral("Show final rankings on the info screen"));
    // The French phase text starts with its bracket: the name keeps its blank before it.
    FTranslation.SetSprache(TSprache::Franzoesisch);
    // There is no Translate() after the language switch. The phase setter itself has to fetch its
    // texts in the language valid at the moment of the call.
    panel.SetLaeuft();
    EXPECT_EQ(panel.Titel(), QStringLiteral("OD (Qualifications en cours)"));
    panel.SetGruppenLaeuft();
    EXPECT_EQ(panel.Titel(), QStringLiteral("OD (Matchs de poules en cours)"));
    FTranslation.SetSprache(TSprache::Deutsch);
}

// The running panel's check boxes take the width their text needs in every language, within
// the panel ("vorzeitiges Losen (falls möglich)" was cut at its designed 170 pixels).
TEST_F(SteuerungTest, KontrollkaestchenZeigenIhrenGanzenText)
{
    Disziplin(0);
    Teams(4);
    Tische(1);
    TDisziplinRollOut& panel = Panel();
    panel.SetLaeuft();
    // One panel runs through all the languages in turn, so a width left over from the previous
    // text would show up as well as a wrong first layout.
    for (TSprache sprache : {TSprache::Deutsch, TSprache::Englisch, TSprache::Franzoesisch}) {
        FTranslation.SetSprache(sprache);
        panel.Translate();
        auto* box = qobject_cast<QCheckBox*>(panel.Element("CBxVorzeitigesLosen"));
        ASSERT_NE(box, nullptr);
        // Adds the caption to the message of a failed check. It lives until the end of the loop
        // body, so each language reports its own text.
        SCOPED_TRACE(box->text().toStdString());
        // The size hint includes the tick box and its gap beside the text, which the bare text
        // width would leave out.
        EXPECT_GE(box->width(), box->sizeHint().width());
        // The designed width is the lower limit: a text shorter than 170 pixels must not shrink
        // the box.
        EXPECT_GE(box->width(), 170);
        // The right edge can only be judged against a parent that already has a width, hence the
        // guard.
        if (box->parentWidget()->width() > 0) {
            EXPECT_LE(box->geometry().right(), box->parentWidget()->width());
        }
    }
    FTranslation.SetSprache(TSprache::Deutsch);
}

// The buttons of every running phase show their whole caption in every language, inside the
// panel and clear of each other ("Gruppenspiele beenden" was cut at its designed 145 pixels,
// which also ran past the panel's edge).
TEST_F(SteuerungTest, KnoepfeZeigenIhrenGanzenText)
{
    Disziplin(0);
    Teams(4);
    Tische(1);
    TDisziplinRollOut& panel = Panel();
    // SetzePhase() is called on the same panel for one phase after another, so buttons that an
    // earlier phase moved or widened must be put right again by the next one.
    for (TPhase phase : {TPhase::Laeuft, TPhase::GruppenLaeuft, TPhase::VorKORunde, TPhase::KORundeLaeuft}) {
        SetzePhase(panel, phase);
        for (TSprache sprache : {TSprache::Deutsch, TSprache::Englisch, TSprache::Franzoesisch}) {
            FTranslation.SetSprache(sprache);
            panel.Translate();
            std::vector<const QPushButton*> knoepfe;
            for (const QPushButton* knopf : panel.findChildren<QPushButton*>()) {
                // isVisibleTo() also takes hidden parents into account, so buttons on a page that
                // is switched off drop out. isHidden() would look only at the button's own flag
                // and let them through. Buttons without a caption have no text that could be cut.
                if (knopf->isVisibleTo(&panel) && !knopf->text().isEmpty())
                    knoepfe.push_back(knopf);
            }
            for (const QPushButton* knopf : knoepfe) {
                // The phase appears as its number in the enumeration, followed by the button's
                // object name and caption, because the same check runs for many combinations and a
                // bare pixel value would not tell which one failed.
                SCOPED_TRACE(std::to_string(static_cast<int>(phase)) + ", " + knopf->objectName().toStdString() + ": "
                             + knopf->text().toStdString());
                // The caption and the button's margins and frame on both sides.
                const int rand = 2 * (knopf->style()->pixelMetric(QStyle::PM_ButtonMargin)
                                      + knopf->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
                // Measured from the font and the style and not from fixed pixels, so the check
                // holds whatever font the test machine uses.
                EXPECT_GE(knopf->width(), knopf->fontMetrics().horizontalAdvance(knopf->text()) + rand);
                // QRect::right() is left + width - 1. A button at x 145 with a width of 120 ends
                // at 264 and therefore needs a parent at least 265 wide.
                EXPECT_LE(knopf->geometry().right(), knopf->parentWidget()->width() - 1);
                EXPECT_LE(knopf->geometry().bottom(), knopf->parentWidget()->height() - 1);
                for (const QPushButton* andere : knoepfe) {
                    if (andere != knopf) {
                        // Geometries are relative to the direct parent, so this comparison needs
                        // buttons of a common parent. Buttons that merely touch do not intersect:
                        // one that ends at 82 and one that begins at 83 pass.
                        EXPECT_FALSE(knopf->geometry().intersects(andere->geometry())) << andere->objectName().toStdString();
                    }
                }
            }
        }
    }
    FTranslation.SetSprache(TSprache::Deutsch);
}

// A command that changes the tournament runs on the data owner and never on a client, even when
// a control that starts it is reached.
TEST_F(SteuerungTest, BefehleLaufenNurBeimDatenbesitzer)
{
    Disziplin(0);
    Teams(4);
    Tische(2);
    TDisziplinRollOut& panel = Panel();
    // The commands below write into this list by reference, while the panel lives on until
    // TearDown(). Nothing may trigger a command once this function has returned.
    QStringList gelaufen;
    TDisziplinRollOut::TBefehle befehle;
    befehle.Starten = [&](TDisziplinRollOut&) { gelaufen << QStringLiteral("Starten"); };
    befehle.Teams = [&](TDisziplinRollOut&) { gelaufen << QStringLiteral("Teams"); };
    befehle.Tische = [&](TDisziplinRollOut&) { gelaufen << QStringLiteral("Tische"); };
    befehle.VorrundenBeenden = [&](TDisziplinRollOut&) { gelaufen << QStringLiteral("VorrundenBeenden"); };
    befehle.NeueRunde = [&](TDisziplinRollOut&) { gelaufen << QStringLiteral("NeueRunde"); };
    // The level tells the three knock-out brackets apart. The expected "TischeKO0" and "PlanKO0"
    // show that the Profi buttons hand over 0.
    befehle.TischeKO = [&](TDisziplinRollOut&, int aLevel) { gelaufen << QStringLiteral("TischeKO%1").arg(aLevel); };
    befehle.PlanKO = [&](TDisziplinRollOut&, int aLevel) { gelaufen << QStringLiteral("PlanKO%1").arg(aLevel); };
    panel.SetBefehle(befehle);
    const char* const knoepfe[] = {"BtnStarten", "BtnTeams", "BtnTische", "BtnVorrundenBeenden", "BtnNeueRunde",
                                   "BtnTischeProfiKO", "BtnPlanProfiKO"};
    // Presses each button whatever the panel thinks of it. click() does nothing on a disabled
    // button, so each one is enabled first; it does work on a hidden one, which matters because
    // the panel is still before its start and the buttons of the later phases are not on show.
    const auto alleKlicken = [&] {
        for (const char* name : knoepfe) {
            auto* knopf = panel.Element<QPushButton>(name);
            knopf->setEnabled(true);
            knopf->click();
        }
    };
    alleKlicken();
    EXPECT_EQ(gelaufen, (QStringList{QStringLiteral("Starten"), QStringLiteral("Teams"), QStringLiteral("Tische"),
                                     QStringLiteral("VorrundenBeenden"), QStringLiteral("NeueRunde"),
                                     QStringLiteral("TischeKO0"), QStringLiteral("PlanKO0")}));
    gelaufen.clear();
    // Only the role changes; the panel is neither rebuilt nor told. The test passes only if the
    // role is asked when a command is about to run and not just when the buttons are laid out.
    Client(true);
    alleKlicken();
    // Only the page that shows the bracket opens on a client.
    EXPECT_EQ(gelaufen, QStringList{QStringLiteral("PlanKO0")});

    // The settings of the discipline stay the data owner's.
    panel.SetLaeuft();
    auto* edit = panel.Element<QLineEdit>("EdtMaxRunden");
    // Setting the text from code emits textChanged but not textEdited, so the panel has to react
    // to a change of the text as such. On a client it must put back the 3 that the fixture's
    // Disziplin() has set.
    edit->setText(QStringLiteral("2"));
    EXPECT_EQ(FDisziplin->MaxRunden(), 3);
    EXPECT_EQ(edit->text(), QStringLiteral("3"));
    // The click must leave the setting at true, the value it has for the data owner.
    panel.Element<QCheckBox>("CBxVorzeitigesLosen")->click();
    EXPECT_TRUE(FDisziplin->VorzeitigesLosen());
}

TEST_F(SteuerungTest, DYPMitSiebenSpielernWarntUndStartetErstAlsMonsterDYP)
{
    // Starts with the default Swiss system, so that the switch to Monster-DYP further down comes
    // from the check box and not from the set-up.
    Disziplin(TDisziplin::SlotDY);
    Teams(7, true);
    Tische(2);
    QStringList gelaufen;
    TDisziplinRollOut& panel = Panel();
    TDisziplinRollOut::TBefehle befehle;
    befehle.Losen = [&](TDisziplinRollOut&) { gelaufen << QStringLiteral("Losen"); };
    befehle.MonsterDYPStarten = [&](TDisziplinRollOut&) { gelaufen << QStringLiteral("MonsterDYPStarten"); };
    panel.SetBefehle(befehle);
    auto* starten = panel.Element<QPushButton>("BtnStarten");
    EXPECT_FALSE(panel.Element("LblTeamWarnung")->isHidden());
    EXPECT_EQ(starten->text(), QStringLiteral("Losen"));
    // The odd number locks the start only in the drawing mode, where two players make a team.
    EXPECT_FALSE(starten->isEnabled());

    // QTest clicks the centre of a widget unless told otherwise. In a box 250 pixels wide the
    // centre can lie to the right of the caption, where a check box takes no click; the point (6,
    // 8) hits the tick box at the left edge.
    QTest::mouseClick(panel.Element("CBxMonsterDYP"), Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_TRUE(FDisziplin->MonsterDYP());
    // One click has to set both the flag and the round system, as the two are stored separately in
    // the discipline.
    EXPECT_EQ(FDisziplin->RundenSystem(), TDisziplin::SystemMonsterDYP);
    EXPECT_TRUE(panel.Element("LblTeamWarnung")->isHidden());
    EXPECT_TRUE(panel.Element("EdtRundenanzahl")->isHidden());
    EXPECT_EQ(starten->text(), QStringLiteral("Starten"));
    EXPECT_TRUE(starten->isEnabled());
    // The same button now stands for another command. The list compared below must hold
    // MonsterDYPStarten first and Losen second, which proves that the button follows the mode at
    // the time of the click.
    QTest::mouseClick(starten, Qt::LeftButton);

    // Back to drawing teams: seven players cannot be paired.
    QTest::mouseClick(panel.Element("CBxMonsterDYP"), Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_FALSE(FDisziplin->MonsterDYP());
    EXPECT_FALSE(panel.Element("LblTeamWarnung")->isHidden());
    EXPECT_FALSE(starten->isEnabled());
    Teams(1, true);
    // Adding the eighth player changes the model; this call builds the start page anew from it,
    // and with eight players the pairs come out even.
    panel.SetVorStart();
    EXPECT_TRUE(starten->isEnabled());
    QTest::mouseClick(starten, Qt::LeftButton);
    EXPECT_EQ(gelaufen, (QStringList{QStringLiteral("MonsterDYPStarten"), QStringLiteral("Losen")}));

    // The players drawn into teams: the normal start, the box takes no more clicks.
    panel.SetDYPGelost();
    EXPECT_EQ(panel.Titel(), QStringLiteral("DYP (nicht gestartet)"));
    EXPECT_EQ(starten->text(), QStringLiteral("Starten"));
    EXPECT_TRUE(panel.Element("BtnTeams")->isHidden());
    EXPECT_FALSE(panel.Element("CBxMonsterDYP")->isEnabled());
    // The drawn discipline keeps the height it had before the draw: the check box is locked but
    // still takes up its row.
    EXPECT_EQ(panel.PanelHeight(), 172);

    // A Monster-DYP with fewer than two players does not start.
    Client(false);
    // A second panel is needed because the first was initialised with the discipline that the next
    // line takes out of the tournament. It is never shown, which is enough here, as isEnabled()
    // does not depend on being on screen.
    TDisziplinRollOut zweites;
    FDaten->Turnier()->SetDisziplin(TDisziplin::SlotDY, nullptr);
    // Disziplin() also points FDisziplin at the new object, so Teams() and Init() below work on
    // this one and not on the removed one.
    Disziplin(TDisziplin::SlotDY, TDisziplin::SystemMonsterDYP)->SetMonsterDYP(true);
    Teams(1, true);
    zweites.Init(FDisziplin);
    zweites.SetVorStart();
    EXPECT_FALSE(zweites.Element("BtnStarten")->isEnabled());
}

TEST_F(SteuerungTest, MaxRundenGetipptUndNeueRundeNurMitVorrundenBeenden)
{
    Disziplin(0);
    Teams(6);
    Tische(3);
    TDisziplinRollOut& panel = Panel();
    panel.SetLaeuft();
    auto* edit = panel.Element<QLineEdit>("EdtMaxRunden");
    edit->setText(QStringLiteral("9"));
    // Six teams leave each team five opponents, so the typed 9 is cut to 5, in the discipline and
    // in the edit alike.
    EXPECT_EQ(FDisziplin->MaxRunden(), 5);
    EXPECT_EQ(edit->text(), QStringLiteral("5"));
    // No round exists, but the end of the preliminaries is not offered: no new round either.
    EXPECT_TRUE(panel.Element("BtnNeueRunde")->isHidden());
    EXPECT_EQ(panel.PanelHeight(), 210);
    edit->setText(QStringLiteral("abc"));
    // Text that is not a number counts as 0 and does not keep the earlier maximum of 5.
    EXPECT_EQ(FDisziplin->MaxRunden(), 0);

    // With the end offered, the new-round button appears and the panel grows by its row.
    FDisziplin->SetBtnVorrundenBeendenEnabled(true);
    EXPECT_TRUE(panel.Element("BtnVorrundenBeenden")->isEnabled());
    // Writing into the edit makes the panel decide again about the new-round button. Now the end
    // is on offer and the maximum of 4 lies above the number of rounds, which is none, so both
    // conditions are met.
    edit->setText(QStringLiteral("4"));
    EXPECT_FALSE(panel.Element("BtnNeueRunde")->isHidden());
    EXPECT_TRUE(FDisziplin->BtnNeueRundeEnabled());
    // The additional row is 30 pixels high: 210 + 30 = 240. The button occupies y 185 to 209 in
    // it, according to the table above.
    EXPECT_EQ(panel.PanelHeight(), 240);
    EXPECT_EQ(panel.height(), 240);
    // The up-down steps the edit and the maximum with it.
    QTest::mouseClick(panel.Element("UpDownRunden")->findChild<QWidget*>(QStringLiteral("Runter")), Qt::LeftButton);
    EXPECT_EQ(FDisziplin->MaxRunden(), 3);
    EXPECT_EQ(panel.UpDownRundenPosition(), 3);

    // A collapsed panel keeps the expanded height for later.
    panel.Collapse();
    FDisziplin->SetBtnVorrundenBeendenEnabled(false);
    // The change arrives while the panel is collapsed and takes the new-round row away again. The
    // widget must stay at its collapsed height, and only the remembered height falls from 240 to
    // 210, for Expand() to apply.
    edit->setText(QStringLiteral("5"));
    EXPECT_EQ(panel.height(), TRollOut::EingeklappteHoehe);
    EXPECT_EQ(panel.PanelHeight(), 210);
    panel.Expand();
    EXPECT_EQ(panel.height(), 210);
}

TEST_F(SteuerungTest, SperreDerTabelleNurScharfGeschaltetUndInnerhalbDesFensters)
{
    Disziplin(TDisziplin::SlotDY, TDisziplin::SystemMonsterDYP);
    FDisziplin->SetMonsterDYP(true);
    Teams(8, true);
    TDisziplinRollOut& panel = Panel();
    panel.SetMonsterDYPLaeuft();
    QWidget* spieler = panel.Element("BtnSpieler");
    QWidget* runde = panel.Element("LblAktuelleRundennummer");
    // Both keys must be held, for arming on the round number as well as for switching on the
    // player button.
    const Qt::KeyboardModifiers tasten = Qt::ControlModifier | Qt::ShiftModifier;
    ASSERT_TRUE(FDisziplin->TabelleSichtbar());

    // Visible: the keys hide it at once.
    QTest::mouseClick(spieler, Qt::LeftButton, tasten);
    // Hiding needs no arming; only showing the standings again does. The steps below try the way
    // back unarmed, too late and in time.
    EXPECT_FALSE(FDisziplin->TabelleSichtbar());
    EXPECT_FALSE(panel.Element("BtnTabelle")->isEnabled());
    // Hidden and not armed: stays hidden; a plain click changes nothing.
    QTest::mouseClick(spieler, Qt::LeftButton, tasten);
    EXPECT_FALSE(FDisziplin->TabelleSichtbar());
    // Without the keys a click on the round number does not arm anything, so the next attempt
    // fails like the one before.
    QTest::mouseClick(runde, Qt::LeftButton);
    QTest::mouseClick(spieler, Qt::LeftButton, tasten);
    EXPECT_FALSE(FDisziplin->TabelleSichtbar());
    // Armed longer ago than the window: hidden.
    QTest::mouseClick(runde, Qt::LeftButton, tasten);
    // The panel asks the fixture's clock through the function given to SetUhr(), which reads
    // FJetzt at each call. Moving FJetzt therefore lets the time run out without any waiting.
    FJetzt = FJetzt.addMSecs(TDisziplinRollOut::SperrFensterMs + 1000);
    QTest::mouseClick(spieler, Qt::LeftButton, tasten);
    EXPECT_FALSE(FDisziplin->TabelleSichtbar());
    // Armed just now: shown again.
    QTest::mouseClick(runde, Qt::LeftButton, tasten);
    // One second later is still inside the window. This holds as long as SperrFensterMs is above
    // 1000; a shorter window would need a smaller step here.
    FJetzt = FJetzt.addMSecs(1000);
    QTest::mouseClick(spieler, Qt::LeftButton, tasten);
    EXPECT_TRUE(FDisziplin->TabelleSichtbar());
    EXPECT_TRUE(panel.Element("BtnTabelle")->isEnabled());

    // A client cannot toggle it.
    Client(true);
    // The standings are visible, so on the data owner this click would hide them at once, without
    // arming. That they stay visible is due to the role alone.
    QTest::mouseClick(spieler, Qt::LeftButton, tasten);
    EXPECT_TRUE(FDisziplin->TabelleSichtbar());
}

TEST_F(SteuerungTest, ZaehlerDerLaufendenRundeUndDerKOEbenenUeberDenPort)
{
    Disziplin(0);
    Teams(4);
    Tische(2);
    TDisziplinRollOut& panel = Panel();
    panel.SetLaeuft();
    // The calls go through the interface and not through the panel's class, which is how code that
    // knows only the port reaches the panel.
    IDisziplinRollOutPort& port = panel;
    port.SetLblAktuelleRundennummer(QStringLiteral("2 / 3"));
    port.SetLblAnzahlSpiele(QStringLiteral("1 / 1"));
    // Level 2 addresses the labels of the Rookie bracket. The first text goes to its count of
    // matches and the second to its count of tables.
    port.SetKOZaehler(2, QStringLiteral("4 / 0"), QStringLiteral("0 / 4"));
    // There is no bracket with level 3. The call must be ignored and must not touch the labels
    // written just before, which the checks below confirm.
    port.SetKOZaehler(3, QStringLiteral("x"), QStringLiteral("y"));
    port.SetLblVorrundenEnde(QStringLiteral("Ende"), true);
    EXPECT_EQ(Bild(QStringLiteral("LblAktuelleRundennummer")).Text, QStringLiteral("2 / 3"));
    EXPECT_EQ(Bild(QStringLiteral("LblAnzahlSpiele")).Text, QStringLiteral("1 / 1"));
    EXPECT_EQ(Bild(QStringLiteral("LblSpieleAnzahlRookieKO")).Text, QStringLiteral("4 / 0"));
    EXPECT_EQ(Bild(QStringLiteral("LblTischeAnzahlRookieKO")).Text, QStringLiteral("0 / 4"));
    EXPECT_TRUE(Bild(QStringLiteral("LblVorrundenEnde")).Sichtbar);
    // The engine's flags reach the buttons through the discipline.
    FDisziplin->SetBtnVorrundenBeendenEnabled(true);
    // Nothing is called on the panel in between: setting the flag in the discipline has to reach
    // the button by itself, in both directions.
    EXPECT_TRUE(Bild(QStringLiteral("BtnVorrundenBeenden")).Aktiv);
    FDisziplin->SetBtnVorrundenBeendenEnabled(false);
    EXPECT_FALSE(Bild(QStringLiteral("BtnVorrundenBeenden")).Aktiv);
    // Finished through the port.
    port.SetBeendet();
    EXPECT_EQ(panel.Phase(), TPhase::Beendet);
}

// An information screen is a window; the panels read whether the first one shows.
class Infobildschirm : public QWidget, public RecordingUebersicht
{
public:
    // Without a parent the widget is a window of its own, and show() and hide() decide what the
    // panels see. Its calls are recorded under the name "Info", which is the prefix of the entries
    // compared below.
    explicit Infobildschirm(TAufrufProtokoll& aProtokoll) : RecordingUebersicht(QStringLiteral("Info"), aProtokoll, 1) {}
};

TEST_F(SteuerungTest, ErsterInfobildschirmSichtbarBringtDasMeldungsfeldUndDieZusatzhoehe)
{
    Disziplin(0);
    Teams(4);
    Infobildschirm bildschirm(FProtokoll);
    // The shared list keeps a bare pointer to a local object, so it must be cleared before the
    // function ends. Use EXPECT and not ASSERT in between, because a failed ASSERT returns at once
    // and skips the clearing.
    Uebersichten().push_back(&bildschirm);
    TDisziplinRollOut& panel = Panel();
    // Being registered is not enough: as long as the screen is not shown, the height stays at the
    // plain 150.
    EXPECT_EQ(panel.PanelHeight(), 150);
    bildschirm.show();
    panel.SetVorStart();
    // The box for the registrations costs 23 pixels: 150 + 23 = 173.
    EXPECT_EQ(panel.PanelHeight(), 173);
    EXPECT_FALSE(panel.Element("CBxMeldungenInfo")->isHidden());

    // The screen hidden again: the refresh after the information-screen button.
    bildschirm.hide();
    panel.UpdateVorStart();
    EXPECT_EQ(panel.PanelHeight(), 150);
    EXPECT_TRUE(panel.Element("CBxMeldungenInfo")->isHidden());
    // Collapsed, only the height for later changes.
    bildschirm.show();
    panel.Collapse();
    panel.UpdateVorStart();
    EXPECT_EQ(panel.height(), TRollOut::EingeklappteHoehe);
    // UpdateVorStart() has taken in the visible screen, but it writes only the remembered height;
    // the widget grows to 173 with Expand().
    EXPECT_EQ(panel.PanelHeight(), 173);
    panel.Expand();
    EXPECT_EQ(panel.height(), 173);
    // On a client 40 less; once started, the refresh leaves the panel alone.
    Client(true);
    panel.UpdateVorStart();
    // 173 - 40 = 133: the button row is missing on a client, while the box for the information
    // screen stays.
    EXPECT_EQ(panel.PanelHeight(), 133);
    FDisziplin->SetGestartet(true);
    Client(false);
    panel.UpdateVorStart();
    // For the data owner a refresh would give 173 again. The old 133 shows that UpdateVorStart()
    // does nothing for a started discipline.
    EXPECT_EQ(panel.PanelHeight(), 133);

    // A multitable tournament shows no registrations box before the start.
    FDaten->Turnier()->SetMultiTableTurnier(true);
    // UpdateVorStart() would no longer act because the discipline counts as started, so the page
    // is built through SetVorStart(). The screen is still shown; 150 instead of 173 comes from the
    // multitable flag alone.
    panel.SetVorStart();
    EXPECT_EQ(panel.PanelHeight(), 150);
    EXPECT_TRUE(panel.Element("CBxMeldungenInfo")->isHidden());
    Uebersichten().clear();
}

TEST_F(SteuerungTest, MeldungenImInfofensterGeltenMitGemeinsamerVorrundeFuerAlleIhrerArt)
{
    TDisziplin* hd = Disziplin(2);
    TDisziplin* dd = Disziplin(4);
    TDisziplin* gd = Disziplin(TDisziplin::SlotGD);
    // The one singles discipline, as the counter-check: a common doubles preliminary must not
    // reach it.
    TDisziplin* he = Disziplin(3, TDisziplin::SystemSchweizer, true);
    Infobildschirm bildschirm(FProtokoll);
    Uebersichten().push_back(&bildschirm);
    // Each call of Disziplin() moves FDisziplin on to the newest one. It has to be set back, since
    // Panel() builds the panel for whatever it points to.
    FDisziplin = hd;
    TDisziplinRollOut& panel = Panel();
    bildschirm.show();
    // Needed after the screen is shown: this call brings the box onto the page, and the mouse
    // clicks below need it there.
    panel.SetVorStart();
    for (TDisziplin* d : {hd, dd, gd, he})
        d->SetZeigeMeldungenInfo(true);

    // Without a common preliminary only its own discipline.
    FProtokoll.Clear();
    QTest::mouseClick(panel.Element("CBxMeldungenInfo"), Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_FALSE(hd->ZeigeMeldungenInfo());
    EXPECT_TRUE(dd->ZeigeMeldungenInfo());
    EXPECT_EQ(FProtokoll.Eintraege(), QStringList{QStringLiteral("Info.UpdateTabellenUebersicht()")});

    // With the common doubles preliminary every doubles discipline but the preliminary itself.
    FDaten->Turnier()->SetGemeinsameVorrundeDoppel(true);
    // This first click only turns hd on again. dd was on already, so whether the setting spreads
    // shows after the second click, which must switch both off together.
    QTest::mouseClick(panel.Element("CBxMeldungenInfo"), Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_TRUE(hd->ZeigeMeldungenInfo());
    QTest::mouseClick(panel.Element("CBxMeldungenInfo"), Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_FALSE(hd->ZeigeMeldungenInfo());
    EXPECT_FALSE(dd->ZeigeMeldungenInfo());
    // gd sits in the slot of the common preliminary itself and he is a singles discipline; both
    // keep the value set at the start.
    EXPECT_TRUE(gd->ZeigeMeldungenInfo());
    EXPECT_TRUE(he->ZeigeMeldungenInfo());

    // The finished discipline's placings box.
    panel.SetBeendet();
    QTest::mouseClick(panel.Element("CBxPlatzierungenInfo"), Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_FALSE(hd->ZeigePlatzierungenInfo());
    Uebersichten().clear();
}

// The up-down asks the discipline's frame for the estimated end of the preliminaries.
TEST_F(SteuerungTest, RundenzaehlerZeigtDasGeschaetzteVorrundenende)
{
    // A protocol of its own for the bus and the question port, so their entries do not mix with
    // those in FProtokoll.
    TAufrufProtokoll protokoll;
    RecordingWorkerBus bus{QStringLiteral("Bus"), protokoll};
    RecordingRueckfrage rueckfrage{QStringLiteral("Rueckfrage"), protokoll, TRueckfrageAntwort::Ja};
    SetWorkerBus(&bus);
    FDaten->SetRueckfrage(&rueckfrage);
    // The controllers get the tournament before any match is played, since SpielBeenden() below
    // works through the tournament controller.
    TBackupController::Create()->SetTurnier(FDaten->Turnier());
    TTurnierController* controller = TTurnierController::Create();
    controller->SetTurnier(FDaten->Turnier());
    Disziplin(0);
    Teams(8);
    Tische(3);
    TDisziplinRollOut& panel = Panel();
    TFrmDisziplin frame;
    // The frame runs on the same fixed clock as the panel. The match times below are counted back
    // from FJetzt, so with the real time the estimate would make no sense.
    frame.SetUhr([this] { return FJetzt; });
    frame.Init(nullptr, FDisziplin);
    // The discipline is the link between the two: the panel's up-down reaches the frame through
    // it. The frame is local, so the pointer has to be taken back at the end.
    FDisziplin->SetFrame(&frame);
    FDisziplin->SetGestartet(true);
    // Creates the round whose matches serve as data for the estimate; SetLaeuft() then shows the
    // page that holds the up-down.
    FDisziplin->ErstelleErsteRunde();
    panel.SetLaeuft();
    QWidget* hoch = panel.Element("UpDownRunden")->findChild<QWidget*>(QStringLiteral("Hoch"));

    // Statistics off: nothing to show.
    QTest::mouseClick(hoch, Qt::LeftButton);
    EXPECT_TRUE(panel.Element("LblVorrundenEnde")->isHidden());

    FDaten->Einstellungen().SetStatistiken(true);
    TSpiel* erstes = FDisziplin->AktRunde()->SpieleAktuell().front();
    // Together with the stop time set below, this makes one finished match of ten minutes: begun
    // 20 minutes ago, ended 10 minutes ago.
    erstes->SetStartzeit(FJetzt.addSecs(-20 * 60));
    // Winner and score are entered before the match is ended, so that SpielBeenden() is handed a
    // complete result.
    erstes->SetGewinner(1);
    erstes->SetSaetze(TSaetze{{1, {5, 3}}});
    ASSERT_TRUE(SpielBeenden(*controller, erstes));
    erstes->SetStopzeit(FJetzt.addSecs(-10 * 60));
    // The list is read again after the first match has ended. Its matches count as running for
    // five minutes.
    for (TSpiel* spiel : FDisziplin->AktRunde()->SpieleAktuell())
        spiel->SetStartzeit(FJetzt.addSecs(-5 * 60));
    // The label is worked out on a step of the up-down, so a second click is needed now that
    // statistics are on and a match has a length.
    QTest::mouseClick(hoch, Qt::LeftButton);
    auto* ende = panel.Element<QLabel>("LblVorrundenEnde");
    ASSERT_FALSE(ende->isHidden());
    // Only the beginning is compared; the time after it depends on how the estimate is calculated.
    EXPECT_TRUE(ende->text().startsWith(QStringLiteral("Vorrunde beendet ca. "))) << ende->text().toStdString();

    // The frame, the bus and the question port are locals known elsewhere by pointer. They are
    // taken out here because TearDown() runs only after they are gone.
    FDisziplin->SetFrame(nullptr);
    TurniersteuerungAbbauen();
    FDaten->SetRueckfrage(nullptr);
    SetWorkerBus(nullptr);
}

TEST_F(SteuerungTest, RollOutKlapptMitSeinemTitelknopf)
{
    // The plain base widget, without a discipline or a data source, so that folding is tested
    // apart from the phases.
    TRollOut rollOut;
    rollOut.SetAusgeklappteHoehe(170);
    rollOut.resize(283, 170);
    // Needed for the checks on the content below: isVisible() is false for a widget whose window
    // was never shown, even when the widget itself is not hidden.
    rollOut.show();
    int aus = 0;
    int ein = 0;
    // Connected after the set-up, so the counters see only the two clicks. Each must end at 1: a
    // signal sent twice, or sent for the wrong direction, would show.
    QObject::connect(&rollOut, &TRollOut::Ausgeklappt, [&] { ++aus; });
    QObject::connect(&rollOut, &TRollOut::Eingeklappt, [&] { ++ein; });
    EXPECT_EQ(rollOut.height(), 170);
    // The first click collapses, as the panel starts out expanded; the second must bring back the
    // 170 set above and not some default.
    QTest::mouseClick(rollOut.TitelKnopf(), Qt::LeftButton);
    EXPECT_TRUE(rollOut.Collapsed());
    EXPECT_EQ(rollOut.height(), 22);
    EXPECT_FALSE(rollOut.Inhalt()->isVisible());
    QTest::mouseClick(rollOut.TitelKnopf(), Qt::LeftButton);
    EXPECT_EQ(rollOut.height(), 170);
    EXPECT_TRUE(rollOut.Inhalt()->isVisible());
    EXPECT_EQ(aus, 1);
    EXPECT_EQ(ein, 1);
    // The images of the two states differ.
    EXPECT_NE(TRollOut::Bild(2).toImage(), TRollOut::Bild(3).toImage());
    EXPECT_EQ(TRollOut::Bild(2).size(), QSize(11, 11));
}

} // namespace
