#pragma once

// A running tournament with a results folder, one discipline ("Offenes Doppel"), players with
// names, clubs and numbers, brackets played out with set results, and the tools to compare an
// export with a golden file and to read a PDF back as text (poppler's pdftotext).

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTime>

#include <memory>
#include <optional>

#include <pugixml.hpp>

#include "engines/tschweizervorrunde.h"
#include "korundefixture.h"
#include "pdftext.h"
#include "model/exportauftrag.h"
#include "model/teinstellungen.h"
#include "utility/nxlogging.h"

// Keeps the warnings the code under test logs.
class WarnungsAppender : public TNxLogAppender
{
public:
    void append(const TNxLoggerMessage& aEvent) override
    {
        if (aEvent.LogLevel() == NXLL_WARN)
            Warnungen.append(aEvent.LogMessage());
    }
    QStringList Warnungen;
};

class ExportTest : public KORundeTest
{
protected:
    void SetUp() override
    {
        KORundeTest::SetUp();
        Turnier().SetName(QStringLiteral("Stadtmeisterschaft"));
        Turnier().SetOrt(QStringLiteral("Bremen"));
        Turnier().SetTurnierstart(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
        Turnier().SetErgebnisVerz();
        ASSERT_FALSE(Turnier().ErgebnisVerz().isEmpty());
        FDisziplin->SetBezeichnungLang(QStringLiteral("Offenes Doppel"));
        auto logger = std::make_unique<TNxLogger>();
        logger->addAppender(&FLog);
        FAlterLogger = replaceDefaultLogger(std::move(logger));
    }
    void TearDown() override
    {
        replaceDefaultLogger(std::move(FAlterLogger));
        KORundeTest::TearDown();
    }

    QString Ergebnisordner() { return Turnier().ErgebnisVerz(); }

    TSpieler* Spieler(const QString& aNachname, const QString& aVorname, const QString& aNummer,
                      const QString& aVerein = QString(), int aStatus = 1)
    {
        TSpieler* spieler = NeuerSpieler(++FSpielerID, aNummer);
        spieler->SetNachname(aNachname);
        spieler->SetVorname(aVorname);
        spieler->SetVerein(aVerein);
        spieler->SetMitgliedsstatus(aStatus);
        return spieler;
    }

    // The doubles team of seed aSeed: "Nach<s>a, Vor<s>a / Nach<s>b, Vor<s>b" of "Verein <s>";
    // the first player a member with number "10<s>01", the second no member ("10<s>02").
    TTeam* Setzteam(TDisziplin* aDisziplin, int aSeed)
    {
        const QString s = QString::number(aSeed);
        TTeam* team = NeuesTeam(aDisziplin,
                                Spieler(QStringLiteral("Nach%1a").arg(s), QStringLiteral("Vor%1a").arg(s),
                                        QStringLiteral("10") + s + QStringLiteral("01"), QStringLiteral("Verein ") + s, 1),
                                Spieler(QStringLiteral("Nach%1b").arg(s), QStringLiteral("Vor%1b").arg(s),
                                        QStringLiteral("10") + s + QStringLiteral("02"), QStringLiteral("Verein ") + s, 0));
        FSeed[team] = aSeed;
        return team;
    }

    // A bracket of aAnzahl seeded teams of FDisziplin.
    template <class TArt>
    TKORunde* StarteBracket(int aAnzahl, bool aPlatz3, int aID = TKORunde::Profi)
    {
        std::vector<TTeam*> teams;
        for (int seed = 1; seed <= aAnzahl; ++seed)
            teams.push_back(Setzteam(FDisziplin, seed + 100 * aID));
        auto runde = std::make_unique<TArt>();
        TKORunde* zeiger = runde.get();
        FDisziplin->SetKORunde(aID, std::move(runde));
        const auto ergebnis = zeiger->Init(aID, std::move(teams), 1, FDisziplin, aPlatz3);
        EXPECT_TRUE(ergebnis.has_value());
        return zeiger;
    }

    // The better seed wins; 5:3 in one set, the final 5:2 and 5:4 (from the winner's side).
    void SpieleMitSaetzen(TKORunde* aRunde, TSpiel* aSpiel)
    {
        ASSERT_NE(aSpiel, nullptr);
        if (FController->EndrundenSpielStarten(aSpiel, nullptr, aRunde)) {
            auto& offen = aRunde->SpieleOffen();
            offen.erase(std::remove(offen.begin(), offen.end(), aSpiel), offen.end());
            aRunde->SpieleAktuell().push_back(aSpiel);
        }
        if (aSpiel->Beendet())
            return;
        const int gewinner = FavoritGewinnt(*aSpiel);
        const auto satz = [gewinner](int aSieger, int aVerlierer) {
            return gewinner == 1 ? TSatzErgebnis(aSieger, aVerlierer) : TSatzErgebnis(aVerlierer, aSieger);
        };
        aSpiel->SetSaetze(aSpiel->Finale() ? TSaetze{{1, satz(5, 2)}, {2, satz(5, 4)}} : TSaetze{{1, satz(5, 3)}});
        aSpiel->SetGewinner(gewinner);
        ASSERT_TRUE(FController->EndrundenSpielBeenden(aSpiel));
    }

    void SpieleEbene(TKORunde* aRunde, int aEbene)
    {
        const std::vector<TSpiel*> spiele = aRunde->GetRunde(aEbene);
        for (TSpiel* spiel : spiele)
            SpieleMitSaetzen(aRunde, spiel);
    }

    // A Swiss round of FDisziplin with its matches (aBeendet: finished with their sets).
    struct TPaarungMitSatz {
        TTeam* Heim;
        TTeam* Gast;
        int ToreHeim;
        int ToreGast;
    };
    std::unique_ptr<TSchweizerVorrunde> SchweizerRunde(int aNummer, const std::vector<TPaarungMitSatz>& aSpiele,
                                                       bool aBeendet)
    {
        auto runde = std::make_unique<TSchweizerVorrunde>();
        runde->Init(aNummer, aNummer == 1, FDisziplin);
        int nummer = 0;
        for (const TPaarungMitSatz& p : aSpiele) {
            TSpiel* spiel = runde->AddSpiel(std::make_unique<TSpiel>());
            spiel->SetSpielTyp(TSpiel::TypVorrunde);
            spiel->SetRundennummer(aNummer);
            spiel->SetSpielnummer(++nummer);
            spiel->SetTeam1(p.Heim);
            spiel->SetTeam2(p.Gast);
            if (aBeendet) {
                spiel->SetSaetze({{1, TSatzErgebnis(p.ToreHeim, p.ToreGast)}});
                spiel->SetGewinner(p.ToreHeim > p.ToreGast ? 1 : 2);
                spiel->SetBeendet(true);
                runde->VerschiebeSpiel(spiel, TVorrunde::TSpielliste::Beendet);
            }
        }
        runde->SetBeendet(aBeendet);
        return runde;
    }

    static QByteArray Golden(const char* aName)
    {
        QFile datei(QStringLiteral(QUIB_TEST_DATA_DIR "/engines/golden_export/") + QLatin1String(aName));
        EXPECT_TRUE(datei.open(QIODevice::ReadOnly)) << aName;
        return datei.readAll();
    }

    // Byte for byte; on a difference both texts are shown (read as Latin-1).
    static void ErwarteGolden(const tl::expected<TExportDatei, QString>& aExport, const char* aName)
    {
        ASSERT_TRUE(aExport.has_value()) << aExport.error().toStdString();
        const QByteArray erwartet = Golden(aName);
        EXPECT_EQ(aExport->Inhalt, erwartet) << "--- erhalten:\n"
                                            << QString::fromLatin1(aExport->Inhalt).toStdString()
                                            << "--- erwartet (" << aName << "):\n"
                                            << QString::fromLatin1(erwartet).toStdString();
    }

    static pugi::xml_node Disziplin(pugi::xml_document& aDokument, const QByteArray& aText)
    {
        const pugi::xml_parse_result ergebnis = aDokument.load_buffer(aText.constData(), aText.size());
        EXPECT_TRUE(ergebnis) << ergebnis.description();
        return aDokument.child("sport").child("disziplin");
    }

    // The pages of a PDF as pdftotext -layout reads them; nullopt when poppler is missing.
    std::optional<QStringList> PDFSeiten(const QByteArray& aPDF, const QStringList& aOptionen = {QStringLiteral("-layout")})
    {
        return PDFTextSeiten(aPDF, FPDFOrdner.path(), aOptionen);
    }

    WarnungsAppender FLog;
    std::unique_ptr<TNxLogger> FAlterLogger;
    QTemporaryDir FPDFOrdner;
    qint64 FSpielerID = 0;
};
