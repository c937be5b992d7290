/*
 * Tests the tournament as the owner of its discipline slots, participant list, folder names,
 * pre-registration sync and panel pools, mostly on the tournament the fixture installs in the data
 * hub. The sync runs in three steps: the tournament makes a plan, the plan talks to the database,
 * and the tournament takes over the answer. Most sync tests run them in one go through a helper,
 * while two drive them singly to change the tournament in between. A fake database and a fake
 * panel pool record the calls they get, so the tests can check order and parameters. Stand-alone
 * tests cover the rules for folder names and discipline codes.
 */
#include "model/tturnier.h"
#include "model/tvoranmeldungsabgleich.h"

#include <QDir>
#include <QFileInfo>

#include <deque>
#include <set>

#include <gtest/gtest.h>

#include "engines/tkorunde.h"
#include "engines/tsingleko.h"
#include "engines/turnierfixture.h"
#include "model/disziplinkuerzel.h"
#include "model/ordnerpfad.h"
#include "model/ports/idatenbankteams.h"
#include "model/ports/ispielpanelpoolport.h"
#include "model/tdatenbankaktion.h"
#include "model/teinstellungen.h"
#include "support/recordingports.h"
#include "support/voranmeldungsrunden.h"

namespace {

using TurnierTest = TurnierDisziplinTest;

// ---- Creation and the controllers --------------------------------------------------------

TEST_F(TurnierTest, NeuesTurnierNimmtDieStartgelderDesDatenhubsAberNichtDasDisziplinstartgeld)
{
    // Each fee gets a value of its own, so two fields swapped during the takeover would show up.
    TEinstellungen& einstellungen = FDaten->Einstellungen();
    einstellungen.SetStdStartgeldMitglieder(12.5);
    einstellungen.SetStdAufschlagNichtMitglieder(3);
    einstellungen.SetStdStartgeldJunioren(4);
    einstellungen.SetStdAufschlagNichtMitgliederJunioren(1.5);
    // The per-discipline fees are set as well, to prove that a new tournament does not take them:
    // it reads 0 for both, not 7 and 2.
    einstellungen.SetStdStartgeldDisziplin(7);
    einstellungen.SetStdStartgeldDisziplinJunioren(2);

    const TTurnier turnier;
    EXPECT_DOUBLE_EQ(turnier.StartgeldMitglieder(), 12.5);
    EXPECT_DOUBLE_EQ(turnier.AufschlagNichtMitglieder(), 3);
    EXPECT_DOUBLE_EQ(turnier.StartgeldJunioren(), 4);
    EXPECT_DOUBLE_EQ(turnier.AufschlagNichtMitgliederJunioren(), 1.5);
    EXPECT_DOUBLE_EQ(turnier.StartgeldDisziplin(), 0);
    EXPECT_DOUBLE_EQ(turnier.StartgeldDisziplinJunioren(), 0);
    EXPECT_EQ(turnier.MaxTeilnehmerDoppel(), 100);
    EXPECT_EQ(turnier.MaxTeilnehmerEinzel(), 100);
    // An unset id is -1, but the online id starts at 0.
    EXPECT_EQ(turnier.ID(), -1);
    EXPECT_EQ(turnier.TurnierID(), -1);
    EXPECT_EQ(turnier.Versionsnummer(), -1);
    EXPECT_EQ(turnier.OnlineTurnierID(), 0);
    EXPECT_TRUE(turnier.Oeffentlich());
    EXPECT_FALSE(turnier.Liveturnier() || turnier.VoranmeldungLaeuft() || turnier.Gestartet() || turnier.Beendet());
    // No slot may hold a discipline or a counter value from the start; callers have to expect
    // nullptr from every one of them.
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        EXPECT_EQ(turnier.GetAnzahlVoranmeldungen(slot), 0);
        EXPECT_EQ(turnier.Disziplin(slot), nullptr);
    }
}

// Loading a pre-registration file creates a TTurnier: that must not take the dispatcher away
// from the running tournament, nor touch the hub's current one.
TEST_F(TurnierTest, EinWeiteresTurnierBindetKeinenControllerUm)
{
    TBackupController* controller = TBackupController::Create();
    // Binds the controller to the running tournament explicitly, so that a rebinding by the second
    // one could be noticed.
    controller->SetTurnier(&Turnier());
    TTurnier* laufendes = &Turnier();

    {
        // Lives in a block of its own so that its destructor has run before the last check.
        const TTurnier voranmeldung;
        EXPECT_EQ(GBackupController()->Turnier(), laufendes);
        EXPECT_EQ(FDaten->Turnier(), laufendes);
    }
    EXPECT_EQ(GBackupController()->Turnier(), laufendes) << "destroying it does not either";
}

// ---- Slots ----------------------------------------------------------------------------------

TEST_F(TurnierTest, SlotsAusserhalbDesBereichsAendernNichts)
{
    TDisziplin* od = NeueDisziplin(0, QStringLiteral("OD"));
    // Slots run from 0 to 26, so -1 and 27 are the nearest values outside.
    for (const int slot : {-1, 27, 100}) {
        auto fremd = std::make_unique<TDisziplin>();
        // A refused discipline cannot be fetched again: both removing and reading the slot give
        // nullptr.
        Turnier().SetDisziplin(slot, std::move(fremd));
        EXPECT_EQ(Turnier().RemoveDisziplin(slot), nullptr);
        EXPECT_EQ(Turnier().Disziplin(slot), nullptr);
    }
    // Slot 0 still holds its discipline, so an invalid slot is not bent to the nearest valid one.
    EXPECT_EQ(Turnier().Disziplin(0), od);
}

TEST_F(TurnierTest, RemoveDisziplinGibtDieDisziplinHeraus)
{
    TDisziplin* b3 = NeueDisziplin(15, QStringLiteral("B3"));
    // Ownership passes to the caller and the slot is empty at once. The discipline lives as long
    // as the returned pointer, which keeps b3 valid for the comparison.
    std::unique_ptr<TDisziplin> herausgegeben = Turnier().RemoveDisziplin(15);
    EXPECT_EQ(herausgegeben.get(), b3);
    EXPECT_EQ(Turnier().Disziplin(15), nullptr);
}

TEST_F(TurnierTest, NaechsterFreierSlotLiegtImmerZwischen13Und26)
{
    struct TFall {
        std::vector<int> Belegt;
        int Erwartet;
    };
    // The freely usable slots 13 to 26, fourteen in all. With every one taken the search must
    // answer -1 rather than fall back to a lower slot.
    std::vector<int> alleFreien;
    for (int slot = 13; slot <= 26; ++slot)
        alleFreien.push_back(slot);
    std::vector<int> benannte;
    for (int slot = 0; slot <= 12; ++slot)
        benannte.push_back(slot);
    // A gap is filled before the end is extended: with 13 and 15 taken the answer is 14. Slots 0
    // to 12 have no influence, so filling all of them still gives 13.
    const std::vector<TFall> faelle{
        {{}, 13}, {{13, 14}, 15}, {{13, 15}, 14}, {alleFreien, -1}, {benannte, 13},
    };
    for (const TFall& fall : faelle) {
        // A fresh tournament for each case, otherwise the slots taken by the case before would
        // count too.
        FDaten->SetTurnier(std::make_unique<TTurnier>());
        for (const int slot : fall.Belegt)
            NeueDisziplin(slot, QStringLiteral("X"));
        EXPECT_EQ(Turnier().GetNextFreeDisziplinID(), fall.Erwartet) << fall.Belegt.size() << " slots used";
    }
}

TEST_F(TurnierTest, GetTeamByIDSuchtDieSlotsDerReiheNach)
{
    TDisziplin* od = NeueDisziplin(0, QStringLiteral("OD"));
    TDisziplin* he = NeueDisziplin(3, QStringLiteral("HE"), true);
    TTeam* inOD = NeuesTeam(od);
    TTeam* inHE = NeuesTeam(he);
    auto freilos = std::make_unique<TTeam>(-1, 3);
    // The bye carries -1 as its team id, so -1 is a searchable id here and not a sign for "no
    // team".
    freilos->SetTeamID(-1);
    freilos->SetTeamFreilos(true);
    // Remembered before the move, after which freilos is empty.
    TTeam* freilosZeiger = freilos.get();
    he->SetTeamFreilos(std::move(freilos));

    EXPECT_EQ(Turnier().GetTeamByID(inOD->TeamID()), inOD);
    EXPECT_EQ(Turnier().GetTeamByID(inHE->TeamID()), inHE);
    // The bye was handed over through SetTeamFreilos, not as an ordinary team, and the search
    // still finds it.
    EXPECT_EQ(Turnier().GetTeamByID(-1), freilosZeiger);
    EXPECT_EQ(Turnier().GetTeamByID(9999), nullptr);
}

TEST_F(TurnierTest, CountDisziplinenZaehltDieGemeinsameVorrundeNurInIhremSlot)
{
    // With common preliminary rounds for doubles, OD plays inside slot 11. Counting it in slot 0
    // as well would count the same round twice.
    Turnier().SetGemeinsameVorrundeDoppel(true);
    NeueDisziplin(0, QStringLiteral("OD"));
    NeueDisziplin(11, QStringLiteral("GD"));
    NeueDisziplin(3, QStringLiteral("HE"), true);
    TDisziplin* de = NeueDisziplin(5, QStringLiteral("DE"), true);
    // A finished preliminary round drops out of the count; DE is then represented by its knock-out
    // rounds alone.
    de->SetVorrundeBeendet(true);
    de->SetKORunde(TKORunde::Profi, std::make_unique<TSingleKO>(5, TKORunde::Profi));
    de->SetKORunde(TKORunde::Rookie, std::make_unique<TSingleKO>(5, TKORunde::Rookie));

    const TDisziplinZaehlung zaehlung = Turnier().CountDisziplinen();
    EXPECT_EQ(zaehlung.Vorrunde, 2) << "GD and HE; OD plays in GD, DE has finished";
    EXPECT_EQ(zaehlung.ProfiKO, 1);
    EXPECT_EQ(zaehlung.AmateurKO, 0);
    EXPECT_EQ(zaehlung.RookieKO, 1);
    // The rounds add up to 2 + 1 + 0 + 1 = 4, yet there are 3 tabs, which fits one each for GD, HE
    // and DE.
    EXPECT_EQ(zaehlung.Tabs, 3);
}

// ---- Pre-registration counters ---------------------------------------------------------------

TEST_F(TurnierTest, VoranmeldungsnummernZaehlenJeSlotHoch)
{
    // Not a plain getter: each call raises the slot's counter and returns the new value, so the
    // first number given out is 1. Reading without counting is done by GetAnzahlVoranmeldungen.
    EXPECT_EQ(Turnier().GetVoranmeldungsnummer(3), 1);
    EXPECT_EQ(Turnier().GetVoranmeldungsnummer(3), 2);
    EXPECT_EQ(Turnier().GetAnzahlVoranmeldungen(3), 2);
    EXPECT_EQ(Turnier().GetAnzahlVoranmeldungen(4), 0);
    // Sets the last number used, not the next one, so the following call gives 11.
    Turnier().SetAnzahlVoranmeldungen(4, 10);
    EXPECT_EQ(Turnier().GetVoranmeldungsnummer(4), 11);
    // An invalid slot gives 0, which cannot be mistaken for a number given out, and leaves no
    // count behind.
    EXPECT_EQ(Turnier().GetVoranmeldungsnummer(27), 0);
    EXPECT_EQ(Turnier().GetAnzahlVoranmeldungen(27), 0);
}

// ---- File and folder names ------------------------------------------------------------------

class TurnierNamenTest : public TurnierTest
{
protected:
    void SetUp() override
    {
        TurnierTest::SetUp();
        // Holds two characters the file-name rule treats differently: the slash turns into a
        // hyphen, the colon vanishes, which gives "Stadt-Cup 2022".
        Turnier().SetName(QStringLiteral("Stadt/Cup: 2022"));
        Turnier().SetOrt(QStringLiteral("Köln"));
        Turnier().SetTurnierstart(QDateTime(QDate(2022, 7, 4), QTime(9, 30)));
    }
};

TEST_F(TurnierNamenTest, DateinameNachDerDateinamensregel)
{
    // Builds the name from name, place and start date, day first. Changing one of the three later
    // calls for building it again.
    Turnier().ErstelleDateiname();
    EXPECT_EQ(Turnier().Dateiname(), QStringLiteral("Stadt-Cup 2022_Köln_04_07_2022"));
}

// Control characters in name or place (TAB, ESC, DEL, a line break) go like the forbidden ones:
// the folders and the state file carry none.
TEST_F(TurnierNamenTest, SteuerzeichenKommenInKeinenDateinamen)
{
    // The control characters are dropped without a replacement. Of the ESC sequence only the ESC
    // itself goes; "[1m" is ordinary text and stays, giving "StadtCup[1m 2022".
    Turnier().SetName(QStringLiteral("Stadt\tCup\x1b[1m 2022\x7f"));
    Turnier().SetOrt(QStringLiteral("K\u00f6\r\nln"));
    Turnier().ErstelleDateiname();
    EXPECT_EQ(Turnier().Dateiname(), QStringLiteral("StadtCup[1m 2022_K\u00f6ln_04_07_2022"));
    // The setters report whether the folder could be set up; without it the paths compared below
    // would mean nothing.
    ASSERT_TRUE(Turnier().SetBackupVerz());
    ASSERT_TRUE(Turnier().SetErgebnisVerz());
    EXPECT_EQ(Turnier().BackupVerz(), FDaten->BackupVerz() + Turnier().Dateiname() + QLatin1Char('/'));
    EXPECT_EQ(Turnier().ErgebnisVerz(), FDaten->ErgebnisVerz() + QStringLiteral("2022_07_04_StadtCup[1m 2022 (K\u00f6ln)/"));
}

TEST_F(TurnierNamenTest, SicherungsordnerLiegtImSicherungsordnerDesProgramms)
{
    // Works without a call of ErstelleDateiname beforehand; the folder still carries the complete
    // name.
    Turnier().SetBackupVerz();
    EXPECT_EQ(Turnier().BackupVerz(), FDaten->BackupVerz() + QStringLiteral("Stadt-Cup 2022_Köln_04_07_2022/"));
    EXPECT_TRUE(Turnier().BackupVerz().startsWith(ProgrammVerzeichnis()));
    // Setting the path also creates the folder on disk, not just the string.
    EXPECT_TRUE(QFileInfo(Turnier().BackupVerz()).isDir());
}

TEST_F(TurnierNamenTest, ErgebnisordnerMitUmgekehrtemDatum)
{
    // Uses another pattern than the backup folder: the date comes first with the year leading, and
    // the place follows in brackets.
    Turnier().SetErgebnisVerz();
    EXPECT_TRUE(Turnier().ErgebnisVerz().endsWith(QStringLiteral("/2022_07_04_Stadt-Cup 2022 (Köln)/")))
        << Turnier().ErgebnisVerz().toStdString();
    EXPECT_EQ(Turnier().ErgebnisVerz(), FDaten->ErgebnisVerz() + QStringLiteral("2022_07_04_Stadt-Cup 2022 (Köln)/"));
    EXPECT_TRUE(Turnier().ErgebnisVerz().startsWith(ProgrammVerzeichnis()));
    EXPECT_TRUE(QFileInfo(Turnier().ErgebnisVerz()).isDir());
}

TEST_F(TurnierTest, NamenMitPfadteilenBleibenImBasisordner)
{
    // Name and place try to climb out of the folder with both kinds of slash, since a backslash
    // separates folders on some systems only.
    Turnier().SetName(QStringLiteral("../../ausserhalb"));
    Turnier().SetOrt(QStringLiteral("..\\..\\"));
    Turnier().SetTurnierstart(QDateTime(QDate(2023, 1, 2), QTime(0, 0)));
    Turnier().SetBackupVerz();
    Turnier().SetErgebnisVerz();
    for (const auto& [ordner, basis] : {std::pair{Turnier().BackupVerz(), FDaten->BackupVerz()},
                                        std::pair{Turnier().ErgebnisVerz(), FDaten->ErgebnisVerz()}}) {
        // An empty path would mean that the name was refused. Here a usable name has to remain,
        // because the separators are replaced and the dots lose their effect.
        ASSERT_FALSE(ordner.isEmpty());
        // The inner cleanPath takes off the trailing slash; with it, path() would return the
        // folder itself instead of its parent. It also resolves any ".." left over, so the
        // comparison proves that the folder lies directly below the base.
        EXPECT_EQ(QDir::cleanPath(QFileInfo(QDir::cleanPath(ordner)).path()), QDir::cleanPath(basis))
            << ordner.toStdString();
        EXPECT_TRUE(QFileInfo(ordner).isDir());
    }
}

TEST(NameImOrdner, NamenOhneEigenenEintragWerdenAbgelehnt)
{
    const QString basis = QStringLiteral("/tmp/basis/");
    struct TFall {
        QString Name;
        QString Erwartet;
    };
    // Dots are harmless inside a longer name, so "a/../b" becomes the single entry "a-..-b". Names
    // that are only "." or ".." would point to the base or its parent, and "?*:" has nothing left
    // after the forbidden characters go; these give an empty string, which callers must treat as a
    // refusal.
    const std::vector<TFall> faelle{
        {QStringLiteral("OD"), QStringLiteral("/tmp/basis/OD")},
        {QStringLiteral("a/../b"), QStringLiteral("/tmp/basis/a-..-b")},
        {QStringLiteral("..\\x"), QStringLiteral("/tmp/basis/..-x")},
        {QStringLiteral(".."), QString()},
        {QStringLiteral("."), QString()},
        {QStringLiteral(""), QString()},
        {QStringLiteral("?*:"), QString()},
        {QStringLiteral("O\tD\x7f"), QStringLiteral("/tmp/basis/OD")},
        {QStringLiteral("\x1b"), QString()},
    };
    for (const TFall& fall : faelle)
        EXPECT_EQ(NameImOrdner(basis, fall.Name), fall.Erwartet) << fall.Name.toStdString();
}

// A long name or code whose cut falls inside a character (many characters the file-name rule
// removes before an emoji, as a damaged or hand-made file has them) is cut before it: the
// folder and the state file get the same whole characters, and the code read back from the
// state file is the code the folder is named after.
TEST(NameImOrdner, KuerzenTrenntKeinZeichen)
{
    // One character outside the basic plane: two units in UTF-16 and four bytes in UTF-8, so a cut
    // by either measure can fall inside it.
    const QString emoji = QString::fromUtf8("\U0001F600");
    // Shifts the emoji one position at a time, so that somewhere in the range the cut lands
    // before, inside and after it.
    for (int entfernt = 180; entfernt <= 260; ++entfernt) {
        const QString text = QString(entfernt, QLatin1Char('*')) + emoji + QString(1000, QLatin1Char('a'));
        const QString code = KuerzelFuerSlot(text, 15);
        EXPECT_TRUE(code.isValidUtf16()) << entfernt;
        EXPECT_TRUE(KuerzelTaugt(code)) << entfernt;
        // Half a surrogate pair does not survive the way through UTF-8, it comes back as a
        // replacement character. The code must therefore return unchanged, and shortening it a
        // second time must not alter it.
        EXPECT_EQ(KuerzelFuerSlot(QString::fromUtf8(code.toUtf8()), 15), code) << entfernt;
        const QString name = KurzerNamensteil(text, MaxNamensBytes);
        EXPECT_TRUE(name.isValidUtf16()) << entfernt;
        // The limit is counted in bytes of UTF-8, not in characters, so an emoji uses up four of
        // it.
        EXPECT_LE(name.toUtf8().size(), MaxNamensBytes) << entfernt;
        EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name) << entfernt;
    }
}

// A code made free for a discipline being added: the first free of the wish and its
// alternatives that names its folder as it is, else a last character in place of the third,
// never half of a character of two.
TEST(FreiesKuerzel, AusweichUndLetztesZeichen)
{
    const QString emoji = QString::fromUtf8("\U0001F600");
    // For "Leo" with "LEO" and "le2" taken, the third character is replaced by a digit: "Le2"
    // clashes with "le2" once case is ignored, so "Le3" is the answer. "A/" is passed over because
    // its folder would be named differently. In "A" plus emoji the third unit is the emoji's
    // second half, so the whole emoji gives way and "A2" results.
    const struct {
        QString Wunsch;
        QStringList Ausweich;
        QStringList Vergeben;
        QString Erwartet;
    } faelle[] = {
        {QStringLiteral("DE"), {QStringLiteral("A/"), QStringLiteral("JD")}, {QStringLiteral("DE")}, QStringLiteral("JD")},
        {QStringLiteral("A"), {}, {QStringLiteral("A"), QStringLiteral("A2")}, QStringLiteral("A3")},
        {QStringLiteral("A") + emoji, {}, {QStringLiteral("A") + emoji}, QStringLiteral("A2")},
        // Two codes that differ only by case name one folder where the file system ignores case.
        {QStringLiteral("le"), {}, {QStringLiteral("Le")}, QStringLiteral("le2")},
        {QStringLiteral("od"), {}, {QStringLiteral("OD")}, QStringLiteral("od2")},
        {QStringLiteral("de"), {QStringLiteral("jd")}, {QStringLiteral("DE"), QStringLiteral("JD")}, QStringLiteral("de2")},
        {QStringLiteral("DE"), {QStringLiteral("Jd"), QStringLiteral("SD")}, {QStringLiteral("de"), QStringLiteral("jD")},
         QStringLiteral("SD")},
        {QStringLiteral("A"), {}, {QStringLiteral("a"), QStringLiteral("a2")}, QStringLiteral("A3")},
        {QStringLiteral("Leo"), {}, {QStringLiteral("LEO"), QStringLiteral("le2")}, QStringLiteral("Le3")},
    };
    for (const auto& fall : faelle)
        EXPECT_EQ(FreiesKuerzel(fall.Wunsch, fall.Ausweich, fall.Vergeben), fall.Erwartet) << fall.Wunsch.toStdString();
}

// ---- Participants ---------------------------------------------------------------------------

// The index of participant numbers the readers ask follows every change of the list: an entry
// added after the index was built, the entries the tidying drops, a list set as a whole.
TEST_F(TurnierTest, TeilnehmernummernFolgenJederAenderungDerListe)
{
    TDisziplin* od = NeueDisziplin(0, QStringLiteral("OD"));
    TSpieler* gemeldet = NeuerSpieler(201, QStringLiteral("G"));
    NeuesTeam(od, gemeldet);
    // Never put into a team, which is what makes the tidying drop this player later.
    TSpieler* ohneTeam = NeuerSpieler(202, QStringLiteral("O"));
    // Asked before anything is added, so the index exists already, still empty, when the first
    // entries arrive.
    EXPECT_FALSE(Turnier().HatTeilnehmernummer(QStringLiteral("G")));

    Turnier().AddTeilnehmer(QStringLiteral("G"), gemeldet);
    Turnier().AddTeilnehmer(QStringLiteral("O"), ohneTeam);
    EXPECT_TRUE(Turnier().HatTeilnehmernummer(QStringLiteral("G")));
    EXPECT_TRUE(Turnier().HatTeilnehmernummer(QStringLiteral("O")));

    // Entered in no discipline: the tidying drops the entry, and its number with it.
    Turnier().CheckTeilnehmerliste();
    EXPECT_TRUE(Turnier().HatTeilnehmernummer(QStringLiteral("G")));
    EXPECT_FALSE(Turnier().HatTeilnehmernummer(QStringLiteral("O")));
    // A number that was dropped can be added again; the index must not remember it as gone.
    Turnier().AddTeilnehmer(QStringLiteral("O"), ohneTeam);
    EXPECT_TRUE(Turnier().HatTeilnehmernummer(QStringLiteral("O")));

    // A number listed twice while the index is current: the tidying keeps its first entry.
    TSpieler* zweiter = NeuerSpieler(203, QStringLiteral("G2"));
    // The second player gets a team too, so the tidying can only drop the entry for its repeated
    // number, not for a missing registration.
    NeuesTeam(od, zweiter);
    Turnier().AddTeilnehmer(QStringLiteral("G"), zweiter);
    Turnier().CheckTeilnehmerliste();
    // Three entries shrink to one: the second "G" is a duplicate, and "O" goes again because its
    // player still has no team.
    ASSERT_EQ(Turnier().Teilnehmer().size(), 1u);
    EXPECT_EQ(Turnier().Teilnehmer()[0].Spieler, gemeldet);
    EXPECT_TRUE(Turnier().HatTeilnehmernummer(QStringLiteral("G")));
    EXPECT_FALSE(Turnier().HatTeilnehmernummer(QStringLiteral("O")));

    // Replaces the whole list. No tidying follows, so "N" is found although its player is in no
    // discipline.
    Turnier().SetTeilnehmer({{QStringLiteral("N"), ohneTeam}});
    EXPECT_FALSE(Turnier().HatTeilnehmernummer(QStringLiteral("G")));
    EXPECT_TRUE(Turnier().HatTeilnehmernummer(QStringLiteral("N")));
}

TEST_F(TurnierTest, TeilnehmerzahlenZaehlenJedenSpielerEinmal)
{
    TDisziplin* od = NeueDisziplin(0, QStringLiteral("OD"));
    struct TPerson {
        QString Nummer;
        int Status;
        bool Mann;
        int Kategorie;
        bool Gemeldet;
    };
    // Statuses 1 to 5 occur once each among the registered players. Person 6 has status 0 and
    // falls into none of the five status groups, which therefore add up to 5 against a total of 6.
    // Person 7 is the one who is not registered.
    const std::vector<TPerson> personen{
        {QStringLiteral("1"), 1, true, 1, true},   {QStringLiteral("2"), 2, false, 2, true},
        {QStringLiteral("3"), 3, true, 4, true},   {QStringLiteral("4"), 4, true, 3, true},
        {QStringLiteral("5"), 5, false, 4, true},  {QStringLiteral("6"), 0, true, 1, true},
        {QStringLiteral("7"), 1, true, 1, false},
    };
    qint64 id = 100;
    for (const TPerson& person : personen) {
        TSpieler* spieler = NeuerSpieler(++id, person.Nummer);
        spieler->SetMitgliedsstatus(person.Status);
        spieler->SetGeschlecht(person.Mann);
        spieler->SetKategorie(person.Kategorie);
        // Only players with a team in a discipline survive the tidying, so person 7 is left
        // without one.
        if (person.Gemeldet)
            NeuesTeam(od, spieler);
        Turnier().AddTeilnehmer(person.Nummer, spieler);
    }
    // The first player listed a second time under the same number.
    Turnier().AddTeilnehmer(QStringLiteral("1"), FDaten->GetSpielerBySpielerNr(QStringLiteral("1")));

    // Tidies the list before counting, without a separate call of CheckTeilnehmerliste: of the
    // eight entries six remain, in their old order.
    Turnier().BerechneTeilnehmerzahlen();

    ASSERT_EQ(Turnier().Teilnehmer().size(), 6u) << "the unregistered one and the duplicate are gone";
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(Turnier().Teilnehmer()[i].Spielernummer, personen[i].Nummer);
    EXPECT_EQ(Turnier().TeilnehmerGesamt(), 6);
    EXPECT_EQ(Turnier().TeilnehmerAktiv(), 1);
    EXPECT_EQ(Turnier().TeilnehmerPassiv(), 1);
    EXPECT_EQ(Turnier().TeilnehmerAusgetreten(), 1);
    EXPECT_EQ(Turnier().TeilnehmerITSFOnly(), 1);
    EXPECT_EQ(Turnier().TeilnehmerHobbyspieler(), 1);
    // Men are persons 1, 3, 4 and 6, women 2 and 5. Person 7 and the repeated entry of person 1
    // would raise the first number to 6 if they were counted.
    EXPECT_EQ(Turnier().TeilnehmerHerren(), 4);
    EXPECT_EQ(Turnier().TeilnehmerDamen(), 2);
    EXPECT_EQ(Turnier().TeilnehmerJunioren(), 2);
    EXPECT_EQ(Turnier().TeilnehmerSenioren(), 1);
    EXPECT_EQ(Turnier().TeilnehmerNichtGemeldetJunioren(), 0);
}

// ---- Pre-registrations against the central database ----------------------------------------

class FakeDatenbankTeams : public IDatenbankTeams
{
public:
    struct TEintrag {
        int DisziplinID;
        int Spieler1ID;
        int Spieler2ID;
        // The row's team id; 0: one of its own (900 + its place).
        int TeamID = 0;
        int Nr = 0;
        bool Bezahlt = false;
    };

    bool IsConnected() override { return Verbunden; }
    // Builds new teams from Online on every call and hands them to the caller, so a second sync
    // sees the same rows again. The tournament id is recorded only with a connection, which lets
    // an empty GeladenFuer prove that nothing was asked.
    tl::expected<std::vector<std::unique_ptr<TTeam>>, QString> LadeVorangemeldeteTeams(int aTurnierID) override
    {
        // Without a connection the database layer asks nothing and names why.
        if (!Verbunden)
            return tl::make_unexpected(QStringLiteral("keine Verbindung"));
        GeladenFuer.push_back(aTurnierID);
        std::vector<std::unique_ptr<TTeam>> teams;
        for (const TEintrag& eintrag : Online) {
            auto team = std::make_unique<TTeam>();
            // Rows without an id of their own get 900, 901 and so on by their place in the answer.
            team->SetTeamID(eintrag.TeamID != 0 ? eintrag.TeamID : 900 + static_cast<int>(teams.size()));
            team->SetDisziplinID(eintrag.DisziplinID);
            team->SetSpieler1ID(eintrag.Spieler1ID);
            team->SetSpieler2ID(eintrag.Spieler2ID);
            team->SetVorangemeldet(true);
            team->SetVoranmeldungNr(eintrag.Nr);
            team->SetBezahlt(eintrag.Bezahlt);
            teams.push_back(std::move(team));
        }
        return teams;
    }
    bool TeamAnmelden(TDatenbankAktion& aAktion) override
    {
        // A refused registration is not recorded, so Anmeldungen holds the successful ones only.
        if (!AnmeldenGelingt)
            return false;
        // Copied before the new id is written into the action, so the record keeps the parameters
        // as they were sent.
        Anmeldungen.push_back(aAktion);
        // The answer travels back in the first parameter: 501 for the first successful
        // registration, 502 for the second. Tests recognise the order by these numbers.
        if (!aAktion.Int_Param().empty())
            aAktion.Int_Param()[0] = 500 + static_cast<int>(Anmeldungen.size());
        return true;
    }
    bool TeamEntfernen(TDatenbankAktion& aAktion) override
    {
        // Only noted. The row stays in Online, so a test that wants it gone has to change the list
        // itself.
        Entfernungen.push_back(aAktion);
        return true;
    }
    std::unique_ptr<TSpieler> GetSpielerByID(qint64 aSpielerID) override
    {
        // Any other id gives nullptr, as for a player the central register does not have.
        if (aSpielerID != ZentralerSpieler)
            return nullptr;
        auto spieler = std::make_unique<TSpieler>();
        spieler->SetID(aSpielerID);
        spieler->SetNachname(QStringLiteral("Zentral"));
        return spieler;
    }

    bool Verbunden = true;
    bool AnmeldenGelingt = true;
    // The one player only the central register knows.
    qint64 ZentralerSpieler = -1;
    std::vector<TEintrag> Online;
    std::vector<int> GeladenFuer;
    std::vector<TDatenbankAktion> Anmeldungen;
    std::vector<TDatenbankAktion> Entfernungen;
};

class VoranmeldungenTest : public TurnierTest
{
protected:
    void SetUp() override
    {
        TurnierTest::SetUp();
        // The sync needs a tournament id from the database; with the -1 of a new tournament it
        // would do nothing.
        Turnier().SetID(4711);
        // The file the sync writes before rows whose data the teams took go.
        FDaten->SetXMLDatei(FOrdner.filePath(QStringLiteral("turnier.xml")));
        FOD = NeueDisziplin(0, QStringLiteral("OD"));
        FAlex = NeuerSpieler(11, QStringLiteral("11"));
        FBea = NeuerSpieler(12, QStringLiteral("12"));
        // A doubles team whose second player is still missing.
        FLokal = NeuesTeam(FOD, FAlex);
    }

    // Plain pointers for looking at the objects.
    TDisziplin* FOD = nullptr;
    TSpieler* FAlex = nullptr;
    TSpieler* FBea = nullptr;
    TTeam* FLokal = nullptr;
    FakeDatenbankTeams FDatenbank;
};

// A missing second player is compared as -1, so a team still waiting for its partner matches a row
// that has none either.
TEST_F(VoranmeldungenTest, FehlenderZweiterSpielerPasstZuEintragOhneZweitenSpieler)
{
    // The local team's own row.
    FDatenbank.Online = {{0, 11, -1, FLokal->TeamID()}};
    (void)voranmeldungsrunden::Abgleichen(Turnier(), FDatenbank);

    EXPECT_EQ(FDatenbank.GeladenFuer, std::vector<int>{4711});
    EXPECT_TRUE(FDatenbank.Anmeldungen.empty());
    EXPECT_EQ(FOD->Teams(), std::vector<TTeam*>{FLokal}) << "the matched entry is not added again";
}

TEST_F(VoranmeldungenTest, EintragMitZweitemSpielerPasstNichtUndDasLokaleTeamWirdAngemeldet)
{
    // The row names no team id, so it arrives as 900. It has Alex in common with the local team
    // but also a partner, and sharing one player does not make two entries the same team.
    FDatenbank.Online = {{0, 11, 12}};
    (void)voranmeldungsrunden::Abgleichen(Turnier(), FDatenbank);

    // Both sides end up complete: the local team is registered in the database, and the row
    // becomes a second team in the tournament.
    ASSERT_EQ(FDatenbank.Anmeldungen.size(), 1u);
    EXPECT_EQ(FDatenbank.Anmeldungen[0].Aktion(), AKTION_TEAM_ANMELDEN);
    EXPECT_EQ(FDatenbank.Anmeldungen[0].Source(), FLokal);

    ASSERT_EQ(FOD->Teams().size(), 2u) << "the online entry joins its discipline";
    const TTeam* online = FOD->Teams()[1];
    EXPECT_EQ(online->Spieler1(), FAlex);
    EXPECT_EQ(online->Spieler2(), FBea);
    EXPECT_TRUE(online->Vorangemeldet());
    // The entry is entered with its free player, as a registration enters a team; Alex keeps
    // the team he holds in the discipline.
    EXPECT_EQ(FBea->GetTeam(0, false), online);
    EXPECT_EQ(FAlex->GetTeam(0, false), FLokal);
}

TEST_F(VoranmeldungenTest, JedesOnlineEintragPasstNurEinmalUndFremdeSlotsEntfallen)
{
    // Same player and no partner, just like the first local team, so a comparison of players alone
    // would let one row satisfy both.
    TTeam* zweites = NeuesTeam(FOD, FAlex);
    FDatenbank.Online = {{0, 11, -1, FLokal->TeamID()}, {5, 12, -1}};
    (void)voranmeldungsrunden::Abgleichen(Turnier(), FDatenbank);

    ASSERT_EQ(FDatenbank.Anmeldungen.size(), 1u) << "the first local team took the only entry";
    // The team left without a row is treated as not registered yet and is sent to the database.
    EXPECT_EQ(FDatenbank.Anmeldungen[0].Source(), zweites);
    EXPECT_EQ(FOD->Teams().size(), 2u) << "the entry of slot 5, which the tournament lacks, is dropped";
    EXPECT_EQ(Turnier().Disziplin(5), nullptr);
}

// The database part runs on its own thread while the tournament goes on: its answer reaches only
// the teams that still exist, and the players of new entries come with it.
TEST_F(VoranmeldungenTest, AntwortTrifftNurNochVorhandeneTeamsUndBringtIhreSpielerMit)
{
    TTeam* zweites = NeuesTeam(FOD, FBea);
    FDatenbank.Online = {{0, 77, 11}};
    FDatenbank.ZentralerSpieler = 77;
    // Takes down what the database part needs. It is empty if there is nothing to ask, so it has
    // to be checked before use.
    std::optional<TVoranmeldungsAbgleich> abgleich = Turnier().VoranmeldungenPlanen();
    ASSERT_TRUE(abgleich.has_value());
    // Works on the plan and the database; the tournament sees nothing of the answer until it is
    // taken over below.
    abgleich->Laden(FDatenbank);
    // Both local teams lack a matching row and are registered in plan order: FLokal gets 501,
    // zweites 502.
    ASSERT_EQ(abgleich->Angemeldet.size(), 2u);
    ASSERT_EQ(abgleich->Spieler.size(), 1u) << "the known player is not fetched";

    // Meanwhile the second team leaves the discipline.
    std::unique_ptr<TTeam> weg = FOD->TakeTeam(zweites);
    Turnier().VoranmeldungenUebernehmen(*abgleich);
    EXPECT_EQ(FLokal->DBID(), 501);
    // The removed team is still alive in weg, so this reads a valid object. Its id must not
    // arrive, because the takeover looks for teams still in the discipline.
    EXPECT_NE(weg->DBID(), 502) << "a team gone meanwhile takes nothing";
    ASSERT_EQ(FOD->Teams().size(), 2u);
    const TTeam* online = FOD->Teams()[1];
    ASSERT_NE(online->Spieler1(), nullptr);
    EXPECT_EQ(online->Spieler1()->ID(), 77);
    EXPECT_EQ(online->Spieler1()->Nachname(), QStringLiteral("Zentral")) << "the player fetched with the answer";
    // Player 11 is known locally, so the new team must point to the existing object and not to a
    // second Alex.
    EXPECT_EQ(online->Spieler2(), FAlex);
    EXPECT_EQ(online->Spieler1()->GetTeam(0, false), online) << "the fetched player is entered with his team";
    EXPECT_EQ(FAlex->GetTeam(0, false), FLokal);
}

TEST_F(VoranmeldungenTest, OhneVerbindungOderOhneDatenbankIDGeschiehtNichts)
{
    FDatenbank.Online = {{0, 12, -1}};
    // One condition fails per pass: first the connection with a valid id, then the id with the
    // connection up. Either is enough to stop the sync before any row is asked for.
    for (const bool verbunden : {false, true}) {
        FDatenbank.Verbunden = verbunden;
        Turnier().SetID(verbunden ? -1 : 4711);
        (void)voranmeldungsrunden::Abgleichen(Turnier(), FDatenbank);
        EXPECT_TRUE(FDatenbank.GeladenFuer.empty());
        EXPECT_TRUE(FDatenbank.Anmeldungen.empty());
        EXPECT_EQ(FOD->Teams().size(), 1u);
    }
}

// A row that names the id of a team made while the central database was asked takes a new id, as
// one naming a local team's does: its row is registered under that id before its old key is
// removed (the removal takes every row of the key), and the local team is registered last.
TEST_F(VoranmeldungenTest, ZeileMitEinerBelegtenIDZiehtVorDemEntfernenUm)
{
    // The plan is made first, so it knows FLokal but not the team created next. That is how the id
    // clash arises.
    std::optional<TVoranmeldungsAbgleich> abgleich = Turnier().VoranmeldungenPlanen();
    ASSERT_TRUE(abgleich.has_value());
    // Made meanwhile, under the counter's next id.
    TTeam* inzwischen = NeuesTeam(FOD, FBea);
    // Two pairs (the same two players in either order would be one team).
    FDatenbank.Online = {{0, 12, 77, inzwischen->TeamID()}, {0, 11, 12, FLokal->TeamID()}};
    abgleich->Laden(FDatenbank);

    ASSERT_EQ(abgleich->Online.size(), 2u);
    // Starts with the two local ids. Each insert fails on a repeated value, so the rows' ids must
    // differ from these and from each other.
    std::set<int> ids{FLokal->TeamID(), inzwischen->TeamID()};
    for (const auto& eintrag : abgleich->Online) {
        EXPECT_TRUE(ids.insert(eintrag->TeamID()).second) << eintrag->TeamID();
        // A new id has to come from the counter. One at or above its current value would be given
        // out again to a later team.
        EXPECT_LT(eintrag->TeamID(), IDCounter_Teams().load());
    }
    // Two rows moved, two keys removed, then the local team of the plan registered.
    ASSERT_EQ(FDatenbank.Anmeldungen.size(), 3u);
    ASSERT_EQ(FDatenbank.Entfernungen.size(), 2u);
    // The second parameter carries the new team id, so this shows that the row was registered
    // under it and not under the old key.
    EXPECT_EQ(FDatenbank.Anmeldungen[0].Int_Param()[1], abgleich->Online[0]->TeamID());
    EXPECT_EQ(FDatenbank.Anmeldungen[0].Int_Param()[5], 12) << "the row's players travel by id";
    EXPECT_EQ(FDatenbank.Anmeldungen[1].Int_Param()[1], abgleich->Online[1]->TeamID());
    // Only the team known to the plan is registered. The one made meanwhile is left for a later
    // sync.
    EXPECT_EQ(FDatenbank.Anmeldungen[2].Source(), FLokal);
    // Collected in a set, because the order of the two removals among themselves does not matter
    // here.
    std::set<qint64> entfernt;
    for (const TDatenbankAktion& aktion : FDatenbank.Entfernungen) {
        EXPECT_EQ(aktion.Int_Param()[1], 0);
        entfernt.insert(aktion.Int_Param()[0]);
    }
    EXPECT_EQ(entfernt, (std::set<qint64>{FLokal->TeamID(), inzwischen->TeamID()}));
    // The row keeps the id its own registration returned. It came first, hence 501.
    EXPECT_EQ(abgleich->Online[0]->DBID(), 501);
}

// A local team whose players a row names under another id (in the other order: a pair is one
// team) takes over the row's pre-registration data and registers with it under its own id; the
// row goes only after that registration succeeded, so that a refused one leaves the row for the
// next sync, which completes it.
TEST_F(VoranmeldungenTest, ZeileDerSpielerGehtErstNachDerAnmeldungMitIhrenDaten)
{
    // Makes the local pair 11 and 12, while the row below names 12 and 11 under id 77, with number
    // 4 and paid.
    FLokal->SetSpieler2(FBea);
    FDatenbank.Online = {{0, 12, 11, 77, 4, true}};
    // The first sync has its registration refused. The row's data are taken over all the same, and
    // only the removal is held back.
    FDatenbank.AnmeldenGelingt = false;
    (void)voranmeldungsrunden::Abgleichen(Turnier(), FDatenbank);
    EXPECT_TRUE(FDatenbank.Entfernungen.empty()) << "the row stays while the team has none of its own";
    EXPECT_EQ(FOD->Teams(), std::vector<TTeam*>{FLokal}) << "the row is the local team's, never a team of its own";
    EXPECT_TRUE(FLokal->Vorangemeldet());
    EXPECT_EQ(FLokal->VoranmeldungNr(), 4);
    EXPECT_TRUE(FLokal->Bezahlt());

    // The fake still returns the same row, so the second sync finds the state the first one left
    // and finishes the work.
    FDatenbank.AnmeldenGelingt = true;
    (void)voranmeldungsrunden::Abgleichen(Turnier(), FDatenbank);
    // One entry, not two, since the refused attempt was never recorded.
    ASSERT_EQ(FDatenbank.Anmeldungen.size(), 1u);
    const TDatenbankAktion& anmeldung = FDatenbank.Anmeldungen[0];
    EXPECT_EQ(anmeldung.Source(), FLokal);
    // The team registers under its own id and not under 77, with the number and flags it took from
    // the row. Row 77 can go afterwards without losing them.
    EXPECT_EQ(anmeldung.Int_Param()[1], FLokal->TeamID());
    EXPECT_TRUE(anmeldung.Bool_Param()[1]);
    EXPECT_EQ(anmeldung.Int_Param()[7], 4);
    EXPECT_TRUE(anmeldung.Bool_Param()[5]);
    ASSERT_EQ(FDatenbank.Entfernungen.size(), 1u);
    EXPECT_EQ(FDatenbank.Entfernungen[0].Int_Param()[0], 77);
    EXPECT_EQ(FOD->Teams().size(), 1u);
}

// ---- Panel pools ----------------------------------------------------------------------------

class FakePanelPool : public ISpielPanelPoolPort
{
public:
    explicit FakePanelPool(TAufrufProtokoll& aProtokoll) : FProtokoll(aProtokoll) {}

    ISpielPanelPort* NeuesSpielPanel(TSpielPanelAnsicht aAnsicht) override
    {
        // The pool owns the panels and the tournament gets plain pointers. Holding them by
        // unique_ptr keeps their addresses valid when the vector grows.
        Panels.push_back(std::make_unique<RecordingSpielPanel>(QStringLiteral("P%1").arg(Panels.size()), FProtokoll));
        FProtokoll.Add(QStringLiteral("Neu(%1)").arg(static_cast<int>(aAnsicht)));
        return Panels.back().get();
    }
    // Logs the view alone; which panel was parked has to be checked through the pointers the
    // tournament returns.
    void SpielPanelParken(ISpielPanelPort*, TSpielPanelAnsicht aAnsicht) override
    {
        FProtokoll.Add(QStringLiteral("Parken(%1)").arg(static_cast<int>(aAnsicht)));
    }
    void SpielPanelAktivieren(ISpielPanelPort*) override { FProtokoll.Add(QStringLiteral("Aktivieren")); }

    std::vector<std::unique_ptr<RecordingSpielPanel>> Panels;

private:
    TAufrufProtokoll& FProtokoll;
};

TEST_F(TurnierTest, ZurueckgegebenesPanelKommtMitResizeHandlerWieder)
{
    // Declared before the pool, which keeps a reference to it.
    TAufrufProtokoll protokoll;
    FakePanelPool pool(protokoll);
    Turnier().SetSpielPanelPool(&pool);

    // Nothing is waiting yet, so both requests go to the pool for a new panel.
    ISpielPanelPort* erstes = Turnier().GetSpielPanelUebersichtFromList();
    ISpielPanelPort* zweites = Turnier().GetSpielPanelUebersichtFromList();
    EXPECT_NE(erstes, zweites);
    // The return value is the number of panels now waiting in that view's list: 1, then 2.
    EXPECT_EQ(Turnier().ReturnSpielPanelUebersichtToList(erstes), 1);
    EXPECT_EQ(Turnier().ReturnSpielPanelUebersichtToList(zweites), 2);
    EXPECT_EQ(Turnier().GetSpielPanelUebersichtFromList(), erstes) << "the one that waited longest";
    // zweites is still waiting in the overview list, yet a new panel is made, since a request
    // looks only at the list of its own view.
    ISpielPanelPort* runden = Turnier().GetSpielPanelFromList();
    ASSERT_EQ(pool.Panels.size(), 3u);
    EXPECT_EQ(runden, pool.Panels[2].get()) << "each view has its own pool";
    // A panel may go back to another list than the one it came from. The info list was empty, so
    // it counts 1.
    EXPECT_EQ(Turnier().ReturnSpielPanelInfoToList(erstes), 1);

    // Traces the whole sequence: two new overview panels (1), both parked, one activated, a new
    // one for the rounds (0), one parked for info (2). Activation is logged only for a panel that
    // is used again, never for a new one.
    EXPECT_EQ(protokoll.Eintraege(),
              QStringList({QStringLiteral("Neu(1)"), QStringLiteral("Neu(1)"), QStringLiteral("Parken(1)"),
                           QStringLiteral("Parken(1)"), QStringLiteral("Aktivieren"), QStringLiteral("Neu(0)"),
                           QStringLiteral("Parken(2)")}));
}

} // namespace
