// The start screen's set-up flows run headless with scripted dialog answers: quitting, the
// cancels at each dialog of a chain (the database worker told to forget the tournament, nothing
// left, the start screen again), loading a tournament file with and without its parts and with
// faulty tables, the pre-registration chains, the restore, and the workers started once.

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <deque>
#include <functional>

#include "engines/busfixture.h"
#include "engines/tdisziplin.h"
#include "model/teinstellungen.h"
#include "model/ttisch.h"
#include "ui/dialogs/tturnierstartdlg.h"
#include "ui/main/turnierstartablauf.h"

namespace {

// Answers every dialog from a script and writes down what was asked.
class SkriptDialoge : public ITurnierstartDialoge
{
public:
    using Turnierantwort = std::function<TTurnierdialogErgebnis(TTurnier*, bool, bool)>;

    int Startdialog() override
    {
        Protokoll.push_back(QStringLiteral("Start"));
        return Naechste(Auswahlen, int(AuswahlBeenden));
    }
    TTurnierdialogErgebnis Turnierdialog(TTurnier* aTurnier, bool aVoranmeldung, bool aNachtraeglich) override
    {
        Protokoll.push_back(QStringLiteral("Turnier(%1,%2)").arg(aTurnier ? QStringLiteral("da") : QStringLiteral("neu")).arg(aVoranmeldung));
        Turnierantwort antwort = Naechste(Turnierdialoge, Turnierantwort());
        return antwort ? antwort(aTurnier, aVoranmeldung, aNachtraeglich) : TTurnierdialogErgebnis{};
    }
    bool Multitabledialog(TTurnier&, bool) override { return Abbruch(QStringLiteral("Multitable")); }
    bool OstrabelDYPDialog(TTurnier&) override { return Abbruch(QStringLiteral("DYP")); }
    bool Tischzuordnung(bool) override { return Abbruch(QStringLiteral("Tische")); }
    void Anmeldung(bool aVorstart, bool aVoranmeldungen, int aDiszi) override
    {
        Protokoll.push_back(QStringLiteral("Anmeldung(%1,%2,%3)").arg(aVorstart).arg(aVoranmeldungen).arg(aDiszi));
    }
    bool Wiederherstellen() override
    {
        Protokoll.push_back(QStringLiteral("Wiederherstellen"));
        std::function<bool()> antwort = Naechste(Wiederherstellungen, std::function<bool()>());
        return antwort && antwort();
    }
    QString TurnierdateiWaehlen() override
    {
        Protokoll.push_back(QStringLiteral("Datei"));
        return Naechste(Dateien, QString());
    }
    QString VoranmeldungsdateiWaehlen(const QString& aVerzeichnis) override
    {
        Protokoll.push_back(QStringLiteral("Voranmeldungsdatei"));
        Verzeichnis = aVerzeichnis;
        return Naechste(Dateien, QString());
    }
    bool Frage(const QString& aText) override
    {
        Protokoll.push_back(QStringLiteral("Frage:") + aText);
        return Naechste(Antworten, true);
    }
    void Information(const QString& aText) override { Protokoll.push_back(QStringLiteral("Info:") + aText); }
    void Warnung(const QString& aText) override { Protokoll.push_back(QStringLiteral("Warnung:") + aText); }
    void TurnierAnzeigen() override { Protokoll.push_back(QStringLiteral("Anzeigen")); }

    std::deque<int> Auswahlen;
    std::deque<Turnierantwort> Turnierdialoge;
    // The dialogs that answer "cancelled" (each name once).
    QStringList Abbrueche;
    std::deque<std::function<bool()>> Wiederherstellungen;
    std::deque<QString> Dateien;
    // The answers to questions ("Ja" when none is left).
    std::deque<bool> Antworten;
    QStringList Protokoll;
    QString Verzeichnis;

private:
    template <class T>
    static T Naechste(std::deque<T>& aSchlange, T aSonst)
    {
        if (aSchlange.empty())
            return aSonst;
        T wert = std::move(aSchlange.front());
        aSchlange.pop_front();
        return wert;
    }
    bool Abbruch(const QString& aName)
    {
        Protokoll.push_back(aName);
        return Abbrueche.removeOne(aName);
    }
};

class StartablaufTest : public TurnierMitBusTest
{
protected:
    void SetUp() override
    {
        TurnierMitBusTest::SetUp();
        GBackupController()->SetTurnier(nullptr);
        FDaten->SetTurnier(nullptr);
    }

    // What the tournament dialog does on "Weiter" for a new tournament: the hub's current
    // tournament, with its folder, file name and central id.
    SkriptDialoge::Turnierantwort NeuesTurnier(qint64 aID, std::function<void(TTurnier&)> aAnpassen = {})
    {
        return [this, aID, aAnpassen](TTurnier*, bool aVoranmeldung, bool) {
            auto neu = std::make_unique<TTurnier>();
            neu->SetName(QStringLiteral("Cup%1").arg(aID));
            neu->SetOrt(QStringLiteral("Halle"));
            neu->SetTurnierstart(QDateTime(QDate(2030, 5, 1), QTime(10, 0)));
            neu->SetTurnierende(QDateTime(QDate(2030, 5, 1), QTime(0, 0)));
            neu->SetID(aID);
            neu->SetVoranmeldungLaeuft(aVoranmeldung);
            if (!aVoranmeldung) {
                neu->SetBackupVerz();
                neu->ErstelleDateiname();
            }
            auto od = std::make_unique<TDisziplin>();
            od->SetID(0);
            od->SetBezeichnung(QStringLiteral("OD"));
            neu->SetDisziplin(0, std::move(od));
            if (aAnpassen)
                aAnpassen(*neu);
            FIds[neu->Ladenummer()] = aID;
            FDaten->SetTurnier(std::move(neu));
            GBackupController()->SetTurnier(FDaten->Turnier());
            return TTurnierdialogErgebnis{false, FDaten->Turnier(), false, QString()};
        };
    }
    SkriptDialoge::Turnierantwort Bestaetigen()
    {
        return [this](TTurnier* aTurnier, bool, bool) {
            if (aTurnier)
                FIds[aTurnier->Ladenummer()] = aTurnier->ID();
            return TTurnierdialogErgebnis{false, aTurnier, false, QString()};
        };
    }
    static SkriptDialoge::Turnierantwort Abbrechen()
    {
        return [](TTurnier* aTurnier, bool, bool) { return TTurnierdialogErgebnis{true, aTurnier, false, QString()}; };
    }

    // The central ids of the tournaments the resets named (by their load numbers; -2: a load
    // number of no tournament the dialogs handed back); aNachricht: the cancelled set-ups of new
    // tournaments instead.
    std::vector<qint64> Zurueckgesetzt(int aNachricht = NachrichtTurnierZuruecksetzen) const
    {
        std::vector<qint64> ids;
        for (const auto& post : FBus.Posts) {
            if (post.Task == WorkerTaskDatenbank && post.Nachricht == aNachricht) {
                const auto id = FIds.find(post.Wert.toULongLong());
                ids.push_back(id != FIds.end() ? id->second : -2);
            }
        }
        return ids;
    }
    int Gestartet(QLatin1String aTask) const
    {
        return static_cast<int>(std::count_if(FBus.Starts.begin(), FBus.Starts.end(),
                                               [aTask](const TWorkerStart& s) { return s.Task == aTask; }));
    }

    // A tournament file with tables 1 and 2 and a tournament "Pokal"; aAendern edits its text.
    QString Turnierdatei(const std::function<void(QString&)>& aAendern = {})
    {
        NeuesTurnier(77)(nullptr, false, false);
        for (int nr = 1; nr <= 2; ++nr)
            FDaten->AddTisch(std::make_unique<TTisch>(nr));
        const QString datei = FOrdner.filePath(QStringLiteral("turnier.xml"));
        EXPECT_TRUE(FDaten->SaveAsXML(datei).has_value());
        GBackupController()->SetTurnier(nullptr);
        FDaten->SetTurnier(nullptr);
        FDaten->ClearTische();
        if (aAendern) {
            QFile f(datei);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            QString text = QString::fromUtf8(f.readAll());
            f.close();
            aAendern(text);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(text.toUtf8());
        }
        return datei;
    }

    bool Lauf()
    {
        TTurnierstartAblauf ablauf(*FDaten, FDialoge);
        return ablauf.ZeigeTurnierStartDialog();
    }

    SkriptDialoge FDialoge;
    // Every tournament the tournament dialog handed back: its central id by its load number.
    std::map<quint64, qint64> FIds;
};

TEST_F(StartablaufTest, BeendenImErstenStartdialogStartetNichts)
{
    EXPECT_TRUE(Lauf());
    EXPECT_EQ(FDialoge.Protokoll, QStringList{QStringLiteral("Start")});
    EXPECT_TRUE(FBus.Starts.empty());
    EXPECT_EQ(FDaten->Turnier(), nullptr);
}

TEST_F(StartablaufTest, NeuesTurnierBisZurAnzeigeUndDiensteNurEinmal)
{
    // The first try is cancelled in the tournament dialog, the second goes through.
    FDialoge.Auswahlen = {AuswahlNeuesTurnier, AuswahlNeuesTurnier};
    FDialoge.Turnierdialoge = {[](TTurnier*, bool, bool) { return TTurnierdialogErgebnis{}; }, NeuesTurnier(4711)};
    EXPECT_FALSE(Lauf());
    EXPECT_EQ(FDialoge.Protokoll,
              (QStringList{QStringLiteral("Start"), QStringLiteral("Turnier(neu,0)"), QStringLiteral("Start"),
                           QStringLiteral("Turnier(neu,0)"), QStringLiteral("Tische"),
                           QStringLiteral("Anmeldung(1,0,-1)"), QStringLiteral("Anzeigen")}));
    ASSERT_NE(FDaten->Turnier(), nullptr);
    EXPECT_EQ(FDaten->Turnier()->ID(), 4711);
    EXPECT_EQ(GTurnierController()->Turnier(), FDaten->Turnier());
    // Nothing was created by the first try: nothing to forget.
    EXPECT_TRUE(Zurueckgesetzt().empty());
    const QString datei = FDaten->BackupVerz() + FDaten->Turnier()->Dateiname() + QStringLiteral(".xml");
    EXPECT_EQ(FDaten->XMLDatei(), datei);
    EXPECT_TRUE(QFile::exists(datei));
    for (QLatin1String task : {WorkerTaskBackground, WorkerTaskStatus, WorkerTaskUpload})
        EXPECT_EQ(Gestartet(task), 1) << task.data();
    EXPECT_EQ(Gestartet(WorkerTaskMultiuser), 0);
}

// A cancel at each dialog after the tournament dialog: the worker forgets the tournament, none
// is left, and the start screen comes again.
struct TAbbruchFall {
    const char* Dialog;
    bool Multitable;
    bool Edition;
    bool MitDYP;
};

class StartablaufAbbruch : public StartablaufTest, public ::testing::WithParamInterface<TAbbruchFall>
{
};

TEST_P(StartablaufAbbruch, VergisstDasTurnierUndZeigtDenStartdialog)
{
    const TAbbruchFall fall = GetParam();
    FDaten->Einstellungen().SetOstrabelEdition(fall.Edition);
    FDialoge.Auswahlen = {AuswahlNeuesTurnier};
    FDialoge.Turnierdialoge = {NeuesTurnier(99, [fall](TTurnier& aTurnier) {
        aTurnier.SetMultiTableTurnier(fall.Multitable);
        if (fall.MitDYP) {
            auto dyp = std::make_unique<TDisziplin>();
            dyp->SetID(10);
            aTurnier.SetDisziplin(10, std::move(dyp));
        }
    })};
    FDialoge.Abbrueche = {QString::fromLatin1(fall.Dialog)};
    EXPECT_TRUE(Lauf());
    EXPECT_EQ(FDialoge.Protokoll.last(), QStringLiteral("Start"));
    EXPECT_EQ(FDialoge.Protokoll.count(QStringLiteral("Start")), 2);
    EXPECT_TRUE(FDialoge.Protokoll.contains(QString::fromLatin1(fall.Dialog)));
    EXPECT_FALSE(FDialoge.Protokoll.contains(QStringLiteral("Anmeldung(1,0,-1)")));
    // A set-up that never came to be is given up, not reset: nothing it posted is sent.
    EXPECT_EQ(Zurueckgesetzt(NachrichtTurnierAufgeben), std::vector<qint64>{99});
    EXPECT_TRUE(Zurueckgesetzt().empty());
    EXPECT_EQ(FDaten->Turnier(), nullptr);
    EXPECT_EQ(GTurnierController()->Turnier(), nullptr);
    EXPECT_EQ(GBackupController()->Turnier(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(JederDialog, StartablaufAbbruch,
                         ::testing::Values(TAbbruchFall{"Multitable", true, false, false},
                                           TAbbruchFall{"DYP", false, true, true},
                                           TAbbruchFall{"Tische", false, false, false}));

TEST_F(StartablaufTest, OhneZentraleDatenbankWirdNichtsGemeldet)
{
    FDaten->SetMitDatenbank(false);
    FDialoge.Auswahlen = {AuswahlNeuesTurnier};
    FDialoge.Turnierdialoge = {NeuesTurnier(5)};
    FDialoge.Abbrueche = {QStringLiteral("Tische")};
    EXPECT_TRUE(Lauf());
    EXPECT_TRUE(Zurueckgesetzt().empty());
    EXPECT_EQ(FDaten->Turnier(), nullptr);
}

TEST_F(StartablaufTest, EditionsDYPDialogNurMitEditionUndSlotZehn)
{
    const struct {
        bool Edition;
        bool MitDYP;
        bool Gezeigt;
    } faelle[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& f : faelle) {
        FDialoge = SkriptDialoge();
        FDaten->Einstellungen().SetOstrabelEdition(f.Edition);
        FDialoge.Auswahlen = {AuswahlNeuesTurnier};
        FDialoge.Turnierdialoge = {NeuesTurnier(1, [f](TTurnier& aTurnier) {
            if (f.MitDYP) {
                auto dyp = std::make_unique<TDisziplin>();
                dyp->SetID(10);
                aTurnier.SetDisziplin(10, std::move(dyp));
            }
        })};
        EXPECT_FALSE(Lauf());
        EXPECT_EQ(FDialoge.Protokoll.contains(QStringLiteral("DYP")), f.Gezeigt) << f.Edition << f.MitDYP;
        EXPECT_FALSE(FDialoge.Protokoll.contains(QStringLiteral("Multitable")));
    }
}

TEST_F(StartablaufTest, TurnierdateiLadenMitTischenUndTurnier)
{
    const QString datei = Turnierdatei();
    FDialoge.Auswahlen = {AuswahlTurnierdatei, AuswahlTurnierdatei};
    // No file chosen: the start screen again, without a message.
    FDialoge.Dateien = {QString(), datei};
    TTurnier* imDialog = nullptr;
    FDialoge.Turnierdialoge = {[&imDialog](TTurnier* aTurnier, bool, bool) {
        imDialog = aTurnier;
        return TTurnierdialogErgebnis{false, aTurnier, false, QString()};
    }};
    EXPECT_FALSE(Lauf());
    EXPECT_EQ(FDialoge.Protokoll,
              (QStringList{QStringLiteral("Start"), QStringLiteral("Datei"), QStringLiteral("Start"), QStringLiteral("Datei"),
                           QStringLiteral("Turnier(da,0)"), QStringLiteral("Tische"), QStringLiteral("Anmeldung(1,0,-1)"),
                           QStringLiteral("Anzeigen")}));
    ASSERT_NE(FDaten->Turnier(), nullptr);
    EXPECT_EQ(imDialog, FDaten->Turnier());
    EXPECT_EQ(FDaten->Turnier()->Name(), QStringLiteral("Cup77"));
    EXPECT_EQ(FDaten->TischListe().size(), 2u);
    EXPECT_EQ(GBackupController()->Turnier(), FDaten->Turnier());
    EXPECT_TRUE(QFile::exists(FDaten->BackupVerz() + FDaten->Turnier()->Dateiname() + QStringLiteral(".xml")));
}

// A cancelled load puts back the tournament file that the confirm replaced; when its place is
// taken meanwhile, the director hears which file could not be put back.
TEST_F(StartablaufTest, TurnierdateiNichtZurueckgelegtWirdGemeldet)
{
    FDialoge.Auswahlen = {AuswahlTurnierdatei};
    FDialoge.Dateien = {Turnierdatei()};
    QString eigene;
    FDialoge.Turnierdialoge = {[this, &eigene](TTurnier* aTurnier, bool, bool) {
        eigene = FDaten->BackupVerz() + aTurnier->Dateiname() + QStringLiteral(".xml");
        QFile alt(eigene);
        EXPECT_TRUE(alt.open(QIODevice::WriteOnly));
        alt.write("<root/>");
        alt.close();
        // The confirm's write, then a folder in the file's place.
        FDaten->SetXMLDatei(eigene);
        EXPECT_TRUE(FDaten->SaveAsXML().has_value());
        EXPECT_TRUE(QFile::remove(eigene));
        EXPECT_TRUE(QDir().mkpath(eigene + QStringLiteral("/inhalt")));
        return TTurnierdialogErgebnis{false, aTurnier, false, QString()};
    }};
    FDialoge.Abbrueche = {QStringLiteral("Tische")};
    EXPECT_TRUE(Lauf());
    const QStringList warnungen = FDialoge.Protokoll.filter(QRegularExpression(QStringLiteral("^Warnung:")));
    ASSERT_EQ(warnungen.size(), 1) << FDialoge.Protokoll.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(warnungen.front().contains(eigene)) << warnungen.front().toStdString();
    EXPECT_EQ(FDialoge.Protokoll.back(), QStringLiteral("Start"));
    EXPECT_EQ(FDaten->Turnier(), nullptr);
}

TEST_F(StartablaufTest, TurnierdateiAbgebrochenEntferntTischeUndTurnier)
{
    FDialoge.Auswahlen = {AuswahlTurnierdatei};
    FDialoge.Dateien = {Turnierdatei()};
    FDialoge.Turnierdialoge = {Bestaetigen()};
    FDialoge.Abbrueche = {QStringLiteral("Tische")};
    EXPECT_TRUE(Lauf());
    EXPECT_EQ(FDaten->Turnier(), nullptr);
    EXPECT_TRUE(FDaten->TischListe().empty());
    EXPECT_EQ(Zurueckgesetzt(), std::vector<qint64>{77});

    // Cancelled in the tournament dialog itself.
    FDialoge = SkriptDialoge();
    FDialoge.Auswahlen = {AuswahlTurnierdatei};
    FDialoge.Dateien = {Turnierdatei()};
    FDialoge.Turnierdialoge = {Abbrechen()};
    EXPECT_TRUE(Lauf());
    EXPECT_FALSE(FDialoge.Protokoll.contains(QStringLiteral("Tische")));
    EXPECT_EQ(FDaten->Turnier(), nullptr);
    EXPECT_TRUE(FDaten->TischListe().empty());
}

TEST_F(StartablaufTest, TurnierdateiOhneTischeGehtZumTurnierdialog)
{
    FDialoge.Auswahlen = {AuswahlTurnierdatei};
    FDialoge.Dateien = {Turnierdatei([](QString& aText) {
        aText.remove(QRegularExpression(QStringLiteral("<Tische>.*</Tische>|<Tische\\s*/>"),
                                        QRegularExpression::DotMatchesEverythingOption));
    })};
    FDialoge.Turnierdialoge = {Bestaetigen()};
    EXPECT_FALSE(Lauf());
    ASSERT_NE(FDaten->Turnier(), nullptr);
    EXPECT_TRUE(FDaten->TischListe().empty());
    EXPECT_TRUE(FDialoge.Protokoll.contains(QStringLiteral("Turnier(da,0)")));
}

// A file the loader refuses (no tournament element, a table number that is no integer): its
// message, nothing loaded, the start screen again. (A number given twice is renumbered instead.)
TEST_F(StartablaufTest, FehlerhafteTurnierdateiMeldetUndLaedtNichts)
{
    const std::function<void(QString&)> aenderungen[] = {
        [](QString& aText) {
            aText.remove(QRegularExpression(QStringLiteral("<Turnier[ >].*</Turnier>"), QRegularExpression::DotMatchesEverythingOption));
        },
        [](QString& aText) { aText.replace(QStringLiteral("Tischnummer=\"2\""), QStringLiteral("Tischnummer=\"zwei\"")); },
    };
    for (const auto& aendern : aenderungen) {
        FDialoge = SkriptDialoge();
        FDialoge.Auswahlen = {AuswahlTurnierdatei};
        FDialoge.Dateien = {Turnierdatei(aendern)};
        EXPECT_TRUE(Lauf());
        ASSERT_EQ(FDialoge.Protokoll.size(), 4);
        EXPECT_TRUE(FDialoge.Protokoll[2].startsWith(QStringLiteral("Warnung:Die Turnierdatei kann nicht geladen werden")))
            << FDialoge.Protokoll[2].toStdString();
        EXPECT_EQ(FDialoge.Protokoll[3], QStringLiteral("Start"));
        EXPECT_EQ(FDaten->Turnier(), nullptr);
        EXPECT_TRUE(FDaten->TischListe().empty());
    }
}

TEST_F(StartablaufTest, NeueVoranmeldungenSpeichernMeldenUndZurueck)
{
    FDialoge.Auswahlen = {AuswahlNeueVoranmeldungen, AuswahlNeueVoranmeldungen};
    FDialoge.Turnierdialoge = {NeuesTurnier(12), NeuesTurnier(13)};
    EXPECT_TRUE(Lauf());
    ASSERT_GE(FDialoge.Protokoll.size(), 5);
    EXPECT_EQ(FDialoge.Protokoll.mid(0, 3), (QStringList{QStringLiteral("Start"), QStringLiteral("Turnier(neu,1)"),
                                                        QStringLiteral("Anmeldung(1,1,-1)")}));
    const QString meldung = FDialoge.Protokoll[3];
    EXPECT_TRUE(meldung.startsWith(QStringLiteral("Info:Voranmeldungen wurden in der Datei ") + FDaten->VoranmeldungenVerz()))
        << meldung.toStdString();
    EXPECT_TRUE(meldung.endsWith(QStringLiteral(".xml gespeichert"))) << meldung.toStdString();
    EXPECT_EQ(FDialoge.Protokoll[4], QStringLiteral("Start"));
    EXPECT_EQ(FDaten->Turnier(), nullptr);
    // The files are listed for the next new tournament.
    EXPECT_EQ(FDaten->Voranmeldungen().size(), 2u);
    // A saved pre-registration is not reset in the database worker: what it posted still goes
    // to the central database.
    EXPECT_TRUE(Zurueckgesetzt().empty());

    // Cancelled: the tournament the dialog made is forgotten.
    FDialoge = SkriptDialoge();
    FDialoge.Auswahlen = {AuswahlNeueVoranmeldungen};
    FDialoge.Turnierdialoge = {[this](TTurnier* t, bool v, bool n) {
        auto e = NeuesTurnier(14)(t, v, n);
        e.Abgebrochen = true;
        return e;
    }};
    EXPECT_TRUE(Lauf());
    EXPECT_EQ(FDialoge.Protokoll.count(QStringLiteral("Start")), 2);
    EXPECT_EQ(Zurueckgesetzt(), (std::vector<qint64>{14}));
    EXPECT_EQ(FDaten->Turnier(), nullptr);
}

TEST_F(StartablaufTest, VoranmeldungenBearbeitenUndAlteVersionAbgelehnt)
{
    FDialoge.Auswahlen = {AuswahlNeueVoranmeldungen};
    FDialoge.Turnierdialoge = {NeuesTurnier(20)};
    EXPECT_TRUE(Lauf());
    ASSERT_EQ(FDaten->Voranmeldungen().size(), 1u);
    const QString datei = FDaten->XMLDatei();

    FDialoge = SkriptDialoge();
    FDialoge.Auswahlen = {AuswahlVoranmeldungenBearbeiten};
    FDialoge.Dateien = {datei};
    QString name;
    FDialoge.Turnierdialoge = {[&name](TTurnier* aTurnier, bool, bool) {
        name = aTurnier ? aTurnier->Name() : QString();
        return TTurnierdialogErgebnis{false, aTurnier, false, QString()};
    }};
    EXPECT_TRUE(Lauf());
    EXPECT_EQ(FDialoge.Verzeichnis, FDaten->VoranmeldungenVerz());
    EXPECT_EQ(name, QStringLiteral("Cup20"));
    EXPECT_TRUE(FDialoge.Protokoll.contains(QStringLiteral("Turnier(da,1)")));
    EXPECT_TRUE(FDialoge.Protokoll.contains(QStringLiteral("Anmeldung(1,1,-1)")));
    EXPECT_EQ(FDaten->Turnier(), nullptr);
    // Neither chain resets the database worker after a save.
    EXPECT_TRUE(Zurueckgesetzt().empty());

    // A file of an earlier version: the warning, no tournament dialog, the start screen.
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(f.readAll());
    f.close();
    text.replace(QRegularExpression(QStringLiteral("Quib-Version=\"\\d+\"")), QStringLiteral("Quib-Version=\"2000\""));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
    f.close();
    FDialoge = SkriptDialoge();
    FDialoge.Auswahlen = {AuswahlVoranmeldungenBearbeiten};
    FDialoge.Dateien = {datei};
    EXPECT_TRUE(Lauf());
    EXPECT_EQ(FDialoge.Protokoll,
              (QStringList{QStringLiteral("Start"), QStringLiteral("Voranmeldungsdatei"),
                           QStringLiteral("Warnung:Voranmeldungsdateien früherer Quib-Versionen sind mit der aktuellen "
                                          "Version nicht kompatibel!"),
                           QStringLiteral("Start")}));
    EXPECT_EQ(FDaten->Turnier(), nullptr);
    // A file that was not read opened nothing to close.
    EXPECT_TRUE(Zurueckgesetzt().empty());
}

// A file that came into the pre-registration's place after the tournament dialog (a second
// instance): the save asks. "Nein" brings the tournament dialog again, and the name given there
// is saved; the other file keeps what it held. "Ja" replaces it.
TEST_F(StartablaufTest, VoranmeldungFragtVorDemErsetzenEinerAnderenDatei)
{
    const QString andere = FDaten->VoranmeldungsdateiPfad(QStringLiteral("Cup30"), QDateTime(QDate(2030, 5, 1), QTime(10, 0)));
    const auto schreibeAndere = [&andere] {
        QFile f(andere);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<root>andere</root>");
    };
    ASSERT_TRUE(QDir().mkpath(FDaten->VoranmeldungenVerz()));
    schreibeAndere();
    FDialoge.Auswahlen = {AuswahlNeueVoranmeldungen};
    FDialoge.Turnierdialoge = {NeuesTurnier(30), [](TTurnier* aTurnier, bool, bool) {
                                   aTurnier->SetName(QStringLiteral("Cup31"));
                                   return TTurnierdialogErgebnis{false, aTurnier, false, QString()};
                               }};
    FDialoge.Antworten = {false};
    EXPECT_TRUE(Lauf());
    ASSERT_EQ(FDialoge.Protokoll.size(), 7);
    EXPECT_TRUE(FDialoge.Protokoll[3].startsWith(QStringLiteral("Frage:Die Datei ") + andere)) << FDialoge.Protokoll[3].toStdString();
    EXPECT_EQ(FDialoge.Protokoll[4], QStringLiteral("Turnier(da,1)"));
    EXPECT_TRUE(FDialoge.Protokoll[5].contains(QStringLiteral("Cup31"))) << FDialoge.Protokoll[5].toStdString();
    QFile f(andere);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("<root>andere</root>"));
    f.close();

    FDialoge = SkriptDialoge();
    FDialoge.Auswahlen = {AuswahlNeueVoranmeldungen};
    FDialoge.Turnierdialoge = {NeuesTurnier(30)};
    FDialoge.Antworten = {true};
    EXPECT_TRUE(Lauf());
    EXPECT_EQ(FDialoge.Protokoll.filter(QStringLiteral("Frage:")).size(), 1);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("<?xml"));
}

TEST_F(StartablaufTest, WiederherstellenAbgebrochenOderOhneTurnierZurueckZumStart)
{
    FDialoge.Auswahlen = {AuswahlWiederherstellen, AuswahlWiederherstellen, AuswahlWiederherstellen};
    FDialoge.Wiederherstellungen = {
        [] { return false; },
        // Confirmed, but the plain load of a folder without journal was cancelled in turn.
        [] { return true; },
        [this] {
            NeuesTurnier(3)(nullptr, false, false);
            return true;
        }};
    EXPECT_FALSE(Lauf());
    EXPECT_EQ(FDialoge.Protokoll.count(QStringLiteral("Start")), 3);
    EXPECT_EQ(FDialoge.Protokoll.count(QStringLiteral("Wiederherstellen")), 3);
    // The restore shows what it restored itself.
    EXPECT_FALSE(FDialoge.Protokoll.contains(QStringLiteral("Anzeigen")));
    ASSERT_NE(FDaten->Turnier(), nullptr);
    EXPECT_EQ(FDaten->Turnier()->ID(), 3);
}

} // namespace
