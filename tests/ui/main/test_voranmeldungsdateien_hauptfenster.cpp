// The files of the pre-registration chains, from the start screen with the real dialogs
// offscreen: a new pre-registration named and dated like another one, an edited one renamed to
// another's name, renamed or re-dated to a free place, and an edited one whose players are
// pre-registered already. No pre-registration's file is replaced without the director's "Ja";
// the file an edit leaves goes into the archive; a player pre-registered in a discipline is
// offered it no more.

#include "anmeldehilfen.h"
#include "hauptfenstertest.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <pugixml.hpp>

#include <deque>
#include <tuple>

#include "model/ports/irueckfrageport.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/xmlfunktionen.h"
#include "support/bildschirmfoto.h"
#include "support/recordingports.h"
#include "ui/dialogs/tneuesturnierdlgv2.h"
#include "ui/dialogs/tturnierstartdlg.h"
#include "ui/registration/anmeldemodelle.h"
#include "ui/registration/tspielerbearbeitendlg.h"
#include "ui/registration/tteamsdlg.h"
#include "ui_tneuesturnierdlgv2.h"
#include "ui_tspielerbearbeitendlg.h"
#include "ui_tteamsdlg.h"
#include "ui_tturnierstartdlg.h"
#include "utility/textkatalog.h"

namespace {

using hauptfenstertest::HauptfensterTest;

// One pre-registered team as its file keeps it: the player's number, the pre-registration
// number and the paid flag.
using DateiTeam = std::tuple<QString, int, bool>;

using StartKnopf = QPushButton* Ui::TTurnierstartDlg::*;

class VoranmeldungsdateienHauptfenster : public HauptfensterTest
{
protected:
    void TearDown() override
    {
        if (Daten())
            Daten()->SetRueckfrage(nullptr);
        HauptfensterTest::TearDown();
    }

    static void Klick(QWidget* aWidget)
    {
        ASSERT_NE(aWidget, nullptr);
        const bool mitText = qobject_cast<QAbstractButton*>(aWidget) && !aWidget->inherits("QPushButton");
        QTest::mouseClick(aWidget, Qt::LeftButton, {}, mitText ? QPoint(6, aWidget->height() / 2) : aWidget->rect().center());
    }

    // The day the pre-registrations start: ahead, so that the start screen lists them.
    static QDate Tag() { return QDate::currentDate().addDays(30); }

    QString Ordner() const { return Daten()->VoranmeldungenVerz(); }
    QString Datei(const QString& aName, const QDate& aTag) const
    {
        return Ordner() + QStringLiteral("Voranmeldung_") + aName + QLatin1Char('_') + aTag.toString(QStringLiteral("dd_MM_yyyy"))
               + QStringLiteral(".xml");
    }

    // Four players more in the register.
    void SpielerAnlegen()
    {
        for (int i = 0; i < 4; ++i) {
            auto s = std::make_unique<TSpieler>();
            s->SetID(700 + i);
            s->SetSpielernummer(QStringLiteral("08-%1").arg(i));
            s->SetVorname(QStringLiteral("Vorname%1").arg(i));
            s->SetNachname(QStringLiteral("Melder%1").arg(i));
            s->SetGeschlecht(true);
            s->SetKategorie(1);
            s->SetLizenz(QStringLiteral("A"));
            s->SetMitgliedsstatus(1);
            fSpieler.push_back(Daten()->AddSpieler(std::move(s)));
        }
    }

    // A pre-registration aName on aTag in Halle with the open singles and one team per player
    // of aSpieler (pre-registration numbers from 1, every other one paid), written as the
    // program writes it; its file. With aZentraleID a live one the central database has
    // created.
    QString Voranmeldung(const QString& aName, const QDate& aTag, const std::vector<TSpieler*>& aSpieler,
                         qint64 aZentraleID = -1)
    {
        auto turnier = std::make_unique<TTurnier>();
        if (aZentraleID > 0) {
            turnier->SetID(aZentraleID);
            turnier->SetLiveturnier(true);
        }
        turnier->SetName(aName);
        turnier->SetOrt(QStringLiteral("Halle"));
        turnier->SetTurnierstart(QDateTime(aTag, QTime(10, 0)));
        turnier->SetTurnierende(QDateTime(aTag, QTime(0, 0)));
        turnier->SetVoranmeldungLaeuft(true);
        auto oe = std::make_unique<TDisziplin>();
        oe->SetID(1);
        oe->SetBezeichnung(QStringLiteral("OE"));
        oe->SetEinzel(true);
        oe->SetMaxTeilnehmer(-1);
        for (std::size_t i = 0; i < aSpieler.size(); ++i) {
            auto team = std::make_unique<TTeam>(TTeam::NewTeamID(), 1);
            team->SetSpieler1(aSpieler[i]);
            team->SetEinzel(true);
            team->SetAngemeldet(true);
            team->SetVorangemeldet(true);
            team->SetTeamnr(static_cast<int>(i) + 1);
            team->SetVoranmeldungNr(static_cast<int>(i) + 1);
            team->SetBezahlt(i % 2 == 0);
            oe->AddTeam(std::move(team));
        }
        turnier->SetDisziplin(1, std::move(oe));
        Daten()->SetTurnier(std::move(turnier));
        EXPECT_TRUE(Daten()->SaveVoranmeldungAsXML().has_value());
        const QString datei = Daten()->XMLDatei();
        Daten()->SetTurnier(nullptr);
        return datei;
    }

    // The teams of the open singles in aDatei, in file order.
    static std::vector<DateiTeam> TeamsIn(const QString& aDatei)
    {
        std::vector<DateiTeam> teams;
        QFile datei(aDatei);
        EXPECT_TRUE(datei.open(QIODevice::ReadOnly)) << aDatei.toStdString();
        const QByteArray inhalt = datei.readAll();
        pugi::xml_document dokument;
        EXPECT_TRUE(dokument.load_buffer(inhalt.constData(), static_cast<size_t>(inhalt.size())));
        TTurnier turnier;
        const auto gelesen = SetVoranmeldungenFromXML(dokument.document_element(), turnier, true);
        EXPECT_TRUE(gelesen && *gelesen) << aDatei.toStdString();
        if (const TDisziplin* oe = turnier.Disziplin(1))
            for (const TTeam* team : oe->Teams())
                teams.emplace_back(team->Spieler1() ? team->Spieler1()->Spielernummer() : QString(), team->VoranmeldungNr(),
                                   team->Bezahlt());
        return teams;
    }
    std::vector<DateiTeam> Erwartet(std::size_t aAnzahl) const
    {
        std::vector<DateiTeam> teams;
        for (std::size_t i = 0; i < aAnzahl; ++i)
            teams.emplace_back(fSpieler[i]->Spielernummer(), static_cast<int>(i) + 1, i % 2 == 0);
        return teams;
    }

    // The XML files of the pre-registration folder (not its archive), sorted.
    QStringList Dateien() const { return QDir(Ordner()).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name); }
    static QStringList Sortiert(QStringList aNamen)
    {
        aNamen.sort();
        return aNamen;
    }

    // The tournament dialog: name, start day and, for a new one, the open singles only.
    static void Kopf(TNeuesTurnierDlgV2& aDialog, const QString& aName, const QDate& aTag)
    {
        Ui::TNeuesTurnierDlgV2& ui = *aDialog.ui;
        ui.CBxName->setEditText(aName);
        ui.DtpTurnierstart->setDate(aTag);
    }
    static void NeuesOffenesEinzel(TNeuesTurnierDlgV2& aDialog, const QString& aName, const QDate& aTag)
    {
        Kopf(aDialog, aName, aTag);
        Ui::TNeuesTurnierDlgV2& ui = *aDialog.ui;
        QTest::keyClicks(ui.EdtOrt, QStringLiteral("Halle"));
        if (ui.CheckBoxOffenesDoppel->isChecked())
            Klick(ui.CheckBoxOffenesDoppel);
        if (!ui.CheckBoxOffenesEinzel->isChecked())
            Klick(ui.CheckBoxOffenesEinzel);
    }

    // The registration buttons for aSpieler after a double click on his row: the visible ones'
    // texts.
    static QStringList Knoepfe(TTeamsDlg& aTeams, TSpieler* aSpieler)
    {
        return anmeldehilfen::EinzelKnopftexte(aTeams, aSpieler);
    }
    // aSpieler pre-registered in the open singles by "Voranmelden OE".
    static void Voranmelden(TTeamsDlg& aTeams, TSpieler* aSpieler)
    {
        (void)Knoepfe(aTeams, aSpieler);
        for (int i = 1; i <= 6; ++i) {
            QPushButton* k = aTeams.EinzelKnopf(1, i);
            if (k->isVisible() && k->text().remove(QChar(0xFEFF)).endsWith(QStringLiteral("OE"))) {
                QTest::mouseClick(k, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "kein Knopf für OE";
    }

    // The window through the start screen: each start screen takes the next of fStart (then
    // "Programm beenden"); at the first one the register gets its players, the program's
    // questions go to fRueckfrage and aVorher runs. The tournament and registration dialogs
    // take the next of fTurnierdialoge and fAnmeldungen; the file dialog answers fDatei.
    void Lauf(const std::function<void()>& aVorher)
    {
        SchreibeEinstellungen(fEinstellungen, false);
        bool erster = true;
        const auto dialoge = [&](QDialog& aDialog) {
            aDialog.show();
            if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
                fAblauf << QStringLiteral("Start");
                if (std::exchange(erster, false)) {
                    Daten()->SetRueckfrage(&fRueckfrage);
                    SpielerAnlegen();
                    aVorher();
                }
                StartKnopf knopf = &Ui::TTurnierstartDlg::BtnBeenden;
                if (!fStart.empty()) {
                    knopf = fStart.front();
                    fStart.pop_front();
                }
                Klick((*start->ui).*knopf);
            } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
                fAblauf << QStringLiteral("Turnier");
                ASSERT_FALSE(fTurnierdialoge.empty());
                auto schritt = std::move(fTurnierdialoge.front());
                fTurnierdialoge.pop_front();
                schritt(*turnier);
            } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
                fAblauf << QStringLiteral("Anmeldung");
                teams->resize(1264, 782);
                EXPECT_TRUE(QTest::qWaitForWindowExposed(teams));
                ASSERT_FALSE(fAnmeldungen.empty());
                auto schritt = std::move(fAnmeldungen.front());
                fAnmeldungen.pop_front();
                schritt(*teams);
                Klick(teams->Oberflaeche().BtnWeiter);
            } else {
                ADD_FAILURE() << aDialog.metaObject()->className();
                aDialog.reject();
            }
        };
        const auto meldung = [this](bool aWarnung, const QString& aText) {
            fMeldungen << (aWarnung ? QStringLiteral("Warnung:") : QString()) + aText;
        };
        const auto datei = [this](const QString&, const QString&) { return fDatei; };
        TFormTurnier::TOptionen optionen;
        optionen.StartfensterPauseMs = 0;
        optionen.Startbildschirm = true;
        fFenster = std::make_unique<TFormTurnier>(std::move(optionen));
        fFenster->SetStartablaufAnzeige({dialoge, meldung, datei});
        fFenster->FormCreate();
        EXPECT_TRUE(fFenster->Beenden());
    }

    // The questions about replacing another pre-registration's file.
    QStringList ErsetzenFragen() const
    {
        return fFragen.Eintraege().filter(QStringLiteral("anderen Voranmeldung"));
    }

    std::vector<TSpieler*> fSpieler;
    // The director's answers to the program's questions ("Nein" when none is left).
    TAufrufProtokoll fFragen;
    RecordingRueckfrage fRueckfrage{QStringLiteral("Rueckfrage"), fFragen, TRueckfrageAntwort::Nein};
    std::deque<StartKnopf> fStart;
    std::deque<std::function<void(TNeuesTurnierDlgV2&)>> fTurnierdialoge;
    std::deque<std::function<void(TTeamsDlg&)>> fAnmeldungen;
    QString fDatei;
    // Further sections of the settings file (the language).
    QByteArray fEinstellungen;
    QStringList fAblauf;
    QStringList fMeldungen;
};

// "Neue Voranmeldungen" named and dated like "Stadtpokal", or so that the file-name rule makes
// its name: "Weiter" asks first. "Nein" keeps the dialog open and Stadtpokal's file as it was;
// the pre-registration goes under another name. "Ja" replaces the file.
struct NameFall {
    const char* Fall;
    const char* Name;
    bool Ersetzen;
};

void PrintTo(const NameFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.Fall;
}

class GleicheDatei : public VoranmeldungsdateienHauptfenster, public ::testing::WithParamInterface<NameFall>
{
};

TEST_P(GleicheDatei, WirdNurNachJaErsetzt)
{
    const NameFall& fall = GetParam();
    QString stadtpokal;
    std::vector<DateiTeam> nachNein;
    bool offenNachNein = false;
    fStart = {&Ui::TTurnierstartDlg::BtnNeueVoranmeldungen};
    fRueckfrage.Antworten = {fall.Ersetzen ? TRueckfrageAntwort::Ja : TRueckfrageAntwort::Nein};
    fTurnierdialoge = {[&](TNeuesTurnierDlgV2& aDialog) {
        NeuesOffenesEinzel(aDialog, QString::fromUtf8(fall.Name), Tag());
        Klick(aDialog.ui->BtnWeiter);
        if (fall.Ersetzen)
            return;
        // Still open, nothing written: the director changes the name.
        offenNachNein = aDialog.isVisible() && aDialog.result() != QDialog::Accepted;
        nachNein = TeamsIn(stadtpokal);
        Kopf(aDialog, QStringLiteral("Stadtpokal Nord"), Tag());
        Klick(aDialog.ui->BtnWeiter);
    }};
    fAnmeldungen = {[&](TTeamsDlg& aTeams) { Voranmelden(aTeams, fSpieler[3]); }};

    Lauf([&] { stadtpokal = Voranmeldung(QStringLiteral("Stadtpokal"), Tag(), {fSpieler[0], fSpieler[1], fSpieler[2]}); });

    EXPECT_EQ(fAblauf, (QStringList{QStringLiteral("Start"), QStringLiteral("Turnier"), QStringLiteral("Anmeldung"),
                                    QStringLiteral("Start")}));
    ASSERT_EQ(ErsetzenFragen().size(), 1);
    EXPECT_TRUE(ErsetzenFragen()[0].contains(stadtpokal)) << ErsetzenFragen()[0].toStdString();
    // "Bezahlt" is checked in the registration dialog.
    const std::vector<DateiTeam> neu{{fSpieler[3]->Spielernummer(), 1, true}};
    if (fall.Ersetzen) {
        EXPECT_EQ(Dateien(), QStringList{QFileInfo(stadtpokal).fileName()});
        EXPECT_EQ(TeamsIn(stadtpokal), neu);
    } else {
        EXPECT_TRUE(offenNachNein);
        EXPECT_EQ(nachNein, Erwartet(3)) << "schon auf \"Weiter\" ersetzt";
        EXPECT_EQ(TeamsIn(stadtpokal), Erwartet(3));
        const QString nord = Datei(QStringLiteral("Stadtpokal Nord"), Tag());
        EXPECT_EQ(Dateien(), Sortiert({QFileInfo(stadtpokal).fileName(), QFileInfo(nord).fileName()}));
        EXPECT_EQ(TeamsIn(nord), neu);
    }
    ASSERT_EQ(fMeldungen.size(), 1);
    EXPECT_TRUE(fMeldungen[0].startsWith(QStringLiteral("Voranmeldungen wurden in der Datei "))) << fMeldungen[0].toStdString();
    EXPECT_FALSE(fMeldungen[0].contains(QStringLiteral("Archiv")));
    EXPECT_EQ(Daten()->Turnier(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Namen, GleicheDatei,
    ::testing::Values(NameFall{"GleicherNameNein", "Stadtpokal", false}, NameFall{"FragezeichenNein", "Stadtpokal?", false},
                      NameFall{"DoppelpunktNein", "Stadt:pokal", false}, NameFall{"LeerzeichenNein", "Stadtpokal ", false},
                      NameFall{"GleicherNameJa", "Stadtpokal", true}, NameFall{"DoppelpunktJa", "Stadt:pokal", true}),
    [](const ::testing::TestParamInfo<NameFall>& aInfo) { return std::string(aInfo.param.Fall); });

// "Voranmeldungen bearbeiten": Stadtpokal renamed to Bezirkscup of the same day is asked about;
// after "Nein" Bezirkscup keeps its three teams. Renamed to Kreiscup instead, Stadtpokal's file
// goes into the archive once Kreiscup's is written, and the message says so: one pre-registration
// of the tournament is listed, not two.
TEST_F(VoranmeldungsdateienHauptfenster, BearbeitenUmbenanntErsetztKeineAndereUndArchiviertDieAlte)
{
    QString stadtpokal;
    QString bezirkscup;
    std::vector<DateiTeam> nachNein;
    bool stadtpokalNachNein = false;
    fStart = {&Ui::TTurnierstartDlg::BtnVoranmeldungenBearbeiten};
    fTurnierdialoge = {[&](TNeuesTurnierDlgV2& aDialog) {
        Kopf(aDialog, QStringLiteral("Bezirkscup"), Tag());
        Klick(aDialog.ui->BtnWeiter);
        nachNein = TeamsIn(bezirkscup);
        stadtpokalNachNein = QFileInfo::exists(stadtpokal);
        Kopf(aDialog, QStringLiteral("Kreiscup"), Tag());
        Klick(aDialog.ui->BtnWeiter);
    }};
    fAnmeldungen = {[&](TTeamsDlg& aTeams) { Voranmelden(aTeams, fSpieler[3]); }};

    Lauf([&] {
        stadtpokal = Voranmeldung(QStringLiteral("Stadtpokal"), Tag(), {fSpieler[0]});
        bezirkscup = Voranmeldung(QStringLiteral("Bezirkscup"), Tag(), {fSpieler[0], fSpieler[1], fSpieler[2]});
        fDatei = stadtpokal;
    });

    ASSERT_EQ(ErsetzenFragen().size(), 1);
    EXPECT_TRUE(ErsetzenFragen()[0].contains(bezirkscup));
    EXPECT_EQ(nachNein, Erwartet(3));
    EXPECT_TRUE(stadtpokalNachNein);
    EXPECT_EQ(TeamsIn(bezirkscup), Erwartet(3));
    const QString kreiscup = Datei(QStringLiteral("Kreiscup"), Tag());
    EXPECT_EQ(Dateien(), Sortiert({QFileInfo(bezirkscup).fileName(), QFileInfo(kreiscup).fileName()}));
    const QString archiviert = Ordner() + QStringLiteral("archiv/") + QFileInfo(stadtpokal).fileName();
    EXPECT_EQ(TeamsIn(kreiscup), (std::vector<DateiTeam>{{fSpieler[0]->Spielernummer(), 1, true},
                                                        {fSpieler[3]->Spielernummer(), 2, true}}));
    EXPECT_EQ(TeamsIn(archiviert), Erwartet(1));
    ASSERT_EQ(fMeldungen.size(), 1);
    EXPECT_TRUE(fMeldungen[0].contains(kreiscup)) << fMeldungen[0].toStdString();
    EXPECT_TRUE(fMeldungen[0].contains(QStringLiteral("Die bisherige Datei ") + stadtpokal
                                       + QStringLiteral(" liegt jetzt im Archiv: ") + archiviert))
        << fMeldungen[0].toStdString();
    // The start screen's list: Bezirkscup and Kreiscup.
    EXPECT_EQ(Daten()->Voranmeldungen().size(), 2u);
}

// Re-dated while edited: the file of the new day, the old one in the archive beside an earlier
// archived copy of the same name, which stays. Saved again under its own name, nothing is asked
// and nothing moves.
TEST_F(VoranmeldungsdateienHauptfenster, BearbeitenNeuesDatumArchiviertNebenFrueheremStand)
{
    QString stadtpokal;
    const QString frueher = QStringLiteral("<root>frueherer Stand</root>");
    fStart = {&Ui::TTurnierstartDlg::BtnVoranmeldungenBearbeiten, &Ui::TTurnierstartDlg::BtnVoranmeldungenBearbeiten};
    fTurnierdialoge = {[&](TNeuesTurnierDlgV2& aDialog) {
                           Kopf(aDialog, QStringLiteral("Stadtpokal"), Tag().addDays(1));
                           Klick(aDialog.ui->BtnWeiter);
                           // The next edit opens the file of the new day.
                           fDatei = Datei(QStringLiteral("Stadtpokal"), Tag().addDays(1));
                       },
                       [&](TNeuesTurnierDlgV2& aDialog) { Klick(aDialog.ui->BtnWeiter); }};
    fAnmeldungen = {[](TTeamsDlg&) {}, [&](TTeamsDlg& aTeams) { Voranmelden(aTeams, fSpieler[1]); }};

    Lauf([&] {
        stadtpokal = Voranmeldung(QStringLiteral("Stadtpokal"), Tag(), {fSpieler[0]});
        fDatei = stadtpokal;
        ASSERT_TRUE(QDir(Ordner()).mkpath(QStringLiteral("archiv")));
        QFile archiviert(Ordner() + QStringLiteral("archiv/") + QFileInfo(stadtpokal).fileName());
        ASSERT_TRUE(archiviert.open(QIODevice::WriteOnly));
        archiviert.write(frueher.toUtf8());
    });

    EXPECT_TRUE(ErsetzenFragen().isEmpty());
    const QString neu = Datei(QStringLiteral("Stadtpokal"), Tag().addDays(1));
    EXPECT_EQ(Dateien(), QStringList{QFileInfo(neu).fileName()});
    EXPECT_EQ(TeamsIn(neu), (std::vector<DateiTeam>{{fSpieler[0]->Spielernummer(), 1, true},
                                                   {fSpieler[1]->Spielernummer(), 2, true}}));
    const QString archiv = Ordner() + QStringLiteral("archiv/");
    QFile alt(archiv + QFileInfo(stadtpokal).fileName());
    ASSERT_TRUE(alt.open(QIODevice::ReadOnly));
    EXPECT_EQ(alt.readAll(), frueher.toUtf8());
    const QString zweite = archiv + QFileInfo(stadtpokal).completeBaseName() + QStringLiteral("_2.xml");
    EXPECT_EQ(TeamsIn(zweite), Erwartet(1));
    ASSERT_EQ(fMeldungen.size(), 2);
    EXPECT_TRUE(fMeldungen[0].contains(QStringLiteral(" liegt jetzt im Archiv: ") + zweite)) << fMeldungen[0].toStdString();
    EXPECT_FALSE(fMeldungen[1].contains(QStringLiteral("Archiv"))) << fMeldungen[1].toStdString();
}

// A player pre-registered in the open singles, read from the file: his row offers no
// "Voranmelden OE", another player's does until he is pre-registered; the file then names each
// once, also after a second edit. The players are free again once the chain is over.
TEST_F(VoranmeldungsdateienHauptfenster, BearbeitenBietetVorangemeldeteSpielerNichtNochEinmalAn)
{
    QString stadtpokal;
    QStringList ersterSpieler;
    QStringList zweiterVorher;
    QStringList zweiterNachher;
    fStart = {&Ui::TTurnierstartDlg::BtnVoranmeldungenBearbeiten, &Ui::TTurnierstartDlg::BtnVoranmeldungenBearbeiten};
    const auto weiter = [](TNeuesTurnierDlgV2& aDialog) { Klick(aDialog.ui->BtnWeiter); };
    fTurnierdialoge = {weiter, weiter};
    fAnmeldungen = {[&](TTeamsDlg& aTeams) {
                        ersterSpieler = Knoepfe(aTeams, fSpieler[0]);
                        zweiterVorher = Knoepfe(aTeams, fSpieler[1]);
                        Voranmelden(aTeams, fSpieler[1]);
                        zweiterNachher = Knoepfe(aTeams, fSpieler[1]);
                    },
                    [&](TTeamsDlg& aTeams) {
                        EXPECT_TRUE(Knoepfe(aTeams, fSpieler[0]).isEmpty());
                        EXPECT_TRUE(Knoepfe(aTeams, fSpieler[1]).isEmpty());
                        EXPECT_FALSE(Knoepfe(aTeams, fSpieler[2]).isEmpty());
                    }};

    Lauf([&] {
        stadtpokal = Voranmeldung(QStringLiteral("Stadtpokal"), Tag(), {fSpieler[0]});
        fDatei = stadtpokal;
    });

    EXPECT_TRUE(ersterSpieler.isEmpty()) << ersterSpieler.join(QStringLiteral(", ")).toStdString();
    ASSERT_EQ(zweiterVorher.size(), 1);
    EXPECT_TRUE(zweiterVorher[0].endsWith(QStringLiteral("OE"))) << zweiterVorher[0].toStdString();
    EXPECT_TRUE(zweiterNachher.isEmpty());
    EXPECT_EQ(TeamsIn(stadtpokal), (std::vector<DateiTeam>{{fSpieler[0]->Spielernummer(), 1, true},
                                                          {fSpieler[1]->Spielernummer(), 2, true}}));
    for (const TSpieler* s : fSpieler)
        EXPECT_EQ(s->AnzahlDiszip(), 0) << s->Spielernummer().toStdString();
}

// "Neue Voranmeldungen" named and dated like another pre-registration: when that one is a live
// one the central database knows, the question says that its central tournament stays (the
// online list then shows two of that name and date); for one the central database never had it
// says nothing of it. Every line of the question has its English and French text.
struct ZentralFall {
    const char* Fall;
    qint64 ZentraleID;
};

class ErsetzenFrage : public VoranmeldungsdateienHauptfenster, public ::testing::WithParamInterface<ZentralFall>
{
};

TEST_P(ErsetzenFrage, NenntDasZentraleTurnierDerErsetztenVoranmeldung)
{
    const ZentralFall& fall = GetParam();
    fStart = {&Ui::TTurnierstartDlg::BtnNeueVoranmeldungen};
    fRueckfrage.Antworten = {TRueckfrageAntwort::Ja};
    fTurnierdialoge = {[&](TNeuesTurnierDlgV2& aDialog) {
        NeuesOffenesEinzel(aDialog, QStringLiteral("Stadtpokal"), Tag());
        Klick(aDialog.ui->BtnWeiter);
    }};
    fAnmeldungen = {[&](TTeamsDlg& aTeams) { Voranmelden(aTeams, fSpieler[3]); }};
    QString stadtpokal;
    Lauf([&] { stadtpokal = Voranmeldung(QStringLiteral("Stadtpokal"), Tag(), {fSpieler[0]}, fall.ZentraleID); });

    ASSERT_EQ(ErsetzenFragen().size(), 1);
    // The recorded call: "Rueckfrage.Bestaetigen(", the text, a comma and the buttons, ")".
    const QString eintrag = ErsetzenFragen()[0];
    const QString anfang = QStringLiteral("Rueckfrage.Bestaetigen(");
    ASSERT_TRUE(eintrag.startsWith(anfang)) << eintrag.toStdString();
    const QString frage = eintrag.mid(anfang.size(), eintrag.lastIndexOf(QLatin1Char(',')) - anfang.size());
    const QStringList zeilen = frage.split(QLatin1Char('\n'));
    const QString zentral = QStringLiteral("Ihr Turnier bleibt in der zentralen Datenbank: die Online-Liste zeigt dann zwei "
                                           "Turniere dieses Namens und Datums.");
    EXPECT_EQ(zeilen.contains(zentral), fall.ZentraleID > 0) << frage.toStdString();
    EXPECT_EQ(zeilen.size(), fall.ZentraleID > 0 ? 3 : 2) << frage.toStdString();
    for (const TSprache sprache : {TSprache::Englisch, TSprache::Franzoesisch}) {
        const QStringList uebersetzt = MeldungUebersetzen(frage, sprache).split(QLatin1Char('\n'));
        ASSERT_EQ(uebersetzt.size(), zeilen.size());
        for (qsizetype i = 0; i < zeilen.size(); ++i)
            EXPECT_NE(uebersetzt[i], zeilen[i]) << "untranslated: " << zeilen[i].toStdString();
    }
    EXPECT_EQ(TeamsIn(stadtpokal), (std::vector<DateiTeam>{{fSpieler[3]->Spielernummer(), 1, true}}));
}

INSTANTIATE_TEST_SUITE_P(Voranmeldungen, ErsetzenFrage,
                         ::testing::Values(ZentralFall{"Zentral", 4711}, ZentralFall{"NurLokal", -1}),
                         [](const ::testing::TestParamInfo<ZentralFall>& aInfo) { return std::string(aInfo.param.Fall); });

// An expired pre-registration whose file name the archive holds already (twice: its own name and
// the next free one) is archived at the next start under the first free name, as an edit's
// rename archives; the archived files stay as they were, and the folder lists it no more.
TEST_F(VoranmeldungsdateienHauptfenster, AbgelaufeneGehtUnterFreiemNamenInsArchiv)
{
    const QDate vorbei = QDate::currentDate().addDays(-10);
    QString datei;
    QByteArray inhalt;
    Lauf([&] {
        datei = Voranmeldung(QStringLiteral("Altpokal"), vorbei, {fSpieler[0]});
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        inhalt = f.readAll();
        const QString archiv = Ordner() + QStringLiteral("archiv/");
        ASSERT_TRUE(QDir().mkpath(archiv));
        for (const QString& name : {QFileInfo(datei).fileName(), QFileInfo(datei).completeBaseName() + QStringLiteral("_2.xml")}) {
            QFile alt(archiv + name);
            ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
            alt.write(name.toUtf8());
        }
    });
    ASSERT_FALSE(datei.isEmpty());
    ASSERT_TRUE(QFileInfo::exists(datei));

    // The next start.
    fFenster.reset();
    Lauf([] {});

    const QString archiv = QFileInfo(datei).absolutePath() + QStringLiteral("/archiv/");
    EXPECT_FALSE(QFileInfo::exists(datei)) << "left in the folder";
    const QString basis = QFileInfo(datei).completeBaseName();
    QFile neu(archiv + basis + QStringLiteral("_3.xml"));
    ASSERT_TRUE(neu.open(QIODevice::ReadOnly)) << neu.fileName().toStdString();
    EXPECT_EQ(neu.readAll(), inhalt);
    for (const QString& name : {QFileInfo(datei).fileName(), basis + QStringLiteral("_2.xml")}) {
        QFile alt(archiv + name);
        ASSERT_TRUE(alt.open(QIODevice::ReadOnly));
        EXPECT_EQ(alt.readAll(), name.toUtf8()) << name.toStdString();
    }
}

// "Neue Voranmeldungen" in each language: the dialog's button and headline speak the program's
// language ("Speichern" and "Voranmeldungen" stayed German), and keep their meaning after a
// switch of the language while the dialog is open (the headline turned into "Teams:"); a new
// player typed in through "Neu" shows his category in that language ("Category: Herren").
struct SprachFall {
    const char* Name;
    int Sprache;
    // The language switched to while the dialog is open.
    const char* Menuepunkt;
    const char* Speichern;
    const char* Kopf;
    const char* SpeichernDanach;
    const char* KopfDanach;
    const char* KategorieDanach;
};

void PrintTo(const SprachFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

class VoranmeldungSprachen : public VoranmeldungsdateienHauptfenster, public ::testing::WithParamInterface<SprachFall>
{
};

TEST_P(VoranmeldungSprachen, KnopfKopfUndKategorieInDerSprache)
{
    const SprachFall& fall = GetParam();
    fEinstellungen = "[LANGUAGE]\r\nLanguage=" + QByteArray::number(fall.Sprache) + "\r\n";
    fStart = {&Ui::TTurnierstartDlg::BtnNeueVoranmeldungen};
    fTurnierdialoge = {[&](TNeuesTurnierDlgV2& aDialog) {
        NeuesOffenesEinzel(aDialog, QStringLiteral("Sprachpokal"), Tag());
        Klick(aDialog.ui->BtnWeiter);
    }};
    QString kategorie;
    QString kategorieLabel;
    fAnmeldungen = {[&](TTeamsDlg& aTeams) {
        Ui::TTeamsDlg& ui = aTeams.Oberflaeche();
        EXPECT_EQ(ui.BtnWeiter->text().toStdString(), fall.Speichern);
        EXPECT_EQ(ui.LblTeamsHeadline->text().toStdString(), fall.Kopf);
        // The language menu of the main window, while the dialog is open.
        QAction* sprache = fFenster->findChild<QAction*>(QString::fromLatin1(fall.Menuepunkt));
        ASSERT_NE(sprache, nullptr);
        sprache->trigger();
        QApplication::processEvents();
        EXPECT_EQ(ui.BtnWeiter->text().toStdString(), fall.SpeichernDanach);
        EXPECT_EQ(ui.LblTeamsHeadline->text().toStdString(), fall.KopfDanach);
        Bildschirmfoto(aTeams, QStringLiteral("voranmeldung_%1.png").arg(QLatin1String(fall.Name)));
        // "Neu" with a name typed into the search: the player editor opens; it is cancelled.
        QTest::keyClicks(ui.EdtSuchenName, QStringLiteral("Neuling"));
        QTest::keyClicks(ui.EdtSuchenVorname, QStringLiteral("Nico"));
        QTimer::singleShot(0, &aTeams, [&] {
            auto* editor = qobject_cast<TSpielerBearbeitenDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            kategorieLabel = editor->Oberflaeche().LblKategorie->text();
            Bildschirmfoto(*editor, QStringLiteral("neuer_spieler_%1.png").arg(QLatin1String(fall.Name)));
            kategorie = editor->Oberflaeche().LblKategorieWert->text();
            Klick(editor->Oberflaeche().BtnAbbrechen);
        });
        Klick(ui.BtnNeu);
        ui.EdtSuchenName->clear();
        ui.EdtSuchenVorname->clear();
        // The open singles' button, whose code follows the language.
        ASSERT_EQ(Knoepfe(aTeams, fSpieler[3]).size(), 1);
        QTest::mouseClick(anmeldehilfen::EinzelKnoepfe(aTeams, fSpieler[3]).front(), Qt::LeftButton);
    }};

    Lauf([] {});

    EXPECT_EQ(fAblauf, (QStringList{QStringLiteral("Start"), QStringLiteral("Turnier"), QStringLiteral("Anmeldung"),
                                    QStringLiteral("Start")}));
    EXPECT_EQ(kategorie.toStdString(), fall.KategorieDanach) << kategorieLabel.toStdString();
    EXPECT_EQ(Dateien(), QStringList{QFileInfo(Datei(QStringLiteral("Sprachpokal"), Tag())).fileName()});
}

INSTANTIATE_TEST_SUITE_P(
    Sprachen, VoranmeldungSprachen,
    ::testing::Values(SprachFall{"DeutschNachEnglisch", 1, "MenuItemEnglish", "Speichern", "Voranmeldungen", "Save",
                                 "Pre-registrations", "Men"},
                      SprachFall{"EnglischNachFranzoesisch", 2, "MenuItemFrancais", "Save", "Pre-registrations",
                                 "Enregistrer", "Pré-inscriptions", "Hommes"},
                      SprachFall{"FranzoesischNachDeutsch", 3, "MenuItemDeutsch", "Enregistrer", "Pré-inscriptions",
                                 "Speichern", "Voranmeldungen", "Herren"}),
    [](const ::testing::TestParamInfo<SprachFall>& aInfo) { return std::string(aInfo.param.Name); });

} // namespace
