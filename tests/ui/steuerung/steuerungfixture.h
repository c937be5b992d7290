#pragma once

// One discipline of a tournament in a real control panel: the data hub in a temporary program
// folder, the translation module, a recording main window that finds the panel, registered
// teams and tables, and a snapshot of every control of the panel for comparisons.

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engines/tdisziplin.h"
#include "engines/tsingleko.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "support/domaenenglobale.h"
#include "support/recordingports.h"
#include "support/turnierablauf.h"
#include "ui/main/steuerung/tdisziplinrollout.h"
#include "utility/tdatamoduletranslation.h"
#include "support/bildschirmfoto.h"

// The state of one control as a test compares it.
struct TElementBild {
    QString Name;
    bool Sichtbar = false;
    QRect Lage;
    QString Text;
    bool Aktiv = false;

    bool operator==(const TElementBild&) const = default;
};

inline std::ostream& operator<<(std::ostream& aAus, const TElementBild& aBild)
{
    return aAus << aBild.Name.toStdString() << (aBild.Sichtbar ? " sichtbar " : " versteckt ") << aBild.Lage.x() << ','
                << aBild.Lage.y() << ' ' << aBild.Lage.width() << 'x' << aBild.Lage.height() << " \""
                << aBild.Text.toStdString() << "\"" << (aBild.Aktiv ? " aktiv" : " inaktiv");
}

class SteuerungTest : public DomaenenTest
{
protected:
    void SetUp() override
    {
        DomaenenTest::SetUp();
        FDaten = TDaten::Create();
        FDaten->SetTurnier(std::make_unique<TTurnier>());
        FDaten->SetHauptfenster(&FHauptfenster);
        FTranslation.SetSprache(TSprache::Deutsch);
    }
    void TearDown() override
    {
        FPanel.reset();
        FDaten->SetHauptfenster(nullptr);
        DomaenenTest::TearDown();
    }

public:
    TDisziplin* Disziplin(int aSlot, int aRundenSystem = TDisziplin::SystemSchweizer, bool aEinzel = false)
    {
        auto disziplin = std::make_unique<TDisziplin>();
        disziplin->SetID(aSlot);
        disziplin->SetBezeichnung(aSlot == TDisziplin::SlotDY ? QStringLiteral("DYP") : QStringLiteral("OD"));
        disziplin->SetBezeichnungLang(QStringLiteral("Offenes Doppel"));
        disziplin->SetRundenSystem(aRundenSystem);
        disziplin->SetEinzel(aEinzel);
        disziplin->SetMaxRunden(3);
        FDisziplin = disziplin.get();
        FDaten->Turnier()->SetDisziplin(aSlot, std::move(disziplin));
        return FDisziplin;
    }

    // aAnzahl registered teams (aEinzel: single players, as the draw-your-partner discipline
    // holds them before its draw).
    void Teams(int aAnzahl, bool aEinzel = false)
    {
        for (int i = 0; i < aAnzahl; ++i) {
            auto team = std::make_unique<TTeam>(-1, FDisziplin->ID());
            team->SetEinzel(aEinzel);
            team->SetTeamnr(i + 1);
            team->SetAngemeldet(true);
            FDisziplin->AddTeam(std::move(team));
        }
    }

    // aAnzahl active tables for the discipline's preliminaries and knock-out rounds.
    void Tische(int aAnzahl) { NeueTische(*FDaten, aAnzahl, {FDisziplin->ID()}); }

    void Client(bool aClient) { FDaten->Einstellungen().SetMultiuserServer(!aClient); }

    // The panel as the main window builds it: initialised, expanded, before the start.
    TDisziplinRollOut& Panel()
    {
        FPanel = std::make_unique<TDisziplinRollOut>();
        FPanel->Init(FDisziplin);
        FPanel->resize(283, 150);
        FPanel->SetUhr([this] { return FJetzt; });
        FHauptfenster.RollOuts[FDisziplin->ID()] = FPanel.get();
        FPanel->show();
        FPanel->Expand();
        FPanel->SetVorStart();
        return *FPanel;
    }

    TElementBild Bild(const QString& aName) const
    {
        QWidget* element = FPanel->Element(aName);
        EXPECT_NE(element, nullptr) << aName.toStdString();
        if (!element)
            return {};
        TElementBild bild{aName, !element->isHidden(), element->geometry(), {}, element->isEnabled()};
        if (auto* label = qobject_cast<QLabel*>(element))
            bild.Text = label->text();
        else if (auto* knopf = qobject_cast<QAbstractButton*>(element))
            bild.Text = knopf->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(element))
            bild.Text = edit->text();
        return bild;
    }

    // Every control of the panel with its height and title.
    std::vector<TElementBild> Schnappschuss() const
    {
        std::vector<TElementBild> alle;
        for (const TSteuerelementVorlage& v : SteuerelementVorlagen())
            alle.push_back(Bild(QString::fromLatin1(v.Name)));
        alle.push_back({QStringLiteral("RollOut"), true, QRect(0, 0, 0, FPanel->PanelHeight()), FPanel->Titel(), true});
        return alle;
    }

    TDaten* FDaten = nullptr;
    TDataModuleTranslation FTranslation;
    TAufrufProtokoll FProtokoll;
    RecordingHauptfenster FHauptfenster{QStringLiteral("Hauptfenster"), FProtokoll};
    TDisziplin* FDisziplin = nullptr;
    std::unique_ptr<TDisziplinRollOut> FPanel;
    QDateTime FJetzt = QDateTime(QDate(2024, 5, 1), QTime(12, 0));
};
