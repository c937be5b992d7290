// The table assignment: which round columns the grid shows for which disciplines, and the
// toggles of the active and preferred flags, of single assignments and of whole columns, with
// the actions each records; adding tables and the start number.

#include "engines/tischzuordnung.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engines/tdisziplin.h"
#include "engines/tsingleko.h"
#include "engines/busfixture.h"
#include "model/tdatenbankaktion.h"
#include "model/tspiel.h"
#include "model/ttisch.h"

namespace {

// Builds a tournament on the recording bus, changes tables through the assignment functions and
// compares both the table state and the database actions posted. Setting up tables and assignments
// may post as well, so a test drains the bus with Aktionen before the step whose actions it wants
// to count.
class TischzuordnungTest : public TurnierMitBusTest
{
protected:

    // Ownership moves into FDaten. The returned raw pointer is what the tests and FTische work
    // with, so it is usable only as long as FDaten keeps the table.
    TTisch* Tisch(int aNummer, int aTyp = 0, bool aAktiv = true)
    {
        auto tisch = std::make_unique<TTisch>(aNummer);
        tisch->SetTischTypID(aTyp);
        tisch->SetAktiv(aAktiv);
        TTisch* zeiger = FDaten->AddTisch(std::move(tisch));
        FTische.push_back(zeiger);
        return zeiger;
    }

    // The database actions recorded since the last call, as (action, bool 0, int 1, int 2).
    std::vector<std::array<qint64, 4>> Aktionen()
    {
        std::vector<std::array<qint64, 4>> aktionen;
        for (const auto& post : FBus.Posts) {
            if (post.Task != WorkerTaskDatenbank || post.Nachricht != NachrichtDatenbankAktion)
                continue;
            // The tuple leaves out int parameter 0, so the same change made on two tables yields
            // two equal entries, as the column test expects when it clears two tables.
            const auto aktion = post.Wert.value<TDatenbankAktion>();
            aktionen.push_back({aktion.Aktion(), aktion.Bool_Param().value(0), aktion.Int_Param().value(1),
                                aktion.Int_Param().value(2)});
        }
        // Clears the whole bus, including posts the filter skipped. The next call therefore sees
        // only what was posted after this one.
        FBus.Posts.clear();
        return aktionen;
    }

    // "<header>:<round kind>" of every round column.
    QString Rundenspalten(TSprache aSprache = TSprache::Deutsch)
    {
        const TTischzuordnungSpalten spalten = BaueTischzuordnungSpalten(Turnier(), aSprache);
        QStringList texte;
        // A discipline's cell in header row 0 gives "name/width" and a cell in row 1 gives its
        // bare name, so "B1/2 Vorr. Profi" means a B1 header spanning two round columns. The fixed
        // columns also start in row 0 but have no discipline, which keeps them out of the text.
        // Since the cells are joined as they come, the comparison covers their order too.
        for (const TTischeSpalte& zelle : spalten.Kopfzellen) {
            if (zelle.ErsteZeile == 0 && zelle.Disziplin)
                texte.push_back(zelle.Spaltenname + QLatin1Char('/') + QString::number(zelle.Spaltenbreite));
            else if (zelle.ErsteZeile == 1)
                texte.push_back(zelle.Spaltenname);
        }
        return texte.join(QLatin1Char(' '));
    }

    // Not owned; FDaten holds the tables. The column functions receive this list, inactive tables
    // included, and have to pick the affected ones themselves.
    std::vector<TTisch*> FTische;
};

TEST_F(TischzuordnungTest, FesteSpaltenUndBreiten)
{
    // No discipline has been created here, so the four fixed columns are all there is.
    const TTischzuordnungSpalten spalten = BaueTischzuordnungSpalten(Turnier(), TSprache::Englisch);
    ASSERT_EQ(spalten.Spalten.size(), 4u);
    EXPECT_EQ(spalten.Breiten, (std::vector<int>{75, 150, 50, 50}));
    EXPECT_EQ(spalten.Spalten[0].Spaltenname, QStringLiteral("Table no."));
    EXPECT_EQ(spalten.Spalten[1].Spaltenname, QStringLiteral("Table model"));
    EXPECT_EQ(spalten.Spalten[2].Spaltenname, QStringLiteral("Active"));
    EXPECT_EQ(spalten.Spalten[3].Spaltenname, QStringLiteral("Camera"));
    // Height 2 makes a fixed column span both header rows, while disciplines use row 0 for the
    // name and row 1 for the rounds.
    for (const TTischeSpalte& zelle : spalten.Spalten)
        EXPECT_EQ(zelle.Spaltenhoehe, 2);
}

TEST_F(TischzuordnungTest, VorrundenspaltenFolgenGemeinsamerVorrundeUndPhase)
{
    struct TFall {
        const char* Name;
        bool GemeinsamDoppel;
        bool GemeinsamEinzel;
        bool Multitable;
        const char* Erwartet;
    };
    // A common singles preliminary removes OE and HE but keeps GE and B1; a common doubles one
    // removes OD but keeps DY. In the multitable case only the last discipline is left, and its
    // header reads Leo-E instead of its own name.
    const TFall faelle[] = {
        {"ohne", false, false, false,
         "OD/1 Vorr. OE/1 Vorr. HE/1 Vorr. DY/1 Vorr. GE/1 Vorr. B1/2 Vorr. Profi"},
        {"GemeinsamEinzel", false, true, false,
         "OD/1 Vorr. DY/1 Vorr. GE/1 Vorr. B1/2 Vorr. Profi"},
        {"GemeinsamDoppel", true, false, false,
         "OE/1 Vorr. HE/1 Vorr. DY/1 Vorr. GE/1 Vorr. B1/2 Vorr. Profi"},
        {"Multitable", false, false, true, "Leo-E/2 Vorr. Profi"},
    };
    for (const TFall& fall : faelle) {
        // A fresh tournament for each case, so disciplines and flags of the previous case cannot
        // add columns.
        FDaten->SetTurnier(std::make_unique<TTurnier>());
        Turnier().SetGemeinsameVorrundeDoppel(fall.GemeinsamDoppel);
        Turnier().SetGemeinsameVorrundeEinzel(fall.GemeinsamEinzel);
        Turnier().SetMultiTableTurnier(fall.Multitable);
        NeueDisziplin(0, QStringLiteral("OD"));
        NeueDisziplin(1, QStringLiteral("OE"), true);
        NeueDisziplin(3, QStringLiteral("HE"), true);
        NeueDisziplin(10, QStringLiteral("DY"));
        NeueDisziplin(12, QStringLiteral("GE"), true)->SetKategorie(5);
        // Finished things get no column.
        NeueDisziplin(2, QStringLiteral("HD"))->SetBeendet(true);
        NeueDisziplin(4, QStringLiteral("DD"))->SetVorrundeBeendet(true);
        TDisziplin* b1 = NeueDisziplin(13, QStringLiteral("B1"), true);
        // Under multitable this discipline has category 5 and table type 1. GE has category 5 too,
        // but no table type is set for it here, and it gets no column in that case.
        b1->SetKategorie(fall.Multitable ? 5 : 0);
        b1->SetTischtyp(1);
        // KO round 0 is open and yields the "Profi" column; round 1 is finished and yields none.
        // Together with the preliminary that makes the width of 2.
        b1->SetKORunde(0, std::make_unique<TSingleKO>(13, 0));
        auto amateur = std::make_unique<TSingleKO>(13, 1);
        amateur->SetBeendet(true);
        b1->SetKORunde(1, std::move(amateur));
        EXPECT_EQ(Rundenspalten(), QString::fromLatin1(fall.Erwartet)) << fall.Name;
        b1->SetKORunde(0, nullptr);
        b1->SetKORunde(1, nullptr);
    }
}

TEST_F(TischzuordnungTest, SpaltenkopfOrdnetAlleZuUndDannAlleAb)
{
    TDisziplin* od = NeueDisziplin(0, QStringLiteral("OD"));
    TTisch* t1 = Tisch(1);
    TTisch* t2 = Tisch(2);
    TTisch* aus = Tisch(3, 0, false);
    // One of the two active tables is already assigned, so the column starts out partly filled.
    t1->SetZuordnung(0, 0, true);
    Aktionen();

    EXPECT_FALSE(SpalteVollZugeordnet(FTische, *od, 0, false));
    // A partly filled column is filled up first. Only t2 changes, hence the result 1 and a single
    // action; t1 is neither counted nor recorded again, and the inactive table stays unassigned.
    EXPECT_EQ(SpalteUmschalten(FTische, *od, 0, false), 1);
    EXPECT_TRUE(t1->Zuordnung(0, 0) && t2->Zuordnung(0, 0));
    EXPECT_FALSE(aus->Zuordnung(0, 0));
    EXPECT_EQ(Aktionen(), (std::vector<std::array<qint64, 4>>{{103, true, 0, 0}}));

    // Now both active tables are assigned and the column counts as full despite the inactive one,
    // so the same call clears it: two changes, two actions.
    EXPECT_EQ(SpalteUmschalten(FTische, *od, 0, false), 2);
    EXPECT_FALSE(t1->Zuordnung(0, 0) || t2->Zuordnung(0, 0));
    EXPECT_EQ(Aktionen(), (std::vector<std::array<qint64, 4>>{{103, false, 0, 0}, {103, false, 0, 0}}));

    // One cell: only active tables.
    EXPECT_TRUE(ZelleUmschalten(*t2, *od, 0, false));
    EXPECT_TRUE(t2->Zuordnung(0, 0));
    // An inactive table refuses the toggle and records nothing, so the list below holds only the
    // action for t2.
    EXPECT_FALSE(ZelleUmschalten(*aus, *od, 0, false));
    EXPECT_EQ(Aktionen(), (std::vector<std::array<qint64, 4>>{{103, true, 0, 0}}));
}

TEST_F(TischzuordnungTest, MultitableSpalteNimmtNurTischeIhresTyps)
{
    Turnier().SetMultiTableTurnier(true);
    TDisziplin* leo = NeueDisziplin(13, QStringLiteral("LE"), true);
    leo->SetKategorie(5);
    leo->SetTischtyp(1);
    // The standard table has type 0 and the discipline type 1. With the last argument true, only
    // tables of the discipline's type take part in the column.
    TTisch* standard = Tisch(1, 0);
    TTisch* leonhart1 = Tisch(2, 1);
    TTisch* leonhart2 = Tisch(3, 1);
    Aktionen();

    EXPECT_EQ(SpalteUmschalten(FTische, *leo, 0, true), 2);
    EXPECT_FALSE(standard->Zuordnung(13, 0));
    EXPECT_TRUE(leonhart1->Zuordnung(13, 0) && leonhart2->Zuordnung(13, 0));
    // The unassigned standard table does not keep the column from counting as full.
    EXPECT_TRUE(SpalteVollZugeordnet(FTische, *leo, 0, true));
    EXPECT_FALSE(ZelleUmschalten(*standard, *leo, 0, true));
    EXPECT_EQ(SpalteUmschalten(FTische, *leo, 0, true), 2);
    EXPECT_FALSE(leonhart1->Zuordnung(13, 0) || leonhart2->Zuordnung(13, 0));
    // Two actions for filling and two for clearing; the refused cell of the standard table adds
    // none.
    EXPECT_EQ(Aktionen().size(), 4u);
}

TEST_F(TischzuordnungTest, AktivUndKamera)
{
    TTisch* tisch = Tisch(1);
    // Two assignments in different disciplines, so that deactivating has more than one to remove.
    tisch->SetZuordnung(0, 0, true);
    tisch->SetZuordnung(13, 2, true);
    Aktionen();

    AktivUmschalten(*tisch);
    EXPECT_FALSE(tisch->Aktiv());
    EXPECT_EQ(tisch->ErsteZugeordneteDisziplin(), -1);
    // An inactive table cannot become preferred. The call returns false and posts no action, so
    // the one action counted below comes from deactivating, which covers both lost assignments.
    EXPECT_FALSE(KameraUmschalten(*tisch));
    EXPECT_FALSE(tisch->BevorzugterTisch());
    const auto aktionen = Aktionen();
    ASSERT_EQ(aktionen.size(), 1u);
    EXPECT_EQ(aktionen[0][0], 116);

    AktivUmschalten(*tisch);
    EXPECT_TRUE(KameraUmschalten(*tisch));
    EXPECT_TRUE(tisch->BevorzugterTisch());
    EXPECT_EQ(FDaten->BevorzugteTische(), std::vector<TTisch*>{tisch});

    // Stopping being preferred takes the table from the open matches that preferred it.
    auto spiel = std::make_unique<TSpiel>();
    spiel->SetBevorzugterTisch(tisch);
    // The open list takes a raw pointer while the test owns the match. It has to be emptied again
    // before spiel is destroyed, or the tournament would keep a dangling pointer.
    Turnier().SpieleOffen().push_back(spiel.get());
    EXPECT_TRUE(KameraUmschalten(*tisch));
    EXPECT_FALSE(tisch->BevorzugterTisch());
    EXPECT_TRUE(FDaten->BevorzugteTische().empty());
    EXPECT_EQ(spiel->BevorzugterTisch(), nullptr);
    Turnier().SpieleOffen().clear();
    // Activating, becoming preferred and ceasing to be preferred make three; releasing the table
    // from the open match adds no database action.
    EXPECT_EQ(Aktionen().size(), 3u);
}

TEST_F(TischzuordnungTest, TischeHinzufuegenUndStartnummer)
{
    for (int nr = 1; nr <= 8; ++nr)
        Tisch(nr);
    Aktionen();
    struct TFall {
        const char* Text;
        int Erwartet;
    };
    // Numbers in use ("4", "8") and texts that are no number fall back to 9, the one after the
    // highest table. A free number is kept even if it leaves a gap, as "12" does.
    for (const TFall& fall : {TFall{"4", 9}, TFall{"8", 9}, TFall{"", 9}, TFall{"x", 9}, TFall{"12", 12}})
        EXPECT_EQ(PruefeStartTischnummer(QString::fromLatin1(fall.Text)), fall.Erwartet) << fall.Text;

    // The arguments are count, first number and table type: three tables numbered 9, 10 and 11,
    // one action each.
    const std::vector<TTisch*> neue = TischeHinzufuegen(3, 9, 4);
    ASSERT_EQ(neue.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(neue[i]->Tischnummer(), 9 + i);
        EXPECT_EQ(neue[i]->TischTyp(), QStringLiteral("Tornado"));
        EXPECT_EQ(neue[i]->TischTypID(), 4);
        EXPECT_TRUE(neue[i]->Aktiv());
        EXPECT_FALSE(neue[i]->BevorzugterTisch());
        EXPECT_EQ(FDaten->GetTischByNummer(9 + i), neue[i]);
    }
    EXPECT_EQ(FDaten->TischListe().size(), 11u);
    const auto aktionen = Aktionen();
    ASSERT_EQ(aktionen.size(), 3u);
    for (const auto& aktion : aktionen)
        EXPECT_EQ(aktion[0], 102);
    // Tables 1 to 11 now exist, so the taken number 1 leads to 12 where it would have led to 9
    // before.
    EXPECT_EQ(PruefeStartTischnummer(QStringLiteral("1")), 12);
    EXPECT_TRUE(TischeHinzufuegen(0, 12, 0).empty());
}

} // namespace
