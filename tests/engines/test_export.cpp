// The "sport" XML exports: golden files for the bracket kinds, the Swiss preliminary and the
// Monster-DYP placings; player passes by federation version; file names and the remembered
// names; the orders posted to the background worker and the knock-out flow that posts them.

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <string_view>

#include <gtest/gtest.h>

#include "exportfixture.h"
#include "model/tdaten.h"

namespace {

// Counts the direct children of aEltern with the given name. Nested nodes are not visited, and an
// empty node, such as one from a failed lookup, gives 0 instead of a crash, so callers may pass
// the result of Runde straight in.
int Anzahl(const pugi::xml_node& aEltern, const char* aName)
{
    int n = 0;
    for (pugi::xml_node kind = aEltern.child(aName); kind; kind = kind.next_sibling(aName))
        ++n;
    return n;
}

// Picks a round by its "no" attribute, not by its position. pugixml compares attribute values as
// text, hence the number is turned into a string; the temporary byte array lives until the call
// has returned. A missing round comes back as an empty node whose attributes read as "", so a
// following EXPECT_STREQ fails cleanly.
pugi::xml_node Runde(const pugi::xml_node& aDisziplin, int aNummer)
{
    return aDisziplin.find_child_by_attribute("runde", "no", QByteArray::number(aNummer).constData());
}

// Finds the aWelcher-th order (from 0) with this message among the recorded background posts, or
// nullptr. The pointer refers to the payload held by the recorded post, so the bus keeps
// ownership. The cast is unchecked: ask only for messages whose payload is a TExportAuftrag.
const TExportAuftrag* Auftrag(const RecordingWorkerBus& aBus, int aNachricht, int aWelcher = 0)
{
    for (const auto& post : aBus.Posts) {
        // aWelcher is counted down only when task and message both match, because && stops at the
        // first false part. With aWelcher = 1 the first match lowers it to 0 and the second match
        // is returned.
        if (post.Task == WorkerTaskBackground && post.Nachricht == aNachricht && aWelcher-- == 0)
            return static_cast<const TExportAuftrag*>(post.Wert.constData());
    }
    return nullptr;
}

} // namespace

// ---- Golden files --------------------------------------------------------------------------

TEST_F(ExportTest, SingleKOVonAchtOhnePlatz3)
{
    // Eight teams need three levels: four matches, two matches, the final. Each level must be
    // played before the next, since its winners fill the following matches.
    TKORunde* runde = StarteBracket<TSingleKO>(8, false);
    for (int ebene = 0; ebene < 3; ++ebene)
        SpieleEbene(runde, ebene);
    ASSERT_TRUE(runde->Beendet());
    const auto datei = FDisziplin->GetKORundeXMLExport(*runde);
    ErwarteGolden(datei, "single_ko_8.xml");
    // Building the export is enough to have the file name remembered; nothing is saved here, yet
    // ErgebnisseProfiKO already returns the same path.
    EXPECT_EQ(datei->Datei, Ergebnisordner() + QStringLiteral("Offenes Doppel_Profi.xml"));
    EXPECT_EQ(FDisziplin->ErgebnisseProfiKO(), datei->Datei);
}

TEST_F(ExportTest, DoppelKOVonAchtVorDemFinale)
{
    TKORunde* runde = StarteBracket<TDoubleKO>(8, false);
    // Winners' rounds 4, 5, the losers' rounds they feed, the winners' final, the losers' final.
    for (const int ebene : {4, 5, 3, 2, 6, 1, 0})
        SpieleEbene(runde, ebene);
    // Seven levels are played and the final is left out, so the bracket must still count as
    // unfinished. This guards the golden file: if the helper played one level too many, the
    // comparison below would test another situation.
    ASSERT_FALSE(runde->Beendet());
    // The final has both teams but no result yet: it is listed without sets.
    ErwarteGolden(FDisziplin->GetKORundeXMLExport(*runde), "double_ko_8.xml");
}

// Gives the tests a Swiss preliminary with four teams and two finished rounds. The player data are
// mixed on purpose: umlauts, an ampersand, a letter outside Latin-1, empty clubs, one empty player
// number and member states from 0 to 3, so that one golden file covers escaping and the pass rules
// together.
class SchweizerExportTest : public ExportTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to be set up first, as FDisziplin is used from the next line on.
        ExportTest::SetUp();
        TTeam* t1 = NeuesTeam(FDisziplin, Spieler(QStringLiteral("Müller"), QStringLiteral("Jürgen"), QStringLiteral("11111"),
                                                   QStringLiteral("TFC Süd & Nord"), 1),
                              Spieler(QStringLiteral("Kowalski"), QStringLiteral("Łukasz"), QStringLiteral("22222"),
                                      QStringLiteral("TFC Süd & Nord"), 2));
        TTeam* t2 = NeuesTeam(FDisziplin, Spieler(QStringLiteral("Schmidt"), QStringLiteral("Eva"), QStringLiteral("33333"), QStringLiteral("KSV"), 1),
                              Spieler(QStringLiteral("Weber"), QStringLiteral("Tom"), QStringLiteral("44444"), QStringLiteral("KSV"), 0));
        TTeam* t3 = NeuesTeam(FDisziplin, Spieler(QStringLiteral("Fischer"), QStringLiteral("Ida"), QStringLiteral("55555"), {}, 1),
                              Spieler(QStringLiteral("Wolf"), QStringLiteral("Max"), {}, {}, 3));
        TTeam* t4 = NeuesTeam(FDisziplin, Spieler(QStringLiteral("Braun"), QStringLiteral("Lea"), QStringLiteral("66666"), QStringLiteral("FC"), 1),
                              Spieler(QStringLiteral("Klein"), QStringLiteral("Ole"), QStringLiteral("77777"), QStringLiteral("FC"), 1));
        FTeams = {t1, t2, t3, t4};
        FDisziplin->AddVorrunde(1, SchweizerRunde(1, {{t1, t2, 5, 3}, {t3, t4, 2, 5}}, true));
        // AddVorrunde hands back the round it has stored, and that one becomes the current round;
        // round 1 stays in the list as an earlier one.
        FDisziplin->SetAktRunde(FDisziplin->AddVorrunde(2, SchweizerRunde(2, {{t2, t4, 5, 4}, {t1, t3, 5, 0}}, true)));
        // The placings are assigned by hand and not worked out from the results: t1 is entered
        // with 5:3 and 5:0 but stands second. Changing a score above therefore does not reorder
        // this list.
        FDisziplin->Platzierungen() = {t2, t1, t4, t3};
    }
    // The next round with one match in the list aListe (nullopt: no match at all).
    void NaechsteRunde(std::optional<TVorrunde::TSpielliste> aListe)
    {
        // Round 3 pairs the second team with the first at 0:0 and is created as unfinished.
        // Without a value in aListe the pairing vector is empty, which is a different case from
        // having no next round at all.
        auto naechste = SchweizerRunde(3, aListe ? std::vector<TPaarungMitSatz>{{FTeams[1], FTeams[0], 0, 0}}
                                                 : std::vector<TPaarungMitSatz>{},
                                       false);
        // The match has to be moved while this function still owns the round; after the std::move
        // below, naechste is empty. front() is valid here because a value in aListe means exactly
        // one pairing was created.
        if (aListe)
            naechste->VerschiebeSpiel(naechste->SpieleGesamt().front().get(), *aListe);
        FDisziplin->SetNaechsteRunde(std::move(naechste));
    }
    std::vector<TTeam*> FTeams;
};

TEST_F(SchweizerExportTest, VorrundeMitLaufenderNaechsterRunde)
{
    NaechsteRunde(TVorrunde::TSpielliste::Aktuell);
    const auto datei = FDisziplin->GetVorrundeXMLExport();
    // Latin-1 throughout; a letter outside it ("Ł") is a character reference.
    ErwarteGolden(datei, "vorrunde_schweizer.xml");
    EXPECT_EQ(datei->Datei, Ergebnisordner() + QStringLiteral("Offenes Doppel_Vorrunde.xml"));
    // A reader of the declared encoding gets every name back as it was.
    pugi::xml_document dokument;
    const pugi::xml_node disziplin = Disziplin(dokument, datei->Inhalt);
    // find_node searches the whole subtree, so the test does not depend on how deep the player
    // sits. The string_view makes this a comparison of characters; comparing the two char pointers
    // directly would compare addresses.
    const pugi::xml_node spieler = disziplin.find_node([](pugi::xml_node aKnoten) {
        return std::string_view(aKnoten.attribute("nachname").value()) == "Kowalski";
    });
    EXPECT_EQ(QString::fromUtf8(spieler.attribute("vorname").value()), QStringLiteral("Łukasz"));
    EXPECT_EQ(QString::fromUtf8(spieler.attribute("verein").value()), QStringLiteral("TFC Süd & Nord"));
}

// The preliminary result counts as interim ("-1") once a match of the next round is running or
// finished. A next round that is absent, empty or has only open matches leaves it at "0". The five
// cases step through these states in that order.
TEST_F(SchweizerExportTest, ZwischenergebnisNachStandDerNaechstenRunde)
{
    struct TFall {
        std::optional<TVorrunde::TSpielliste> Liste;
        bool MitRunde;
        const char* Erwartet;
    };
    const TFall faelle[] = {
        {std::nullopt, false, "0"},
        {std::nullopt, true, "0"},
        {TVorrunde::TSpielliste::Offen, true, "0"},
        {TVorrunde::TSpielliste::Aktuell, true, "-1"},
        {TVorrunde::TSpielliste::Beendet, true, "-1"},
    };
    for (const TFall& fall : faelle) {
        // The discipline is shared by all cases, so the next round of the previous case is removed
        // first. Otherwise the cases without a round would inherit one.
        FDisziplin->SetNaechsteRunde(nullptr);
        if (fall.MitRunde)
            NaechsteRunde(fall.Liste);
        const auto datei = FDisziplin->GetVorrundeXMLExport();
        ASSERT_TRUE(datei.has_value());
        pugi::xml_document dokument;
        const pugi::xml_node disziplin = Disziplin(dokument, datei->Inhalt);
        EXPECT_STREQ(disziplin.attribute("zwischenergebnis").value(), fall.Erwartet) << fall.Erwartet;
        // Only the finished rounds of the list; the next round never.
        EXPECT_EQ(Anzahl(disziplin, "runde"), 2);
    }
}

// A Monster-DYP discipline exports its placings instead of rounds. The test covers both lists, the
// preliminary and the final one, and that only the file name differs from a normal export while
// the remembered name stays empty.
TEST_F(ExportTest, MonsterDYPVorrundenplatzierungen)
{
    // The federation version decides which player number prefixes yield a pass, so it must be set
    // before the export. Version 2 accepts "nl", and the numbers below mix that prefix with a
    // foreign one.
    FDaten->Einstellungen().SetVerbandsVersion(2);
    TDisziplin* mdyp = NeueDisziplin(TDisziplin::SlotDY, QStringLiteral("DY"), true);
    mdyp->SetBezeichnungLang(QStringLiteral("Monster-DYP"));
    mdyp->SetMonsterDYP(true);
    mdyp->Platzierungen() = {
        NeuesTeam(mdyp, Spieler(QStringLiteral("Adler"), QStringLiteral("Bea"), QStringLiteral("nl00042"), QStringLiteral("DYP Club"), 0)),
        NeuesTeam(mdyp, Spieler(QStringLiteral("Zander"), QStringLiteral("Kai"), QStringLiteral("nl12345"), QStringLiteral("DYP Club"), 0)),
        NeuesTeam(mdyp, Spieler(QStringLiteral("Huber"), QStringLiteral("Uwe"), QStringLiteral("de999"))),
    };
    const auto datei = mdyp->GetMonsterDYPVorrundenplatzierungenXMLExport();
    ErwarteGolden(datei, "monsterdyp_vorrunde.xml");
    EXPECT_EQ(datei->Datei, Ergebnisordner() + QStringLiteral("Monster-DYP_Vorrunde.xml"));
    // Not remembered: the upload keeps looking for the preliminary export of the discipline.
    EXPECT_TRUE(mdyp->ErgebnisseVorrunde().isEmpty());

    // The final placings: the same form over the final list, as "KO-System".
    mdyp->EndPlatzierungen() = {mdyp->Platzierungen()[2], mdyp->Platzierungen()[0]};
    const auto ende = mdyp->GetMonsterDYPEndplatzierungenXMLExport();
    ASSERT_TRUE(ende.has_value());
    EXPECT_EQ(ende->Datei, Ergebnisordner() + QStringLiteral("Monster-DYP_Endergebnis.xml"));
    pugi::xml_document dokument;
    const pugi::xml_node disziplin = Disziplin(dokument, ende->Inhalt);
    EXPECT_STREQ(disziplin.attribute("system").value(), "KO-System");
    EXPECT_STREQ(disziplin.child("meldung").attribute("name").value(), "Huber, Uwe");
    EXPECT_EQ(Anzahl(disziplin, "meldung"), 2);
    // The Get call only builds name and content; the Save call writes the file. Both form the same
    // name, so the path from the first can be used to look for the result of the second.
    EXPECT_TRUE(mdyp->SaveMonsterDYPEndplatzierungenAsXML().has_value());
    EXPECT_TRUE(QFileInfo::exists(ende->Datei));
}

// ---- Brackets: byes, third place -----------------------------------------------------------

TEST_F(ExportTest, FreilosspielFehltSeinGewinnerSpieltWeiter)
{
    // Seven teams in a bracket for eight leave one match of the first round without an opponent.
    // That match is not exported, so round 19996 holds three matches instead of four, while all
    // seven teams still appear as "meldung".
    TKORunde* runde = StarteBracket<TSingleKO>(7, false);
    for (int ebene = 0; ebene < 3; ++ebene)
        SpieleEbene(runde, ebene);
    ASSERT_TRUE(runde->Beendet());
    const auto datei = FDisziplin->GetKORundeXMLExport(*runde);
    ASSERT_TRUE(datei.has_value());
    pugi::xml_document dokument;
    const pugi::xml_node disziplin = Disziplin(dokument, datei->Inhalt);
    EXPECT_EQ(Anzahl(Runde(disziplin, 19996), "spiel"), 3);
    const pugi::xml_node halbfinale = Runde(disziplin, 19997).child("spiel");
    EXPECT_STREQ(halbfinale.attribute("heim").value(), "Nach1a, Vor1a / Nach1b, Vor1b");
    // The running number skips the bye as well: the three listed matches take 1 to 3, and the
    // first semi-final gets 4. Counting the bye would make it 5.
    EXPECT_STREQ(halbfinale.attribute("no").value(), "4");
    EXPECT_EQ(Anzahl(disziplin, "meldung"), 7);
}

TEST_F(ExportTest, SpielUmPlatzDreiVorDemFinale)
{
    // The second argument asks for a match for third place. Level 1 then holds this match as well
    // as the final, which is why two calls are enough to finish the bracket.
    TKORunde* runde = StarteBracket<TSingleKO>(4, true);
    SpieleEbene(runde, 0);
    SpieleEbene(runde, 1);
    ASSERT_TRUE(runde->Beendet());
    const auto datei = FDisziplin->GetKORundeXMLExport(*runde);
    ASSERT_TRUE(datei.has_value());
    pugi::xml_document dokument;
    const pugi::xml_node disziplin = Disziplin(dokument, datei->Inhalt);
    // The third place has its own round number, 19998, directly before the final at 19999. With
    // the two semi-finals as 1 and 2, these two matches become 3 and 4.
    const pugi::xml_node platz3 = Runde(disziplin, 19998).child("spiel");
    const pugi::xml_node finale = Runde(disziplin, 19999).child("spiel");
    EXPECT_STREQ(platz3.attribute("heim").value(), "Nach4a, Vor4a / Nach4b, Vor4b");
    EXPECT_STREQ(finale.attribute("heim").value(), "Nach1a, Vor1a / Nach1b, Vor1b");
    // The counter runs through the file in document order.
    EXPECT_STREQ(platz3.attribute("no").value(), "3");
    EXPECT_STREQ(finale.attribute("no").value(), "4");
}

// ---- Player passes -------------------------------------------------------------------------

TEST_F(ExportTest, SpielerpassNachVerbandsversion)
{
    struct TFall {
        int Version;
        const char* Nummer;
        int Status;
        const char* Pass; // nullptr: no attribute
        bool Warnung;
    };
    // Version 1 takes a plain number, but only with member status 1 or 2. Versions 2 and 4 want
    // the prefix "nl", version 3 wants "ch", both in lower case, and status 0 does not stop them.
    // Leading zeros go ("nl00123" gives "123", "nl00000" gives "0") and "nl1234567" is cut to
    // "12345". A fitting prefix without clean digits gives "-" and a warning; another prefix or
    // none gives "-" silently. Versions 0 and 5 write no attribute.
    const TFall faelle[] = {
        {1, "12345", 1, "12345", false},     {1, "12345", 2, "12345", false},   {1, "12345", 0, "-", false},
        {1, "12345", 3, "-", false},         {2, "nl00123", 0, "123", false},   {2, "NL00123", 0, "-", false},
        {2, "ch00123", 0, "-", false},       {4, "nl12345", 0, "12345", false}, {4, "nl1234567", 0, "12345", false},
        {4, "nl00000", 0, "0", false},       {2, "nl12a45", 0, "-", true},      {2, "nl", 0, "-", true},
        {4, "nl-1234", 0, "-", true},        {2, "nl 1234", 0, "-", true},      {3, "ch00123", 0, "123", false},
        {3, "12345", 0, "-", false},         {3, "nl00123", 0, "-", false},     {3, "chABCDE", 1, "-", true},
        {0, "12345", 1, nullptr, false},     {5, "nl00123", 1, nullptr, false},
    };
    // The preliminary list and the bracket write the same pass: the bracket's first team is
    // also the only placed team of the preliminary round; its other players have numbers
    // without a prefix ("-" without a warning).
    TKORunde* bracket = StarteBracket<TSingleKO>(2, false);
    TTeam* team = bracket->Teams().front();
    FDisziplin->Platzierungen() = {team};
    // Searches every "meldung" of a list for the player by surname and returns the pass attribute.
    // Only the number and status change between the cases, so the surname remains a stable key. An
    // empty attribute converts to false, which the check for a missing pass relies on.
    const auto passVon = [&team](const pugi::xml_node& aListe) {
        for (pugi::xml_node meldung = aListe.child("meldung"); meldung; meldung = meldung.next_sibling("meldung")) {
            const pugi::xml_node spieler =
                meldung.find_child_by_attribute("spieler", "nachname", team->Spieler1()->Nachname().toUtf8().constData());
            if (spieler)
                return spieler.attribute("spielerpass");
        }
        return pugi::xml_attribute();
    };
    for (const TFall& fall : faelle) {
        FDaten->Einstellungen().SetVerbandsVersion(fall.Version);
        team->Spieler1()->SetSpielernummer(QString::fromLatin1(fall.Nummer));
        team->Spieler1()->SetMitgliedsstatus(fall.Status);
        for (const bool imBracket : {false, true}) {
            SCOPED_TRACE(std::to_string(fall.Version) + " " + fall.Nummer + (imBracket ? " KO" : " Vorrunde"));
            // Cleared before each single export, so the count below belongs to one list and one
            // case. Otherwise a warning from the preliminary list would be counted again for the
            // bracket.
            FLog.Warnungen.clear();
            pugi::xml_document dokument;
            pugi::xml_node disziplin = dokument.append_child("disziplin");
            if (imBracket)
                bracket->GetPlatzierungenAsXML(disziplin, false);
            else
                FDisziplin->GetPlatzierungenAsXML(disziplin);
            const pugi::xml_attribute pass = passVon(disziplin);
            if (fall.Pass)
                EXPECT_STREQ(pass.value(), fall.Pass);
            else
                EXPECT_FALSE(pass);
            // Exactly one warning is expected for a malformed number, so the same player must not
            // be reported twice within one list.
            EXPECT_EQ(FLog.Warnungen.size(), fall.Warnung ? 1 : 0)
                << FLog.Warnungen.join(QLatin1Char('|')).toStdString();
        }
    }
}

// One malformed number must cost only that player's pass. The first player gets "-", the partner's
// "nl00007" still gives "7", the next team's "nl00008" gives "8", and the single warning names the
// faulty number so that it can be found.
TEST_F(ExportTest, UngueltigeVerbandsnummerBrichtDenExportNichtAb)
{
    FDaten->Einstellungen().SetVerbandsVersion(2);
    TTeam* a = NeuesTeam(FDisziplin, Spieler(QStringLiteral("A"), QStringLiteral("Anna"), QStringLiteral("nlXY123")),
                         Spieler(QStringLiteral("B"), QStringLiteral("Ben"), QStringLiteral("nl00007")));
    TTeam* b = NeuesTeam(FDisziplin, Spieler(QStringLiteral("C"), QStringLiteral("Cem"), QStringLiteral("nl00008")));
    FDisziplin->Platzierungen() = {a, b};
    ASSERT_TRUE(FDisziplin->SaveVorrundeAsXML().has_value());
    // Opens the file under the remembered name, so the test also proves that saving and
    // remembering refer to the same path.
    QFile datei(FDisziplin->ErgebnisseVorrunde());
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    pugi::xml_document dokument;
    const pugi::xml_node disziplin = Disziplin(dokument, datei.readAll());
    const pugi::xml_node erste = disziplin.child("meldung");
    EXPECT_STREQ(erste.child("spieler").attribute("spielerpass").value(), "-");
    EXPECT_STREQ(erste.child("spieler").next_sibling("spieler").attribute("spielerpass").value(), "7");
    EXPECT_STREQ(erste.next_sibling("meldung").child("spieler").attribute("spielerpass").value(), "8");
    ASSERT_EQ(FLog.Warnungen.size(), 1);
    EXPECT_TRUE(FLog.Warnungen.first().contains(QStringLiteral("nlXY123")));
}

// ---- File names ----------------------------------------------------------------------------

TEST_F(ExportTest, GemerkterNameBleibtBeiUmbenennung)
{
    ASSERT_TRUE(FDisziplin->SaveVorrundeAsXML().has_value());
    const QString erste = Ergebnisordner() + QStringLiteral("Offenes Doppel_Vorrunde.xml");
    EXPECT_EQ(FDisziplin->ErgebnisseVorrunde(), erste);
    EXPECT_TRUE(QFileInfo::exists(erste));

    FDisziplin->SetBezeichnungLang(QStringLiteral("Doppel offen"));
    const auto wieder = FDisziplin->GetVorrundeXMLExport();
    ASSERT_TRUE(wieder.has_value());
    EXPECT_EQ(wieder->Datei, erste);
    // PDF files are not remembered: they follow the name.
    EXPECT_EQ(Ergebnisordner() + QStringLiteral("Doppel offen_Endergebnis.pdf"),
              FDisziplin->GetEndplatzierungenPDFExport().value().Datei);

    // The amateur bracket had no remembered name yet, so it is formed from the new name. Each kind
    // of bracket has its own slot: setting the amateur name leaves the professional one empty.
    TKORunde* amateur = StarteBracket<TSingleKO>(2, false, TKORunde::Amateur);
    const auto ko = FDisziplin->GetKORundeXMLExport(*amateur);
    ASSERT_TRUE(ko.has_value());
    EXPECT_EQ(ko->Datei, Ergebnisordner() + QStringLiteral("Doppel offen_Amateur.xml"));
    EXPECT_EQ(FDisziplin->ErgebnisseAmateurKO(), ko->Datei);
    EXPECT_TRUE(FDisziplin->ErgebnisseProfiKO().isEmpty());
}

// The discipline name is free text and becomes part of a path, so it must not be able to add
// folders. Slashes and backslashes become "-", while : * ? < > | and quotes are dropped:
// "Herren/Doppel: A*B?" turns into "Herren-Doppel AB". An empty name is allowed and leaves just
// "_Vorrunde.xml".
TEST_F(ExportTest, DateinamenBleibenImErgebnisordner)
{
    struct TFall {
        QString Langname;
        QString Datei;
    };
    const TFall faelle[] = {
        {QStringLiteral("Herren/Doppel: A*B?"), QStringLiteral("Herren-Doppel AB_Vorrunde.xml")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("..-..-etc-passwd_Vorrunde.xml")},
        {QStringLiteral("..\\..\\x<y>|\"z\""), QStringLiteral("..-..-xyz_Vorrunde.xml")},
        {QString(), QStringLiteral("_Vorrunde.xml")},
    };
    for (const TFall& fall : faelle) {
        // Without this reset the name remembered in the first case would be reused, and the new
        // discipline name would have no effect on the file.
        FDisziplin->SetErgebnisseVorrunde(QString());
        FDisziplin->SetBezeichnungLang(fall.Langname);
        ASSERT_TRUE(FDisziplin->SaveVorrundeAsXML().has_value()) << fall.Langname.toStdString();
        EXPECT_EQ(FDisziplin->ErgebnisseVorrunde(), Ergebnisordner() + fall.Datei);
        EXPECT_TRUE(QFileInfo::exists(Ergebnisordner() + fall.Datei));
    }
    // Nothing was written outside the results folder.
    const QFileInfoList dateien = QDir(Ergebnisordner()).entryInfoList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(dateien.size(), static_cast<int>(std::size(faelle)));
}

// A remembered name is used only if it lies in the results folder and passes the file name rule.
// Otherwise the name is formed afresh, the foreign place stays untouched and the remembered value
// is replaced, with one warning in the log.
TEST_F(ExportTest, GemerkterNameAusserhalbWirdNeuGebildet)
{
    QTemporaryDir anderswo;
    ASSERT_TRUE(anderswo.isValid());
    const QString fremd = anderswo.filePath(QStringLiteral("Offenes Doppel_Vorrunde.xml"));
    FDisziplin->SetErgebnisseVorrunde(fremd);
    ASSERT_TRUE(FDisziplin->SaveVorrundeAsXML().has_value());
    EXPECT_FALSE(QFileInfo::exists(fremd));
    EXPECT_EQ(FDisziplin->ErgebnisseVorrunde(), Ergebnisordner() + QStringLiteral("Offenes Doppel_Vorrunde.xml"));
    EXPECT_EQ(FLog.Warnungen.size(), 1);

    // A remembered name in the folder whose file name the rule would change is not used either.
    FDisziplin->SetErgebnisseVorrunde(Ergebnisordner() + QStringLiteral("a:b.xml"));
    EXPECT_EQ(FDisziplin->GetVorrundeXMLExport().value().Datei,
              Ergebnisordner() + QStringLiteral("Offenes Doppel_Vorrunde.xml"));
}

// Runs on the plain discipline fixture, without the results folder that ExportTest provides. The
// export then returns an error text instead of a file, and a failed export must not leave a
// remembered name behind.
TEST_F(TurnierDisziplinTest, OhneErgebnisordnerKeinExport)
{
    TDisziplin* od = NeueDisziplin(0, QStringLiteral("OD"));
    od->SetBezeichnungLang(QStringLiteral("Offenes Doppel"));
    const auto datei = od->GetVorrundeXMLExport();
    ASSERT_FALSE(datei.has_value());
    EXPECT_FALSE(datei.error().isEmpty());
    EXPECT_TRUE(od->ErgebnisseVorrunde().isEmpty());
    EXPECT_FALSE(od->SaveEndplatzierungenAsPDF().has_value());
}

// ---- Orders for the background worker ------------------------------------------------------

TEST_F(ExportTest, KORundenendePostetExportUndPDF)
{
    TKORunde* runde = StarteBracket<TSingleKO>(4, false);
    SpieleEbene(runde, 0);
    EXPECT_EQ(Auftrag(FBus, NachrichtKORundeExport), nullptr);
    SpieleEbene(runde, 1);
    ASSERT_TRUE(runde->Beendet());

    const TExportAuftrag* xml = Auftrag(FBus, NachrichtKORundeExport);
    const TExportAuftrag* pdf = Auftrag(FBus, NachrichtKORundePDF);
    ASSERT_NE(xml, nullptr);
    ASSERT_NE(pdf, nullptr);
    EXPECT_EQ(Auftrag(FBus, NachrichtKORundeExport, 1), nullptr);
    // Both orders must carry the same description of the discipline and the bracket. The size
    // check is an ASSERT because first() on an empty list, used right after the loop, is not
    // allowed.
    for (const TExportAuftrag* auftrag : {xml, pdf}) {
        EXPECT_EQ(auftrag->DisziplinID, 0);
        EXPECT_EQ(auftrag->Bezeichnung, QStringLiteral("OD"));
        EXPECT_EQ(auftrag->BezeichnungLang, QStringLiteral("Offenes Doppel"));
        EXPECT_EQ(auftrag->KORundenID, TKORunde::Profi);
        EXPECT_TRUE(auftrag->Fehler.isEmpty()) << auftrag->Fehler.toStdString();
        ASSERT_EQ(auftrag->Dateien.size(), 1);
    }
    EXPECT_EQ(xml->Dateien.first().Datei, Ergebnisordner() + QStringLiteral("Offenes Doppel_Profi.xml"));
    EXPECT_TRUE(xml->Dateien.first().Inhalt.contains("<runde no=\"19999\">"));
    EXPECT_EQ(pdf->Dateien.first().Datei, Ergebnisordner() + QStringLiteral("Offenes Doppel_Profirunde.pdf"));
    EXPECT_TRUE(pdf->Dateien.first().Inhalt.startsWith("%PDF"));
    // The worker writes them: the flow itself writes only the final lists.
    EXPECT_FALSE(QFileInfo::exists(xml->Dateien.first().Datei));
    EXPECT_TRUE(QFileInfo::exists(Ergebnisordner() + QStringLiteral("Offenes Doppel_Endergebnis.pdf")));
    // This discipline is not a Monster-DYP, so the flow writes the final list as PDF only. The
    // next test covers the other case.
    EXPECT_FALSE(QFileInfo::exists(Ergebnisordner() + QStringLiteral("Offenes Doppel_Endergebnis.xml")));
}

TEST_F(ExportTest, EndlistenErstNachDerLetztenKORunde)
{
    FDisziplin->SetMonsterDYP(true);
    // Both brackets are started before either is played. The amateur bracket is thus still open
    // when the professional one ends, and this open bracket is what holds the final lists back.
    TKORunde* profi = StarteBracket<TSingleKO>(2, false, TKORunde::Profi);
    TKORunde* amateur = StarteBracket<TSingleKO>(2, false, TKORunde::Amateur);
    const QString pdf = Ergebnisordner() + QStringLiteral("Offenes Doppel_Endergebnis.pdf");
    const QString xml = Ergebnisordner() + QStringLiteral("Offenes Doppel_Endergebnis.xml");
    SpieleEbene(profi, 0);
    ASSERT_TRUE(profi->Beendet());
    EXPECT_FALSE(QFileInfo::exists(pdf));
    SpieleEbene(amateur, 0);
    ASSERT_TRUE(amateur->Beendet());
    EXPECT_TRUE(QFileInfo::exists(pdf));
    // A Monster-DYP discipline also writes its final placings.
    EXPECT_TRUE(QFileInfo::exists(xml));
}

// This message covers all brackets of the discipline in a single order with one file per bracket,
// and the bracket number is -1 because no single one is meant. Neither bracket has been played, so
// unfinished brackets are exported too. The rookie bracket uses "Neuling" in its file name.
TEST_F(ExportTest, NachrichtZehnAlleKORunden)
{
    StarteBracket<TSingleKO>(2, false, TKORunde::Profi);
    StarteBracket<TSingleKO>(2, false, TKORunde::Rookie);
    FDisziplin->PosteExport(NachrichtKORundenExport);
    const TExportAuftrag* auftrag = Auftrag(FBus, NachrichtKORundenExport);
    ASSERT_NE(auftrag, nullptr);
    EXPECT_EQ(auftrag->KORundenID, -1);
    EXPECT_TRUE(auftrag->Fehler.isEmpty());
    ASSERT_EQ(auftrag->Dateien.size(), 2);
    EXPECT_EQ(auftrag->Dateien[0].Datei, Ergebnisordner() + QStringLiteral("Offenes Doppel_Profi.xml"));
    EXPECT_EQ(auftrag->Dateien[1].Datei, Ergebnisordner() + QStringLiteral("Offenes Doppel_Neuling.xml"));
    EXPECT_EQ(FDisziplin->ErgebnisseRookieKO(), auftrag->Dateien[1].Datei);
}

TEST_F(ExportTest, VorrundenNachrichtenUndFehler)
{
    FDisziplin->PosteExport(NachrichtVorrundeExport);
    FDisziplin->PosteExport(NachrichtVorrundePDF);
    const TExportAuftrag* xml = Auftrag(FBus, NachrichtVorrundeExport);
    const TExportAuftrag* pdf = Auftrag(FBus, NachrichtVorrundePDF);
    ASSERT_NE(xml, nullptr);
    ASSERT_NE(pdf, nullptr);
    // value(0) returns an empty entry if the order has no files, so a failed export shows up as a
    // failed comparison and not as an invalid access.
    EXPECT_EQ(xml->Dateien.value(0).Datei, Ergebnisordner() + QStringLiteral("Offenes Doppel_Vorrunde.xml"));
    EXPECT_EQ(FDisziplin->ErgebnisseVorrunde(), xml->Dateien.value(0).Datei);
    EXPECT_EQ(pdf->Dateien.value(0).Datei, Ergebnisordner() + QStringLiteral("Offenes Doppel_Vorrunde.pdf"));

    // A Monster-DYP discipline sends its placings instead, under the same file name.
    FDisziplin->SetMonsterDYP(true);
    // The normal export above has remembered a name. It is cleared so that the later check can
    // show that the Monster-DYP export does not set one.
    FDisziplin->SetErgebnisseVorrunde(QString());
    FDisziplin->PosteExport(NachrichtVorrundeExport);
    const TExportAuftrag* mdyp = Auftrag(FBus, NachrichtVorrundeExport, 1);
    ASSERT_NE(mdyp, nullptr);
    EXPECT_TRUE(mdyp->Dateien.value(0).Inhalt.contains("name=\"Monster-DYP\" system=\"Vorrunde\""));
    EXPECT_TRUE(FDisziplin->ErgebnisseVorrunde().isEmpty());

    // A bracket message without its bracket: an order with the error and no file.
    FDisziplin->PosteExport(NachrichtKORundePDF, nullptr);
    const TExportAuftrag* ohne = Auftrag(FBus, NachrichtKORundePDF);
    ASSERT_NE(ohne, nullptr);
    EXPECT_TRUE(ohne->Dateien.isEmpty());
    EXPECT_FALSE(ohne->Fehler.isEmpty());

    // Not an export: nothing is posted.
    const std::size_t vorher = FBus.Posts.size();
    FDisziplin->PosteExport(NachrichtStatuszeile);
    EXPECT_EQ(FBus.Posts.size(), vorher);
    // Without a bus nothing is built.
    SetWorkerBus(nullptr);
    FDisziplin->PosteExport(NachrichtVorrundeExport);
    EXPECT_EQ(FBus.Posts.size(), vorher);
}

// A pasted manual line break (U+000B) or a bell (U+0007) in a name is no XML 1.0 character, not
// even as a reference: every file written stays readable by a conforming parser, the character
// dropped.
TEST_F(ExportTest, SteuerzeichenInNamenErgebenWohlgeformteDateien)
{
    // The control characters have to be in the names before the match is played and before any
    // export, so that all three outputs are built from them.
    TKORunde* runde = StarteBracket<TSingleKO>(2, false);
    TTeam* team = runde->Teams().front();
    team->SetMannschaftsname(QStringLiteral("Kicker\u000B\u0007Club"));
    team->Spieler1()->SetNachname(QStringLiteral("Nach\u000Bname"));
    team->Spieler1()->SetVerein(QStringLiteral("Verein\u0007 1"));
    SpieleEbene(runde, 0);
    ASSERT_TRUE(runde->Beendet());

    const QString snapshot = Ergebnisordner() + QStringLiteral("snapshot.xml");
    ASSERT_TRUE(FDisziplin->SaveStatusAsXML(QStringLiteral("Runde\u000B1"), true, snapshot));
    const auto sport = FDisziplin->GetKORundeXMLExport(*runde);
    ASSERT_TRUE(sport);
    QFile snapshotDatei(snapshot);
    ASSERT_TRUE(snapshotDatei.open(QIODevice::ReadOnly));
    const struct {
        const char* Name;
        QByteArray Inhalt;
    } dateien[] = {
        {"Turnierdatei", FDaten->GetTurnierdateiXML()},
        {"Snapshot", snapshotDatei.readAll()},
        {"Sport-XML", sport->Inhalt},
    };
    for (const auto& datei : dateien) {
        SCOPED_TRACE(datei.Name);
        // QXmlStreamReader rejects characters that XML 1.0 forbids, so it serves as the strict
        // check here; reading the files back with pugixml alone would not show the problem.
        QXmlStreamReader leser(datei.Inhalt);
        QStringList namen;
        while (!leser.atEnd()) {
            if (leser.readNext() != QXmlStreamReader::StartElement)
                continue;
            for (const QXmlStreamAttribute& attribut : leser.attributes())
                namen.append(attribut.value().toString());
        }
        EXPECT_FALSE(leser.hasError()) << leser.errorString().toStdString();
        // pugixml writes control characters as two-digit decimal references, U+000B as "&#11;" and
        // U+0007 as "&#07;". Both these references and the raw bytes are ruled out.
        EXPECT_FALSE(datei.Inhalt.contains("&#11;") || datei.Inhalt.contains("&#07;") || datei.Inhalt.contains('\x0B')
                     || datei.Inhalt.contains('\x07'));
        // Collected are whole attribute values, and contains compares them in full. "Nach",
        // U+000B, "name" must close up to "Nachname" with no blank in between, while the real
        // blank after the bell stays in "Verein 1".
        EXPECT_TRUE(namen.contains(QStringLiteral("Nachname"))) << namen.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(namen.contains(QStringLiteral("Verein 1"))) << namen.join(QLatin1Char('|')).toStdString();
    }
}
